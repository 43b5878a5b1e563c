/*
 * Converts between time and pixel for the plot and edits the visible window and the value range in
 * place, in the settings and in the group. Steps, the fit and the zoom around a point choose an
 * item of the time-division combo box and go through UseItem, which hands the new start to the
 * host. Rectangle zoom and its undo run through two CPlotAxis members that call back into the
 * PlotAxis methods. The combo has to be filled first, since an empty or missing one leaves steps,
 * fit and point zoom without effect.
 */
#include "graph/timeseries/ty_time_axis.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "data/util/channel_id.h"
#include "graph/core/division_lists.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/plot_geometry.h"
#include "graph/timeseries/ty_channel.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"

namespace {

// trunc(v) as a double; 0 for a value without one.
double TruncOrZero(double v) {
    return std::isfinite(v) ? std::trunc(v) : 0.0;
}

// The time per division in microseconds that a zoom asks for: the span over the divisions.
double WantedMicroseconds(double spanMs, int divisions) {
    // Adding 0.5 before the cut rounds to the nearest microsecond: 1000 ms over 3 divisions is
    // 333333.3, plus 0.5, cut to 333333. Zero divisions gives no finite value and so 0.
    return TruncOrZero(spanMs / divisions * 1000.0 + 0.5);
}

}  // namespace

// The combo's items are the settings dialog's time-division list.
const char* TimeDivItemText(int index) {
    return index >= 0 && index < kTimeDivItemCount ? TimeDivisionList()[index].text.c_str() : "";
}

std::uint32_t TimeDivItemMicroseconds(int index) {
    if (index < 0 || index >= kTimeDivItemCount) return 0;
    return static_cast<std::uint32_t>(TimeDivisionList()[index].data);
}

double SnapToDivision(double time, double msPerDiv) {
    // The quotient is cut toward zero: 1234 ms at 100 ms per division gives 12 * 100 = 1200, and
    // -150 gives -100. With msPerDiv 0 the quotient is not finite and the result is 0.
    const double start = TruncOrZero((time * 10.0) / (msPerDiv * 10.0)) * msPerDiv;
    return std::isfinite(start) ? start : 0.0;
}

int CTyTimeAxis::TimeToX(double t, const RECT* rect) {
    const RECT r = rect ? *rect : host_.AxisPlotRect();
    int x = r.left;
    XValueToPixel(r, settings_.viewStart, settings_.viewEnd, t, &x);
    return x;
}

double CTyTimeAxis::XToTime(int x) {
    if (x == -1) return settings_.viewStart;
    if (x == -2) return settings_.viewEnd;
    double t = settings_.viewStart;
    PixelToXValue(host_.AxisPlotRect(), settings_.viewStart, settings_.viewEnd, x, &t);
    return t;
}

int CTyTimeAxis::CompareWithTimeRange(double t) {
    return CompareToRangeD(settings_.viewStart, settings_.viewEnd, t);
}

TYGroup* CTyTimeAxis::Group() {
    return FindTyGroup(GetGraphDataManager(), settings_.groupIndex);
}

TYGroupChan* CTyTimeAxis::CurrentAnalogEntry(int entry) {
    TYGroup* group = Group();
    // The bounds are tested before yChan is indexed, because refIndexA can be -1 when
    // SelectChannelItem found no channel to list.
    if (!group || entry < 0 || entry >= TyGroupRows(*group)) return nullptr;
    TyChannel channel;
    if (!FindTyChannel(GetGraphDataManager(), group->yChan[entry].channel, &channel) || !channel.IsAnalog())
        return nullptr;
    return &group->yChan[entry];
}

int CTyTimeAxis::ItemCount() {
    CComboBox* combo = host_.AxisTimeDivCombo();
    return combo ? std::max(combo->GetCount(), 0) : 0;
}

std::uint32_t CTyTimeAxis::ItemMicroseconds(int index) {
    // The combo is not tested for null here; the callers come with an index below a non-zero
    // ItemCount, which needs a combo.
    return static_cast<std::uint32_t>(host_.AxisTimeDivCombo()->GetItemData(index));
}

int CTyTimeAxis::FirstItemNotBelow(double wanted) {
    const int count = ItemCount();
    for (int i = 0; i < count; ++i) {
        // This is the smallest sufficient step only while the list ascends.
        if (ItemMicroseconds(i) >= wanted) return i;
    }
    return -1;
}

