/*
 * Lets the user set a digital filter's type, cutoffs, order and source channel, and plots its
 * response. The sampling rate comes from an RO-1 condition, an LX condition or, with neither, the
 * loaded data, and it bounds the cutoffs. The graph button runs CheckFields, takes the controls
 * into params_ with ReadControls, computes the curve and has Redraw relabel the axes and
 * invalidate the plot window, which paints through the dialog's DrawPlot. The condition has to be
 * set before the dialog opens, because OnInitDialog picks the visible channel control and the list
 * of rates by it.
 */
#include "condition/filter_dlg.h"

#include <cmath>

#include "condition/calc_dlg_helpers.h"
#include "condition/field_edit.h"
#include "data/condition/device_block.h"
#include "data/condition/meas_cond.h"
#include "data/util/channel_id.h"
#include "data/util/system_and_windows.h"
#include "manager/data_manager.h"
#include "platform/dc.h"
#include "platform/gui/controls.h"
#include "recorder/lx_catalogue.h"
#include "recorder/ro1_sampling_rates.h"

namespace {

constexpr ResultFieldIds kFilterResult{kFilterResultCombo, kFilterNameEdit, kFilterUnitEdit,
                                       kFilterRemarksEdit};
// Valid orders are odd, which is why the slider code moves in steps of 2.
constexpr int kMinOrder = 3;
constexpr int kMaxOrder = 999;
// The slider's line and page steps stop here; the edit and the thumb reach kMaxOrder.
constexpr int kMaxSteppedOrder = 99;

// The control's rectangle in the dialog's client coordinates, which the plot layout uses; a
// missing control gives an all-zero rectangle.
RECT ChildRect(const CWnd* dialog, int id) {
    RECT rect{};
    if (CWnd* control = dialog->GetDlgItem(id)) {
        control->GetWindowRect(&rect);
        dialog->ScreenToClient(&rect);
    }
    return rect;
}

CComboBox* Combo(const CWnd* dialog, int id) {
    return DlgItem<CComboBox>(dialog, id);
}

void Enable(CWnd* dialog, int id, bool on) {
    if (CWnd* control = dialog->GetDlgItem(id)) control->EnableWindow(on);
}

}  // namespace

// Paints on the dialog's background colour and in its font. The fill has to precede the shift of
// the origin, because the client rectangle is in this window's own coordinates.
void CFilterPlotWnd::OnDraw(CDC* dc) {
    RECT client{};
    GetClientRect(&client);
    dc->FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
    RECT window{};
    GetWindowRect(&window);
    if (CWnd* parent = GetParent()) parent->ScreenToClient(&window);
    if (CWnd* parent = GetParent(); parent && parent->GetFont()) dc->SelectObject(parent->GetFont());
    // DrawPlot works in dialog coordinates, so the origin moves back by the window's place in the
    // dialog. With the window at (40, 20), dialog point (50, 30) lands on (10, 10) here.
    dc->SetViewportOrg(-window.left, -window.top);
    owner_.DrawPlot(*dc);
}

// The channel and type handlers leave the curve alone until the graph button is pressed; the
// scale, floor and normalized controls redraw at once.
CFilterDlg::CFilterDlg(std::string okText, bool withResultFields, CWnd* parent)
    : CDialog(kFilterDlgId, parent),
      okText_(std::move(okText)),
      withResultFields_(withResultFields),
      plotWnd_(*this) {
    AddControlNotify(kFilterGraphButton, BN_CLICKED, &CFilterDlg::OnGraph);
    AddControlNotify(kFilterChannelList, CBN_SELCHANGE, &CFilterDlg::OnChannelChange);
    AddControlNotify(kFilterChannelEdit, EN_KILLFOCUS, &CFilterDlg::OnChannelChange);
    AddControlNotify(kFilterTypeCombo, CBN_SELCHANGE, &CFilterDlg::OnTypeChange);
    AddControlNotify(kFilterYScaleCombo, CBN_SELCHANGE, &CFilterDlg::OnLevelAxisChange);
    AddControlNotify(kFilterXScaleCombo, CBN_SELCHANGE, &CFilterDlg::OnPlotSettingChange);
    AddControlNotify(kFilterFloorCombo, CBN_SELCHANGE, &CFilterDlg::OnPlotSettingChange);
    AddControlNotify(kFilterNormalizedCheck, BN_CLICKED, &CFilterDlg::OnPlotSettingChange);
    AddMessage(WM_HSCROLL, &CFilterDlg::OnHScroll);
    AddNotify(kFilterDecadeSpin, UDN_DELTAPOS, &CFilterDlg::OnDecadeShift);
}

