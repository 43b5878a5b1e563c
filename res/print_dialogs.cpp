/*
 * Holds the layouts of four dialogs in one constant table: print progress, long-paper settings,
 * batch progress and overwrite confirmation. Nothing is registered here; GetPrintDlgTemplates
 * lends the table and its length to a caller that passes them on. The control ids come from the
 * included headers, so the table and the code that drives a dialog agree only as long as both use
 * the same constants.
 */
#include "res/print_dialogs.h"

#include <iterator>

#include "graph/core/long_print_dlg.h"
#include "graph/core/print_progress_dlg.h"
#include "platform/message_box.h"

namespace {

// An item gives kind, id, text, x, y, width, height and, where needed, a style. Items with id -1
// are fixed captions or frames that cannot be told apart by id, so a text that changes at run time
// needs an id of its own. The page numbers read as one figure because the left one is
// right-aligned towards the slash: it ends at 18 + 15 = 33, the slash starts at 38 and the total
// at 47.
const DlgTemplate kTemplates[] = {
    {kPrintProgressDlgId,
     "印刷中",
     99,
     61,
     "ＭＳ Ｐゴシック",
     9,
     {
         {DlgItemKind::Static, kPrintProgressDocName, "document name", 7, 6, 85, 8},
         {DlgItemKind::Static, kPrintProgressPage, "", 18, 23, 15, 8, SS_RIGHT},
         {DlgItemKind::Static, -1, "/", 38, 23, 6, 8},
         {DlgItemKind::Static, kPrintProgressPageCount, "", 47, 23, 15, 8},
         {DlgItemKind::Static, -1, "ﾍﾟｰｼﾞ", 66, 23, 26, 8},
         {DlgItemKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 29, 40, 40, 14, WS_TABSTOP},
     }},
    {kLongPrintDlgId,
     "長尺紙印刷 設定",
     171,
     101,
     "ＭＳ Ｐゴシック",
     9,
     {
         {DlgItemKind::GroupBox, -1, "１Divの長さ", 7, 7, 111, 73},
         {DlgItemKind::Static, -1, "X 軸", 20, 24, 22, 8},
         {DlgItemKind::Edit, kLongPrintXEdit, "", 44, 20, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
         {DlgItemKind::Static, -1, "cm/div", 88, 25, 26, 8},
         {DlgItemKind::Static, -1, "Y 軸", 20, 41, 22, 8},
         {DlgItemKind::Edit, kLongPrintYEdit, "", 44, 38, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
         {DlgItemKind::Static, -1, "cm/div", 88, 41, 26, 8},
         {DlgItemKind::Static, -1, "Ｚ 軸", 20, 59, 22, 8},
         {DlgItemKind::Edit, kLongPrintZEdit, "", 44, 56, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
         {DlgItemKind::Static, -1, "cm/div", 88, 60, 26, 8},
         {DlgItemKind::Static, kLongPrintMaxLabel, "最大長", 20, 86, 40, 8},
         {DlgItemKind::Static, kLongPrintMaxLength, "9999999999", 65, 86, 35, 8, SS_RIGHT},
         {DlgItemKind::Static, kLongPrintMaxUnit, "cm", 105, 86, 14, 8},
         {DlgItemKind::PushButton, IDOK, "印刷", 124, 49, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
         {DlgItemKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 124, 68, 40, 14, WS_TABSTOP},
     }},
    {kBatchProgressDlgId,
     "",
     300,
     170,
     "ＭＳ Ｐゴシック",
     9,
     {
         {DlgItemKind::Static, kBatchProgressFileLabel, "ﾌｧｲﾙ No.", 7, 8, 40, 8},
         {DlgItemKind::Static, kBatchProgressCount, "", 48, 8, 30, 8, SS_RIGHT},
         {DlgItemKind::Static, -1, "/", 82, 8, 6, 8},
         {DlgItemKind::Static, kBatchProgressTotal, "", 90, 8, 30, 8},
         {DlgItemKind::Progress, kBatchProgressBar, "", 7, 20, 286, 12},
         {DlgItemKind::Static, -1, "ｴﾗｰ情報", 7, 38, 40, 8},
         {DlgItemKind::ListView, kBatchProgressErrors, "", 7, 48, 286, 96,
          LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | WS_TABSTOP},
         {DlgItemKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 243, 150, 50, 14, WS_TABSTOP},
     }},
    {kOverwriteConfirmDlgId,
     "",
     267,
     79,
     "ＭＳ Ｐゴシック",
     9,
     {
         {DlgItemKind::Static, kOverwriteMessage, "", 43, 7, 215, 42},
         {DlgItemKind::PushButton, kOverwriteYes, "はい(&Y)", 44, 58, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
         {DlgItemKind::PushButton, kOverwriteAll, "全て上書き(&A)", 98, 58, 50, 14, WS_TABSTOP},
         {DlgItemKind::PushButton, kOverwriteNo, "いいえ(&N)", 153, 58, 50, 14, WS_TABSTOP},
         {DlgItemKind::PushButton, kOverwriteCancel, "ｷｬﾝｾﾙ(&C)", 208, 58, 50, 14, WS_TABSTOP},
     }},
};

}  // namespace

// The count is written unconditionally, so the pointer must not be null. It comes from the table
// itself and follows when a template is added.
const DlgTemplate* GetPrintDlgTemplates(std::size_t* count) {
    *count = std::size(kTemplates);
    // The table has static storage: the pointer stays valid after the call and the caller must not
    // free it.
    return kTemplates;
}