int CTyTimeAxis::NeighbourItem(int step) {
    const int count = ItemCount();
    if (count == 0) return -1;
    const int selected = host_.AxisTimeDivCombo()->GetCurSel();
    // The step starts from the combo's selection, not from msPerDiv, so the two have to agree.
    // With nothing selected (-1), a step of 1 lands on item 0; at either end the clamp gives the
    // same item again.
    return std::clamp(selected + step, 0, count - 1);
}

void CTyTimeAxis::UseItem(int index, double viewStart) {
    // Item data are microseconds, the settings hold milliseconds: 500 becomes 0.5. Both fields are
    // stored before the host call so that it finds the new scale; viewEnd is not set here.
    const double ms = ItemMicroseconds(index) * 0.001;
    settings_.msPerDiv = ms;
    settings_.viewStart = viewStart;
    host_.AxisSetTimePosition(viewStart);
}

PlotAxisRange CTyTimeAxis::PlotAxisOf(bool vertical) {
    if (!vertical)
        return {0, settings_.viewStart, settings_.viewEnd, settings_.msPerDiv, settings_.divisionCount};
    TYGroup* group = Group();
    const TYGroupChan* entry = group ? CurrentAnalogEntry(group->refIndexA) : nullptr;
    return entry ? PlotAxisRange{0, entry->dispRangeMin, entry->dispRangeMax, 0.0, 0} : PlotAxisRange{};
}

void CTyTimeAxis::SetPlotAxis(bool vertical, const PlotAxisRange& range) {
    if (!vertical) {
        settings_.msPerDiv = range.perDiv;
        settings_.viewStart = range.start;
        host_.AxisSetTimePosition(range.start);
        return;
    }
    TYGroup* group = Group();
    if (TYGroupChan* entry = group ? CurrentAnalogEntry(group->refIndexA) : nullptr) {
        entry->dispRangeMin = range.start;
        entry->dispRangeMax = range.end;
    }
}

bool CTyTimeAxis::PlotAxisZoomable(bool vertical) {
    if (!vertical) return ItemCount() > 0;
    TYGroup* group = Group();
    return group && CurrentAnalogEntry(group->refIndexA);
}

int CTyTimeAxis::PlotAxisTarget(bool vertical) {
    TYGroup* group = vertical ? Group() : nullptr;
    return group ? group->refIndexA : 0;
}

void CTyTimeAxis::RestorePlotAxis(bool vertical, int target, const PlotAxisRange& range) {
    // The window comes back as it was, without the snap of a new position.
    if (!vertical) {
        settings_.viewStart = range.start;
        settings_.viewEnd = range.end;
        settings_.msPerDiv = range.perDiv;
        settings_.divisionCount = range.divisions;
        return;
    }
    if (TYGroupChan* entry = CurrentAnalogEntry(target)) {
        entry->dispRangeMin = range.start;
        entry->dispRangeMax = range.end;
    }
}

int CTyTimeAxis::ZoomToRect(const RECT& rect) {
    return ZoomAxesToRect(time_, value_, host_.AxisPlotRect(), rect, PlotRectZoom{false, false});
}

void CTyTimeAxis::UndoZoom() {
    UndoAxesZoom(time_, value_);
}

void CTyTimeAxis::StepAxisScale(int code) {
    if (code == kNoticeTimeAxisIn || code == kNoticeTimeAxisOut) {
        const int item = NeighbourItem(code == kNoticeTimeAxisIn ? -1 : 1);
        if (item >= 0) UseItem(item, settings_.viewStart);
        return;
    }
    if (code != kNoticeValueAxisIn && code != kNoticeValueAxisOut) return;
    TYGroup* group = Group();
    TYGroupChan* entry = group ? CurrentAnalogEntry(group->refIndexA) : nullptr;
    if (!entry) return;
    // Both ends scale about zero, not about the middle of the range: zooming in turns 10 to 20
    // into 5 to 10, while -10 to 10 keeps its centre.
    const double factor = code == kNoticeValueAxisIn ? 0.5 : 2.0;
    entry->dispRangeMax *= factor;
    entry->dispRangeMin *= factor;
}