// The plot window goes first, while the dialog it paints through still exists.
CFilterDlg::~CFilterDlg() {
    plotWnd_.DestroyWindow();
    DestroyWindow();
}

// Setting one family's condition clears the other's, so at most one is held and the rate has a
// single source.
void CFilterDlg::SetCondition(GxMeasCond* condition) {
    condition_ = condition;
    lxCondition_ = nullptr;
}

void CFilterDlg::SetLxCondition(LxMeasCond* condition) {
    lxCondition_ = condition;
    condition_ = nullptr;
}

// An entry in rates_ overrides the other sources. An RO-1 channel runs at the rate of its module,
// so both its record and its module must be valid; otherwise the result is 0, which CheckFields
// takes as no usable rate.
double CFilterDlg::GetChannelSamplingRate(std::int32_t id) const {
    for (const ResampledRate& entry : rates_)
        if (entry.channel == id) return entry.rate;
    if (condition_) {
        for (int i = 0; condition_->pMchanInfo && i < condition_->numOfMchannel; ++i) {
            const GxChanInfo& channel = condition_->pMchanInfo[i];
            if (channel.chanIndex != id || channel.validFlag != 0) continue;
            const int slot = channel.SlotNum;
            if (!condition_->pModInfo || slot < 0 || slot >= condition_->numOfModule) return 0.0;
            const GxModInfo& module = condition_->pModInfo[slot];
            return module.validFlag == 0 ? Ro1SamplingRate(module.sampID, condition_->DevInfo.baseClockID)
                                         : 0.0;
        }
        return 0.0;
    }
    // The LX rate belongs to the device, so the channel id plays no part.
    if (lxCondition_) return LxSamplingRate(lxCondition_->DevInfo.sampID, lxCondition_->DevInfo.baseSampID);
    CDataManager* dm = CurrentCalcDataManager();
    if (!dm) return 0.0;
    int index = dm->FindChanData(id);
    // An id the loaded data lacks falls back to the first channel.
    if (index < 0) index = 0;
    const ChanData* data = dm->GetChanData(index);
    const DataChannel* channel = data ? dm->GetDataChannel(data->fileIndex, data->dChanIndex) : nullptr;
    return channel ? channel->samplingRate : 0.0;
}

// With a condition the list offers the recorder's rates for its base clock or series. Loaded data
// has a fixed rate, so there the list holds the source channel's rate alone, or nothing when no
// channel is loaded.
void CFilterDlg::FillRateCombo() {
    CComboBox* combo = Combo(this, kFilterFsCombo);
    if (!combo) return;
    combo->ResetContent();
    if (lxCondition_) {
        const int series = lxCondition_->DevInfo.baseSampID;
        for (int i = 0; i < LxSamplingRateCount(series); ++i)
            combo->AddString(FormatText("%g", LxSamplingRate(LxSamplingRateCode(i, series), series)));
    } else if (condition_) {
        for (int i = 0; i < Ro1SamplingRateCount(); ++i) {
            const int code = Ro1SamplingRateCode(i);
            if (code < 17)
                combo->AddString(FormatText("%g", Ro1SamplingRate(code, condition_->DevInfo.baseClockID)));
        }
    } else if (CDataManager* dm = CurrentCalcDataManager(); dm && dm->GetChanDataCount() > 0) {
        combo->AddString(FormatText("%g", GetChannelSamplingRate(params_.source)));
    }
}

