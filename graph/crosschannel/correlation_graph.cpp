// The auto- and cross-correlation panes: their record, its axes (lag time in ms, linear
// coefficient) and side controls, and the scale requests with the lists of the settings pages.
#include <algorithm>
#include <cmath>

#include "graph/core/division_lists.h"
#include "graph/core/notice_codes.h"
#include "graph/core/plot_geometry.h"
#include "graph/core/view_graph.h"
#include "graph/crosschannel/crosschannel_graph.h"
#include "manager/view_types.h"
#include "platform/gui/controls.h"

namespace {

// Byte offsets through which the shared cross-channel code reaches the fields of this record. The
// entries are matched by position alone, and since they are all plain offsets the compiler would
// not notice two that were swapped. The analysis time entry adds two offsets to reach the start
// inside the nested axis.
constexpr CrossChannelFields kCorrFields{
    offsetof(CorrGraphSettings, tySyncOff),
    offsetof(CorrGraphSettings, contourSyncOff),
    offsetof(CorrGraphSettings, trackingSyncOff),
    offsetof(CorrGraphSettings, gridOff),
    offsetof(CorrGraphSettings, traceLine),
    offsetof(CorrGraphSettings, cursors),
    offsetof(CorrGraphSettings, analysisTimeAxis) + offsetof(CorrAxis, start),
    offsetof(CorrGraphSettings, timeRange),
    offsetof(CorrGraphSettings, realtimeAveraging),
    offsetof(CorrGraphSettings, batchAveraging),
    offsetof(CorrGraphSettings, autoscaleDone),
    offsetof(CorrGraphSettings, cursorSyncOff),
};

// The inverse of the settings page's factor: item 500 is 0.5 ms.
constexpr double kXItemScale = 0.001;   // X items are microseconds a division
constexpr double kYItemScale = 0.0001;  // Y items are 10000 times the value

// Rounds halves up for the non-negative values used here. Divisions such as 0.2 / 0.0001 may land
// just below 2000, and plain truncation would then miss the list item.
long long Round(double v) {
    return static_cast<long long>(std::trunc(v + 0.5));
}

// The first item whose data is at least target; -1 when none is.
int FirstItemAtLeast(std::span<const DivisionItem> list, double target) {
    // The first match is the smallest sufficient one only if the list ascends.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].data >= target) return static_cast<int>(i);
    return -1;
}

// Ten divisions of 0.5 give -2.5 to 2.5. The halving is in integers, so the range matches the
// division count only when that count is even.
void CentreOnZero(CorrAxis& axis, double perDivision) {
    const int half = axis.divisions / 2;
    axis.perDivision = perDivision;
    axis.start = -(half * perDivision);
    axis.end = half * perDivision;
}

void SelectAxisItem(CComboBox* combo, double perDivision, double itemScale) {
    if (combo) SelectItemByData(*combo, Round(perDivision / itemScale));
}

}  // namespace

// The code lists give the side controls their slots: on both sides slot 0 is the spin, while the
// scale combo is slot 1 for x and slot 2 for y.
CCorrelationGraph::CCorrelationGraph(int paneLayout, int panePosition, CWnd* hostView, bool cross)
    : CCrossChannelGraph(paneLayout, panePosition,
                         cross ? kAnalysisCrossCorrelation : kAnalysisAutoCorrelation,
                         CViewGraph::kFamilyCorrelation, hostView, PlotScaleList::kTime),
      computation_(settings_, cross),
      xSide_(5500, {SideControlCode(5500), SideControlCode(5505)}),
      ySide_(5125, {SideControlCode(5125), SideControlCode(5130), SideControlCode(5135)}) {
    fields_ = kCorrFields;
    InitCorrGraphSettings(&settings_, &options_);
}

// A view of the live settings, not a copy: writing through it changes the pane, and it is valid
// only as long as the pane exists.
std::span<BYTE> CCorrelationGraph::GetSettingsRecord() {
    return {reinterpret_cast<BYTE*>(&settings_), sizeof settings_};
}

std::span<BYTE> CCorrelationGraph::GetOptionsBlock() {
    return {reinterpret_cast<BYTE*>(&options_), sizeof options_};
}

std::span<const BYTE> CCorrelationGraph::Options() const {
    return {reinterpret_cast<const BYTE*>(&options_), sizeof options_};
}

int CCorrelationGraph::LoadSettings(plat::File* file, const char*) {
    return LoadCorrGraphSettings(file, &settings_);
}

int CCorrelationGraph::SaveSettings(plat::File* file) {
    return SaveCorrGraphSettings(file, settings_);
}

// Puts lag zero in the middle of the result. With 1024 points at a step of 0.05 ms, point 0 is at
// -25.6, point 512 at 0 and point 1023 at 25.55.
double CCorrelationGraph::PointPosition(int i) const {
    const CrossChannelResult& r = computation_.result();
    return i * r.step - r.count * r.step * 0.5;
}

std::vector<int> CCorrelationGraph::Channels() const {
    if (computation_.cross()) return {settings_.channelA, settings_.channelB};
    return {settings_.channelA};
}

