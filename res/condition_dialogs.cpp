// Templates of the test-condition dialog (165), its pages (192 measurement, 191 channels,
// 148 comment), the module settings (200), the comment dialog (428) and the TEDS list (496);
// RegisterConditionDialogs registers them with the channel, trigger and group, calculation,
// resampling and RO-1 dialogs.
#include "res/condition_dialogs.h"

#include <iterator>

#include "condition/comment_page.h"
#include "condition/condition_page.h"
#include "condition/lx_chan_list_page.h"
#include "condition/lx_meas_page.h"
#include "condition/lx_module_dlg.h"
#include "condition/teds_dlg.h"
#include "condition/test_cond_dlg.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"
#include "platform/message_box.h"
#include "res/calc_dialogs.h"
#include "res/resampling_dialogs.h"

namespace {

using K = DlgItemKind;
// These style constants are local to this source file. The channel templates have their own kList
// and kEdit, so a change here does not reach them.
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_TABSTOP;
// LVS_SHOWSELALWAYS keeps the selected row visible when the focus leaves the list, for example for
// the properties button below it.
constexpr DWORD kReport = LVS_REPORT | LVS_SHOWSELALWAYS | WS_TABSTOP;

// The pages fill the dialog's area under the tab row: 430 x 250.
constexpr int kPageWidth = 430, kPageHeight = 250;

// Shared by the dialogs and their pages. As dialog units depend on the font, a page with a
// different one would no longer match the area its dialog leaves for it.
const char kPageFont[] = "ＭＳ Ｐゴシック";

// The three pages carry WS_CHILD and no title, since they are shown inside another window; the
// other templates leave that last field out. The vertical sizes depend on each other: the tab row
// ends at 4 + 14 = 18, a page of 250 ends at 268, and the buttons start at 270. The comment dialog
// likewise lists only its buttons, at y 253, and leaves the page height above them free. Changing
// kPageHeight means moving both button rows and adjusting both dialog heights.
const DlgTemplate kTemplates[] = {
    {kTestCondDlgId,
     "試験条件設定",
     440,
     290,
     kPageFont,
     9,
     {{K::Tab, kTestCondTabCtrl, "", 5, 4, 430, 14, WS_TABSTOP},
      {K::PushButton, IDOK, "OK", 330, 270, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
      {K::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 385, 270, 50, 14, WS_TABSTOP}}},
    {kLxMeasPageId,
     "",
     kPageWidth,
     kPageHeight,
     kPageFont,
     9,
     {{K::Static, kMeasClockLabel, "周波数系列", 10, 8, 100, 8},
      {K::ComboBox, kMeasClockCombo, "", 10, 19, 100, 100, kList},
      {K::Static, kMeasRateLabel, "ｻﾝﾌﾟﾘﾝｸﾞ周波数.( 周波数ﾚﾝｼﾞ )", 120, 8, 130, 8},
      {K::ComboBox, kMeasRateCombo, "", 120, 19, 130, 120, kList},
      {K::ListView, kMeasModuleList, "", 10, 40, 410, 160, kReport},
      {K::Static, -1, "描画間隔", 10, 212, 35, 8},
      {K::Edit, kMeasRedrawEdit, "", 47, 210, 40, 12, kEdit},
      {K::Static, -1, "msec", 90, 212, 20, 8},
      {K::Static, kMeasFanLabel, "", 115, 212, 95, 8},
      {K::ComboBox, kMeasFanCombo, "", 213, 210, 80, 60, kList},
      {K::PushButton, kMeasProperties, "ﾌﾟﾛﾊﾟﾃｨ(&P)", 350, 209, 70, 14, WS_TABSTOP}},
     WS_CHILD},
    {kLxChanListPageId,
     "",
     kPageWidth,
     kPageHeight,
     kPageFont,
     9,
     {{K::ListView, kChanList, "", 5, 5, 420, 200, kReport},
      {K::Static, -1, "ﾓﾆﾀﾁｬﾈﾙ", 10, 214, 40, 8},
      {K::ComboBox, kChanMonitorChannel, "", 52, 212, 120, 120, kList},
      {K::Static, -1, "ﾚﾝｼﾞ", 182, 214, 25, 8},
      {K::ComboBox, kChanMonitorRange, "", 210, 212, 60, 120, kList},
      {K::PushButton, kChanListProperties, "ﾌﾟﾛﾊﾟﾃｨ(&P)", 350, 211, 70, 14, WS_TABSTOP}},
     WS_CHILD},
    {kCommentPageId,
     "",
     kPageWidth,
     kPageHeight,
     kPageFont,
     9,
     {{K::Static, kCommentMemoLabels[0], "", 10, 12, 60, 8},
      {K::Edit, kCommentMemoEdits[0], "", 75, 10, 345, 12, kEdit},
      {K::Static, kCommentMemoLabels[1], "", 10, 28, 60, 8},
      {K::Edit, kCommentMemoEdits[1], "", 75, 26, 345, 12, kEdit},
      {K::Static, kCommentMemoLabels[2], "", 10, 44, 60, 8},
      {K::Edit, kCommentMemoEdits[2], "", 75, 42, 345, 12, kEdit},
      {K::Static, kCommentMemoLabels[3], "", 10, 60, 60, 8},
      {K::Edit, kCommentMemoEdits[3], "", 75, 58, 345, 12, kEdit},
      {K::Static, kCommentMemoLabels[4], "", 10, 76, 60, 8},
      {K::Edit, kCommentMemoEdits[4], "", 75, 74, 345, 12, kEdit},
      {K::Static, -1, "コメント", 10, 94, 60, 8},
      {K::Edit, kCommentEdit, "", 10, 106, 410, 135, ES_MULTILINE | WS_VSCROLL | WS_TABSTOP}},
     WS_CHILD},
    {kCommentDlgId,
     "ｺﾒﾝﾄ",
     kPageWidth,
     272,
     kPageFont,
     9,
     {{K::PushButton, IDOK, "OK", 320, 253, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
      {K::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 375, 253, 50, 14, WS_TABSTOP}}},
    {kLxModuleDlgId,
     "モジュール設定",
     180,
     150,
     kPageFont,
     9,
     {{K::Static, kModuleNameText, "", 10, 8, 160, 8},
      {K::CheckBox, kModuleOnCheck, "ON", 10, 22, 40, 10, WS_TABSTOP},
      {K::Static, kModuleChannelsLabel, "ﾁｬﾈﾙ数", 10, 40, 60, 8},
      {K::ComboBox, kModuleChannelsCombo, "", 75, 38, 90, 60, kList},
      {K::Static, kModuleFormLabel, "入力形式", 10, 58, 60, 8},
      {K::ComboBox, kModuleFormCombo, "", 75, 56, 90, 60, kList},
      {K::Static, kModuleHighpassLabel, "ﾊｲﾊﾟｽﾌｨﾙﾀ", 10, 76, 60, 8},
      {K::ComboBox, kModuleHighpassCombo, "", 75, 74, 90, 60, kList},
      {K::Static, kModuleUnitLabel, "単位", 10, 94, 60, 8},
      {K::ComboBox, kModuleUnitCombo, "", 75, 92, 90, 60, kList},
      {K::Static, kModuleSourceLabel, "出力元ｽﾛｯﾄ", 10, 112, 60, 8},
      {K::ComboBox, kModuleSourceCombo, "", 75, 110, 90, 80, kList},
      {K::PushButton, IDOK, "OK", 60, 130, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
      {K::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 115, 130, 50, 14, WS_TABSTOP}}},
    {kTedsDlgId,
     "TEDS",
     401,
     180,
     kPageFont,
     9,
     {{K::ListView, kTedsList, "", 7, 7, 387, 145, kReport},
      {K::PushButton, IDCANCEL, "閉じる", 344, 159, 50, 14, WS_TABSTOP}}},
};

}  // namespace

// The count must not be null. The returned table stays owned by this file and lives as long as the
// program.
const DlgTemplate* GetConditionDlgTemplates(std::size_t* count) {
    *count = std::size(kTemplates);
    return kTemplates;
}

// Has to run before one of these dialogs is opened, since a dialog is created from its registered
// template.
void RegisterConditionDialogs() {
    std::size_t n = 0;
    const DlgTemplate* t = GetConditionDlgTemplates(&n);
    // t and n are reused for each table, so each pair must be registered before the next getter
    // overwrites it; otherwise a table would be skipped or registered with the wrong length.
    plat::RegisterDialogTemplates(t, n);
    t = GetChannelDlgTemplates(&n);
    plat::RegisterDialogTemplates(t, n);
    // The trigger and group templates come from their own getter, declared in the same header, and
    // follow the same pointer and count pattern.
    t = GetTriggerGroupDlgTemplates(&n);
    plat::RegisterDialogTemplates(t, n);
    // From here on the groups register themselves, so no table or count passes through this
    // function.
    RegisterCalcDialogs();
    RegisterResamplingDialogs();
    // This also covers the RO-1 trigger, group and CAN dialogs. Their own register functions are
    // declared in the header but must not be called here as well, or their templates would be
    // registered twice.
    RegisterRo1Dialogs();
}
