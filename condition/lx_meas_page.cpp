/*
 * Edits the sampling series and rate, the redraw cycle and the fan mode of an LX condition, and
 * lists its fitted modules. SetCondition supplies the data, Refresh loads it into the controls,
 * and Store writes the controls back. The chosen series lives in series_ until Store, and the rate
 * combo is refilled whenever the series changes. Module properties take another path: CLxModuleDlg
 * receives the condition itself, and the list is rebuilt after it closes.
 */
#include "condition/lx_meas_page.h"

#include <cstring>

#include "condition/field_edit.h"
#include "condition/list_rows.h"
#include "condition/lx_module_dlg.h"
#include "condition/lx_module_rules.h"
#include "condition/lx_names.h"
#include "data/condition/amp_ids.h"
#include "data/util/text_fit.h"
#include "platform/gui/controls.h"
#include "recorder/lx_catalogue.h"

namespace {

// Series are matched by their exact names. Hardware 1 and 4 lose the three names listed, and on
// any hardware "1k-1/60Hz" needs slowRate. A null name is refused first because strcmp cannot take
// it.
bool IsSeriesOffered(const char* name, int hardware, bool slowRate) {
    if (!name) return false;
    if (hardware == 1 || hardware == 4) {
        for (const char* hidden : {"100k-1kHz", "102.4k-1.28kHz", "65.536k-1.024kHz"})
            if (std::strcmp(name, hidden) == 0) return false;
    }
    return slowRate || std::strcmp(name, "1k-1/60Hz") != 0;
}

// Used channels of a switched-on TACHO by its useTachoChan.
int TachoChannelsUsed(int useTachoChan) {
    // Indexed by useTachoChan: 1 and 4 give two channels, 2 and 3 give one, and 0 or a value
    // outside the table gives none.
    static const int kUsed[] = {0, 2, 1, 1, 2};
    return useTachoChan >= 0 && useTachoChan < 5 ? kUsed[useTachoChan] : 0;
}

}  // namespace

std::string LxModuleChannelsText(const LxMeasCond& cond, int m) {
    const LxModInfo& module = cond.pModInfo[m];
    const int amp = module.AmpID, n = module.numOfChannel;
    // Module 0 is counted without looking at its on/off state: it shows useChannel of n, or n of n
    // for an output or TACHO amplifier. Later modules show 0 when off; a TACHO that is on with
    // useTachoChan 2 and n = 2 shows "1/2".
    if (m == 0) {
        if (IsLxOutputAmp(amp) || amp == kLxAmpTacho) return FormatText("%d/%d", n, n);
        return FormatText("%d/%d", +module.useChannel, n);
    }
    if (!IsLxModuleOn(module)) return FormatText("0/%d", n);
    if (amp == kLxAmpTacho) return FormatText("%d/%d", TachoChannelsUsed(module.useTachoChan), n);
    return FormatText("%d/%d", n, n);
}

CLxMeasPage::CLxMeasPage() : CConditionPage(kLxMeasPageId) {
    AddControlNotify(kMeasProperties, BN_CLICKED, &CLxMeasPage::OnProperties);
    AddControlNotify(kMeasClockCombo, CBN_SELCHANGE, &CLxMeasPage::OnClockChange);
    AddControlNotify(kMeasRedrawEdit, EN_KILLFOCUS, &CLxMeasPage::OnRedrawKillFocus);
    AddNotify(kMeasModuleList, NM_DBLCLK, &CLxMeasPage::OnModuleDoubleClick);
}

// slowRate_ is worked out here once, so a condition whose slow-rate state changes must be set
// again.
void CLxMeasPage::SetCondition(LxMeasCond* condition, AfterInfo* afterInfo) {
    condition_ = condition;
    afterInfo_ = afterInfo;
    slowRate_ = condition && LxSlowRateFlag(*condition);
}

