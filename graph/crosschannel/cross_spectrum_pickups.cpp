// What the cross-spectrum and FRF panes show of their pick-ups beyond the shared cursor
// figures: the level lines in the magnitude and phase plots, the pick-up table with a column
// for each plot shown, and the information panel of the two channels and the analysis.
#include <algorithm>
#include <cmath>
#include <string>

#include "data/util/text_fit.h"
#include "graph/core/cursor_sample.h"
#include "graph/core/dc_scope.h"
#include "graph/core/fft_window_names.h"
#include "graph/core/number_format.h"
#include "graph/core/readout_panel.h"
#include "graph/crosschannel/cross_spectrum_graph.h"
#include "platform/dc.h"

// Fills lines from the front and returns how many are valid: when only the phase has a level, it
// is in lines[0]. The magnitude uses the adjustable axis, the phase the fixed one.
int CCrossSpectrumGraph::CursorLevelLines(int cursor, CursorCrossLine lines[2]) {
    const int line = FrequencyToLine(CursorLine(cursor).position);
    if (line < 0) return 0;
    int count = 0;
    auto level = [&](const RECT& plot, const PlotAxisRange& axis, const std::vector<float>& values) {
        // FrequencyToLine holds the line to the result's count, not to the length of this array,
        // which may be empty or shorter.
        if (line >= static_cast<int>(values.size())) return;
        int offset = 0;
        // A value that the axis cannot place gets no level line instead of one at the plot's edge.
        if (!MakeAxisOffsetMap(axis, plot.bottom - plot.top).Offset(values[line], &offset)) return;
        // Offsets count upward from the bottom: a bottom of 300 and an offset of 40 give y = 260.
        lines[count++] = CursorCrossLine{plot, plot.bottom - offset};
    };
    if (ShowsMagnitude()) level(GetMagnitudePlotRect(), PlotAxisOf(true), computation_.display().values);
    if (ShowsPhase()) level(GetPhasePlotRect(), kPhaseAxis, computation_.displayPhase());
    return count;
}

// A start of 4 and an end of 1.5 give "1.500ms"; the other way round gives "1.500" without the
// unit. Equal ends take the second form.
std::string CCrossSpectrumGraph::HalfWidthRangeStart(double start, double end) const {
    return start < end ? FormatText("%.3f", start) : FormatText("%.3fms", end);
}

// Builds one flat list of cells without any tag for their role. DrawOwnCursorTable walks it with a
// running index, so the order of the pushes and the number per row are a contract between the two
// methods.
void CCrossSpectrumGraph::LayoutPickupTable() {
    CrossChannelLayout& l = layout_;
    // Emptied before the early return, so a layout without range cells leaves no cells of an
    // earlier one.
    l.cursorTableCells.clear();
    l.cursorTableRows = 0;
    if (l.rangeDeltaCells.empty()) return;
    const int cw = charSize_.cx, ch = charSize_.cy;
    RECT r;
    GetInfoPanelRect(&r);
    const int left = r.left;
    auto cell = [&](double from, double to, int top) {
        return RECT{static_cast<int>(left + from), top, static_cast<int>(left + to), top + ch};
    };
    const bool magnitude = ShowsMagnitude(), phase = ShowsPhase();
    // One and a half rows below the top of the first range cell: a top of 200 and a row height of
    // 16 give 224.
    int y = l.rangeDeltaCells.front().top + ch + ch / 2;
    if (!IsHalfWidth()) {
        auto columns = [&](int top) {
            l.cursorTableCells.push_back(cell(3 * cw, 11 * cw, top));
            if (magnitude) l.cursorTableCells.push_back(cell(12 * cw, 20 * cw, top));
            // The phase moves into the magnitude's column when it is shown alone, one character
            // narrower there as in its own column.
            if (phase)
                l.cursorTableCells.push_back(magnitude ? cell(21 * cw, 28 * cw, top)
                                                       : cell(12 * cw, 19 * cw, top));
        };
        // The heading row has no sample cell, and it is not counted in cursorTableRows.
        columns(y);
        y += ch;
        // Only whole rows count: with y = 240, a row height of 16 and a bottom of 300, rows start
        // at 240, 256 and 272, and a fourth would end at 304.
        for (; ch > 0 && y + ch <= r.bottom && l.cursorTableRows < 8; ++l.cursorTableRows) {
            l.cursorTableCells.push_back(cell(0, std::trunc(2.5 * cw), y));
            columns(y);
            y += ch;
        }
        return;
    }
    // Half width: a line for the pick-up, then one for each value shown; counted while two fit.
    for (; ch > 0 && y + 2 * ch <= r.bottom && l.cursorTableRows < 8; ++l.cursorTableRows) {
        l.cursorTableCells.push_back(cell(0, std::trunc(2.5 * cw), y));
        l.cursorTableCells.push_back(cell(3 * cw, 11 * cw, y));
        l.cursorTableCells.push_back(cell(11 * cw, 13 * cw, y));
        // y moves down before each pair of cells, so the values stand below the pick-up's own
        // line. Magnitude comes before phase, as in the drawing.
        for (bool shown : {magnitude, phase}) {
            if (!shown) continue;
            y += ch;
            l.cursorTableCells.push_back(cell(3 * cw, 11 * cw, y));
            l.cursorTableCells.push_back(cell(11 * cw, 16 * cw, y));
        }
        y += ch;
    }
}