void CTyTimeAxis::ZoomAtPoint(int code, POINT point) {
    // The time under the pointer has to be read before UseItem changes the window.
    const double t = XToTime(point.x);
    const int item = NeighbourItem(code == kNoticeZoomInAt ? -1 : 1);
    if (item < 0) return;
    const double ms = ItemMicroseconds(item) * 0.001;
    // Centres the window on t and cuts its start to a whole division: t = 530 with 10 divisions of
    // 50 ms gives (530 - 250) / 50 = 5.6, cut to 5, so the start is 250.
    UseItem(item, TruncOrZero((t - settings_.divisionCount * ms * 0.5) / ms) * ms);
    CWnd* host = host_.AxisHostWindow();
    if (!host) return;
    // Because of that cut, t seldom lies exactly in the middle. The pointer follows it to its new
    // column, so that a repeated zoom aims at the same time.
    POINT screen{TimeToX(t), point.y};
    host->ClientToScreen(&screen);
    SetCursorPos(screen.x, screen.y);
}

void CTyTimeAxis::FitTimeToData() {
    CDataManager* manager = GetGraphDataManager();
    if (!manager || ItemCount() == 0) return;
    // A length of 2300 over 10 divisions asks for 230000 us, and the first item of at least that
    // is used. Data too long for the whole list get its last item.
    int item = FirstItemNotBelow(WantedMicroseconds(manager->GetDataLength(), settings_.divisionCount));
    if (item < 0) item = ItemCount() - 1;
    UseItem(item, 0.0);
}

void CTyTimeAxis::FillTimeDivCombo() {
    CComboBox* combo = host_.AxisTimeDivCombo();
    if (!combo) return;
    combo->ResetContent();
    for (int i = 0; i < kTimeDivItemCount; ++i) {
        const int at = combo->AddString(TimeDivItemText(i));
        // The data go to the index AddString returned, which holds even if the combo places the
        // text elsewhere than at i.
        combo->SetItemData(at, TimeDivItemMicroseconds(i));
    }
}

int CTyTimeAxis::SelectTimeDivItem() {
    CComboBox* combo = host_.AxisTimeDivCombo();
    if (!combo) return -1;
    // Rounding to whole microseconds removes the error of the 0.001 factor in UseItem, so that the
    // exact comparison below can match.
    const double wanted = TruncOrZero(settings_.msPerDiv * 1000.0 + 0.5);
    const int count = ItemCount();
    for (int i = 0; i < count; ++i) {
        if (ItemMicroseconds(i) == wanted) return combo->SetCurSel(i);
    }
    return combo->SetCurSel(0);
}

void CTyTimeAxis::FillChannelCombo() {
    CComboBox* combo = host_.AxisChannelCombo();
    if (!combo) return;
    combo->ResetContent();
    TYGroup* group = Group();
    if (!group) return;
    for (int k = 0; k < TyGroupRows(*group); ++k) {
        TyChannel channel;
        if (!FindTyChannel(GetGraphDataManager(), group->yChan[k].channel, &channel)) continue;
        if (!channel.info || !channel.IsAnalog()) continue;
        char label[32];
        FormatChannelName(label, group->yChan[k].channel);
        // The name may fill its array without a terminator, so the length is capped at the array's
        // size.
        std::string text =
            std::string(label) + " " +
            std::string(channel.info->name, strnlen(channel.info->name, sizeof channel.info->name));
        const int at = combo->AddString(text);
        // Skipped rows make combo positions differ from row numbers, hence the row goes into the
        // item data.
        combo->SetItemData(at, static_cast<DWORD_PTR>(k));
    }
}

void CTyTimeAxis::SelectChannelItem() {
    CComboBox* combo = host_.AxisChannelCombo();
    TYGroup* group = Group();
    if (!combo || !group) return;
    const int count = combo->GetCount();
    for (int i = 0; i < count; ++i) {
        if (static_cast<int>(combo->GetItemData(i)) == group->refIndexA) {
            combo->SetCurSel(i);
            return;
        }
    }
    // The current channel is not in the list, so the first listed one takes over in the combo and
    // in the group; an empty list stores -1.
    combo->SetCurSel(0);
    group->refIndexA = count > 0 ? static_cast<int>(combo->GetItemData(0)) : -1;
}
