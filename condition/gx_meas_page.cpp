/*
 * Shows the base clock, drawing interval, fan mode and module list of a working RO-1 block, and
 * writes the page's values back into it. The list is a view rebuilt from the block, each row
 * carrying its module's index so that selected rows can be traced back to modules. A clock change
 * goes into the block at once, while the interval and fan mode wait for Store. Double clicks and
 * the properties button both lead to the module dialog, which edits the same block, so the list is
 * rebuilt afterwards.
 */
#include "condition/gx_meas_page.h"

#include <vector>

#include "condition/field_edit.h"
#include "condition/gx_module_dlg.h"
#include "condition/gx_names.h"
#include "condition/list_rows.h"
#include "data/condition/amp_ids.h"
#include "platform/gui/controls.h"
#include "recorder/module_desc.h"

namespace {

// The module types whose filter channel the list shows.
bool ShowsFilterChan(int type) {
    // These are the types for which the module dialog offers filter rows, plus kGxModuleOwnName,
    // which OnProperties declines to open.
    switch (type) {
        case kGxModuleDc:
        case kGxModulePa:
        case kGxModuleCh:
        case kGxModuleSt:
        case kGxModuleTcj:
        case kGxModuleTck:
        case kGxModuleSt5:
        case kGxModulePat:
        case kGxModuleOwnName:
            return true;
        default:
            return false;
    }
}

}  // namespace

CGxMeasPage::CGxMeasPage() : CConditionPage(kGxMeasPageId) {
    AddControlNotify(kGxMeasProperties, BN_CLICKED, &CGxMeasPage::OnProperties);
    AddControlNotify(kGxMeasClockCombo, CBN_SELCHANGE, &CGxMeasPage::OnClockChange);
    AddControlNotify(kGxMeasRedrawEdit, EN_KILLFOCUS, &CGxMeasPage::OnRedrawKillFocus);
    AddNotify(kGxMeasModuleList, NM_DBLCLK, &CGxMeasPage::OnModuleDoubleClick);
}

BOOL CGxMeasPage::OnInitDialog() {
    CConditionPage::OnInitDialog();
    // The list control must be attached before its style and columns are set, and
    // RebuildModuleList returns early while it has no window.
    moduleList_.SubclassDlgItem(kGxMeasModuleList, this);
    moduleList_.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    if (auto* clock = DlgItem<CComboBox>(this, kGxMeasClockCombo)) {
        clock->ResetContent();
        AddComboItem(clock, "1000", 0);
        AddComboItem(clock, "1024", 1);
    }
    FillFanModes(this, kGxMeasFanCombo);
    const struct {
        const char* heading;
        int width;
    } columns[] = {{"ｽﾛｯﾄNo.", 60}, {"ﾓｼﾞｭｰﾙ名", 160}, {"ｻﾝﾌﾟﾘﾝｸﾞ", 60}, {"ﾌｨﾙﾀｰ", 50},
                   {"ﾌｨﾙﾀｰCH", 65}, {"Misc1", 45},     {"Misc2", 45}};
    for (int i = 0; i < 7; ++i)
        moduleList_.InsertColumn(i, columns[i].heading, LVCFMT_LEFT, columns[i].width);
    // Comes last because it selects entries in the combo boxes filled above and adds rows to the
    // columns just created; an earlier Refresh, without a window, does nothing.
    Refresh();
    return TRUE;
}

void CGxMeasPage::Refresh() {
    if (!condition_ || !GetSafeHwnd()) return;
    auto* clock = DlgItem<CComboBox>(this, kGxMeasClockCombo);
    // An ID other than 1 is shown as the first entry, 1000.
    if (clock) clock->SetCurSel(condition_->DevInfo.baseClockID == 1 ? 1 : 0);
    RebuildModuleList();
    SetDlgItemText(kGxMeasRedrawEdit, FormatText("%d", +condition_->redrawCycle));
    SelectComboData(DlgItem<CComboBox>(this, kGxMeasFanCombo), condition_->fanMode, 0);
}

int CGxMeasPage::SelectedBaseClock() const {
    const auto* clock = DlgItem<CComboBox>(this, kGxMeasClockCombo);
    return clock && clock->GetCurSel() == 1 ? 1 : 0;
}