BOOL CFilterDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    FillResultCombo(Combo(this, kFilterResultCombo));
    if (CComboBox* types = Combo(this, kFilterTypeCombo)) {
        types->ResetContent();
        const char* const names[] = {"FIR ローパス", "FIR ハイパス", "FIR バンドパス", "バタワース ローパス",
                                     "バタワース ハイパス"};
        for (int type = 0; type < 5; ++type) AddComboItem(types, names[type], type);
    }
    // The combos are filled before ShowParams runs, since it selects items by their data and would
    // find none in an empty list.
    FillRateCombo();
    // Without a condition the source is picked from the loaded channels; with one its name is
    // typed. The control not in use is hidden, and ShownSource reads the other by the same test.
    if (!HasCondition()) {
        FillChannelCombo(Combo(this, kFilterChannelList));
        if (CWnd* edit = GetDlgItem(kFilterChannelEdit)) edit->ShowWindow(SW_HIDE);
    } else if (CWnd* list = GetDlgItem(kFilterChannelList)) {
        list->ShowWindow(SW_HIDE);
    }
    if (!okText_.empty()) SetDlgItemText(IDOK, okText_);
    SetDlgItemText(IDCANCEL, "ｷｬﾝｾﾙ");
    if (auto* slider = DlgItem<CSliderCtrl>(this, kFilterOrderSlider)) slider->SetRange(kMinOrder, kMaxOrder);
    for (int id : {kFilterXScaleCombo, kFilterYScaleCombo}) {
        if (CComboBox* scale = Combo(this, id)) {
            scale->ResetContent();
            AddComboItem(scale, "ﾘﾆｱ", 0);
            AddComboItem(scale, "ﾛｸﾞ", 1);
        }
    }
    if (CComboBox* floors = Combo(this, kFilterFloorCombo)) {
        floors->ResetContent();
        for (int floor : {-90, -60, -30, -10}) AddComboItem(floors, FormatText("%d dB", floor), floor);
    }
    for (int id : {kFilterFsFactorCheck, kFilterFsFactorLabel})
        if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
    SetDlgItemText(kFilterCutoffLabel, "ｶｯﾄOFF周波数[Hz]");
    // The cutoff row stands on the line of the cutoff label.
    const int dy = ChildRect(this, kFilterCutoffLabel).top - ChildRect(this, kFilterLowLabel).top;
    // The group shifts as a whole and keeps its spacing. With the cutoff label's top at 100 and
    // the low label's at 130, dy is -30 and the controls rise by 30.
    for (int id :
         {kFilterLowLabel, kFilterLowEdit, kFilterHighLabel, kFilterHighEdit, kFilterOrderLabel,
          kFilterOrderSlider, kFilterOrderEdit, kFilterSlowLabel, kFilterSteepLabel, kFilterGraphButton})
        if (CWnd* control = GetDlgItem(id)) MoveWindowBy(control->GetSafeHwnd(), 0, dy);

    ShowParams();
    if (!withResultFields_) {
        for (int id : kFilterResultLabels)
            if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
        for (int id : {kFilterResultCombo, kFilterNameEdit, kFilterUnitEdit, kFilterRemarksEdit})
            if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
    }
    // The order matters: TakePlotLayout creates the window that OnGraph invalidates, and OnGraph
    // reads back the values ShowParams has put into the controls.
    TakePlotLayout();
    EnableCutoffs();
    OnGraph();
    return TRUE;
}

// Derives the plot's areas from the template's controls: the x band lies below the frame down to
// the unit label, the y band between the floor combo and the frame.
void CFilterDlg::TakePlotLayout() {
    layout_.plot = ChildRect(this, kFilterPlotFrame);
    const RECT unit = ChildRect(this, kFilterAxisUnit);
    const RECT floor = ChildRect(this, kFilterFloorCombo);
    layout_.xBand = {layout_.plot.left, layout_.plot.bottom + 2, layout_.plot.right - 1, unit.bottom - 1};
    layout_.yBand = {floor.right + 1, layout_.plot.top, layout_.plot.left - 1, layout_.plot.bottom};
    // One window over the plot and both bands draws them all.
    RECT area{layout_.yBand.left, layout_.plot.top, layout_.plot.right,
              std::max(layout_.plot.bottom, layout_.xBand.bottom)};
    // An existing window is kept as it is, so a repeated call does not create a second one.
    if (!plotWnd_.GetSafeHwnd()) plotWnd_.Create("", WS_CHILD | WS_VISIBLE, area, this);
}

