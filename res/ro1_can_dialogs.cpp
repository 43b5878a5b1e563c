// Templates of the RO-1 CAN channel list page (436), the CAN channel settings (435) and the bit
// map of a CAN signal (445).
#include <iterator>

#include "condition/can_channel_dlgs.h"
#include "condition/lx_channel_dlg.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"
#include "platform/message_box.h"
#include "res/condition_dialogs.h"

namespace {

using K = DlgItemKind;
// Gives a closed list to pick from, with no free typing. The 120 or 60 set as a combo's height in
// the table includes the opened list, so cutting it to the height of an edit field would leave no
// room for the choices.
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
// ES_AUTOHSCROLL lets a text grow longer than the visible width of its field.
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_TABSTOP;
// LVS_SHOWSELALWAYS keeps the chosen row marked while focus is on one of the page's buttons.
constexpr DWORD kReport = LVS_REPORT | LVS_SHOWSELALWAYS | WS_TABSTOP;
const char kFont[] = "ＭＳ Ｐゴシック";

// The list page's buttons use plain numbers, and their order on screen is not their numeric order:
// delete is 1300 but stands below edit (1301) and copy (1302). Keep each number with its caption
// when moving a button. In the channel dialog most rows are 16 apart, with a label 2 lower than
// its field so that both share a centre line: a label at 12 with height 8 and a field at 10 with
// height 12 both centre on 16. The 0x before the ID field is a separate static and no part of the
// edit's text. The bit map template holds only OK.
const DlgTemplate kTemplates[] = {
    {kCanListPageId,
     "",
     430,
     250,
     kFont,
     9,
     {{K::ListView, kCanList, "", 10, 10, 340, 230, kReport},
      {K::PushButton, 1299, "追加(&A)", 360, 10, 60, 14, WS_TABSTOP},
      {K::PushButton, 1301, "編集(&E)", 360, 28, 60, 14, WS_TABSTOP},
      {K::PushButton, 1302, "ｺﾋﾟｰ(&C)", 360, 46, 60, 14, WS_TABSTOP},
      {K::PushButton, 1300, "削除(&D)", 360, 64, 60, 14, WS_TABSTOP},
      {K::PushButton, 1303, "上へ(&U)", 360, 88, 60, 14, WS_TABSTOP},
      {K::PushButton, 1304, "下へ(&N)", 360, 106, 60, 14, WS_TABSTOP}},
     WS_CHILD},
    {kCanChannelDlgId,
     "CANﾁｬﾈﾙ設定",
     250,
     236,
     kFont,
     9,
     {{K::Static, -1, "ﾁｬﾈﾙ", 10, 12, 60, 8},
      {K::Edit, kCanChannelEdit, "", 75, 10, 60, 12, kEdit},
      {K::Static, -1, "名称", 10, 28, 60, 8},
      {K::Edit, kChanNameEdit, "", 75, 26, 165, 12, kEdit},
      {K::Static, -1, "名称2", 10, 44, 60, 8},
      {K::Edit, kChanSubNameEdit, "", 75, 42, 165, 12, kEdit},
      {K::Static, -1, "単位", 10, 60, 60, 8},
      {K::Edit, kChanUnitEdit, "", 75, 58, 60, 12, kEdit},
      {K::Static, -1, "小数点以下桁数", 140, 60, 60, 8},
      {K::ComboBox, kCanDecimalCombo, "", 205, 58, 35, 120, kList},
      {K::Static, -1, "ｽﾛｯﾄ", 10, 76, 60, 8},
      {K::ComboBox, kCanSlotCombo, "", 75, 74, 165, 120, kList},
      {K::Static, -1, "ID", 10, 92, 60, 8},
      {K::Static, -1, "0x", 75, 92, 10, 8},
      {K::Edit, kCanIdEdit, "", 87, 90, 60, 12, kEdit},
      {K::Static, -1, "ｽﾀｰﾄﾋﾞｯﾄ", 10, 108, 60, 8},
      {K::Edit, kCanStartBitEdit, "", 75, 106, 40, 12, kEdit},
      {K::Static, -1, "ﾋﾞｯﾄ長", 125, 108, 35, 8},
      {K::Edit, kCanBitLengthEdit, "", 165, 106, 40, 12, kEdit},
      {K::Static, -1, "ﾊﾞｲﾄｵｰﾀﾞ", 10, 124, 60, 8},
      {K::ComboBox, kCanByteOrderCombo, "", 75, 122, 90, 60, kList},
      {K::PushButton, kCanBitMapButton, "ﾋﾞｯﾄMAP", 175, 122, 65, 14, WS_TABSTOP},
      {K::Static, -1, "ﾃﾞｰﾀ型", 10, 140, 60, 8},
      {K::ComboBox, kCanDataTypeCombo, "", 75, 138, 90, 60, kList},
      {K::GroupBox, -1, "工学値変換", 5, 156, 240, 48},
      {K::CheckBox, kCanEuCheck, "ON", 12, 168, 30, 10, WS_TABSTOP},
      {K::Static, -1, "係数", 50, 169, 25, 8},
      {K::Edit, kChanCoefEdit, "", 78, 167, 60, 12, kEdit},
      {K::Static, -1, "ｵﾌｾｯﾄ", 145, 169, 30, 8},
      {K::Edit, kCanOffsetEdit, "", 178, 167, 60, 12, kEdit},
      {K::PushButton, kCanEuSetting, "設定", 78, 184, 40, 14, WS_TABSTOP},
      {K::CheckBox, kCanDownSampleCheck, "ﾀﾞｳﾝｻﾝﾌﾟﾘﾝｸﾞ", 12, 208, 60, 10, WS_TABSTOP},
      {K::Edit, kCanDownSampleEdit, "", 78, 206, 40, 12, kEdit},
      {K::Static, kCanDownSampleLabel, "", 122, 208, 30, 8},
      {K::PushButton, IDOK, "OK", 135, 216, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
      {K::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 190, 216, 50, 14, WS_TABSTOP}}},
    {kCanBitMapDlgId,
     "ﾋﾞｯﾄMAP",
     150,
     170,
     kFont,
     9,
     {{K::PushButton, IDOK, "OK", 90, 150, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP}}},
};

}  // namespace

// Needs no other template to be registered first, since this table is complete in itself. The
// length is taken from the array, so a new entry is registered without a change here.
void RegisterRo1CanDialogs() {
    plat::RegisterDialogTemplates(kTemplates, std::size(kTemplates));
}
