// What the bar graph draws: the fixed texts, frames and level marks of a full drawing, the
// bars and value texts of the open data or of the live values, and the peak lines.
#include <algorithm>
#include <cstdio>

#include "data/files/data_file_header.h"
#include "data/util/channel_id.h"
#include "data/util/number_text.h"
#include "data/util/text_fit.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/graph_frames.h"
#include "graph/core/number_format.h"
#include "graph/core/plot_geometry.h"
#include "graph/timeseries/bar_graph.h"
#include "manager/app_services.h"
#include "manager/data_manager.h"
#include "platform/dc.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// Live value texts keep this width so that each one covers the one before.
constexpr int kLiveValueWidth = 10;

// The alarm is on while alarmFlag is 0. An alarmHighLow of -1 makes it a low alarm, and other
// values make it a high one. A value equal to the level already counts: with level 50 and a low
// alarm, 50 alarms and 50.1 does not.
bool AnalogAlarm(const BarRecord& bar, double value) {
    if (bar.alarmFlag != 0) return false;
    return bar.alarmHighLow == -1 ? value <= bar.alarmLevel : value >= bar.alarmLevel;
}

// Bits count from 0 at the low end: for word 0x0005 and alarmBit 2, (5 >> 2) & 1 is 1, which meets
// a high alarm. The range test also keeps the shift count valid.
bool DigitalAlarm(const BarRecord& bar, unsigned word) {
    if (bar.alarmFlag != 0) return false;
    // A bit number outside the word watches nothing that is set.
    const unsigned bit = bar.alarmBit >= 0 && bar.alarmBit < 16 ? (word >> bar.alarmBit) & 1u : 0u;
    return bar.alarmHighLow == -1 ? bit == 0 : bit == 1;
}

// The mask keeps the text at six characters, so the buffer is large enough: 0x1F gives "0x001f".
std::string FormatWord(unsigned word) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04x", word & 0xFFFFu);
    return text;
}

// DrawText takes a writable rectangle, so it gets a copy and the cell layout stays constant. The
// text is centred across the rectangle only, not down it.
void DrawCentred(CDC* dc, const RECT& rect, const std::string& text) {
    RECT area = rect;
    dc->DrawText(text, &area, DT_CENTER);
}

// Right and bottom are exclusive, so a bar that reaches the frame's edge leaves a rectangle with
// nothing to fill, and this drops it.
bool IsFilled(const RECT& r) {
    return r.left < r.right && r.top < r.bottom;
}

}  // namespace

// Offsets count upwards from the frame's bottom edge: bottom 200 and offset 50 give row 150. On
// false, *row is left as it was. The row may lie outside the frame, so DrawBar clamps it and
// DrawChannelPeakLines clips it.
bool CBarGraph::ValueRow(const BarRecord& bar, const RECT& frame, double value, int* row) const {
    int offset = 0;
    if (!ValueToOffset(value, bar.lower, bar.upper, frame.bottom - frame.top, &offset)) return false;
    *row = ClampCoordinate(frame.bottom - offset);
    return true;
}

// A full drawing: the layout is brought up to date first, because all later steps read cells_.
// With live non-zero the value texts and bars are left to DrawMonitor.
void CBarGraph::Draw(CDC* dc, int live) {
    if (!initialized_) Initialize();
    RECT p;
    GetPlotRect(&p);
    const bool screen = GetDcKind(dc) == DC_KIND_SCREEN;
    const bool moved = p.left != lastPlot_.left || p.top != lastPlot_.top || p.right != lastPlot_.right ||
                       p.bottom != lastPlot_.bottom;
    const int saved = dc->SaveDC();
    // Off the screen only the layout is renewed; nothing is erased and the combo box is left
    // alone.
    if (!screen) {
        if (moved) LayoutBars();
        lastPlot_ = p;
    } else {
        if (moved) {
            // lastPlot_ still holds the old place here, so the old picture is wiped before
            // LayoutBars moves the cells. Updating lastPlot_ earlier would leave the old picture
            // standing.
            dc->FillSolidRect(RECT{lastPlot_.left + 1, lastPlot_.top + 1, lastPlot_.right, lastPlot_.bottom},
                              GetSysColor(COLOR_WINDOW));
            LayoutBars();
            if (combo_) combo_->MoveWindow(comboRect_, TRUE);
            lastPlot_ = p;
        }
        if (combo_ && !combo_->IsWindowVisible()) combo_->ShowWindow(SW_SHOW);
        const COLORREF window = GetSysColor(COLOR_WINDOW);
        for (int i = 0; i < ChannelsPerPage(); ++i) {
            const RECT& f = cells_[i].frame;
            const RECT& h = cells_[i].markers;
            // The fill starts one pixel inside and stops before the right and bottom edges, so the
            // frame's outline is spared. The marker strip runs one pixel further, since the
            // triangles reach column h.right itself.
            dc->FillSolidRect(RECT{f.left + 1, f.top + 1, f.right, f.bottom}, kWhite);
            dc->FillSolidRect(RECT{h.left + 1, h.top + 1, h.right + 1, h.bottom + 1}, window);
        }
    }
    DrawStaticTexts(dc);
    DrawBarFrames(dc);
    DrawLevelMarkers(dc);
    if (live == 0) DrawRecordedValues(dc);
    dc->RestoreDC(saved);
    // This comes after RestoreDC, so the mark starts from the caller's DC state and not from the
    // font and colours selected above.
    DrawDemoMark(dc);
}

