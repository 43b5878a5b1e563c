/*
 * Draws the grid, the time labels, the channel scales and the marks on those scales.
 * FindTyScaleColumns gives the shown rows of a group their columns and TyScaleLineX turns a column
 * into an x; the scales and the peak-hold marks both go through this pair, which keeps a mark
 * beside its own scale. Heights and grid positions come from ValueToOffset, and a drawing step is
 * dropped when it reports failure. Peak-hold marks are drawn in an inverting mode and removed by
 * drawing them again, so the caller keeps the last drawn peaks between calls.
 */
#include "graph/timeseries/ty_axes.h"

#include <cstdio>
#include <string>

#include "data/util/date_text.h"
#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/number_format.h"
#include "graph/core/plot_geometry.h"
#include "graph/timeseries/ty_channel.h"
#include "platform/dc.h"
#include "platform/gui/wnd.h"

namespace {

void Line(CDC* dc, int x0, int y0, int x1, int y1) {
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
}

}  // namespace

void DrawTyGrid(CDC* dc, const TyGraphSettings& settings, const RECT& plot, const RECT* rect,
                double firstTime, int count) {
    const int width = plot.right - plot.left;
    const int height = plot.bottom - plot.top;
    const double window = settings.viewEnd - settings.viewStart;
    // One division in milliseconds; 0 instead of a division by zero when there are no divisions.
    const double span = settings.divisionCount > 0 ? window / settings.divisionCount : 0.0;
    DcScope scope(dc);
    CPen pen(PS_DOT, 1, GetGraphAppSettings().gridColor);
    dc->SelectObject(&pen);
    dc->SetBkMode(TRANSPARENT);
    const RECT area = rect ? *rect : plot;
    const int first = rect ? 0 : 1;
    const int last = rect ? count - 1 : settings.divisionCount - 1;
    for (int i = first; i <= last; ++i) {
        int x = 0;
        if (!ValueToOffset(i * span, 0.0, window, width, &x)) break;
        Line(dc, area.left + x, area.top, area.left + x, area.bottom);
    }
    for (int p = 10; p <= 90; p += 10) {
        int y = 0;
        if (!ValueToOffset(p, 0.0, 100.0, height, &y)) break;
        Line(dc, area.left, area.bottom - y, area.right, area.bottom - y);
    }
}

void DrawMainTyTimeLabels(CDC* dc, const TyGraphSettings& settings, const RECT& strip, CFont* font) {
    DcScope scope(dc);
    dc->SelectObject(font);
    dc->SetTextAlign(TA_LEFT | TA_TOP);
    const bool screen = GetDcKind(dc) == DC_KIND_SCREEN;
    if (screen) {
        const COLORREF window = GetSysColor(COLOR_WINDOW);
        dc->FillSolidRect(GrownByOne(strip), window);
        dc->SetBkColor(window);
    }
    const double ms = settings.msPerDiv;
    // The labels are set at tenths of the strip while the value grows by one division, so the two
    // run together with ten divisions. From 0 with a step of 100 the loop writes 100 to 900 and
    // the last label is 1000.
    const double step =
        ScaleMsecForDisplay((settings.viewEnd - settings.viewStart) / settings.divisionCount, ms);
    double value = ScaleMsecForDisplay(settings.viewStart, ms);
    const int spacing = (strip.right - strip.left) / 10;
    dc->TextOut(strip.left, strip.top, FormatText("%.0f", value));
    int x = strip.left;
    for (int i = 0; i < 9; ++i) {
        value += step;
        x += spacing;
        const std::string text = FormatText("%.0f", value);
        // The alignment is TA_LEFT, so half the text width is taken off to centre the label on its
        // tenth.
        dc->TextOut(x - dc->GetTextExtent(text).cx / 2, strip.top, text);
    }
    value += step;
    const std::string text = FormatText("%.0f", value);
    // Right-aligned to the strip and not placed by `spacing`, which is a truncated tenth: a strip
    // 505 wide has a spacing of 50, the loop ends at 450, and this label still ends at 505.
    dc->TextOut(strip.right - dc->GetTextExtent(text).cx, strip.top, text);
    if (dc->IsPrinting()) {
        char unit[8];
        const std::string label = std::string("[") + GetTimeUnitText(unit, ms) + "]";
        dc->TextOut(strip.right - dc->GetTextExtent(label).cx, strip.bottom, label);
    }
}

