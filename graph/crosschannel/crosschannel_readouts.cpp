// The read-outs beside a cross-channel pane: the selected time range and its length, the
// distance of the first two shown cursors, the cursor table, and the info line of channels,
// rate, frame and averaging. Each text is fitted to its bytes so that a redraw overwrites the
// last one.
#include <algorithm>
#include <cmath>
#include <string>

#include "data/util/channel_id.h"
#include "data/util/number_text.h"
#include "data/util/text_fit.h"
#include "graph/core/analysis_channel.h"
#include "graph/core/cursor_sample.h"
#include "graph/core/dc_scope.h"
#include "graph/core/graph_context.h"
#include "graph/core/number_format.h"
#include "graph/core/readout_panel.h"
#include "graph/crosschannel/crosschannel_graph.h"
#include "manager/chan_data.h"
#include "manager/data_manager.h"
#include "manager/state_flags.h"
#include "platform/dc.h"

// An id that the lookup does not find still gives its formatted name, so the cell says which
// channel is meant; the channel's own name follows after a space only when it is known.
std::string CCrossChannelReadouts::ChannelText(int id) const {
    AnalysisChannel channel;
    char name[32];
    FormatChannelName(name, id);
    if (!LookUpAnalysisChannel(id, false, &channel)) return name;
    return std::string(name) + " " + channel.info->name;
}

// Empty when the channel is not found, so a caller can use the text without checking the id first.
std::string CCrossChannelReadouts::RateText(int id) const {
    AnalysisChannel channel;
    if (!LookUpAnalysisChannel(id, false, &channel)) return {};
    char text[64];
    return FormatFrequencyText(text, channel.channel->samplingRate, 1, 1);
}

std::string CCrossChannelReadouts::UnitText(int id) const {
    AnalysisChannel channel;
    return LookUpAnalysisChannel(id, false, &channel) ? std::string(channel.info->unit) : std::string();
}

namespace {

// The result is a reference into the record's own bytes, not a copy, and is good only as long as
// the record. The offset has to come from the pane's field table, because the cast accepts
// whatever lies there.
const SpectrumAveraging& AveragingAt(std::span<const BYTE> record, std::size_t offset) {
    return *reinterpret_cast<const SpectrumAveraging*>(record.data() + offset);
}

}  // namespace

// While monitoring, the off mark of the live averaging block decides; otherwise the pane's
// single-frame mode does. Only after that test is the mode looked at, so a mode left in the record
// does not show while averaging is off.
std::string CCrossChannelReadouts::AveragingLabel(bool monitoring) const {
    const SpectrumAveraging& a = AveragingAt(
        pane_.Record(), monitoring ? pane_.fields_.realtimeAveraging : pane_.fields_.batchAveraging);
    if (monitoring ? a.off == 1 : pane_.SingleFrameMode()) return "Avg.OFF";
    if (a.mode == 1) return "Avg.SUM";
    // The correlation panes average by sums only.
    if (a.mode == 2 && pane_.IsCoherence()) return "Avg.EXP";
    // Mode 2 on a pane other than coherence ends here too, as does a mode that is neither 1 nor 2.
    return "Avg.OFF";
}

// With an overlap of 50, a count of 20 and 12 frames averaged so far, monitoring gives "50%n12"
// for direction 0 and "n12/20" for direction 1. Outside monitoring the target count is not shown:
// direction 1 gives "n12", the others "50%n12".
std::string CCrossChannelReadouts::AveragingCount(bool monitoring) const {
    const int n = pane_.Result().averagedFrameCount;
    if (monitoring) {
        const SpectrumAveraging& a = AveragingAt(pane_.Record(), pane_.fields_.realtimeAveraging);
        if (a.off != 0) return {};
        if (a.direction == 0) return FormatText("%d%%n%d", static_cast<int>(a.overlap), n);
        if (a.direction == 1) return FormatText("n%d/%d", n, static_cast<int>(a.count));
        return {};
    }
    if (pane_.SingleFrameMode()) return {};
    const SpectrumAveraging& a = AveragingAt(pane_.Record(), pane_.fields_.batchAveraging);
    std::string text = a.direction == 1 ? std::string() : FormatText("%d%%", static_cast<int>(a.overlap));
    return text + FormatText("n%d", n);
}

// Takes the smaller end, so a range dragged backwards from 250 to 100 still starts with "100.000".
std::string CCrossChannelPanelKind::HalfWidthRangeStart(double start, double end) const {
    return FormatText("%.3f", std::min(start, end));
}

