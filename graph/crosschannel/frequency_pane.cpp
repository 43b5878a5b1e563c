// What the coherence pane and the cross-spectrum panes share: the spectrum panes' record and its
// fields, the channels, the time sent to the host, and the axes' side controls.
#include <cstdint>

#include "graph/core/division_lists.h"
#include "graph/core/host_messages.h"
#include "graph/core/notice_codes.h"
#include "graph/core/view_graph.h"
#include "graph/crosschannel/crosschannel_graph.h"
#include "manager/view_types.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"

namespace {

// The values are matched to the members of CrossChannelFields by position alone, so a new member
// there needs its offset at the same place here. They are offsets into SpectrumGraphSettings and
// valid only on the record that GetSettingsRecord returns. The time position lies inside a nested
// axis, hence the sum of two offsets.
constexpr CrossChannelFields kFrequencyPaneFields{
    offsetof(SpectrumGraphSettings, tySyncOff),
    offsetof(SpectrumGraphSettings, contourSyncOff),
    offsetof(SpectrumGraphSettings, trackingSyncOff),
    offsetof(SpectrumGraphSettings, gridOff),
    offsetof(SpectrumGraphSettings, plotLine),
    offsetof(SpectrumGraphSettings, pickup),
    offsetof(SpectrumGraphSettings, timeAxis) + offsetof(SpectrumAxis, position),
    offsetof(SpectrumGraphSettings, timeBarOff),
    offsetof(SpectrumGraphSettings, liveAveraging),
    offsetof(SpectrumGraphSettings, rangeAveraging),
    offsetof(SpectrumGraphSettings, autoScaleOff),
    offsetof(SpectrumGraphSettings, cursorSyncOff),
};

// One code for each of the six side-control slots, built from the numbers 5110, 5115 and so on up
// to 5135.
std::vector<UINT> SlotCodes() {
    std::vector<UINT> codes;
    for (UINT i = 0; i < 6; ++i) codes.push_back(SideControlCode(5110 + 5 * i));
    return codes;
}

void FillScaleCombo(CComboBox* combo, PlotScaleList list) {
    if (combo) FillPlotScaleCombo(*combo, list);
}

void SelectStepItem(CComboBox* combo, long long wanted) {
    if (combo) SelectItemByData(*combo, static_cast<std::intptr_t>(wanted));
}

// Linear comes first and logarithmic second, and this order matters: OnSideControl passes the
// selected index on as the scale type, and SyncScaleCombos selects index 0 or 1 from the record.
void AddTypeItems(CComboBox& combo) {
    combo.SetItemData(combo.AddString("ﾘﾆｱ"), 0);
    combo.SetItemData(combo.AddString("ﾛｸﾞ"), 1);
}

}  // namespace

CFrequencyPaneGraph::CFrequencyPaneGraph(int paneLayout, int panePosition, int analysisType, CWnd* hostView,
                                         bool yTypeCombo)
    : CCrossChannelGraph(paneLayout, panePosition, analysisType, CViewGraph::kFamilySpectrum, hostView,
                         PlotScaleList::kLinearX),
      side_(5110, SlotCodes()),
      yTypeCombo_(yTypeCombo) {
    // The field table belongs to the base class, so it is set in the body once the base exists;
    // code that reads the record by offset relies on it.
    fields_ = kFrequencyPaneFields;
}

// A view of the live settings, not a copy: writing through it changes the pane.
std::span<BYTE> CFrequencyPaneGraph::GetSettingsRecord() {
    return {reinterpret_cast<BYTE*>(&settings_), sizeof settings_};
}

std::span<BYTE> CFrequencyPaneGraph::GetOptionsBlock() {
    return {reinterpret_cast<BYTE*>(&options_), sizeof options_};
}

std::span<const BYTE> CFrequencyPaneGraph::Options() const {
    return {reinterpret_cast<const BYTE*>(&options_), sizeof options_};
}

int CFrequencyPaneGraph::SaveSettings(plat::File* file) {
    return SaveSpectrumGraphSettings(file, settings_);
}

// The order counts: the read-outs take the first entry's decimal places for the cursor table.
std::vector<int> CFrequencyPaneGraph::Channels() const {
    return {settings_.analysis.channel, settings_.analysis.inputChannel};
}

// The message carries addresses inside settings_, either the range block from timeBarOff on or the
// single time position. SendMessage returns only after the host has handled it, so the pointers
// hold for the whole call.
void CFrequencyPaneGraph::SendTimeToHost(bool range) {
    CWnd* host = GetHostView();
    if (!host) return;
    const WPARAM what = range ? reinterpret_cast<WPARAM>(&settings_.timeBarOff)
                              : reinterpret_cast<WPARAM>(&settings_.timeAxis.position);
    host->SendMessage(range ? kMsgTimeRange : kMsgPaneTimePosition, what,
                      reinterpret_cast<LPARAM>(&settings_.analysis.channel));
}

