/*
 * Describes the settings dialog as data: its size, font and controls. The ids are the constants by
 * which CBarGraphDlg finds its controls, so template and dialog must use the same ones; without
 * the page combo box, for instance, PageCombo returns null and no page list is filled.
 */
#include "graph/timeseries/bar_settings_dialog.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/wnd.h"
#include "platform/message_box.h"

const DlgTemplate& GetBarGraphDlgTemplate() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The channels caption and combo box are listed here although OnInitDialog hides them.
    static const DlgTemplate kTemplate{
        kBarGraphDlgId,
        "バーグラフ設定",
        180,
        120,
        "ＭＳ Ｐゴシック",
        9,
        {
            {DlgItemKind::Static, -1, "表示ﾍﾟｰｼﾞ", 10, 11, 45, 8},
            {DlgItemKind::ComboBox, kBarDlgPageCombo, "", 60, 9, 70, 80,
             CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
            {DlgItemKind::Static, kBarDlgChannelsCaption, "表示ﾁｬﾈﾙ数", 10, 27, 45, 8},
            {DlgItemKind::ComboBox, kBarDlgChannelsCombo, "", 60, 25, 70, 60, CBS_DROPDOWNLIST | WS_TABSTOP},
            {DlgItemKind::GroupBox, -1, "描画", 7, 44, 166, 34},
            {DlgItemKind::Static, -1, "ﾊﾞｰ", 16, 58, 20, 8},
            {DlgItemKind::Custom, kBarDlgBarColor, "", 38, 56, 20, 12, WS_TABSTOP, "ColorCtrl"},
            {DlgItemKind::Static, -1, "ｱﾗｰﾑ", 66, 58, 24, 8},
            {DlgItemKind::Custom, kBarDlgAlarmColor, "", 92, 56, 20, 12, WS_TABSTOP, "ColorCtrl"},
            {DlgItemKind::Static, -1, "0点", 122, 58, 16, 8},
            {DlgItemKind::Custom, kBarDlgZeroColor, "", 140, 56, 20, 12, WS_TABSTOP, "ColorCtrl"},
            {DlgItemKind::CheckBox, kBarDlgPeakHold, "ﾋﾟｰｸﾎｰﾙﾄﾞ", 10, 84, 70, 10, WS_TABSTOP},
            {DlgItemKind::PushButton, IDOK, "OK", 68, 100, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
            {DlgItemKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 123, 100, 50, 14, WS_TABSTOP},
        }};
    return kTemplate;
}