void DrawPaneTyTimeLabels(CDC* dc, const TyGraphSettings& settings, const RECT& start, const RECT& end,
                          CFont* font) {
    DcScope scope(dc);
    dc->SelectObject(font);
    if (GetDcKind(dc) == DC_KIND_SCREEN) {
        const COLORREF window = GetSysColor(COLOR_WINDOW);
        dc->FillSolidRect(GrownByOne(start), window);
        dc->FillSolidRect(GrownByOne(end), window);
        dc->SetBkColor(window);
    }
    const double ms = settings.msPerDiv;
    char unit[8];
    GetTimeUnitShortText(unit, ms);
    // DrawText takes a pointer to a rectangle it may change, so it gets a copy of the caller's
    // constant one.
    RECT r = start;
    dc->DrawText(FormatText("%.0f", ScaleMsecForDisplay(settings.viewStart, ms)) + unit, &r, DT_LEFT);
    r = end;
    dc->DrawText(FormatText("%.0f", ScaleMsecForDisplay(settings.viewEnd, ms)) + unit, &r, DT_RIGHT);
}

void EraseTyTimeLabels(CDC* dc, const RECT& labels) {
    if (GetDcKind(dc) != DC_KIND_SCREEN) return;
    // MFC's FillSolidRect leaves its fill colour as the background colour of the DC; the old one
    // is kept and put back for the caller's next texts.
    const COLORREF back = dc->GetBkColor();
    dc->FillSolidRect(GrownByOne(labels), GetSysColor(COLOR_WINDOW));
    dc->SetBkColor(back);
}

// Packs the columns: with rows 0 and 2 shown and row 1 hidden, the columns are 0, -1 and 1, and
// count is 2. Entries past the group's rows keep the initial 0, not -1, so callers must stop at
// TyGroupRows.
TyScaleColumns FindTyScaleColumns(const TYGroup& group) {
    TyScaleColumns out;
    CDataManager* manager = GetGraphDataManager();
    for (int k = 0; k < TyGroupRows(group); ++k) {
        out.column[k] = -1;
        TyChannel channel;
        if (!FindTyChannel(manager, group.yChan[k].channel, &channel) || !channel.info) continue;
        if (group.yChan[k].dispFlag == 1) continue;
        // A digital channel takes up a column as well, although DrawTyScales draws no bar there;
        // its place stays empty.
        out.digital[k] = channel.IsDigital();
        out.column[k] = out.count++;
    }
    return out;
}

int TyScaleLineX(const RECT& scaleArea, SIZE cell, int column) {
    // A column is four characters wide, with its line two characters from the right edge of the
    // column. With a right edge at 200 and characters 8 wide, column 0 has its line at 184 and
    // column 1 at 152, so columns grow leftward.
    return scaleArea.right - (4 * column + 2) * cell.cx;
}

void DrawTyScales(CDC* dc, const TYGroup* group, const RECT& scaleArea, const RECT& plot, SIZE cell,
                  CFont* uprightFont) {
    const RECT& a = scaleArea;
    DcScope scope(dc);
    const bool screen = GetDcKind(dc) == DC_KIND_SCREEN;
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    // One more than the area's bottom, because a filled rectangle excludes its bottom edge and the
    // lower end tick is drawn exactly there.
    if (screen) dc->FillSolidRect(RECT{a.left, a.top, a.right, a.bottom + 1}, window);
    if (plot.left > a.right)
        dc->FillSolidRect(RECT{a.right, plot.top, plot.left + 1, plot.bottom + 1}, window);
    // Tested after the fills, so that a call without a group still clears the old scales.
    if (!group) return;
    LOGFONT turned = uprightFont->GetLogFont();
    // Escapement counts tenths of a degree, so this is a quarter turn, with the opposite sign when
    // printing.
    turned.lfEscapement = dc->IsPrinting() ? -900 : 900;
    turned.lfOrientation = turned.lfEscapement;
    CFont font;
    font.CreateFontIndirect(turned);
    dc->SelectObject(&font);
    dc->SetTextAlign(TA_LEFT | TA_TOP);
    if (screen) dc->SetBkColor(window);
    // The turned text runs upward; its cell lies right of its reference point.
    const int textHeight = cell.cy < 0 ? -cell.cy : cell.cy;
    const int half = cell.cx / 2;
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    const TyScaleColumns columns = FindTyScaleColumns(*group);
    for (int k = 0; k < TyGroupRows(*group); ++k) {
        if (columns.column[k] < 0 || columns.digital[k]) continue;
        const TYGroupChan& entry = group->yChan[k];
        const double upper = entry.dispRangeMax;
        const double lower = entry.dispRangeMin;
        const int x = TyScaleLineX(a, cell, columns.column[k]);
        // Both label positions keep the text left of the line, and the zero text clears the tick
        // as well. With the line at 152, a text height of 16 and a half tick of 4, the limits
        // start at 135 and the "0" at 132.
        DrawTurnedScaleBar(dc,
                           TurnedScaleBar{x, a.top, a.bottom, lower, upper, entry.line.color,
                                          x - textHeight - 1, x - half - textHeight, true},
                           half, &black);
    }
}