bool CCrossSpectrumGraph::DrawOwnCursorTable(CDC* dc, int decimals) {
    const std::vector<RECT>& cells = layout_.cursorTableCells;
    const bool half = IsHalfWidth(), magnitude = ShowsMagnitude(), phase = ShowsPhase();
    const std::string unit = settings_.analysis.unit == 4 ? "dB" : "";
    std::size_t at = 0;
    // The index moves on even when there is no cell to draw in, which keeps later texts matched to
    // their own cells.
    auto fitted = [&](std::string text, int width, UINT align) {
        if (at < cells.size()) DrawFittedLabel(dc, cells[at], std::move(text), width, align);
        ++at;
    };
    auto cut = [&](std::string text, int width) {
        TruncateDbcs(text, width);
        if (at < cells.size()) DrawCellLabel(dc, cells[at], text.c_str(), TA_RIGHT);
        ++at;
    };
    // Headings exist only at full width; at half width each value has its unit in the cell beside
    // it.
    if (!half) {
        cut("Hz", 8);
        if (magnitude) cut(unit, 8);
        if (phase) cut("deg", 7);
    }
    // Must equal the cells that LayoutPickupTable pushes per pick-up. With both plots shown that
    // is 3 + 2 + 2 = 7 at half width and 2 + 1 + 1 = 4 at full width.
    const std::size_t perRow =
        half ? 3 + (magnitude ? 2 : 0) + (phase ? 2 : 0) : 2 + (magnitude ? 1 : 0) + (phase ? 1 : 0);
    const CrossChannelResult& result = computation_.display();
    const std::vector<float>& phases = computation_.displayPhase();
    int rows = 0;
    for (int k = 0; k < 8 && rows < layout_.cursorTableRows; ++k) {
        const SettingsLine& pickup = CursorLine(k);
        // A hidden pick-up uses neither a row nor cells, so the visible ones close up: if only 0
        // and 2 are visible, they take the first two rows.
        if (pickup.hidden == 1) continue;
        // Checked for the whole row in advance, because the sample below indexes its cell without
        // a test of its own.
        if (at + perRow > cells.size()) break;
        ++rows;
        DrawCursorSample(dc, cells[at++], CursorLook{pickup.colour, pickup.style, pickup.width},
                         charSize_.cy);
        const int line = FrequencyToLine(pickup.position);
        auto value = [&](const std::vector<float>& values, int digits, int width) {
            // A dash stands for a missing result or an array too short for the line, so the row
            // keeps its frequency and its place.
            return line >= 0 && line < static_cast<int>(values.size())
                       ? FormatReading(values[line], digits, width)
                       : std::string("-");
        };
        fitted(FormatText("%8.3f", pickup.position), 8, TA_RIGHT);
        if (half) fitted("Hz", 2, TA_LEFT);
        if (magnitude) {
            fitted(value(result.values, decimals, 8), 8, TA_RIGHT);
            if (half) fitted(unit, 5, TA_LEFT);
        }
        if (phase) {
            // The width follows the cell: the phase column is 7 characters wide at full width,
            // while the half-width value cell has 8.
            fitted(value(phases, 0, half ? 8 : 7), half ? 8 : 7, TA_RIGHT);
            if (half) fitted("deg", 5, TA_LEFT);
        }
    }
    return true;
}

namespace {

// What the conversion made of the values: the FRF shows the linear gain unless in dB; the cross
// spectrum names the rms kinds and dB, and shows every other kind as computed.
std::string UnitKindText(int unit, bool transfer) {
    // Tested before the pane's kind because dB reads the same on both. Past the next test only the
    // cross spectrum is left, where 2 and 5 are different kinds: a record converted from 2 to 5 on
    // loading shows "PWRrms".
    if (unit == 4) return "dB";
    if (transfer) return "LIN";
    if (unit == 2) return "rms";
    if (unit == 5) return "PWRrms";
    return "PWR";
}

}  // namespace

// One text for each cell of LayoutInfoCells, in the same order; the number beside each text is its
// width in characters.
std::vector<InfoText> CCrossSpectrumGraph::InfoLineTexts(bool monitoring) {
    const int width = settings_.graphType == 2 && GetPaneLayout() == 3 ? 10 : 12;
    auto channel = [&](int id, std::int32_t acOff) {
        std::string text = readouts_.ChannelText(id);
        // The mark takes three characters, so with a width of 12 a longer name is first fitted to
        // 9. While monitoring, the name stands without it.
        if (!monitoring && acOff == 0) {
            if (static_cast<int>(text.size()) > width - 3) FitToWidth(text, width - 3);
            text += "(AC";
        }
        return InfoText{text, width};
    };
    const int first = settings_.analysis.channel, second = settings_.analysis.inputChannel;
    // The FRF names the input (second channel) first, then the response.
    const bool transfer = IsTransfer();
    // Names and AC flags change places together, so each flag stays with its channel. The unit and
    // rate rows read the first channel on both panes, which on the FRF is the response.
    return {
        {transfer ? "IN:" : "Ach:", 4},
        transfer ? channel(second, settings_.inputAcOff) : channel(first, settings_.acOff),
        {transfer ? "RES:" : "Bch:", 4},
        transfer ? channel(first, settings_.acOff) : channel(second, settings_.inputAcOff),
        {readouts_.UnitText(first), 8},
        {readouts_.RateText(first), 8},
        {FormatText("1/%d", static_cast<int>(settings_.analysis.lines)), 8},
        {FftWindowShortName(settings_.analysis.window, static_cast<double>(settings_.analysis.windowParam)),
         8},
        {UnitKindText(settings_.analysis.unit, transfer), 8},
        {readouts_.AveragingLabel(monitoring), 8},
        {readouts_.AveragingCount(monitoring), 8}};
}
