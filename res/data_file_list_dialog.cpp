/*
 * Builds the layouts of two list-based dialogs, one for finding and choosing data files and one
 * for choosing channels. Each getter keeps its template in a local static that is constructed on
 * the first call, and each later call returns a reference to the same object. RegisterDialogs
 * takes the address of each result and registers it as a table of one entry.
 */
#include "res/data_file_list_dialog.h"

#include "platform/gui/list_ctrl.h"
#include "platform/message_box.h"

const DlgTemplate& GetDataFileListDlgTemplate() {
    // The search combos use CBS_DROPDOWN, so a search text can be typed as well as picked from the
    // list; CBS_DROPDOWNLIST would take that away. The controls keep a margin of 7 units: the
    // browse button ends at 306 + 57 = 363 in a width of 370.
    static const DlgTemplate kTemplate{
        kIdDataFileListDlg,
        "データファイル一覧",
        370,
        252,
        "ＭＳ Ｐゴシック",
        9,
        {
            {DlgItemKind::Static, -1, "ﾌｫﾙﾀﾞ", 7, 9, 30, 8},
            {DlgItemKind::Edit, kDfFolderEdit, "", 40, 7, 260, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
            {DlgItemKind::PushButton, kDfBrowseButton, "参照(&B)...", 306, 6, 57, 14, WS_TABSTOP},
            {DlgItemKind::Static, kDfSearch1Label, "検索1", 7, 27, 24, 8},
            {DlgItemKind::ComboBox, kDfSearch1Combo, "", 34, 25, 120, 100,
             CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP},
            {DlgItemKind::Static, kDfSearch2Label, "検索2", 160, 27, 24, 8},
            {DlgItemKind::ComboBox, kDfSearch2Combo, "", 187, 25, 120, 100,
             CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP},
            {DlgItemKind::PushButton, kDfSearchButton, "検索(&S)", 313, 24, 50, 14, WS_TABSTOP},
            {DlgItemKind::ListView, kDfFileList, "", 7, 43, 356, 168,
             LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP},
            {DlgItemKind::CheckBox, kDfChannelOption, "ﾁｬﾈﾙ選択", 7, 216, 60, 10, WS_TABSTOP},
            {DlgItemKind::CheckBox, kDfTimeOption, "時間指定", 72, 216, 60, 10, WS_TABSTOP},
            {DlgItemKind::PushButton, kDfSelectAllButton, "全選択(&A)", 7, 231, 56, 14, WS_TABSTOP},
            {DlgItemKind::PushButton, kDfRefreshButton, "ﾘﾌﾚｯｼｭ(&R)", 68, 231, 56, 14, WS_TABSTOP},
            {DlgItemKind::PushButton, IDOK, "OK", 254, 231, 52, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
            {DlgItemKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 311, 231, 52, 14, WS_TABSTOP},
        }};
    return kTemplate;
}

const DlgTemplate& GetChannelSelectDlgTemplate() {
    // The list and the Cancel button both end at x 193, 7 units inside the width of 200, so a
    // wider dialog means changing both.
    static const DlgTemplate kTemplate{
        kIdChannelSelectDlg,
        "チャネル選択",
        200,
        174,
        "ＭＳ Ｐゴシック",
        9,
        {
            {DlgItemKind::ListView, kCsChannelList, "", 7, 7, 186, 138,
             LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP},
            {DlgItemKind::PushButton, kCsSetButton, "設定(&S)", 7, 153, 45, 14, WS_TABSTOP},
            {DlgItemKind::PushButton, kCsSelectAllButton, "全選択(&A)", 56, 153, 45, 14, WS_TABSTOP},
            {DlgItemKind::PushButton, IDOK, "OK", 101, 153, 44, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
            {DlgItemKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 149, 153, 44, 14, WS_TABSTOP},
        }};
    // Returning a reference is valid only because the template is static.
    return kTemplate;
}
