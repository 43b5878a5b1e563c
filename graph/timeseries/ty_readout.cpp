/*
 * Draws the text panel of a T-Y graph and feeds the cursor engineering-unit dialog. DrawReadout
 * walks the visible rows of the current group, gets each value from ValueText and writes padded
 * texts into the cells of the host's layout, then ends with SendCursorValues. ValueText turns a
 * cursor time into a sample index, or takes live values while monitoring. CopyMonitorTexts may run
 * beforehand to fix the live texts for one drawing. The group's refIndexA picks the channel used
 * for the delta value, the paper title and the dialog.
 */
#include "graph/timeseries/ty_readout.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "data/util/channel_id.h"
#include "data/util/number_text.h"
#include "data/util/text_fit.h"
#include "dsp/calc_rms.h"
#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/number_format.h"
#include "graph/timeseries/panel_text.h"
#include "graph/timeseries/ty_channel.h"
#include "graph/timeseries/ty_graph_services.h"
#include "manager/app_services.h"
#include "manager/data_file_manager.h"
#include "platform/dc.h"
#include "platform/gui/wnd.h"

namespace {

// Takes the text by value because FitToWidth works in place; the caller's string stays unchanged
// and the call can stand inside an argument list.
std::string Fitted(std::string text, int n) {
    FitToWidth(text, n);
    return text;
}

// Stops at the field's size, so a name that fills its array without a terminating zero is still
// read within bounds.
std::string FieldText(const char* field, std::size_t size) {
    return std::string(field, strnlen(field, size));
}

std::string ChannelLabel(int id) {
    char label[32] = {};
    FormatChannelName(label, id);
    return label;
}

// A cell the layout does not have is skipped, so a smaller layout shows fewer texts. The rectangle
// is copied because DrawText takes a writable one and the layout is const.
void DrawCellText(CDC* dc, const std::vector<RECT>& cells, std::size_t index, const std::string& text) {
    if (index >= cells.size()) return;
    RECT r = cells[index];
    dc->DrawText(text, &r, 0);
}

// The sample of a time on the channel, or -1 outside its samples.
int SampleIndex(const TyChannel& channel, double t) {
    const double period = channel.Period();
    // Written as a negated comparison so that a NaN period is refused together with zero and
    // negative ones.
    if (!(period > 0.0)) return -1;
    const double k = t / period;
    // The range is tested before rounding, so RoundToInt only sees numbers near the valid indices,
    // and NaN fails here too. With period 0.5 and t 1.2, k is 2.4 and the index 2.
    if (!(k > -1.0) || !(k < channel.data->dtCount)) return -1;
    const int index = RoundToInt(k);
    // Rounding can still step past the end: with 10 samples, k = 9.6 passes the test above but
    // rounds to 10, which gives -1.
    return index >= 0 && index < channel.data->dtCount ? index : -1;
}

// The row is tested before yChan is indexed, so callers may pass a stored row number such as
// refIndexA unchecked. True also guarantees that out->info is set, which the callers rely on when
// they read name, unit and decimal places.
bool GroupRowChannel(CDataManager* manager, const TYGroup& group, int row, TyChannel* out) {
    return row >= 0 && row < TyGroupRows(group) && FindTyChannel(manager, group.yChan[row].channel, out) &&
           out->info != nullptr;
}

}  // namespace

// Keeps one result per group row, so redraws with an unmoved cursor do not compute the RMS again.
// The row must lie in 0 to kMaxChannels - 1, which GroupRowChannel has checked for the caller.
float CTyReadout::RmsAt(int row, const float* samples, int count, int window, int index) {
    if (rms_.size() < TYGroup::kMaxChannels) rms_.resize(TYGroup::kMaxChannels);
    RmsMemo& memo = rms_[static_cast<std::size_t>(row)];
    // A new entry holds count, window and index -1, so the first real request for a row does not
    // match it and is computed. Another buffer address, count, window or index replaces the entry.
    if (memo.samples != samples || memo.count != count || memo.window != window || memo.index != index) {
        memo = RmsMemo{samples, count, window, index, CalcRmsAround(samples, count, window, index)};
        ++rmsComputations_;
    }
    return memo.value;
}