BOOL CLxMeasPage::OnInitDialog() {
    CConditionPage::OnInitDialog();
    moduleList_.SubclassDlgItem(kMeasModuleList, this);
    moduleList_.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    FillFanModes(this, kMeasFanCombo);
    SetDlgItemText(kMeasFanLabel, "LX ﾌｧﾝ (最大10分間停止)");
    const struct {
        const char* heading;
        int width, format;
    } columns[] = {{"ON/OFF", 60, LVCFMT_CENTER},   {"ｽﾛｯﾄNo.", 60, LVCFMT_CENTER},
                   {"ﾓｼﾞｭｰﾙ名", 110, LVCFMT_LEFT},  {"ﾁｬﾈﾙ数", 60, LVCFMT_LEFT},
                   {"出力元ｽﾛｯﾄ", 80, LVCFMT_LEFT}, {"入力形式", 70, LVCFMT_LEFT},
                   {"ﾊｲﾊﾟｽﾌｨﾙﾀ", 75, LVCFMT_LEFT},  {"ｽﾄﾚｲﾝ単位", 80, LVCFMT_LEFT}};
    for (int i = 0; i < 8; ++i)
        moduleList_.InsertColumn(i, columns[i].heading, columns[i].format, columns[i].width);
    // Fills the rows, so the columns must exist by now.
    Refresh();
    // The same test makes Refresh set series_ to 0, which suits a page whose series combo is
    // hidden.
    if (condition_ && condition_->hardware == 1 && !slowRate_) {
        // The DE-10 without the slow series has one series: the rate takes the series' place.
        const RECT comboPlace = ControlRect(this, kMeasClockCombo);
        const RECT labelPlace = ControlRect(this, kMeasClockLabel);
        ShowControl(this, kMeasClockCombo, false);
        ShowControl(this, kMeasClockLabel, false);
        PlaceControl(this, kMeasRateCombo, comboPlace.left, comboPlace.top);
        PlaceControl(this, kMeasRateLabel, labelPlace.left, labelPlace.top);
    }
    return TRUE;
}

std::string CLxMeasPage::RateItemText(int index, int series) {
    const char* name = LxSamplingRateName(index, series);
    const char* band = LxSamplingBandName(index, series);
    std::string text = name ? name : "";
    FitToWidth(text, 8);
    return text + "(" + (band ? band : "") + ")";
}

// Selects by rate code and passes fallback as the position to use otherwise. A negative fallback,
// such as the -1 of GetCurSel without a selection, becomes 0.
void CLxMeasPage::FillRates(int series, int code, int fallback) {
    auto* rates = DlgItem<CComboBox>(this, kMeasRateCombo);
    if (!rates) return;
    rates->ResetContent();
    for (int i = 0; i < LxSamplingRateCount(series); ++i)
        AddComboItem(rates, RateItemText(i, series), LxSamplingRateCode(i, series));
    SelectComboData(rates, code, fallback < 0 ? 0 : fallback);
}

// Reloads the page from the condition, so edits not yet stored are lost.
void CLxMeasPage::Refresh() {
    if (!condition_ || !GetSafeHwnd()) return;
    LxMeasCond& cond = *condition_;
    series_ = cond.DevInfo.baseSampID;
    if (auto* clocks = DlgItem<CComboBox>(this, kMeasClockCombo)) {
        clocks->ResetContent();
        for (int i = 0; i < LxClockCount(); ++i) {
            if (IsSeriesOffered(LxClockName(i), cond.hardware, slowRate_))
                AddComboItem(clocks, LxClockName(i), LxClockCode(i));
        }
        // Store writes series_ and not the combo's selection, so this 0 also ends up in
        // baseSampID.
        if (cond.hardware == 1 && !slowRate_) series_ = 0;
        SelectComboData(clocks, series_, 0);
    }
    FillRates(series_, cond.DevInfo.sampID, 0);
    RebuildModuleList();
    SetDlgItemText(kMeasRedrawEdit, FormatText("%d", +cond.redrawCycle));
    SelectComboData(DlgItem<CComboBox>(this, kMeasFanCombo), cond.fanMode, 0);
}