void CGxMeasPage::RebuildModuleList() {
    if (!condition_ || !moduleList_.GetSafeHwnd()) return;
    const GxMeasCond& cond = *condition_;
    // The selection has to be read before the rows are deleted; it is restored by row number at
    // the end.
    const std::vector<int> selected = SelectedListRows(moduleList_);
    moduleList_.DeleteAllItems();
    int row = 0;
    for (int m = 0; cond.pModInfo && m < cond.numOfModule; ++m) {
        const GxModInfo& module = cond.pModInfo[m];
        // Skipped modules make row numbers and module indexes drift apart. With modules 0 to 2 and
        // module 1 skipped, rows 0 and 1 show slots 1 and 3 and hold the item data 0 and 2, which
        // OnProperties reads back.
        if (module.validFlag == 1) continue;
        const int type = module.AmpID;
        const auto desc = CreateModuleDesc(type);
        moduleList_.InsertItem(row, FormatText("%d", m + 1));
        moduleList_.SetItemData(row, static_cast<DWORD_PTR>(m));
        moduleList_.SetItemText(row, 1, GxModuleName(module));
        moduleList_.SetItemText(row, 2, Ro1RateNameOfCode(module.sampID, cond.DevInfo.baseClockID));
        if (type != kGxModuleMc)
            moduleList_.SetItemText(row, 3, DescText(desc->GetFilterNameOfCode(module.filterID)));
        if (ShowsFilterChan(type))
            moduleList_.SetItemText(row, 4, DescText(GxFilterChanName(module.filterChan)));
        if (type == kGxModuleCan) {
            moduleList_.SetItemText(row, 5, DescText(desc->GetOption1NameOfCode(module.baudID)));
            moduleList_.SetItemText(row, 6, DescText(desc->GetOption2NameOfCode(module.canIdKind)));
        } else if (type == kGxModuleMc) {
            moduleList_.SetItemText(row, 6, DescText(desc->GetOption2NameOfCode(module.biasID)));
        }
        ++row;
    }
    ReselectListRows(moduleList_, selected);
}

bool CGxMeasPage::Store() {
    if (!condition_ || !GetSafeHwnd()) return true;
    const int redraw = ReadIntegerText(GetDlgItemText(kGxMeasRedrawEdit));
    // Tested before the first assignment, so a refused page leaves the block unchanged.
    if (redraw < 0) return Refuse(kGxMeasRedrawEdit);
    GxMeasCond& cond = *condition_;
    cond.redrawCycle = redraw;
    cond.DevInfo.baseClockID = SelectedBaseClock();
    cond.fanMode =
        static_cast<std::int32_t>(SelectedComboData(DlgItem<CComboBox>(this, kGxMeasFanCombo), cond.fanMode));
    // A microphone channel's bias option follows its module.
    for (int c = 0; cond.pMchanInfo && c < cond.numOfMchannel; ++c) {
        // The channel holds its own copy of the bias in inputAux[1]; channels on other module
        // types keep what they have there.
        GxChanInfo& chan = cond.pMchanInfo[c];
        const GxModInfo* module = GxModuleOfChannel(cond, chan);
        if (module && module->AmpID == kGxModuleMc) chan.inputAux[1] = module->biasID;
    }
    return true;
}

void CGxMeasPage::OnClockChange() {
    if (!condition_) return;
    // Stored before the rebuild because the rate names in the list are derived from the block's
    // base clock, as is the clock the module dialog works with.
    condition_->DevInfo.baseClockID = SelectedBaseClock();
    RebuildModuleList();
}

void CGxMeasPage::OnRedrawKillFocus() {
    NormalizeIntegerField(this, kGxMeasRedrawEdit);
}

void CGxMeasPage::OnModuleDoubleClick(NMHDR*, LRESULT*) {
    OnProperties();
}

BOOL CGxMeasPage::PreTranslateMessage(MSG* msg) {
    return CopyListOnCtrlC(msg, moduleList_) ? TRUE : CConditionPage::PreTranslateMessage(msg);
}

void CGxMeasPage::OnProperties() {
    if (!condition_) return;
    std::vector<int> modules;
    for (int row : SelectedListRows(moduleList_)) {
        const int m = static_cast<int>(moduleList_.GetItemData(row));
        // A single kGxModuleOwnName module in the selection stops the whole action, even when the
        // other selected modules could be edited.
        if (m < 0 || m >= condition_->numOfModule || condition_->pModInfo[m].AmpID == kGxModuleOwnName)
            return;
        modules.push_back(m);
    }
    if (modules.empty()) return;
    CGxModuleDlg dialog(this);
    dialog.SetModules(condition_, modules.data(), static_cast<int>(modules.size()));
    dialog.DoModal();
    // Runs whatever way the dialog was closed; after a cancel it just shows the same values again.
    RebuildModuleList();
    moduleList_.SetFocus();
}