void DrawTurnedScaleBar(CDC* dc, const TurnedScaleBar& bar, int halfTick, CPen* black) {
    // `up` is 1 when y grows downward and -1 when it grows upward, which lets one set of formulas
    // serve both. For a range of -50 to 150 and 200 units of height, zero is 50 above the lower
    // end: y 250 for a bar from 100 down to 300, and 150 for one whose bottom is 100 and top 300.
    const int up = bar.bottom >= bar.top ? 1 : -1;
    const int x = bar.x;
    const int half = halfTick;
    CPen line(PS_SOLID, 1, bar.color);
    dc->SelectObject(&line);
    Line(dc, x, bar.top, x, bar.bottom);
    dc->SelectObject(black);
    Line(dc, x - half, bar.bottom, x + half, bar.bottom);
    Line(dc, x - half, bar.top, x + half, bar.top);
    const double lower = bar.lower;
    const double upper = bar.upper;
    // Either order of the limits is accepted. A limit that is itself zero gets no zero tick, as
    // its own label already shows it.
    if ((lower < 0.0 && 0.0 < upper) || (upper < 0.0 && 0.0 < lower)) {
        int offset = 0;
        if (ValueToOffset(0.0, lower, upper, (bar.bottom - bar.top) * up, &offset)) {
            const int y0 = bar.bottom - offset * up;
            Line(dc, x - half, y0, x + half, y0);
            const int w = dc->GetTextExtent("0").cx;
            // The turned text runs upward from its start, so starting half its width below the
            // tick centres it: with a width of 8, 4 below.
            dc->TextOut(bar.zeroX, bar.centreZero ? y0 + up * w / 2 : y0, "0");
        }
    }
    const std::string low = FormatText("%g", lower);
    const std::string high = FormatText("%g", upper);
    dc->TextOut(bar.labelX, bar.bottom, low);
    // Starts its own width below the top, so that the text ends level with the upper tick and does
    // not run past the bar.
    dc->TextOut(bar.labelX, bar.top + up * dc->GetTextExtent(high).cx, high);
}

void DrawTyLevelMark(CDC* dc, double value, double upper, double lower, int column, COLORREF color,
                     bool filled, const RECT& scaleArea, SIZE cell) {
    const RECT& a = scaleArea;
    const int x = TyScaleLineX(a, cell, column);
    const int cw = cell.cx;
    const int ch = cell.cy;
    POINT t[3];
    // 0 means inside the range; a positive result means beyond the upper end and a negative one
    // beyond the lower end, also for a range whose upper limit is the smaller number.
    const int where = CompareToRangeD(lower, upper, value);
    if (where == 0) {
        int offset = 0;
        if (!ValueToOffset(value, lower, upper, a.bottom - a.top, &offset)) return;
        const int y = a.bottom - offset;
        // The tip touches the scale line and the base stands to its left. With characters of 8 by
        // 16 the base is 12 left of the line and reaches 6 above and 6 below the value.
        const int base = x - static_cast<int>(1.5 * cw);
        const int dy = static_cast<int>(0.375 * ch);
        t[0] = POINT{x, y};
        t[1] = POINT{base, y - dy};
        t[2] = POINT{base, y + dy};
    } else {
        // Beyond the upper end (whichever way the range runs) the mark points up from the top.
        const bool beyondUpper = where > 0;
        const int tipY = beyondUpper ? a.top : a.bottom;
        const int baseY =
            beyondUpper ? a.top + static_cast<int>(0.75 * ch) : a.bottom - static_cast<int>(0.75 * ch);
        // Beyond the range the height no longer tells the value, so the mark stays inside the
        // scale area with its tip on the end. With characters of 8 by 16 it is 12 wide and 12
        // high, and its right corner lies on the line.
        t[0] = POINT{x - static_cast<int>(0.75 * cw), tipY};
        t[1] = POINT{x - static_cast<int>(1.5 * cw), baseY};
        t[2] = POINT{x, baseY};
    }
    DcScope scope(dc);
    CPen pen(PS_SOLID, 1, color);
    dc->SelectObject(&pen);
    if (filled) {
        CBrush brush(color);
        dc->SelectObject(&brush);
        dc->Polygon(t, 3);
    } else {
        // Polyline does not close a figure, so the first corner is repeated as the fourth point.
        const POINT outline[4] = {t[0], t[1], t[2], t[0]};
        dc->Polyline(outline, 4);
    }
}