void CFilterDlg::ShowParams() {
    const double fs = GetChannelSamplingRate(params_.source);
    SetDlgItemText(kFilterFsCombo, FormatText("%g", fs));
    CheckDlgButton(kFilterReverseCheck, params_.reverse != 0 ? BST_CHECKED : BST_UNCHECKED);
    // The edits show hertz, so normalized cutoffs are multiplied by fs: 0.1 at 1000 Hz becomes
    // 100. Clearing the flag keeps a second call from scaling them again.
    if (params_.normalized != 0) {
        params_.highCutoff = static_cast<float>(params_.highCutoff * fs);
        params_.lowCutoff = static_cast<float>(params_.lowCutoff * fs);
        params_.normalized = 0;
    }
    SelectComboByData(Combo(this, kFilterTypeCombo), params_.filterType);
    SetDlgItemText(kFilterLowEdit, FormatText("%g", params_.lowCutoff));
    SetDlgItemText(kFilterHighEdit, FormatText("%g", params_.highCutoff));
    // The dialog keeps its own copy of the order because OnHScroll steps it by 2 and then puts the
    // slider where the copy says.
    orderMirror_ = params_.order;
    if (auto* slider = DlgItem<CSliderCtrl>(this, kFilterOrderSlider)) slider->SetPos(orderMirror_);
    SetDlgItemText(kFilterOrderEdit, FormatText("%d", params_.order));
    if (!HasCondition()) {
        SelectComboByData(Combo(this, kFilterChannelList), params_.source);
    } else {
        char name[16];
        SetDlgItemText(kFilterChannelEdit, params_.source < 0 ? "" : FormatChannelName(name, params_.source));
    }
    ShowResultFields(this, kFilterResult, proposal_.For(params_.result), params_.texts);
    SelectComboByData(Combo(this, kFilterXScaleCombo), plotSettings.xLog);
    SelectComboByData(Combo(this, kFilterYScaleCombo), plotSettings.yDb);
    SelectComboByData(Combo(this, kFilterFloorCombo), plotSettings.dbFloor);
    // The check box is the inverse of xInHz: checked means a normalized frequency axis.
    CheckDlgButton(kFilterNormalizedCheck, plotSettings.xInHz == 0 ? BST_CHECKED : BST_UNCHECKED);
}

double CFilterDlg::FsText() const {
    return ReadNumberText(GetDlgItemText(kFilterFsCombo));
}

// For loaded data, -1 stands for no selection.
std::int32_t CFilterDlg::ShownSource() const {
    if (HasCondition()) return ParseChannelName(GetDlgItemText(kFilterChannelEdit));
    return static_cast<std::int32_t>(SelectedComboData(Combo(this, kFilterChannelList), -1));
}

// Stops at the first problem, shows its message and returns false. It reads the controls directly
// and leaves params_ untouched, so a refusal keeps the last accepted settings.
bool CFilterDlg::CheckFields() {
    const int order = ReadIntegerText(GetDlgItemText(kFilterOrderEdit));
    if (order < kMinOrder || order > kMaxOrder || order % 2 == 0) {
        ShowCalcFieldError(this, "次数レンジエラー [ 3 - 99 (奇数) ]");
        return false;
    }
    if (!HasCondition()) {
        const CComboBox* list = Combo(this, kFilterChannelList);
        if (!list || list->GetCurSel() < 0) {
            ShowCalcFieldError(this, "チャネルエラー");
            return false;
        }
    }
    const CComboBox* types = Combo(this, kFilterTypeCombo);
    const int type = types ? types->GetCurSel() : -1;
    const double limit = FsText() * 0.5;
    const double low = ReadNumberText(GetDlgItemText(kFilterLowEdit));
    const double high = ReadNumberText(GetDlgItemText(kFilterHighEdit));
    // Strictly inside 0 .. fs/2: at either end the Butterworth pre-warp is zero or infinite.
    const bool usableFs = limit > 0.0 && std::isfinite(limit);
    // Without a usable rate only the lower bound applies. At fs 1000 the limit is 500, so 499.9
    // passes and 500 is refused.
    auto inside = [&](double f) { return f > 0.0 && (!usableFs || f < limit); };
    const std::string highText = usableFs ? FormatText("カットOFF周波数エラー [ 0 < 高 < %g ]", limit)
                                          : std::string("カットOFF周波数エラー [ 0 < 高 ]");
    const std::string lowText = usableFs ? FormatText("カットOFF周波数エラー [ 0 < 低 < %g ]", limit)
                                         : std::string("カットOFF周波数エラー [ 0 < 低 ]");
    // Types 0 and 3 are the low passes, 1 and 4 the high passes and 2 the band pass. A low pass
    // uses the high cutoff and a high pass the low one, so the field a type ignores is not
    // checked.
    const bool lowPass = type == 0 || type == 3;
    const bool highPass = type == 1 || type == 4;
    if ((highPass || type == 2) && !inside(low)) {
        ShowCalcFieldError(this, lowText);
        return false;
    }
    if ((lowPass || type == 2) && !inside(high)) {
        ShowCalcFieldError(this, highText);
        return false;
    }
    // Equal cutoffs are refused too, as the band would have no width.
    if (type == 2 && !(high > low)) {
        ShowCalcFieldError(this, "カットOFF周波数エラー [ 低 < 高 ]");
        return false;
    }
    return CheckResultChannel(this, kFilterResultCombo);
}

