// The texts of the FFT-2D pane's cells: the information lines, the cursor read-out, the title
// and the axis end labels, all in the pane's text font.
#include <algorithm>
#include <cmath>
#include <string>

#include "data/util/number_text.h"
#include "data/util/text_fit.h"
#include "graph/core/averaging_mode_names.h"
#include "graph/core/cursor_sample.h"
#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/number_format.h"
#include "graph/core/readout_panel.h"
#include "graph/spectrum/fft2d_db_cal_link.h"
#include "graph/spectrum/fft2d_graph.h"
#include "graph/spectrum/spectrum_axis_marks.h"
#include "graph/spectrum/spectrum_info_texts.h"
#include "manager/data_manager.h"
#include "platform/dc.h"
#include "platform/gui/wnd.h"

namespace {

int PanelCharHeight(CFft2DGraph& pane) {
    SIZE cell;
    return pane.GetCharSize(&cell)->cy;
}

}  // namespace

// Draws nothing until the layout has its eight cells and the channel, its data and its information
// can all be found. SpectrumInfoTexts prepares the texts, and the last two lines, the averaging
// mode and its figures, are set here from the live or the range averaging settings.
void CFft2DPanel::DrawInfoPanel(CDC* dc, int /*live*/) {
    CDataManager* dm = GetGraphDataManager();
    if (!dm || layout_.infoLines.size() < 8) return;
    const int index = dm->FindChanData(pane_.settings().analysis.channel);
    if (index < 0) return;
    ChanData* data = dm->GetChanData(index);
    ChanInfo* info = data ? dm->GetChanInfo(data->chanInfoIndex) : nullptr;
    if (!info) return;
    const DataChannel* channel = dm->GetDataChannel(data->fileIndex, data->dChanIndex);
    const bool monitoring = IsGraphMonitoring();
    const bool half = pane_.IsHalfWidth();
    std::string lines[8];

    SpectrumInfoTexts(pane_.settings(), *info, channel, monitoring, half ? 11 : 17, lines);
    auto averagingText = AveragingModeText;
    const SpectrumAveraging& live = pane_.settings().liveAveraging;
    const SpectrumAveraging& range = pane_.settings().rangeAveraging;
    if (monitoring) {
        lines[6] = live.off == 1 ? "Avg.OFF" : averagingText(live.mode);
        if (live.off != 1) {
            // Trigger averaging shows a count where the other directions show the overlap. In mode
            // 0 the line reads "n12" or "50%"; in the other modes it reads "n3/10", averaged so
            // far and wanted, or "50%n3".
            const bool triggers = live.direction == 1;
            if (live.mode == 0)
                lines[7] = triggers ? FormatText("n%d", pane_.ResultSet().averagedCount)
                                    : FormatText("%d%%", static_cast<int>(live.overlap));
            else
                lines[7] = triggers ? FormatText("n%d/%d", pane_.ResultSet().averagedCount,
                                                 static_cast<int>(live.count))
                                    : FormatText("%d%%n%d", static_cast<int>(live.overlap),
                                                 pane_.ResultSet().averagedCount);
        }
    } else if (pane_.options().singleFrame == 1) {
        lines[6] = "Avg.OFF";
    } else {
        lines[6] = averagingText(range.mode);
        if (range.direction != 1) lines[7] = FormatText("%d%%", static_cast<int>(range.overlap));
        // The count is appended to the overlap: 50 percent and 12 averaged give "50%n12". With
        // direction 1 no overlap is put in front.
        lines[7] += FormatText("n%d", pane_.ResultSet().averagedCount);
    }

    const int saved = dc->SaveDC();
    SelectTextState(dc);
    for (int k = 0; k < 8; ++k) {
        // The limits are the widths in characters that Layout gave the cells: 20 or 14 for the
        // first line, 8 for the others.
        FitToWidth(lines[k], k == 0 ? (half ? 14 : 20) : 8);
        DrawCellLabel(dc, layout_.infoLines[k], lines[k].c_str(), TA_LEFT);
    }
    dc->RestoreDC(saved);
}