void CBarGraph::DrawDemoMark(CDC* dc) {
    DrawDemoText(dc, RECT{rect_.left, rect_.top + 1, rect_.right - 2 * charSize_.cx, rect_.bottom});
}

// On screen the text areas are cleared before the channel lookup, so a slot that has lost its
// channel goes blank and keeps no old text.
void CBarGraph::DrawStaticTexts(CDC* dc) {
    dc->SelectObject(&font_);
    const bool screen = GetDcKind(dc) == DC_KIND_SCREEN;
    const bool sixteen = ChannelsPerPage() == 16;
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    if (screen) dc->SetBkColor(window);
    for (int i = 0; i < ChannelsPerPage(); ++i) {
        const BarCellLayout& cell = cells_[i];
        if (screen) {
            for (const RECT* r :
                 {&cell.label, &cell.alarmText, &cell.unit, &cell.upperLimit, &cell.lowerLimit}) {
                // The alarm text exists only in the 16-channel layout; the address comparison
                // picks its rectangle out of the list.
                if (r == &cell.alarmText && !sixteen) continue;
                dc->FillSolidRect(*r, window);
            }
            dc->SetBkColor(window);
        }
        const BarRecord& bar = bars_[i];
        const ChanInfo* info = FindBarChanInfo(bar);
        if (!info) continue;
        char id[16];
        DrawCentred(dc, cell.label, std::string(FormatChannelName(id, bar.channelId)) + " " + bar.name);
        if (sixteen) {
            // The dash stays when the alarm is off. An analogue alarm shows its level with the
            // channel's decimals, so -1, one decimal and 12.5 give "(12.5 Under)"; a digital one
            // names its bit.
            std::string alarm = "( - )";
            if (bar.alarmFlag == 0 && bar.signal == 0) {
                alarm = FormatText(bar.alarmHighLow == -1 ? "(%.*f Under)" : "(%.*f Over)",
                                   info->decimalPoint, bar.alarmLevel);
            } else if (bar.alarmFlag == 0) {
                char text[48];
                std::snprintf(text, sizeof text, bar.alarmHighLow == -1 ? "(%d Bit Low)" : "(%d Bit High)",
                              bar.alarmBit);
                alarm = text;
            }
            DrawCentred(dc, cell.alarmText, alarm);
        }
        DrawCentred(dc, cell.unit, bar.unit);
        char limit[48];
        // %g keeps six significant digits and drops trailing zeros: 100.0 prints as "100", 1234567
        // as "1.23457e+06".
        std::snprintf(limit, sizeof limit, "%g", bar.upper);
        DrawCentred(dc, cell.upperLimit, limit);
        std::snprintf(limit, sizeof limit, "%g", bar.lower);
        DrawCentred(dc, cell.lowerLimit, limit);
    }
}

void CBarGraph::DrawBarFrames(CDC* dc) {
    for (int i = 0; i < ChannelsPerPage(); ++i) DrawOutline(dc, cells_[i].frame);
}

