// The coherence pane: the spectrum panes' record read as input and response channels, a
// frequency axis that may be logarithmic, a linear coherence axis, and their side controls.
#include <algorithm>
#include <cmath>

#include "data/util/text_fit.h"
#include "graph/core/division_lists.h"
#include "graph/core/host_messages.h"
#include "graph/core/notice_codes.h"
#include "graph/core/number_format.h"
#include "graph/core/view_graph.h"
#include "graph/crosschannel/crosschannel_graph.h"
#include "manager/view_types.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"

namespace {

constexpr CrossChannelFields kCoherenceFields{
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

enum Slot { kXSpin, kXType, kXScale, kYSpin, kYType, kYScale, kSlots };

std::vector<UINT> SlotCodes() {
    std::vector<UINT> codes;
    for (UINT i = 0; i < kSlots; ++i) codes.push_back(SideControlCode(5110 + 5 * i));
    return codes;
}

void FillScaleCombo(CComboBox* combo, PlotScaleList list) {
    if (combo) FillPlotScaleCombo(*combo, list);
}

void SelectStepItem(CComboBox* combo, long long wanted) {
    if (combo) SelectItemByData(*combo, static_cast<std::intptr_t>(wanted));
}

}  // namespace

CCoherenceGraph::CCoherenceGraph(int paneLayout, int panePosition, CWnd* hostView)
    : CCrossChannelGraph(paneLayout, panePosition, kAnalysisCoherence, CViewGraph::kFamilySpectrum, hostView),
      computation_(settings_),
      side_(5110, SlotCodes()) {
    fields_ = kCoherenceFields;
    InitCoherenceSettings(&settings_, &options_);
}

std::span<BYTE> CCoherenceGraph::GetSettingsRecord() {
    return {reinterpret_cast<BYTE*>(&settings_), sizeof settings_};
}

std::span<BYTE> CCoherenceGraph::GetOptionsBlock() {
    return {reinterpret_cast<BYTE*>(&options_), sizeof options_};
}

std::span<const BYTE> CCoherenceGraph::Options() const {
    return {reinterpret_cast<const BYTE*>(&options_), sizeof options_};
}

int CCoherenceGraph::LoadSettings(plat::File* file, const char* version) {
    return LoadSpectrumGraphSettings(file, version, &settings_);
}

int CCoherenceGraph::SaveSettings(plat::File* file) {
    return SaveSpectrumGraphSettings(file, settings_);
}

std::vector<int> CCoherenceGraph::Channels() const {
    return {settings_.analysis.channel, settings_.analysis.inputChannel};
}

void CCoherenceGraph::SendTimeToHost(bool range) {
    CWnd* host = GetHostView();
    if (!host) return;
    const WPARAM what = range ? reinterpret_cast<WPARAM>(&settings_.timeBarOff)
                              : reinterpret_cast<WPARAM>(&settings_.timeAxis.position);
    host->SendMessage(range ? kMsgTimeRange : kMsgPaneTimePosition, what,
                      reinterpret_cast<LPARAM>(&settings_.analysis.channel));
}

int CCoherenceGraph::FrameSamples() const {
    return computation_.FrameSize();
}

void CCoherenceGraph::PreparePane() {
    settings_.ampAxis.scale = 0;  // the coherence axis is linear whatever a file holds
}

void CCoherenceGraph::LayoutInfoCells(const RECT& pane, const RECT& plot) {
    const int cw = charSize_.cx, ch = charSize_.cy;
    const int x = pane.left + cw;
    int y = plot.top + ch;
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
    auto row = [&] {
        layout_.infoCells.push_back(RECT{x, y, x + 8 * cw, y + ch});
        y += ch;
    };
    row();
    row();
    y = static_cast<int>(std::trunc(y - ch + 1.5 * ch));
    for (int i = 0; i < 4; ++i) row();
}

std::vector<InfoText> CCoherenceGraph::InfoLineTexts(bool monitoring) {
    const int input = settings_.analysis.inputChannel, response = settings_.analysis.channel;
    // Channels that pass the DC cut say so, within the cell's 12 bytes.
    auto channel = [&](int id, std::int32_t acOff) {
        std::string text = ChannelText(id);
        if (!monitoring && acOff == 0) {
            if (text.size() > 9) FitToWidth(text, 9);
            text += "(AC";
        }
        return InfoText{text, 12};
    };
    std::string window;
    switch (settings_.analysis.window) {
        case 0:
            window = "rct";
            break;
        case 1:
            window = "han";
            break;
        case 2:
            window = "flt";
            break;
        default:
            window = FormatText("%s %.0f%%", "exp", static_cast<double>(settings_.analysis.windowParam));
            break;
    }
    return {{"IN:", 4},
            channel(input, settings_.inputAcOff),
            {"RES:", 4},
            channel(response, settings_.acOff),
            {UnitText(response), 8},
            {RateText(response), 8},
            {FormatText("1/%d", static_cast<int>(settings_.analysis.lines)), 8},
            {window, 8},
            {AveragingLabel(monitoring), 8},
            {AveragingCount(monitoring), 8}};
}

PlotAxisRange CCoherenceGraph::PlotAxisOf(bool vertical) {
    const SpectrumAxis& a = vertical ? settings_.ampAxis : settings_.freqAxis;
    return {vertical ? 0 : a.scale, a.position, a.end, a.perDiv, a.divisions};
}

void CCoherenceGraph::SetPlotAxis(bool vertical, const PlotAxisRange& range) {
    SpectrumAxis& a = vertical ? settings_.ampAxis : settings_.freqAxis;
    a.scale = range.scale;
    a.position = range.start;
    a.end = range.end;
    a.perDiv = range.perDiv;
    a.divisions = range.divisions;
}

void CCoherenceGraph::ZoomXToRect(const RECT& rect) {
    xAxis_.ClearUndo();
    double x0 = 0.0, x1 = 0.0;
    if (!xAxis_.PixelToValue(rect.left, &x0) || !xAxis_.PixelToValue(rect.right, &x1)) return;
    xAxis_.Zoom(x0, x1);
    xZoomSaved_ = xAxis_.CanUndo();
}

void CCoherenceGraph::ZoomYToRect(const RECT& rect) {
    yAxis_.ClearUndo();
    double y0 = 0.0, y1 = 0.0;
    if (!yAxis_.PixelToValue(rect.bottom, &y0) || !yAxis_.PixelToValue(rect.top, &y1)) return;
    yAxis_.Zoom(y0, y1);
    yZoomSaved_ = yAxis_.CanUndo();
}

void CCoherenceGraph::RestoreAxes(bool yAxis) {
    (yAxis ? yAxis_ : xAxis_).Undo();
}

void CCoherenceGraph::StepScale(UINT code) {
    const bool y = code == kNoticeValueAxisIn || code == kNoticeValueAxisOut;
    const bool finer = code == kNoticeTimeAxisIn || code == kNoticeValueAxisIn;
    CComboBox* combo = y ? YScaleCombo() : XScaleCombo();
    (y ? yAxis_ : xAxis_).StepScaleItem(combo ? combo->GetCurSel() : -1, finer ? -1 : 1);
}

void CCoherenceGraph::AutoScaleAxes() {
    const CrossChannelResult& r = computation_.result();
    if (r.count > 1) {
        const double top = (r.count - 1) * r.step;
        if (settings_.freqAxis.scale != 0)
            xAxis_.FitLog(r.step, top);
        else
            xAxis_.FitLinear(0.0, top, true);
    }
    SetSpectrumAxis(settings_.ampAxis, 0.0, 1.0, 0.1);
}

void CCoherenceGraph::NormaliseAxes() {
    for (SpectrumAxis* axis : {&settings_.freqAxis, &settings_.ampAxis}) {
        if (axis->scale != 0 && axis == &settings_.freqAxis) {
            axis->divisions = static_cast<std::int32_t>(std::clamp(axis->perDiv, 0.0, 64.0));
            axis->end = std::pow(10.0, std::log10(axis->position) + axis->perDiv);
        } else {
            axis->divisions = 10;
            axis->end = axis->position + 10 * axis->perDiv;
        }
    }
}

void CCoherenceGraph::CreateSideControls(CWnd* host) {
    const int position = GetPanePosition();
    side_.CreateSpin(kXSpin, host, layout_.xSpin, UDS_HORZ, position);
    if (side_.CreateCombo(kXType, host, layout_.xTypeCombo, &controlFont_, position)) {
        CComboBox& combo = *side_.Combo(kXType);
        combo.SetItemData(combo.AddString("ﾘﾆｱ"), 0);
        combo.SetItemData(combo.AddString("ﾛｸﾞ"), 1);
    }
    if (side_.CreateCombo(kXScale, host, layout_.xScaleCombo, &controlFont_, position))
        FillScaleCombo(side_.Combo(kXScale), xAxis_.ScaleList());
    side_.CreateSpin(kYSpin, host, layout_.ySpin, 0, position);
    if (side_.CreateCombo(kYScale, host, layout_.yScaleCombo, &controlFont_, position))
        FillScaleCombo(side_.Combo(kYScale), yAxis_.ScaleList());
    SyncScaleCombos();
}

void CCoherenceGraph::PlaceSideControls() {
    side_.Place(
        {layout_.xSpin, layout_.xTypeCombo, layout_.xScaleCombo, layout_.ySpin, RECT{}, layout_.yScaleCombo});
}

void CCoherenceGraph::DestroySideControls() {
    side_.DestroyAll();
}

void CCoherenceGraph::SyncScaleCombos() {
    if (CComboBox* type = side_.Combo(kXType)) type->SetCurSel(settings_.freqAxis.scale != 0 ? 1 : 0);
    SelectStepItem(side_.Combo(kXScale), xAxis_.StepItemData());
    SelectStepItem(side_.Combo(kYScale), yAxis_.StepItemData());
}

bool CCoherenceGraph::OnSideControl(const DisplayNotice& notice) {
    bool mine = false;
    const int slot = side_.RelayedSlot(notice, kViewMulti, GetPanePosition(), &mine);
    if (slot < 0 || !mine) return false;
    CComboBox* combo = side_.Combo(slot);
    const int selected = combo ? combo->GetCurSel() : -1;
    switch (slot) {
        case kXSpin:
        case kYSpin:
            (slot == kXSpin ? xAxis_ : yAxis_).Shift(notice.lParam > 0);
            break;
        case kXType:
            if (selected >= 0 && xAxis_.SetScaleType(selected)) {
                FillScaleCombo(side_.Combo(kXScale), xAxis_.ScaleList());
                SyncScaleCombos();
            }
            break;
        case kXScale:
        case kYScale:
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

CGraph2D* CreateCoherenceGraph(int paneLayout, int panePosition, CWnd* hostView) {
    return new CCoherenceGraph(paneLayout, panePosition, hostView);
}