int CCorrelationGraph::FrameSamples() const {
    return settings_.frameLength;
}

// The cells must match InfoLineTexts in number and order: nine for cross-correlation, six for
// auto-correlation. In a half-width pane the channel text moves to a line below its label.
void CCorrelationGraph::LayoutInfoCells(const RECT& pane, const RECT& plot) {
    const int cw = charSize_.cx, ch = charSize_.cy;
    const int x = pane.left + cw;
    int y = plot.top + ch;
    auto row = [&](int from, int to) {
        layout_.infoCells.push_back(RECT{x + from, y, x + to, y + ch});
        y += ch;
    };
    if (computation_.cross()) {
        for (int channel = 0; channel < 2; ++channel) {
            layout_.infoCells.push_back(RECT{x, y, x + 4 * cw, y + ch});
            if (IsHalfWidth()) {
                y += ch;
                layout_.infoCells.push_back(RECT{pane.left + 2 * cw, y, pane.left + 14 * cw, y + ch});
            } else {
                layout_.infoCells.push_back(RECT{x + 4 * cw, y, x + 16 * cw, y + ch});
            }
            y += ch;
        }
    } else {
        row(0, (IsHalfWidth() ? 14 : 20) * cw);
    }
    row(0, 8 * cw);
    row(0, 8 * cw);
    // Adds half a line of space before the last three cells. With a character height of 15, y
    // grows by 7.5 and the fraction is cut off.
    y = static_cast<int>(std::trunc(y - ch + 1.5 * ch));
    for (int i = 0; i < 3; ++i) row(0, 8 * cw);
}

// The number beside each text is its width in characters, equal to the width of its cell in
// LayoutInfoCells.
std::vector<InfoText> CCorrelationGraph::InfoLineTexts(bool monitoring) {
    const int a = settings_.channelA;
    std::vector<InfoText> texts;
    if (computation_.cross()) {
        texts = {{"Ach:", 4},
                 {readouts_.ChannelText(a), 12},
                 {"Bch:", 4},
                 {readouts_.ChannelText(settings_.channelB), 12}};
    } else {
        texts = {{readouts_.ChannelText(a), IsHalfWidth() ? 14 : 20}};
    }
    // Unit and sampling rate come from channel A, for cross-correlation too.
    texts.push_back({readouts_.UnitText(a), 8});
    texts.push_back({readouts_.RateText(a), 8});
    texts.push_back({std::to_string(settings_.frameLength), 8});
    texts.push_back({readouts_.AveragingLabel(monitoring), 8});
    texts.push_back({readouts_.AveragingCount(monitoring), 8});
    return texts;
}

PlotAxisRange CCorrelationGraph::PlotAxisOf(bool vertical) {
    const CorrAxis& a = vertical ? settings_.corrAxis : settings_.timeAxis;
    return {0, a.start, a.end, a.perDivision, a.divisions};
}

void CCorrelationGraph::SetPlotAxis(bool vertical, const PlotAxisRange& range) {
    CorrAxis& a = vertical ? settings_.corrAxis : settings_.timeAxis;
    a.start = range.start;
    a.end = range.end;
    a.perDivision = range.perDiv;
    a.divisions = range.divisions;
}

// Moves one axis to the neighbouring list entry. A code that is none of the three tested is taken
// as a coarser time axis, so only the four axis notices should arrive here. The combo's selection
// is not changed; SyncScaleCombos does that.
void CCorrelationGraph::StepScale(UINT code) {
    const bool yAxis = code == kNoticeValueAxisIn || code == kNoticeValueAxisOut;
    const bool finer = code == kNoticeTimeAxisIn || code == kNoticeValueAxisIn;
    CorrAxis& axis = yAxis ? settings_.corrAxis : settings_.timeAxis;
    const std::span<const DivisionItem> list = yAxis ? AmplitudeDivisionList() : TimeDivisionList();
    const double itemScale = yAxis ? kYItemScale : kXItemScale;
    CComboBox* combo = yAxis ? YScaleCombo() : XScaleCombo();
    int current = combo ? combo->GetCurSel() : -1;
    // Without a combo or a selection, the position is found from the axis step, falling back to
    // the first entry.
    if (current < 0)
        current = std::max(
            0, FindDivisionItem(list, static_cast<std::int32_t>(Round(axis.perDivision / itemScale))));
    // A lower index is a finer scale. At either end of the list the index stays put, and the list
    // must not be empty.
    const int next = std::clamp(current + (finer ? -1 : 1), 0, static_cast<int>(list.size()) - 1);
    // Stepping the scale discards any shift of the range, since the axis is centred again.
    CentreOnZero(axis, list[next].data * itemScale);
}