void CBarGraph::DrawLevelMarkers(CDC* dc) {
    CPen pen(PS_SOLID, 1, kBlack);
    CBrush zeroBrush(settings_.zeroColor);
    CBrush alarmBrush(settings_.alarmColor);
    // The pen and brushes are this function's: the DC gets its own back before they go.
    const int saved = dc->SaveDC();
    dc->SelectObject(&pen);
    // Each triangle has its tip on the level at the left and its base at the right. With a
    // character height of 16, half is 8 and the base runs from y - 8 to y + 8.
    const int half = charSize_.cy / 2;
    auto triangle = [&](const RECT& h, int y, CBrush* brush) {
        dc->SelectObject(brush);
        const POINT points[3] = {{h.left, y}, {h.right, y - half}, {h.right, y + half}};
        dc->Polygon(points, 3);
    };
    for (int i = 0; i < ChannelsPerPage(); ++i) {
        const BarRecord& bar = bars_[i];
        // Empty slots and digital channels have no level on a scale, so they get no triangle.
        if (bar.channelId < 0 || bar.signal != 0) continue;
        const BarCellLayout& cell = cells_[i];
        int y = 0;
        // The zero mark goes first, so the alarm mark covers it where the two levels meet.
        if (bar.zeroFlag == 1 && ValueRow(bar, cell.frame, 0.0, &y)) triangle(cell.markers, y, &zeroBrush);
        if (ChannelsPerPage() == 16 && bar.alarmFlag == 0 && ValueRow(bar, cell.frame, bar.alarmLevel, &y))
            triangle(cell.markers, y, &alarmBrush);
    }
    dc->RestoreDC(saved);
}

// Repaints the inside of the frame in pieces: white above the bar, the bar, then white below. With
// frame rows 100 to 200, rising limits, no zero line and the value at row 150, white fills rows
// 101 to 150 and the colour fills 151 to 199. Live drawing relies on this, as it does not clear
// the cell first.
void CBarGraph::DrawBar(CDC* dc, double value, const BarRecord& bar, const RECT& f, COLORREF color) {
    int yv = 0;
    if (!ValueRow(bar, f, value, &yv)) return;
    int top = 0;
    int bottom = 0;
    if (bar.zeroFlag == 1) {
        int y0 = 0;
        if (!ValueRow(bar, f, 0.0, &y0)) return;
        // With a zero line the bar spans from zero to the value, and min and max let it go either
        // way. If zero has no row, no bar is drawn.
        top = std::min(yv, y0);
        bottom = std::max(yv, y0);
    } else if (bar.lower < bar.upper) {
        top = yv;
        bottom = f.bottom;
    } else {
        // With reversed limits the smaller one is at the top, so the bar hangs from there: frame
        // top 100 and value row 130 give a bar from 100 to 130.
        top = f.top;
        bottom = yv;
    }
    // A value beyond the range fills the bar to the edge and no further: row 80 in a frame from
    // 100 to 200 becomes 100.
    top = std::clamp(top, f.top, f.bottom);
    bottom = std::clamp(bottom, f.top, f.bottom);
    // FillSolidRect leaves its colour behind as the DC's background colour. Without putting the
    // old one back, the next value text would stand on the bar's colour.
    const COLORREF oldBk = dc->GetBkColor();
    // The fills and the one-row bar stay off the frame's bottom edge, which a bar at the
    // range's lower end would otherwise erase or paint.
    const RECT above{f.left + 1, f.top + 1, f.right, std::min(top + 1, f.bottom)};
    const RECT below{f.left + 1, bottom + 1, f.right, f.bottom};
    if (IsFilled(above)) dc->FillSolidRect(above, kWhite);
    if (IsFilled(below)) dc->FillSolidRect(below, kWhite);
    // Here the fill from top + 1 to bottom would be empty, so a line shows the bar. For top 199
    // and bottom 200 the row is held at 199, off the frame's edge.
    if (top + 1 == bottom) {
        CPen pen(PS_SOLID, 1, color);
        CPen* oldPen = dc->SelectObject(&pen);
        const int row = std::min(top + 1, f.bottom - 1);
        dc->MoveTo(f.left + 1, row);
        dc->LineTo(f.right, row);
        dc->SelectObject(oldPen);
    } else if (top + 1 < bottom) {
        dc->FillSolidRect(RECT{f.left + 1, top + 1, f.right, bottom}, color);
    }
    dc->SetBkColor(oldBk);
    // Peak lines need peak hold on (peakHoldOff 0) and a first live value, which DrawMonitorValues
    // records before it calls this.
    if (settings_.peakHoldOff != 0 || bar.peakStarted != 1) return;
    CPen pen(PS_SOLID, 1, settings_.barColor);
    CPen* oldPen = dc->SelectObject(&pen);
    for (float peak : {bar.peakMax, bar.peakMin}) {
        int y = 0;
        if (!ValueRow(bar, f, peak, &y)) continue;
        // A peak beyond the range stays on the frame's edge rather than in the next cell.
        y = std::clamp(y, f.top, f.bottom);
        // LineTo leaves out its end point, so the line stops one pixel short of the frame's right
        // edge.
        dc->MoveTo(f.left + 1, y);
        dc->LineTo(f.right, y);
    }
    // The old pen goes back in before the local one is destroyed, since a selected pen must not be
    // deleted.
    dc->SelectObject(oldPen);
}