// Takes the controls over without checking them. OnGraph calls it as well as OnOK, so params_ can
// change before the dialog is confirmed.
void CFilterDlg::ReadControls() {
    params_.reverse = IsDlgButtonChecked(kFilterReverseCheck) == BST_CHECKED ? 1 : 0;
    params_.filterType = static_cast<std::int32_t>(SelectedComboData(Combo(this, kFilterTypeCombo), 0));
    // The cutoff edits hold hertz, so the flag has to say so.
    params_.normalized = 0;
    params_.lowCutoff = static_cast<float>(ReadNumberText(GetDlgItemText(kFilterLowEdit)));
    params_.highCutoff = static_cast<float>(ReadNumberText(GetDlgItemText(kFilterHighEdit)));
    params_.order = ReadIntegerText(GetDlgItemText(kFilterOrderEdit));
    params_.source = ShownSource();
    ReadResultFields(this, kFilterResult, params_.result, params_.texts);
    // Comes after filterType is set, because ReadPlotSettings chooses the normalized axis scale by
    // it.
    ReadPlotSettings();
}

void CFilterDlg::ReadPlotSettings() {
    // With nothing selected the first item counts, which means a linear scale or the -90 dB floor;
    // an empty or missing combo gives 0.
    auto dataOrFirst = [this](int id) {
        const CComboBox* combo = Combo(this, id);
        if (!combo || combo->GetCount() == 0) return 0L;
        const int index = combo->GetCurSel();
        return static_cast<long>(combo->GetItemData(index < 0 ? 0 : index));
    };
    plotSettings.xInHz = IsDlgButtonChecked(kFilterNormalizedCheck) == BST_CHECKED ? 0 : 1;
    plotSettings.xLog = static_cast<int>(dataOrFirst(kFilterXScaleCombo));
    // A normalized axis has no free choice of scale: Butterworth types are drawn logarithmic, the
    // FIR types linear.
    if (plotSettings.xInHz == 0) plotSettings.xLog = IsButterworthType(params_.filterType) ? 1 : 0;
    plotSettings.yDb = static_cast<int>(dataOrFirst(kFilterYScaleCombo));
    plotSettings.dbFloor = static_cast<int>(dataOrFirst(kFilterFloorCombo));
}

// Enables the four controls first and then disables those without effect, so no state is left from
// the previous settings. The decade spin works only on a logarithmic axis in hertz, the floor only
// on a dB level axis.
void CFilterDlg::UpdatePlotEnabling() {
    for (int id : {kFilterXScaleCombo, kFilterDecadeSpin, kFilterYScaleCombo, kFilterFloorCombo})
        Enable(this, id, true);
    if (plotSettings.xInHz == 0) {
        SelectComboByData(Combo(this, kFilterXScaleCombo), IsButterworthType(params_.filterType) ? 1 : 0);
        Enable(this, kFilterXScaleCombo, false);
    }
    Enable(this, kFilterDecadeSpin, plotSettings.xLog != 0 && plotSettings.xInHz != 0);
    Enable(this, kFilterFloorCombo, plotSettings.yDb != 0);
}

// Disables the cutoff a type does not use; the band pass keeps both.
void CFilterDlg::EnableCutoffs() {
    const long type = SelectedComboData(Combo(this, kFilterTypeCombo), -1);
    Enable(this, kFilterLowEdit, type != 0 && type != 3);
    Enable(this, kFilterHighEdit, type != 1 && type != 4);
}

bool CFilterDlg::ComputeResponse(double fs) {
    return response_.Compute(params_, fs, plotSettings.yDb != 0);
}