// All the early returns come before the DC state is saved, so none of them leaves it unbalanced.
// They also skip the calibration update at the end, which therefore runs only after a read-out has
// been drawn.
void CFft2DPanel::DrawCursorReadout(CDC* dc, int live) {
    CDataManager* dm = GetGraphDataManager();
    if (!dm || (dm->GetStateFlags() & kStateConditionOpen) == 0) return;
    const int index = dm->FindChanData(pane_.settings().analysis.channel);
    ChanData* data = index >= 0 ? dm->GetChanData(index) : nullptr;
    const ChanInfo* info = data ? dm->GetChanInfo(data->chanInfoIndex) : nullptr;
    if (!info) return;
    const Fft2DLayout& c = layout_;
    if (c.cursorTitle.empty() || c.cursorSummary.size() < 2 || c.cursorHeader.size() < 3) return;
    const bool half = pane_.IsHalfWidth();
    const int decimals = info->decimalPoint;
    // Unit setting 4 replaces the channel's own unit by "dB" for the overall value and every
    // cursor row.
    std::string unit = pane_.settings().analysis.unit == 4 ? "dB" : info->unit;
    const int saved = dc->SaveDC();
    SelectTextState(dc);
    auto text = [&](const RECT& cell, std::string s, int width, UINT align = TA_LEFT) {
        DrawFittedLabel(dc, cell, std::move(s), width, align);
    };
    if (live == 0) {
        const AnalysisSpan shown = pane_.analysis().ShownRange();
        // The range may come with its ends in either order. A start of 250 and an end of 100 are
        // shown as "100.000<->250.000ms" with a difference of 150.000ms, never a negative one.
        const double a = std::min(shown.start, shown.end), b = std::max(shown.start, shown.end);
        if (!half || c.cursorTitle.size() < 2) {
            text(c.cursorTitle[0], FormatText("%.3f<->%.3fms", a, b), 27);
        } else {
            text(c.cursorTitle[0], FormatText("%.3f", a), 16);
            text(c.cursorTitle[1], FormatText(" <->%.3fms", b), 16);
        }
        DrawCellLabel(dc, c.cursorSummary[0], "⊿T", TA_LEFT);
        text(c.cursorSummary[1], FormatText("%.3fms", b - a), half ? 12 : 23);
    }
    text(c.cursorHeader[0], "OA", 2);
    text(c.cursorHeader[1], FormatReading(pane_.ResultSet().displayOverall, decimals), 8);
    text(c.cursorHeader[2], unit, half ? 5 : 6);
    // Outside monitoring the cursor rows are always drawn. During monitoring they appear only in a
    // draw with live equal to 1 and with peak detection left on.
    const bool rows = !IsGraphMonitoring() || (live == 1 && pane_.settings().peakDetectOff == 0);
    if (rows) {
        int row = 0;
        for (const SettingsLine& cursor : pane_.settings().pickup) {
            // A hidden cursor takes no row, so the ones after it move up: with the second hidden,
            // the third is drawn in row 1, counted from 0.
            if (cursor.hidden != 0) continue;
            // Cursors beyond the rows that fit the panel are dropped. The second test keeps the
            // five-cell index inside the list: row 2 needs 15 cells.
            if (row >= c.rowCount || static_cast<std::size_t>(row * 5 + 5) > c.cursorRows.size()) break;
            const RECT* cell = &c.cursorRows[static_cast<std::size_t>(row) * 5];
            ++row;
            DrawCursorSample(dc, cell[0], CursorLook{cursor.colour, cursor.style, cursor.width},
                             PanelCharHeight(pane_));
            text(cell[1], FormatText("%8.3f", cursor.position), 8, TA_RIGHT);
            DrawCellLabel(dc, cell[2], "Hz", TA_LEFT);
            const int line = pane_.analysis().spectrum().FrequencyToLine(cursor.position);
            // A cursor can stand at a frequency the result does not cover, or the result can be
            // empty. The position is then still shown, with "-" as its level, and display is not
            // read out of bounds.
            const bool known = line >= 0 && line < static_cast<int>(pane_.ResultSet().display.size());
            text(cell[3], known ? FormatReading(pane_.ResultSet().display[line], decimals) : "-", 8,
                 TA_RIGHT);
            DrawCellLabel(dc, cell[4], unit.c_str(), TA_LEFT);
        }
    }
    dc->RestoreDC(saved);
    // The dialog's feed is updated on both live and recorded draws, after the DC has its former
    // state back.
    calFeed_.UpdateValue();
}