// Draws the peaks copied from the channel data, not those held in the bar record. The lines are
// clipped, not clamped, so a peak outside the frame does not show, unlike in DrawBar. RestoreDC
// removes both the clip region and the pen.
void CBarGraph::DrawChannelPeakLines(CDC* dc, double maximum, double minimum, const BarRecord& bar,
                                     const RECT& f, COLORREF color) {
    CPen pen(PS_DOT, 0, color);
    const int saved = dc->SaveDC();
    dc->SelectObject(&pen);
    dc->IntersectClipRect(f);
    for (double peak : {maximum, minimum}) {
        int y = 0;
        if (!ValueRow(bar, f, peak, &y)) continue;
        dc->MoveTo(f.left - 1, y);
        dc->LineTo(f.right + 1, y);
    }
    dc->RestoreDC(saved);
}

void CBarGraph::DrawRecordedValues(CDC* dc) {
    CDataManager* dm = GetGraphDataManager();
    const bool screen = GetDcKind(dc) == DC_KIND_SCREEN;
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const int saved = dc->SaveDC();
    dc->SelectObject(&font_);
    const double t = settings_.timePosition;
    for (int i = 0; i < ChannelsPerPage(); ++i) {
        const BarCellLayout& cell = cells_[i];
        // Cleared before any test can skip the slot, so no text of an earlier channel or time
        // stays.
        if (screen) dc->FillSolidRect(cell.value, window);
        if (screen) dc->SetBkColor(window);
        BarRecord& bar = bars_[i];
        const ChanInfo* info = FindBarChanInfo(bar);
        const ChanData* data = info && dm ? dm->GetChanData(bar.chanDataIndex) : nullptr;
        if (!data) continue;
        // Before the data, or without a sample period or samples, there is no value to show;
        // nor when the file's channel holds the other kind of sample than the channel record
        // says (its buffer has the file's sample size).
        const DataChannel* fileChannel = dm->GetDataChannel(data->fileIndex, data->dChanIndex);
        const bool sameKind = !fileChannel || (fileChannel->signal == 0) == (bar.signal == 0);
        const bool inside = sameKind && data->dt && data->deltaTime > 0.0 && t >= 0.0;
        // The nearest sample is taken: t 36 with deltaTime 10 gives RoundToInt(3.6), index 4. The
        // -1 sends all unusable cases to the dash below.
        const int k = inside ? RoundToInt(t / data->deltaTime) : -1;
        if (k < 0 || k >= data->dtCount) {
            dc->SetTextColor(kBlack);
            DrawCentred(dc, cell.value, "-");
            continue;
        }
        if (bar.signal == 0) {
            const double v = data->Values()[k];
            const bool alarm = AnalogAlarm(bar, v);
            dc->SetTextColor(alarm ? settings_.alarmColor : kBlack);
            DrawCentred(dc, cell.value, FormatText("%.*f", info->decimalPoint, v));
            DrawBar(dc, v, bar, cell.frame, alarm ? settings_.alarmColor : settings_.barColor);
        } else {
            const unsigned w = data->Words()[k];
            dc->SetTextColor(DigitalAlarm(bar, w) ? settings_.alarmColor : kBlack);
            DrawCentred(dc, cell.value, FormatWord(w));
        }
    }
    dc->RestoreDC(saved);
}

