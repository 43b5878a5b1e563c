/*
 * Describes the resampling settings as three templates and registers them in one call. The page
 * carries the pulse settings and the channel list, a small dialog edits one channel, and an outer
 * dialog supplies only the run and cancel buttons. RegisterResamplingDialogs gets the table
 * through GetResamplingDlgTemplates, so both give the same array and count.
 */
#include "res/resampling_dialogs.h"

#include <iterator>

#include "condition/resampling_page.h"
#include "platform/gui/controls.h"
#include "platform/gui/list_ctrl.h"
#include "platform/gui/wnd.h"

namespace {

using K = DlgItemKind;
// The combo heights in the table, 80 to 150, include the opened list; the closed box is only one
// row high.
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_TABSTOP;
constexpr DWORD kButton = WS_TABSTOP;
constexpr DWORD kDefault = BS_DEFPUSHBUTTON | WS_TABSTOP;
// The selection stays visible when focus moves to the buttons beside the list, and the headings do
// not act as buttons.
constexpr DWORD kReport = LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | WS_TABSTOP;

const char kPFont[] = "ＭＳ Ｐゴシック";

// The page has WS_CHILD because it sits inside another window. The outer dialog is sized for it: a
// page of 430 x 250 fits in 440 x 280 and ends above the button row at y 260. Enlarging the page
// means moving that row too.
const DlgTemplate kTemplates[] = {
    {kResamplingPageId,
     "",
     430,
     250,
     kPFont,
     9,
     {{K::GroupBox, -1, "回転ﾊﾟﾙｽ", 5, 3, 420, 50, 0},
      {K::Static, -1, "ﾁｬﾈﾙ", 12, 18, 30, 8},
      {K::ComboBox, kResampPulseCombo, "", 12, 30, 110, 150, kList},
      {K::Static, -1, "しきい値", 130, 18, 40, 8},
      {K::Edit, kResampLevelEdit, "", 130, 30, 50, 12, kEdit},
      {K::Static, kResampBitLabel, "ﾋﾞｯﾄ", 188, 18, 30, 8},
      {K::ComboBox, kResampBitCombo, "", 188, 30, 40, 150, kList},
      {K::Static, kResampEdgeLabel, "ﾀｲﾌﾟ", 236, 18, 30, 8},
      {K::ComboBox, kResampEdgeCombo, "", 236, 30, 50, 80, kList},
      {K::Static, -1, "ﾊﾟﾙｽ/回転", 294, 18, 50, 8},
      {K::Edit, kResampPerRevEdit, "", 294, 30, 50, 12, kEdit},
      {K::Static, -1, "解析ﾁｬﾈﾙ", 5, 60, 60, 8},
      {K::ListView, kResampList, "", 5, 71, 350, 175, kReport},
      {K::PushButton, kResampAdd, "追加(&A)", 365, 71, 60, 14, kButton},
      {K::PushButton, kResampEdit, "編集(&E)", 365, 91, 60, 14, kButton},
      {K::PushButton, kResampCopy, "ｺﾋﾟｰ(&C)", 365, 111, 60, 14, kButton},
      {K::PushButton, kResampDelete, "削除(&D)", 365, 131, 60, 14, kButton},
      {K::PushButton, kResampUp, "上へ(&U)", 365, 156, 60, 14, kButton},
      {K::PushButton, kResampDown, "下へ(&N)", 365, 176, 60, 14, kButton}},
     WS_CHILD},
    {kResamplingChanDlgId,
     "ﾘｻﾝﾌﾟﾘﾝｸﾞ ﾁｬﾈﾙ設定",
     220,
     90,
     kPFont,
     9,
     {{K::Static, -1, "解析ﾁｬﾈﾙ", 10, 12, 60, 8},
      {K::ComboBox, kResampChanCombo, "", 75, 10, 135, 150, kList},
      {K::CheckBox, kResampAcCheck, "AC", 75, 30, 40, 10, kButton},
      {K::Static, -1, "最大解析次数", 10, 50, 60, 8},
      {K::ComboBox, kResampOrderCombo, "", 75, 48, 60, 100, kList},
      {K::PushButton, IDOK, "OK", 105, 70, 50, 14, kDefault},
      {K::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 160, 70, 50, 14, kButton}}},
    {kResamplingDlgId,
     "リサンプリング設定",
     440,
     280,
     kPFont,
     9,
     {{K::PushButton, IDOK, "実行", 330, 260, 50, 14, kDefault},
      {K::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 385, 260, 50, 14, kButton}}},
};

}  // namespace

const DlgTemplate* GetResamplingDlgTemplates(std::size_t* count) {
    *count = std::size(kTemplates);
    return kTemplates;
}

// The getter fills n before it is read, and the array outlives this call.
void RegisterResamplingDialogs() {
    std::size_t n = 0;
    const DlgTemplate* t = GetResamplingDlgTemplates(&n);
    plat::RegisterDialogTemplates(t, n);
}