void CFft2DPanel::ClearReadouts() {
    HostDcScope host(pane_.GetHostView());
    CDC* dc = host.get();
    // This paints straight on the host window outside a normal draw, so it needs a DC of its own
    // and does nothing when there is none.
    if (!dc) return;
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    for (const auto* list : {&layout_.cursorHeader, &layout_.cursorRows, &layout_.infoLines})
        for (const RECT& r : *list) dc->FillSolidRect(r, window);
}

// Callers save the DC before this and restore it when done. The restore matters beyond tidiness:
// the font is a member that the next call deletes, and a GDI font must not be deleted while a DC
// still has it selected.
void CFft2DPanel::SelectTextState(CDC* dc) {
    textFont_ = std::make_unique<CFont>();
    textFont_->CreateFontIndirect(PaneTextFont(PanelCharHeight(pane_)));
    dc->SelectObject(textFont_.get());
    // Only a screen DC gets the window colour as text background; other kinds keep the one they
    // came with.
    if (GetDcKind(dc) == DC_KIND_SCREEN) dc->SetBkColor(GetSysColor(COLOR_WINDOW));
}

void CFft2DPanel::DrawXAxisLabels(CDC* dc) {
    const int saved = dc->SaveDC();
    SelectTextState(dc);
    // On a screen the old labels are painted out first, one pixel beyond the cells, as a shorter
    // new text would not cover a longer old one. Other DC kinds get the text alone.
    if (GetDcKind(dc) == DC_KIND_SCREEN) {
        for (const RECT& cell : {layout_.underPlot[0], layout_.xMaxLabel})
            dc->FillSolidRect(GrownByOne(cell), GetSysColor(COLOR_WINDOW));
    }
    // Both labels share this buffer, which works because the first is drawn before the second is
    // formatted.
    char text[64];
    DrawCellLabel(dc, layout_.underPlot[0],
                  FormatFrequencyText(text, pane_.settings().freqAxis.position, 1, 1), TA_LEFT);
    DrawCellLabel(dc, layout_.xMaxLabel, FormatFrequencyText(text, pane_.settings().freqAxis.end, 1, 1),
                  TA_RIGHT);
    dc->RestoreDC(saved);
}

void CFft2DPanel::DrawYAxisLabels(CDC* dc) {
    const int saved = dc->SaveDC();
    SelectTextState(dc);
    if (GetDcKind(dc) == DC_KIND_SCREEN) {
        for (const RECT& cell : {layout_.yMinLabel, layout_.yMaxLabel})
            dc->FillSolidRect(GrownByOne(cell), GetSysColor(COLOR_WINDOW));
    }
    const SpectrumAxis& y = pane_.settings().ampAxis;
    // Any scale setting other than 0 counts as logarithmic, and both end labels follow the same
    // choice, so the two ends are never written in different forms.
    const bool log = y.scale != 0;
    DrawCellLabel(dc, layout_.yMinLabel,
                  (log ? LogLevelText(y.position) : LinearLevelText(y.position)).c_str(), TA_RIGHT);
    DrawCellLabel(dc, layout_.yMaxLabel, (log ? LogLevelText(y.end) : LinearLevelText(y.end)).c_str(),
                  TA_RIGHT);
    dc->RestoreDC(saved);
}

void CFft2DPanel::DrawTitle(CDC* dc) {
    std::string title = pane_.settings().analysis.density == 1 ? "FFT-2D(PSD" : "FFT-2D";
    // The title is limited to 20 characters, or 14 in a half-width pane, like the first
    // information line.
    FitToWidth(title, pane_.IsHalfWidth() ? 14 : 20);
    const int saved = dc->SaveDC();
    SelectTextState(dc);
    DrawCellLabel(dc, layout_.title, title.c_str(), TA_LEFT);
    dc->RestoreDC(saved);
}
