/*
 * Lays out four dialogs: the list of templates and test conditions, the monitor start, the test
 * code entry and the wait for a start time. GetRoadDlgTemplates hands out the table, and its
 * length is the constant in the header. The monitor start and the test code dialog show the same
 * note on forbidden characters under the same control id. The note only informs the user; nothing
 * here checks what is typed.
 */
#include "res/road_dialogs.h"

#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"
#include "platform/message_box.h"

namespace {

// The characters a test code may not hold, as the dialogs list them.
constexpr const char* kForbiddenNote = "入力禁止文字   \\  /  :  *  ?  \"  <  >  |  .  _";

}  // namespace

// Returns a bare pointer, so a caller must pair it with kRoadDlgTemplateCount. The array is built
// on the first call and the same one is returned afterwards.
const DlgTemplate* GetRoadDlgTemplates() {
    // The explicit size ties the table to the header's constant: a fifth entry does not compile
    // until the constant is raised, while raising it alone would add an empty template. In the
    // condition list, the list and the browse button share a right edge (7 + 267 and 232 + 42 are
    // both 274), and the button column from 281 to 351 leaves a margin of 7 in the width of 358.
    // LVS_SINGLESEL limits the selection to one row. The delay field has no ES_AUTOHSCROLL, so it
    // takes only as many characters as fit its width.
    static const DlgTemplate kTemplates[kRoadDlgTemplateCount] = {
        {kIdConditionListDlg,
         "テンプレート & 試験条件 一覧",
         358,
         214,
         "ＭＳ Ｐゴシック",
         9,
         {
             {DlgItemKind::Static, -1, "ﾌｫﾙﾀﾞ", 7, 9, 28, 8},
             {DlgItemKind::Edit, kIdCondListFolder, "", 38, 7, 190, 12, ES_AUTOHSCROLL | WS_TABSTOP},
             {DlgItemKind::PushButton, kIdCondListBrowse, "参照(&B)...", 232, 6, 42, 14, WS_TABSTOP},
             {DlgItemKind::ListView, kIdCondListList, "", 7, 25, 267, 182,
              LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP},
             {DlgItemKind::PushButton, IDOK, "OK", 281, 7, 70, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
             {DlgItemKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 281, 24, 70, 14, WS_TABSTOP},
             {DlgItemKind::PushButton, kIdCondListNew, "新規作成(&N)", 281, 52, 70, 14, WS_TABSTOP},
             {DlgItemKind::PushButton, kIdCondListEdit, "編集(&E)", 281, 69, 70, 14, WS_TABSTOP},
             {DlgItemKind::PushButton, kIdCondListCopy, "ｺﾋﾟｰ(&P)", 281, 86, 70, 14, WS_TABSTOP},
             {DlgItemKind::PushButton, kIdCondListDelete, "削除(&D)", 281, 103, 70, 14, WS_TABSTOP},
             {DlgItemKind::PushButton, kIdCondListImportDove, "ｲﾝﾎﾟｰﾄDOVErad(&T)", 281, 131, 70, 14,
              WS_TABSTOP},
             {DlgItemKind::PushButton, kIdCondListImport, "ｲﾝﾎﾟｰﾄ(&I)", 281, 148, 70, 14, WS_TABSTOP},
         }},
        {kIdMonitorStartDlg,
         "モニタ開始",
         236,
         118,
         "ＭＳ Ｐゴシック",
         9,
         {
             {DlgItemKind::Static, -1, "試験ｺｰﾄﾞ", 10, 10, 42, 8},
             {DlgItemKind::Edit, kIdMonitorTestCode, "", 56, 8, 170, 12, ES_AUTOHSCROLL | WS_TABSTOP},
             {DlgItemKind::Static, kIdTestCodeNote, kForbiddenNote, 56, 24, 170, 8},
             {DlgItemKind::Static, -1, "測定開始", 10, 42, 42, 8},
             {DlgItemKind::Edit, kIdMonitorDelay, "", 56, 40, 30, 12, ES_RIGHT | WS_TABSTOP},
             {DlgItemKind::Static, -1, "分後", 90, 42, 24, 8},
             {DlgItemKind::Static, -1, "ﾄﾘｶﾞﾒﾓ", 10, 62, 42, 8},
             {DlgItemKind::Edit, kIdMonitorMemo, "", 56, 60, 170, 12, ES_AUTOHSCROLL | WS_TABSTOP},
             {DlgItemKind::PushButton, IDOK, "開始(&S)", 10, 94, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
             {DlgItemKind::PushButton, kIdMonitorDbButton, "dB校正(&A)", 66, 94, 50, 14, WS_TABSTOP},
             {DlgItemKind::PushButton, kIdMonitorAutoRange, "ｵｰﾄﾚﾝｼﾞ(&R)", 122, 94, 50, 14, WS_TABSTOP},
             {DlgItemKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ(&C)", 176, 94, 50, 14, WS_TABSTOP},
         }},
        {kIdTestCodeDlg,
         "",
         200,
         80,
         "ＭＳ Ｐゴシック",
         9,
         {
             {DlgItemKind::Static, kIdTestCodeLabel, "試験コード", 10, 10, 52, 8},
             {DlgItemKind::Edit, kIdTestCodeEdit, "", 66, 8, 124, 12, ES_AUTOHSCROLL | WS_TABSTOP},
             {DlgItemKind::Static, kIdTestCodeNote, kForbiddenNote, 10, 26, 180, 8},
             {DlgItemKind::CheckBox, kIdTestCodeModuleRebuild, "ﾓｼﾞｭｰﾙ再構成", 10, 40, 80, 10, WS_TABSTOP},
             {DlgItemKind::PushButton, IDOK, "OK", 84, 58, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
             {DlgItemKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 140, 58, 50, 14, WS_TABSTOP},
         }},
        {kIdStartWaitDlg,
         "開始待ち",
         190,
         72,
         "ＭＳ Ｐゴシック",
         9,
         {
             {DlgItemKind::Static, -1, "Start time", 10, 10, 44, 8},
             {DlgItemKind::Static, kIdStartWaitStart, "", 58, 10, 122, 8},
             {DlgItemKind::Static, -1, "Now time", 10, 26, 44, 8},
             {DlgItemKind::Static, kIdStartWaitNow, "", 58, 26, 122, 8},
             {DlgItemKind::PushButton, IDOK, "開始", 40, 48, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
             {DlgItemKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 100, 48, 50, 14, WS_TABSTOP},
         }},
    };
    // Static storage keeps this pointer valid after the return; the caller does not own it.
    return kTemplates;
}