// The range and the cursor distance follow the monitoring argument, while the cursor table below
// follows the data manager's state flag. The first channel must be found before anything is drawn,
// as its decimal places format the table's values.
void CCrossChannelReadouts::DrawReadouts(CDC* dc, int monitoring) {
    CDataManager* dm = GetGraphDataManager();
    if (!dm || (dm->GetStateFlags() & kStateConditionOpen) == 0) return;
    AnalysisChannel first;
    if (!LookUpAnalysisChannel(pane_.Channels().front(), false, &first)) return;
    const CrossChannelLayout& l = pane_.layout_;
    const bool half = pane_.IsHalfWidth();
    CFont font;
    // Declared after the font, so it ends before the font is destroyed; GDI must not lose a font
    // that is still selected into a DC.
    DcScope scope(dc);
    pane_.painter_.SelectTextState(dc, font);
    auto text = [&](const RECT& cell, std::string s, int width, UINT align = TA_LEFT) {
        DrawFittedLabel(dc, cell, std::move(s), width, align);
    };
    if (monitoring == 0) {
        const AnalysisSpan range = pane_.ShownRange();
        const double start = range.start, end = range.end;
        // The ends may come in either order; 250 and 100 are shown as "100.000<->250.000ms".
        const double a = std::min(start, end), b = std::max(start, end);
        if (!half && !l.rangeTextCells.empty()) {
            text(l.rangeTextCells[0], FormatText("%.3f<->%.3fms", a, b), 27);
        } else if (l.rangeTextCells.size() >= 2) {
            text(l.rangeTextCells[0], pane_.HalfWidthRangeStart(start, end), 16);
            text(l.rangeTextCells[1], FormatText(" <->%.3fms", b), 16);
        }
        if (l.rangeDeltaCells.size() >= 2) {
            DrawCellLabel(dc, l.rangeDeltaCells[0], "⊿T", TA_LEFT);
            text(l.rangeDeltaCells[1], FormatText("%.3fms", std::fabs(end - start)), half ? 12 : 23);
        }
        // The first two cursors that are not hidden, in index order; with fewer than two, found
        // stays below 2 and the -1 entries are not used.
        int shown[2] = {-1, -1}, found = 0;
        for (int k = 0; k < 8 && found < 2; ++k)
            if (pane_.CursorLine(k).hidden != 1) shown[found++] = k;
        if (!pane_.IsCoherence() && found == 2 && l.cursorDeltaCells.size() >= 2) {
            const double d =
                std::fabs(pane_.CursorLine(shown[0]).position - pane_.CursorLine(shown[1]).position);
            // The distance is in milliseconds, so 1000 / d is its frequency: 20 ms gives 50 Hz.
            // Two cursors on the same spot give 0 instead of a division by zero.
            const double f = d == 0.0 ? 0.0 : 1000.0 / d;
            DrawCellLabel(dc, l.cursorDeltaCells[0], "⊿T", TA_LEFT);
            if (!half) {
                text(l.cursorDeltaCells[1], FormatText("%.3fms : %.2fHz", d, f), 23);
            } else if (l.cursorDeltaCells.size() >= 4) {
                text(l.cursorDeltaCells[1], FormatText("%.3fms", d), 12);
                text(l.cursorDeltaCells[3], FormatText("%.2fHz", f), 12);
            }
        }
    }
    if ((dm->GetStateFlags() & kStateMonitoring) != 0) return;
    // A kind that draws its own table returns true here, and the common table is left out.
    if (pane_.DrawOwnCursorTable(dc, first.info->decimalPoint)) return;
    const char* unit = pane_.IsCoherence() ? "Hz" : "ms";
    // Cells are used up in groups: at full width two heading cells come first and rows start at
    // cells 2, 5 and 8; at half width there is no heading and they start at 0, 5 and 10.
    const std::size_t perRow = half ? 5 : 3;
    std::size_t cell = 0;
    if (!half) {
        if (l.cursorTableCells.size() < 2) return;
        text(l.cursorTableCells[0], FormatText("      %s", unit), 8);
        text(l.cursorTableCells[1], "", 8);
        cell = 2;
    }
    const int decimals = first.info->decimalPoint;
    int rows = 0;
    for (int k = 0; k < 8 && rows < l.cursorTableRows; ++k) {
        const SettingsLine& cursor = pane_.CursorLine(k);
        // Skipped before a row is taken, so the shown cursors close up without gaps.
        if (cursor.hidden == 1) continue;
        // Stops at a row that would not fit whole, which keeps row[0] to row[perRow - 1] inside
        // the list.
        if (cell + perRow > l.cursorTableCells.size()) break;
        const RECT* row = &l.cursorTableCells[cell];
        cell += perRow;
        ++rows;
        DrawCursorSample(dc, row[0], pane_.overlays_.CursorLookOf(k), pane_.charSize_.cy);
        // A negative index means the position has no result value; the row then shows a dash and
        // the values are not read.
        const int i = pane_.PositionToIndex(cursor.position);
        const std::string value =
            i >= 0 ? FormatReading(pane_.Result().values[i], decimals) : std::string("-");
        text(row[1], FormatText("%8.3f", cursor.position), 8, TA_RIGHT);
        if (half) {
            text(row[2], unit, 2);
            text(row[3], value, 8, TA_RIGHT);
            text(row[4], "", 5);
        } else {
            text(row[2], value, 8, TA_RIGHT);
        }
    }
}

// One channel that cannot be found leaves the whole line undrawn. Texts and cells are paired by
// index, and the shorter list ends the drawing.
void CCrossChannelReadouts::DrawInfoLine(CDC* dc, int monitoring) {
    for (int id : pane_.Channels()) {
        AnalysisChannel channel;
        if (!LookUpAnalysisChannel(id, false, &channel)) return;
    }
    const std::vector<InfoText> texts = pane_.InfoLineTexts(monitoring != 0);
    CFont font;
    DcScope scope(dc);
    pane_.painter_.SelectTextState(dc, font);
    for (std::size_t k = 0; k < texts.size() && k < pane_.layout_.infoCells.size(); ++k)
        DrawFittedLabel(dc, pane_.layout_.infoCells[k], texts[k].text, texts[k].width);
}