void CLxMeasPage::RebuildModuleList() {
    if (!condition_ || !moduleList_.GetSafeHwnd()) return;
    const LxMeasCond& cond = *condition_;
    // Must be read before the rows are deleted; the same row numbers are selected again at the
    // end.
    const std::vector<int> selected = SelectedListRows(moduleList_);
    moduleList_.DeleteAllItems();
    int row = 0;
    for (int m = 0; m < cond.numOfModule; ++m) {
        const LxModInfo& module = cond.pModInfo[m];
        if (!IsLxModuleFitted(module)) continue;
        const int amp = module.AmpID;
        moduleList_.InsertItem(row, module.useFlag == 0 ? "ON" : "OFF");
        // Modules that are not fitted get no row, so row and module numbers can differ. With only
        // modules 0 and 2 fitted, row 1 carries 2, which OnProperties reads back.
        moduleList_.SetItemData(row, static_cast<DWORD_PTR>(m));
        moduleList_.SetItemText(row, 1, amp == kLxAmpTacho ? std::string() : FormatText("%d", m + 1));
        moduleList_.SetItemText(row, 2, LxModuleName(module));
        moduleList_.SetItemText(row, 3, LxModuleChannelsText(cond, m));
        // srcSlot counts from 0 and -1 means none, so 3 is shown as "SLOT 4".
        if (IsLxOutputAmp(amp) && module.srcSlot != -1)
            moduleList_.SetItemText(row, 4, FormatText("SLOT %d", module.srcSlot + 1));
        // Each name is looked up only for its own amplifier family; elsewhere the pointer stays
        // null and the cell is written as empty text.
        const char* form = IsLxPaAmp(amp) ? LxInputFormName(module.PApalID) : nullptr;
        const char* highpass = IsLxPa2Amp(amp) ? LxHighpassName(module.PA2highpassID) : nullptr;
        const char* unit = IsLxStrainAmp(amp) ? LxStrainUnitName(module.STunitID == 0 ? 0 : 1) : nullptr;
        moduleList_.SetItemText(row, 5, form ? form : "");
        moduleList_.SetItemText(row, 6, highpass ? highpass : "");
        moduleList_.SetItemText(row, 7, unit ? unit : "");
        ++row;
    }
    ReselectListRows(moduleList_, selected);
}

bool CLxMeasPage::Store() {
    if (!condition_ || !GetSafeHwnd()) return true;
    const int redraw = ReadIntegerText(GetDlgItemText(kMeasRedrawEdit));
    // Checked before anything is written, so a refused page leaves the condition unchanged.
    if (redraw < 0) return Refuse(kMeasRedrawEdit);
    LxMeasCond& cond = *condition_;
    cond.redrawCycle = redraw;
    const long rate = SelectedComboData(DlgItem<CComboBox>(this, kMeasRateCombo), cond.DevInfo.sampID);
    // Only the low 8 bits of the rate code are stored.
    cond.DevInfo.sampID = static_cast<std::int32_t>(rate & 0xFF);
    cond.DevInfo.baseSampID = series_;
    cond.fanMode =
        static_cast<std::int32_t>(SelectedComboData(DlgItem<CComboBox>(this, kMeasFanCombo), cond.fanMode));
    return true;
}

BOOL CLxMeasPage::PreTranslateMessage(MSG* msg) {
    return CopyListOnCtrlC(msg, moduleList_) ? TRUE : CConditionPage::PreTranslateMessage(msg);
}

void CLxMeasPage::OnClockChange() {
    const long series = SelectedComboData(DlgItem<CComboBox>(this, kMeasClockCombo), series_);
    if (series == series_) return;
    auto* rates = DlgItem<CComboBox>(this, kMeasRateCombo);
    // Position and code are read before FillRates empties the combo. It looks for the old code in
    // the new series first and otherwise gets the old position.
    const int position = rates ? rates->GetCurSel() : 0;
    const long code = SelectedComboData(rates, -1);
    series_ = static_cast<int>(series);
    FillRates(series_, code, position);
}

void CLxMeasPage::OnRedrawKillFocus() {
    NormalizeIntegerField(this, kMeasRedrawEdit);
}

void CLxMeasPage::OnModuleDoubleClick(NMHDR*, LRESULT*) {
    OnProperties();
}

void CLxMeasPage::OnProperties() {
    if (!condition_ || !afterInfo_) return;
    std::vector<int> modules;
    for (int i : SelectedListRows(moduleList_)) {
        const int m = static_cast<int>(moduleList_.GetItemData(i));
        // One unusable row cancels the whole command, not just that row.
        if (m < 0 || m >= condition_->numOfModule || condition_->pModInfo[m].AmpID == 65535) return;
        modules.push_back(m);
    }
    if (modules.empty()) return;
    CLxModuleDlg dialog(this);
    dialog.SetModules(condition_, afterInfo_, modules.data(), static_cast<int>(modules.size()));
    dialog.DoModal();
    // Runs whatever DoModal returned, so the rows match the condition in either case.
    RebuildModuleList();
    moduleList_.SetFocus();
    auto* rates = DlgItem<CComboBox>(this, kMeasRateCombo);
    // Both arguments are evaluated before FillRates clears the combo, so a rate chosen on the page
    // but not yet stored is kept.
    FillRates(series_, SelectedComboData(rates, condition_->DevInfo.sampID), rates ? rates->GetCurSel() : 0);
}