void CCorrelationGraph::AutoScaleAxes() {
    const CrossChannelResult& r = computation_.result();
    CorrAxis& x = settings_.timeAxis;
    if (x.divisions > 0) {
        // The lag range of the result in ms: 1024 points at 0.05 ms give 51.2. Over ten divisions
        // that is 5.12 ms, so the first item of at least 5120 microseconds is chosen.
        const double span = 2 * (r.count / 2) * r.step;
        int item = FirstItemAtLeast(TimeDivisionList(), Round(span / x.divisions * 1000));
        // A result too long for every item gets the last one in the list.
        if (item < 0) item = static_cast<int>(TimeDivisionList().size()) - 1;
        CentreOnZero(x, TimeDivisionList()[item].data * kXItemScale);
    }
    // A correlation coefficient lies between -1 and 1, so this axis needs no look at the data; ten
    // steps of 0.2 cover it exactly.
    settings_.corrAxis.start = -1.0;
    settings_.corrAxis.end = 1.0;
    settings_.corrAxis.perDivision = 0.2;
}

// Forces ten divisions and derives the end from start and step, so that the three agree again
// after an edit of start or step alone. A start of -5 with a step of 1 ends at 5.
void CCorrelationGraph::NormaliseAxes() {
    for (CorrAxis* axis : {&settings_.timeAxis, &settings_.corrAxis}) {
        axis->divisions = 10;
        axis->end = axis->start + 10 * axis->perDivision;
    }
}

void CCorrelationGraph::CreateSideControls(CWnd* host) {
    const int position = GetPanePosition();
    xSide_.CreateUpwardSpin(0, host, layout_.xSpin, UDS_HORZ, position);
    if (xSide_.CreateCombo(1, host, layout_.xScaleCombo, &controlFont_, position))
        FillDivisionCombo(*xSide_.Combo(1), TimeDivisionList());
    ySide_.CreateUpwardSpin(0, host, layout_.ySpin, 0, position);
    if (ySide_.CreateCombo(2, host, layout_.yScaleCombo, &controlFont_, position))
        FillDivisionCombo(*ySide_.Combo(2), AmplitudeDivisionList());
    // Comes last because an entry can be selected only once the combos have been filled.
    SyncScaleCombos();
}

void CCorrelationGraph::PlaceSideControls() {
    xSide_.Place({layout_.xSpin, layout_.xScaleCombo});
    // The empty rectangle stands for slot 1, which gets no control here, and keeps the combo's
    // rectangle at slot 2.
    ySide_.Place({layout_.ySpin, RECT{}, layout_.yScaleCombo});
}

void CCorrelationGraph::DestroySideControls() {
    xSide_.DestroyAll();
    ySide_.DestroyAll();
}

void CCorrelationGraph::SyncScaleCombos() {
    SelectAxisItem(xSide_.Combo(1), settings_.timeAxis.perDivision, kXItemScale);
    SelectAxisItem(ySide_.Combo(2), settings_.corrAxis.perDivision, kYItemScale);
}

// Asks the x controls first and the y controls only if x does not know the notice. A known slot
// with mine still false is refused, so the pane reacts only to notices addressed to it.
bool CCorrelationGraph::OnSideControl(const DisplayNotice& notice) {
    bool mine = false;
    int slot = xSide_.RelayedSlot(notice, kViewMulti, GetPanePosition(), &mine);
    const bool yAxis = slot < 0;
    if (yAxis) slot = ySide_.RelayedSlot(notice, kViewMulti, GetPanePosition(), &mine);
    if (slot < 0 || !mine) return false;
    CorrAxis& axis = yAxis ? settings_.corrAxis : settings_.timeAxis;
    if (slot == 0) {
        // Both ends move by one division, so the width of the range is kept.
        const double shift = notice.lParam > 0 ? -axis.perDivision : axis.perDivision;
        axis.start += shift;
        axis.end += shift;
    } else {
        CComboBox* combo = yAxis ? ySide_.Combo(2) : xSide_.Combo(1);
        const int selected = combo ? combo->GetCurSel() : -1;
        // The notice was for this pane, so it counts as handled even though there is nothing to
        // apply or redraw.
        if (selected < 0) return true;
        const auto data = static_cast<std::uint32_t>(combo->GetItemData(selected));
        const double perDivision = data * (yAxis ? kYItemScale : kXItemScale);
        axis.perDivision = perDivision;
        // Cuts the start towards zero to a multiple of the new step, so that grid lines fall on
        // round values: -25 with a step of 10 becomes -20, and ten divisions then end at 80. The
        // factor 10 in the time branch cancels out.
        axis.start = yAxis ? perDivision * std::trunc(axis.start / perDivision)
                           : perDivision * std::trunc((axis.start * 10) / (perDivision * 10));
        axis.end = axis.start + axis.divisions * perDivision;
    }
    RedrawNow();
    return true;
}

// Nothing here keeps the pointer, so the new pane is the caller's to manage.
CGraph2D* CreateAutoCorrelationGraph(int paneLayout, int panePosition, CWnd* hostView) {
    return new CCorrelationGraph(paneLayout, panePosition, hostView, false);
}

CGraph2D* CreateCrossCorrelationGraph(int paneLayout, int panePosition, CWnd* hostView) {
    return new CCorrelationGraph(paneLayout, panePosition, hostView, true);
}