void CFilterDlg::Redraw() {
    // The labels take the rate held by response_, not the rate box, whose text may have changed
    // since the curve was computed.
    const FilterAxisTexts texts = FilterAxisLabels(params_, plotSettings, response_.SamplingRate());
    SetDlgItemText(kFilterAxisLeft, texts.left);
    SetDlgItemText(kFilterAxisRight, texts.right);
    SetDlgItemText(kFilterAxisUnit, texts.unit);
    SetDlgItemText(kFilterLevelUnit, texts.levelUnit);
    plotWnd_.Invalidate();
}

void CFilterDlg::OnGraph() {
    if (!CheckFields()) return;
    ReadControls();
    UpdatePlotEnabling();
    // A failed computation (no usable fs) leaves frame and grid to show.
    ComputeResponse(FsText());
    Redraw();
}

// Serves the list's selection change and the edit's loss of focus alike, since ShownSource reads
// whichever control is in use.
void CFilterDlg::OnChannelChange() {
    SetDlgItemText(kFilterFsCombo, FormatText("%g", GetChannelSamplingRate(ShownSource())));
}

void CFilterDlg::OnTypeChange() {
    EnableCutoffs();
}

// The linear or dB choice is an input of ComputeResponse, so the curve is computed again here and
// not merely redrawn.
void CFilterDlg::OnLevelAxisChange() {
    ReadControls();
    UpdatePlotEnabling();
    ComputeResponse(FsText());
    Redraw();
}

// These settings affect only how the curve is shown, so the computed response is reused. The
// filter type is the one last taken into params_, not a newer choice in the combo.
void CFilterDlg::OnPlotSettingChange() {
    ReadPlotSettings();
    UpdatePlotEnabling();
    Redraw();
}

// Other controls can send this message too, so the sender's handle is compared first. The position
// in the high word is meaningful for the thumb codes alone.
LRESULT CFilterDlg::OnHScroll(WPARAM wParam, LPARAM lParam) {
    CWnd* slider = GetDlgItem(kFilterOrderSlider);
    if (!slider || reinterpret_cast<HWND>(lParam) != slider->GetSafeHwnd()) return 0;
    const UINT code = LOWORD(wParam);
    const int position = static_cast<short>(HIWORD(wParam));
    switch (code) {
        case SB_LINELEFT:
        case SB_PAGELEFT:
            // Steps of 2 keep an odd order odd, and 3 is the lowest it reaches.
            if (orderMirror_ > kMinOrder) orderMirror_ -= 2;
            break;
        case SB_LINERIGHT:
        case SB_PAGERIGHT:
            // Stepping up ends at 99: from 97 it reaches 99 and stays there. An order of 499 set
            // by the thumb can still be stepped down to 497.
            if (orderMirror_ < kMaxSteppedOrder) orderMirror_ += 2;
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            // An even thumb position drops to the odd number below, so 500 becomes 499 and 4
            // becomes 3.
            orderMirror_ = position % 2 == 0 ? position - 1 : position;
            break;
        default:
            break;
    }
    // Overrides the place the slider moved to by itself, so that the thumb and the edit show the
    // same order.
    static_cast<CSliderCtrl*>(slider)->SetPos(orderMirror_);
    SetDlgItemText(kFilterOrderEdit, FormatText("%d", orderMirror_));
    return 0;
}

// Changes logRatio by a factor of ten a click, which needs no new computation, only a redraw.
void CFilterDlg::OnDecadeShift(NMHDR* header, LRESULT* result) {
    const auto* change = reinterpret_cast<const NMUPDOWN*>(header);
    const double half = FsText() * 0.5;
    const double exponent = std::log10(plotSettings.logRatio);
    if (change->iDelta > 0) {
        const double candidate = std::pow(10.0, exponent + 1);
        // The ratio may grow while half of fs divided by it stays at 0.1 or more. At fs 1000, 1000
        // gives 0.5 and is taken, but 10000 gives 0.05 and is refused.
        if (half / candidate >= 0.1) plotSettings.logRatio = candidate;
    } else {
        const double candidate = std::pow(10.0, exponent - 1);
        // The ratio has to stay above 1: from 100 it goes to 10, and the next step is refused.
        // With a rate of 0 both directions leave it unchanged.
        if (half / candidate < half) plotSettings.logRatio = candidate;
    }
    Redraw();
    *result = 0;
}

// The controls are checked and read afresh, so edits made since the last graph are included in
// params_.
void CFilterDlg::OnOK() {
    if (!CheckFields()) return;
    ReadControls();
    EndDialog(IDOK);
}