namespace {

// One mark for two values beyond the same end, else one for each.
void MarkPair(CDC* dc, double high, double low, const TYGroupChan& entry, int column, const RECT& area,
              SIZE cell) {
    const double upper = entry.dispRangeMax;
    const double lower = entry.dispRangeMin;
    const int a = CompareToRangeD(lower, upper, high);
    const int b = CompareToRangeD(lower, upper, low);
    DrawTyLevelMark(dc, high, upper, lower, column, entry.line.color, false, area, cell);
    // Both marks would cover the same pixels, and in the inverting mode the second would wipe out
    // the first.
    if (a != 0 && a == b) return;
    DrawTyLevelMark(dc, low, upper, lower, column, entry.line.color, false, area, cell);
}

// Grows the list up to index k and fills new places with 0: storing column 2 in an empty list
// leaves three entries.
void Store(std::vector<float>& list, int k, float value) {
    if (static_cast<int>(list.size()) <= k) list.resize(static_cast<std::size_t>(k) + 1, 0.0f);
    list[static_cast<std::size_t>(k)] = value;
}

}  // namespace

void CopyTyHeldPeaks(const TYGroup* group, std::vector<TyHeldPeak>& peaks) {
    peaks.clear();
    if (!group) return;
    CDataManager* manager = GetGraphDataManager();
    for (int k = 0; k < TyGroupRows(*group); ++k) {
        TyChannel channel;
        TyHeldPeak peak;
        if (FindTyChannel(manager, group->yChan[k].channel, &channel))
            peak = {true, channel.data->peakMaxInput, channel.data->peakMinInput};
        // A row without a record gets an entry too, so that the index in `peaks` stays the row
        // number DrawTyPeakHoldMarks looks up.
        peaks.push_back(peak);
    }
}

void DrawTyPeakHoldMarks(CDC* dc, int mode, const TYGroup* group, const RECT& scaleArea, SIZE cell,
                         std::vector<float>& lastMax, std::vector<float>& lastMin,
                         const std::vector<TyHeldPeak>* held) {
    if (!group) return;
    DcScope scope(dc);
    // Drawing the same figure twice in this mode restores the pixels. A mark is therefore removed
    // by repeating it with the old peaks, which works only while the row's range, colour, column
    // and the scale area are the same as when it was drawn.
    dc->SetROP2(R2_NOTXORPEN);
    dc->IntersectClipRect(scaleArea);
    const TyScaleColumns columns = FindTyScaleColumns(*group);
    CDataManager* manager = GetGraphDataManager();
    for (int k = 0; k < TyGroupRows(*group); ++k) {
        const int column = columns.column[k];
        if (column < 0) continue;
        TyHeldPeak peak;
        if (held) {
            // `held` is indexed by group row, while lastMax and lastMin are indexed by scale
            // column; hidden rows make the two differ.
            if (static_cast<std::size_t>(k) < held->size()) peak = (*held)[static_cast<std::size_t>(k)];
        } else {
            TyChannel channel;
            if (FindTyChannel(manager, group->yChan[k].channel, &channel))
                peak = {true, channel.data->peakMaxInput, channel.data->peakMinInput};
        }
        if (!peak.found) continue;
        const TYGroupChan& entry = group->yChan[k];
        const std::size_t c = static_cast<std::size_t>(column);
        const float newMax = peak.max;
        const float newMin = peak.min;
        // Digital channels have no scale to mark; their peaks are just remembered, and mode 2
        // leaves them alone.
        if (columns.digital[k]) {
            if (mode != 2) {
                Store(lastMax, column, newMax);
                Store(lastMin, column, newMin);
            }
            continue;
        }
        const bool hasMax = c < lastMax.size();
        const bool hasMin = c < lastMin.size();
        // The old marks must go before the lists are overwritten below, since the lists are the
        // only record here of where those marks were drawn. A column past the end of a list has
        // nothing stored, so nothing is removed for it.
        if (mode != 0) {
            if (hasMax && hasMin) {
                MarkPair(dc, lastMax[c], lastMin[c], entry, column, scaleArea, cell);
            } else if (hasMax || hasMin) {
                const double old = hasMax ? lastMax[c] : lastMin[c];
                DrawTyLevelMark(dc, old, entry.dispRangeMax, entry.dispRangeMin, column, entry.line.color,
                                false, scaleArea, cell);
            }
        }
        if (mode != 2) {
            MarkPair(dc, newMax, newMin, entry, column, scaleArea, cell);
            Store(lastMax, column, newMax);
            Store(lastMin, column, newMin);
        }
    }
}