// The text comes from one of three sources: the copied live texts, the manager's latest monitor
// values, or the stored sample at cursor 1. Whatever cannot be read ends as " - ", so the cell is
// still overwritten.
std::string CTyReadout::ValueText(const TYGroup& group, int row, bool monitor) {
    CDataManager* manager = GetGraphDataManager();
    TyChannel channel;
    if (!GroupRowChannel(manager, group, row, &channel)) return " - ";
    const TYGroupChan& entry = group.yChan[row];
    const int digits = channel.info->decimalPoint;
    // lineFlag 0 marks a row shown as running RMS; DrawReadout adds "r" to the unit by the same
    // test.
    const bool rms = entry.lineFlag == 0;
    if (monitor) {
        // The size test covers a group that has gained rows since the copy; such a row is read
        // directly below.
        if (liveTextsCopied_ && static_cast<std::size_t>(row) < liveTexts_.size())
            return liveTexts_[static_cast<std::size_t>(row)];
        auto* source = dynamic_cast<CDataFileManager*>(manager);
        if (!source) return " - ";
        // Outside a tick's copy the measurement thread may be storing a block: the values are
        // taken under its mutex (a channel without data reads as zero, as the getters leave it).
        CDataFileManager::MonitorLatest latest;
        source->CopyMonitorLatest(latest, entry.channel);
        if (channel.IsDigital()) return FormatText("0x%04x", latest.digitalWord & 0xFFFF);
        return FormatText("%.*f", digits, static_cast<double>(rms ? latest.rms : latest.value));
    }
    const TyCursorSettings& cursor = settings_.cursors[0];
    if (cursor.hidden != 0 || !channel.channel) return " - ";
    const int k = SampleIndex(channel, cursor.position);
    if (k < 0) return " - ";
    // Digital words are shown as four hex digits and leave before the RMS choice, which applies to
    // analog samples only.
    if (channel.IsDigital()) return FormatText("0x%04x", channel.data->Words()[k]);
    const float* samples = channel.data->Values();
    const double value =
        rms ? RmsAt(row, samples, channel.data->dtCount, TyRmsWindow(manager), k) : samples[k];
    return FormatText("%.*f", digits, value);
}

// The flag must be down while the texts are gathered, because ValueText would otherwise be allowed
// to answer from liveTexts_ instead of reading the channels. It goes up only once the list is
// complete; without a group it stays down.
void CTyReadout::CopyMonitorTexts() {
    liveTextsCopied_ = false;
    liveTexts_.clear();
    TYGroup* group = FindTyGroup(GetGraphDataManager(), settings_.groupIndex);
    if (!group) return;
    for (int r = 0; r < TyGroupRows(*group); ++r) liveTexts_.push_back(ValueText(*group, r, true));
    liveTextsCopied_ = true;
}