void CFrequencyPaneGraph::SetPlotAxis(bool vertical, const PlotAxisRange& range) {
    SpectrumAxis& a = vertical ? settings_.ampAxis : settings_.freqAxis;
    a.scale = range.scale;
    a.position = range.start;
    a.end = range.end;
    a.perDiv = range.perDiv;
    a.divisions = range.divisions;
}

// The time-axis codes step the X axis here, although it shows frequency. In is -1 and out is 1,
// counted from the combo's selected item; without a combo the item is -1.
void CFrequencyPaneGraph::StepScale(UINT code) {
    const bool y = code == kNoticeValueAxisIn || code == kNoticeValueAxisOut;
    const bool finer = code == kNoticeTimeAxisIn || code == kNoticeValueAxisIn;
    CComboBox* combo = y ? YScaleCombo() : XScaleCombo();
    (y ? yAxis_ : xAxis_).StepScaleItem(combo ? combo->GetCurSel() : -1, finer ? -1 : 1);
}

// Each list is filled only if its combo was created. The selections are set last, because they
// look for items that must already be in the lists.
void CFrequencyPaneGraph::CreateSideControls(CWnd* host) {
    const int position = GetPanePosition();
    side_.CreateUpwardSpin(kXSpin, host, layout_.xSpin, UDS_HORZ, position);
    if (side_.CreateCombo(kXType, host, layout_.xTypeCombo, &controlFont_, position))
        AddTypeItems(*side_.Combo(kXType));
    if (side_.CreateCombo(kXScale, host, layout_.xScaleCombo, &controlFont_, position))
        FillScaleCombo(side_.Combo(kXScale), xAxis_.ScaleList());
    side_.CreateUpwardSpin(kYSpin, host, layout_.ySpin, 0, position);
    if (yTypeCombo_ && side_.CreateCombo(kYType, host, layout_.yTypeCombo, &controlFont_, position))
        AddTypeItems(*side_.Combo(kYType));
    if (side_.CreateCombo(kYScale, host, layout_.yScaleCombo, &controlFont_, position))
        FillScaleCombo(side_.Combo(kYScale), yAxis_.ScaleList());
    SyncScaleCombos();
}

void CFrequencyPaneGraph::PlaceSideControls() {
    // The rectangles go by slot order, so a pane without the Y type combo passes an empty one to
    // keep the Y scale combo in its own place.
    side_.Place({layout_.xSpin, layout_.xTypeCombo, layout_.xScaleCombo, layout_.ySpin,
                 yTypeCombo_ ? layout_.yTypeCombo : RECT{}, layout_.yScaleCombo});
}

void CFrequencyPaneGraph::DestroySideControls() {
    side_.DestroyAll();
}

// Brings the combos in line with the axes after a change; a combo that was not created is skipped.
void CFrequencyPaneGraph::SyncScaleCombos() {
    if (CComboBox* type = side_.Combo(kXType)) type->SetCurSel(settings_.freqAxis.scale != 0 ? 1 : 0);
    SelectStepItem(side_.Combo(kXScale), xAxis_.StepItemData());
    SelectStepItem(side_.Combo(kYScale), yAxis_.StepItemData());
}

// False leaves a notice that is not for this pane's controls to others; true means it was dealt
// with, even when nothing changed and nothing is redrawn.
bool CFrequencyPaneGraph::OnSideControl(const DisplayNotice& notice) {
    bool mine = false;
    const int slot = side_.RelayedSlot(notice, kViewMulti, GetPanePosition(), &mine);
    if (slot < 0 || !mine) return false;
    CComboBox* combo = side_.Combo(slot);
    // Stays -1 without a combo, so the selected >= 0 test further down also guards the use of the
    // combo pointer.
    const int selected = combo ? combo->GetCurSel() : -1;
    switch (slot) {
        case kXSpin:
        case kYSpin:
            (slot == kXSpin ? xAxis_ : yAxis_).Shift(notice.lParam > 0);
            break;
        case kXType:
        case kYType: {
            CPlotAxis& axis = slot == kXType ? xAxis_ : yAxis_;
            if (selected < 0 || !axis.SetScaleType(selected)) return true;  // the same type: nothing
            // The scale list depends on the scale type, so it is filled again before the selection
            // is set.
            FillScaleCombo(side_.Combo(slot == kXType ? kXScale : kYScale), axis.ScaleList());
            SyncScaleCombos();
            break;
        }
        case kXScale:
        case kYScale:
            // Only the low 32 bits of the pointer-sized item data are kept and read as signed, so
            // 0xFFFFFFFF arrives as -1.
            if (selected >= 0)
                (slot == kXScale ? xAxis_ : yAxis_)
                    .ApplyScaleItem(
                        static_cast<int>(static_cast<std::uint32_t>(combo->GetItemData(selected))));
            break;
        default:
            return true;
    }
    RedrawNow();
    return true;
}
