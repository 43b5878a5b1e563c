/*
 * Describes two small dialogs as constant data, one for typing a name and one for picking from a
 * list, each with OK as the default button and a cancel button.
 */
#include "res/view_dialogs.h"

#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"
#include "platform/message_box.h"

// Returns the first of kViewDlgTemplateCount templates, built on the first call and kept until
// exit. Raise that count with each new template: too low fails to compile, too high leaves an
// empty one at the end.
const DlgTemplate* GetViewDlgTemplates() {
    static const DlgTemplate kTemplates[kViewDlgTemplateCount] = {
        {kIdViewNameDlg,
         "ビュー名称",
         220,
         58,
         "ＭＳ Ｐゴシック",
         9,
         {
             {DlgItemKind::Edit, kIdViewNameEdit, "", 10, 10, 200, 12, ES_AUTOHSCROLL | WS_TABSTOP},
             {DlgItemKind::PushButton, IDOK, "OK", 104, 36, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
             {DlgItemKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 160, 36, 50, 14, WS_TABSTOP},
         }},
        {kIdViewListDlg,
         "ビュー 一覧",
         200,
         140,
         "ＭＳ Ｐゴシック",
         9,
         {
             {DlgItemKind::ListBox, kIdViewListList, "", 7, 7, 130, 126, WS_BORDER | WS_VSCROLL | WS_TABSTOP},
             {DlgItemKind::PushButton, IDOK, "OK", 143, 7, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
             {DlgItemKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 143, 24, 50, 14, WS_TABSTOP},
         }},
    };
    return kTemplates;
}