void CTyReadout::DrawReadout(CDC* dc, int monitor, int erase) {
    // Copied texts serve one drawing only.
    struct CopiedTexts {
        // The member is held by reference and cleared in the destructor, so the early returns
        // below also use up the copy and no later drawing shows stale texts.
        bool& copied;
        ~CopiedTexts() { copied = false; }
    } once{liveTextsCopied_};
    CDataManager* manager = GetGraphDataManager();
    if (!manager || !(manager->GetStateFlags() & kStateConditionOpen)) return;
    TYGroup* group = FindTyGroup(manager, settings_.groupIndex);
    if (!group) return;
    const TyLayout& layout = host_.CursorLayout();
    const TyLayoutKind kind = host_.CursorLayoutKind();
    const bool main = kind == TyLayoutKind::kMain;
    const bool half = kind == TyLayoutKind::kHalfPane;
    const int ch = host_.CursorCell().cy;
    if (erase && GetDcKind(dc) == DC_KIND_SCREEN) {
        // FillSolidRect leaves its fill colour as the DC's background colour, so the previous one
        // is put back before text is drawn.
        const COLORREF back = dc->GetBkColor();
        for (const RECT& r : layout.rowCells) dc->FillSolidRect(r, GetSysColor(COLOR_WINDOW));
        dc->SetBkColor(back);
    }
    {
        PanelText text(dc, ch);
        RECT title = layout.title;
        dc->DrawText(Fitted(FieldText(group->name, sizeof group->name), main ? 27 : (half ? 14 : 26)), &title,
                     0);

        // Cells per row: the main layout has pen, name, value, maximum, unit and minimum, the
        // others pen, name, value and unit. In the main layout the row at i = 2 starts at cell 12
        // and its value is in cell 14.
        const std::size_t perRow = main ? 6 : 4;
        const int rows = TyGroupRows(*group);
        for (int i = 0; i < layout.visibleRows && group->groupAux + i < rows; ++i) {
            // groupAux is the first group row shown. With groupAux 3, panel row 0 shows group row
            // 3. Cells follow i, not the number of rows drawn, so a channel that cannot be shown
            // leaves a gap and the rows below keep their places.
            const int r = group->groupAux + i;
            if (r < 0) continue;
            TyChannel channel;
            if (!GroupRowChannel(manager, *group, r, &channel)) continue;
            const TYGroupChan& entry = group->yChan[r];
            const std::size_t base = static_cast<std::size_t>(i) * perRow;
            if (base < layout.rowCells.size())
                DrawPenSample(dc, layout.rowCells[base], entry.line.style, entry.line.width, entry.line.color,
                              ch);
            const std::string value = ValueText(*group, r, monitor != 0);
            const std::string name =
                ChannelLabel(entry.channel) + " " + FieldText(channel.info->name, sizeof channel.info->name);
            const std::string unitText = FieldText(channel.info->unit, sizeof channel.info->unit);
            const std::string unit = entry.lineFlag == 0 ? unitText + "r" : unitText;
            if (main) {
                DrawCellText(dc, layout.rowCells, base + 1, Fitted(name, 23));
                DrawCellText(dc, layout.rowCells, base + 2, Fitted(FormatText("%10s", value.c_str()), 10));
                DrawCellText(dc, layout.rowCells, base + 3,
                             Fitted(FormatText("%8g", static_cast<double>(entry.dispRangeMax)), 8));
                DrawCellText(dc, layout.rowCells, base + 4, Fitted(unit, 10));
                DrawCellText(dc, layout.rowCells, base + 5,
                             Fitted(FormatText("%8g", static_cast<double>(entry.dispRangeMin)), 8));
            } else {
                DrawCellText(dc, layout.rowCells, base + 1, Fitted(name, half ? 11 : 10));
                DrawCellText(dc, layout.rowCells, base + 2, Fitted(value, 8));
                DrawCellText(dc, layout.rowCells, base + 3, Fitted(unit, half ? 3 : 4));
            }
        }

        if (!monitor) {
            const TyCursorSettings& a = settings_.cursors[0];
            const TyCursorSettings& b = settings_.cursors[1];
            const int timeWidth = main ? 26 : (half ? 12 : 23);
            // Counts visible cursors only, so with cursor 1 hidden, cursor 2 moves up into the
            // first pair of cells.
            std::size_t j = 0;
            for (const TyCursorSettings* c : {&a, &b}) {
                if (c->hidden != 0) continue;
                if (2 * j < layout.cursorCells.size())
                    DrawPenSample(dc, layout.cursorCells[2 * j], c->lineStyle, c->lineWidth, c->color, ch);
                DrawCellText(dc, layout.cursorCells, 2 * j + 1,
                             Fitted(FormatText("%.3fms", static_cast<double>(c->position)), timeWidth));
                ++j;
            }
            if (a.hidden == 0 && b.hidden == 0) {
                const double dT =
                    std::fabs(static_cast<double>(b.position) - static_cast<double>(a.position));
                // Times are in ms, hence 1000 / dT for Hz: cursors at 10 and 30 give 20 ms and 50
                // Hz. Cursors at the same time show 0 Hz instead of dividing by zero.
                const double f = dT == 0.0 ? 0.0 : 1000.0 / dT;
                // The half pane puts time and frequency in separate cells, 1 and 3, so its value
                // label starts at 4; the other layouts join them in cell 1 and continue at 2.
                const std::size_t yLabel = half ? 4 : 2;
                DrawCellText(dc, layout.deltaCells, 0, "⊿T");
                if (half) {
                    DrawCellText(dc, layout.deltaCells, 1, Fitted(FormatText("%.3fms", dT), 12));
                    DrawCellText(dc, layout.deltaCells, 3, Fitted(FormatText("%.2fHz", f), 12));
                } else {
                    DrawCellText(dc, layout.deltaCells, 1,
                                 Fitted(FormatText("%.3fms : %.2fHz", dT, f), timeWidth));
                }
                const int row = group->refIndexA;
                TyChannel channel;
                if (GroupRowChannel(manager, *group, row, &channel)) {
                    const TYGroupChan& entry = group->yChan[row];
                    const bool rms = entry.lineFlag == 0;
                    const std::string unit = FieldText(channel.info->unit, sizeof channel.info->unit);
                    // Either index is -1 when its cursor lies outside the channel's samples; the
                    // text then shows a dash with the unit.
                    const int kA = SampleIndex(channel, a.position);
                    const int kB = SampleIndex(channel, b.position);
                    std::string text;
                    // The words of a digital channel are no values: it shows the form without one.
                    if (channel.IsAnalog() && kA >= 0 && kB >= 0) {
                        const float* s = channel.data->Values();
                        const double dY = std::fabs(static_cast<double>(s[kA]) - static_cast<double>(s[kB]));
                        text = FormatText("%.*f%s%s", static_cast<int>(channel.info->decimalPoint), dY,
                                          unit.c_str(), rms ? "r" : "");
                    } else {
                        text = FormatText("- %s%s", unit.c_str(), rms ? "r" : "");
                    }
                    DrawCellText(dc, layout.deltaCells, yLabel, "⊿Y");
                    DrawCellText(dc, layout.deltaCells, yLabel + 1, Fitted(text, timeWidth));
                }
            }
        }
    }
    // Reached only when condition and group exist, so a completed drawing also brings the dialog's
    // values up to date, on paper and while monitoring as well.
    SendCursorValues();
}