// Takes the snapshot that the next DrawMonitor uses, so that drawing need not read the channel
// data again.
bool CBarGraph::CopyMonitor(CDC* /*dc*/) {
    if (!initialized_) Initialize();
    CopyMonitorValues();
    liveCopied_ = true;
    return true;
}

void CBarGraph::DrawMonitor(CDC* dc) {
    if (!initialized_) Initialize();
    // Alone (under the lock) it copies as well.
    if (!liveCopied_) CopyMonitorValues();
    // A snapshot serves one drawing; a further DrawMonitor without a CopyMonitor takes a new one.
    liveCopied_ = false;
    DrawMonitorValues(dc);
}

void CBarGraph::CopyMonitorValues() {
    CDataManager* dm = GetGraphDataManager();
    CAppServices* app = dm ? dm->GetAppServices() : nullptr;
    liveChannelPeaks_ = app && app->GetChannelPHflag() != 0;
    for (int i = 0; i < ChannelsPerPage(); ++i) {
        LiveCell& cell = live_[i];
        // The cell is reset first, so a slot without data has present false and shows blanks, not
        // its last value.
        cell = LiveCell{};
        const ChanInfo* info = FindBarChanInfo(bars_[i]);
        const ChanData* data = info && dm ? dm->GetChanData(bars_[i].chanDataIndex) : nullptr;
        if (!data) continue;
        cell.present = true;
        cell.analog = bars_[i].signal == 0;
        cell.value = data->lastValue;
        cell.peakMaxInput = data->peakMaxInput;
        cell.peakMinInput = data->peakMinInput;
        cell.word = data->lastDigitalWord;
        cell.decimals = info->decimalPoint;
    }
}

void CBarGraph::DrawMonitorValues(CDC* dc) {
    const bool channelPeaks = liveChannelPeaks_;
    const bool screen = GetDcKind(dc) == DC_KIND_SCREEN;
    const int saved = dc->SaveDC();
    dc->SelectObject(&font_);
    if (screen) dc->SetBkColor(GetSysColor(COLOR_WINDOW));
    bool beep = false;
    for (int i = 0; i < ChannelsPerPage(); ++i) {
        const BarCellLayout& cell = cells_[i];
        BarRecord& bar = bars_[i];
        const LiveCell& live = live_[i];
        // For a slot without data these blanks are what gets drawn over the old text.
        std::string text(kLiveValueWidth, ' ');
        COLORREF textColor = kBlack;
        if (live.present && live.analog) {
            const float v = live.value;
            COLORREF barColor = settings_.barColor;
            if (AnalogAlarm(bar, v)) {
                barColor = textColor = settings_.alarmColor;
                beep = true;
            }
            // The peaks are updated before DrawBar so that its lines include this value. The first
            // value sets both ends and later ones widen them: 5, 7, 3 give a maximum of 7 and a
            // minimum of 3.
            if (settings_.peakHoldOff == 0) {
                if (bar.peakStarted == 0) {
                    bar.peakMax = bar.peakMin = v;
                    bar.peakStarted = 1;
                } else {
                    bar.peakMax = std::max(bar.peakMax, v);
                    bar.peakMin = std::min(bar.peakMin, v);
                }
            }
            DrawBar(dc, v, bar, cell.frame, barColor);
            // These lines follow DrawBar because its fills would paint over them.
            if (channelPeaks)
                DrawChannelPeakLines(dc, live.peakMaxInput, live.peakMinInput, bar, cell.frame,
                                     settings_.barColor);
            // Padding is on the left: 3.14159 with two decimals becomes six blanks and "3.14".
            text = FormatText("%10.*f", live.decimals, v);
            FitToWidth(text, kLiveValueWidth);
        } else if (live.present) {
            const unsigned w = live.word;
            if (DigitalAlarm(bar, w)) {
                textColor = settings_.alarmColor;
                beep = true;
            }
            text = FormatWord(w);
        }
        const COLORREF oldText = dc->SetTextColor(textColor);
        DrawCentred(dc, cell.value, text);
        dc->SetTextColor(oldText);
    }
    dc->RestoreDC(saved);
    // One beep per pass, however many channels are in alarm.
    if (beep) MessageBeep(0);
}
