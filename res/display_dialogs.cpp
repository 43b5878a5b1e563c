/*
 * Supplies the layouts of two small dialogs, one with a list to pick a group from and one with a
 * single line of memo text. Both sit in one static array that is built on the first call and
 * shared by later ones; RegisterDialogs registers it.
 */
#include "res/display_dialogs.h"

#include "platform/gui/wnd.h"
#include "platform/message_box.h"

const DlgTemplate* GetDisplayDlgTemplates() {
    // The size comes from the header because RegisterDialogs uses the same constant as its count.
    // A new template needs the constant raised too, or the array does not compile.
    static const DlgTemplate kTemplates[kDisplayDlgTemplateCount] = {
        {kIdGroupListDlg,
         "グループ一覧",
         186,
         146,
         "ＭＳ Ｐゴシック",
         9,
         {
             {DlgItemKind::ListBox, kIdGroupListList, "", 7, 7, 116, 132,
              WS_VSCROLL | WS_BORDER | WS_TABSTOP},
             {DlgItemKind::PushButton, IDOK, "OK", 129, 7, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
             {DlgItemKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 129, 24, 50, 14, WS_TABSTOP},
         }},
        {kIdTriggerMemoDlg,
         "ﾄﾘｶﾞﾒﾓ編集",
         250,
         52,
         "ＭＳ Ｐゴシック",
         9,
         {
             {DlgItemKind::Static, kIdTriggerMemoLabel, "ﾄﾘｶﾞﾒﾓ", 8, 10, 36, 8},
             {DlgItemKind::Edit, kIdTriggerMemoEdit, "", 46, 8, 196, 12,
              ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
             {DlgItemKind::PushButton, IDOK, "OK", 136, 30, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
             {DlgItemKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 192, 30, 50, 14, WS_TABSTOP},
         }},
    };
    return kTemplates;
}