void CTyReadout::DrawSelectedChannelTitle(CDC* dc) {
    CDataManager* manager = GetGraphDataManager();
    TYGroup* group = FindTyGroup(manager, settings_.groupIndex);
    TyChannel channel;
    // The group test comes first because refIndexA is read through it in the same condition.
    if (!group || !GroupRowChannel(manager, *group, group->refIndexA, &channel)) return;
    const TYGroupChan& entry = group->yChan[group->refIndexA];
    PanelText text(dc, host_.CursorCell().cy);
    RECT r = host_.CursorLayout().channelCombo;
    const std::string name =
        ChannelLabel(entry.channel) + " " + FieldText(channel.info->name, sizeof channel.info->name);
    dc->DrawText(Fitted(name, host_.CursorLayoutKind() == TyLayoutKind::kHalfPane ? 12 : 18), &r, 0);
}

void CTyReadout::DrawKindLabel(CDC* dc) {
    PanelText text(dc, host_.CursorCell().cy);
    RECT r = host_.CursorLayout().kindLabel;
    dc->DrawText(Fitted("TY", host_.CursorLayoutKind() == TyLayoutKind::kHalfPane ? 14 : 20), &r, 0);
}

// Sends pen, channel id, name and unit for both cursors, hidden or not. A row outside the group
// gives id -1; a row whose channel cannot be found keeps its id but has empty name and unit.
// Unlike SendCursorValues, it does not need an open condition.
void CTyReadout::SendCursorMarkers() {
    CDataManager* manager = GetGraphDataManager();
    CTyCursorEuLink* link = GetTyCursorEuLink();
    if (!link || !manager || !(manager->GetStateFlags() & kStateCursorEuDialog)) return;
    TYGroup* group = FindTyGroup(manager, settings_.groupIndex);
    if (!group) return;
    const int row = group->refIndexA;
    const bool inRows = row >= 0 && row < TyGroupRows(*group);
    const int channelId = inRows ? group->yChan[row].channel : -1;
    std::string name;
    std::string unit;
    TyChannel channel;
    if (GroupRowChannel(manager, *group, row, &channel)) {
        name = FieldText(channel.info->name, sizeof channel.info->name);
        unit = FieldText(channel.info->unit, sizeof channel.info->unit);
    }
    for (int j = 0; j < 2; ++j) {
        const TyCursorSettings& cursor = settings_.cursors[j];
        link->SetCursorMarker(host_.CursorGraphId(), j,
                              CursorPen{cursor.color, cursor.lineStyle, cursor.lineWidth}, channelId,
                              name.c_str(), unit.c_str());
    }
}

void CTyReadout::SendCursorValues() {
    CDataManager* manager = GetGraphDataManager();
    CTyCursorEuLink* link = GetTyCursorEuLink();
    if (!link || !manager) return;
    const int state = manager->GetStateFlags();
    if (!(state & kStateCursorEuDialog) || !(state & kStateConditionOpen)) return;
    TYGroup* group = FindTyGroup(manager, settings_.groupIndex);
    TyChannel channel;
    // Only analog samples are sent, since Values() is read below without a further type test.
    if (!group || !GroupRowChannel(manager, *group, group->refIndexA, &channel) || !channel.IsAnalog())
        return;
    for (int j = 0; j < 2; ++j) {
        const TyCursorSettings& c = settings_.cursors[j];
        if (c.hidden != 0) continue;
        const int k = SampleIndex(channel, c.position);
        // For a hidden cursor, or one outside the samples, nothing is sent, not even a blank
        // value.
        if (k >= 0) link->SetCursorValue(host_.CursorGraphId(), j, channel.data->Values()[k]);
    }
}
