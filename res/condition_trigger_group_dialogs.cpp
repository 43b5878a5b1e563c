// Templates of the LX trigger page (197) and trigger dialog (212), the display-group list page
// (142), the T-Y and X-Y group dialogs (143, 144) and their LX channel dialogs (194, 196).
#include <iterator>

#include "condition/group_dlgs.h"
#include "condition/group_list_page.h"
#include "condition/trigger_page.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"
#include "platform/message_box.h"
#include "res/condition_dialogs.h"

namespace {

using K = DlgItemKind;
// CBS_DROPDOWNLIST has no typing field, so the user can only pick an entry that the dialog code
// has put in the list. The template heights of 60 to 120 cover the opened list, not the closed
// box, which is why combos can sit in rows only 14 or 16 units apart.
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
// The line combos draw their samples themselves.
constexpr DWORD kLineList = kList | CBS_OWNERDRAWFIXED;
// Without ES_NUMBER the box takes any characters, even where a time or a level is expected, so the
// control itself guarantees nothing about the text that is read back. ES_AUTOHSCROLL lets the text
// grow longer than the box.
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_TABSTOP;
// LVS_SHOWSELALWAYS keeps the selected row marked while the focus is on one of the buttons beside
// the list, so the user still sees which entry Edit, Copy or Delete refers to.
constexpr DWORD kReport = LVS_REPORT | LVS_SHOWSELALWAYS | WS_TABSTOP;
const char kFont[] = "ＭＳ Ｐゴシック";

// Puts the trigger page together in three steps: the mode combo with the ON and OFF frames, then
// six condition rows computed in a loop, then the timing and saving fields. Win32 takes the tab
// order of a dialog from the order of its items, so moving a block here also moves it in the tab
// sequence.
std::vector<DlgItemTemplate> TriggerItems() {
    std::vector<DlgItemTemplate> items = {
        {K::Static, -1, "ﾓｰﾄﾞ", 10, 10, 30, 8},
        {K::ComboBox, kTrigModeCombo, "", 45, 8, 80, 80, kList},
        {K::GroupBox, -1, "ON", 5, 26, 420, 66},
        {K::GroupBox, -1, "OFF", 5, 96, 420, 66},
        {K::ComboBox, kTrigOnCombination, "", 12, 48, 50, 60, kList},
        {K::ComboBox, kTrigOffCombination, "", 12, 118, 50, 60, kList},
    };
    // Half 0 is the ON frame and half 1 the OFF frame. The frames start at y 26 and 96, so the
    // step of 70 in the heading must equal the distance between them; the headings land at 36 and
    // 106.
    for (int half = 0; half < 2; ++half) {
        const int heading = 36 + 70 * half;
        items.push_back({K::Static, -1, "ﾁｬﾈﾙ", 70, heading, 40, 8});
        items.push_back({K::Static, -1, "しきい値", 200, heading, 40, 8});
        items.push_back({K::Static, -1, "ﾀｲﾌﾟ", 270, heading, 40, 8});
        for (int r = 0; r < 3; ++r) {
            // The id arrays are flat, with the three ON rows first and the three OFF rows after
            // them, so each needs at least six entries. The second OFF row, half 1 and r 1, uses
            // index 1 * 3 + 1 = 4 and y 106 + 12 + 14 = 132.
            const int row = half * 3 + r, y = heading + 12 + 14 * r;
            items.push_back({K::ComboBox, kTrigChannelCombos[row], "", 70, y, 120, 120, kList});
            items.push_back({K::Edit, kTrigLevelEdits[row], "", 200, y, 60, 12, kEdit});
            items.push_back({K::ComboBox, kTrigTypeCombos[row], "", 270, y, 60, 80, kList});
        }
    }
    // These fields start at y 170, below the OFF frame that ends at 96 + 66 = 162. The last ones
    // end at 246, which leaves 4 units of the page height of 250 for additions.
    const std::vector<DlgItemTemplate> rest = {
        {K::Static, -1, "ﾌﾟﾘﾄﾘｶﾞ", 10, 172, 45, 8},
        {K::Edit, kTrigPreEdit, "", 60, 170, 40, 12, kEdit},
        {K::Static, -1, "msec", 103, 172, 20, 8},
        {K::Static, -1, "ﾎﾟｽﾄﾄﾘｶﾞ", 140, 172, 45, 8},
        {K::Edit, kTrigPostEdit, "", 190, 170, 40, 12, kEdit},
        {K::Static, -1, "msec", 233, 172, 20, 8},
        {K::Static, -1, "最大トリガ時間", 10, 188, 60, 8},
        {K::Edit, kTrigHoursEdit, "", 75, 186, 25, 12, kEdit},
        {K::Static, -1, ":", 101, 188, 4, 8},
        {K::Edit, kTrigMinutesEdit, "", 106, 186, 20, 12, kEdit},
        {K::Static, -1, ":", 127, 188, 4, 8},
        {K::Edit, kTrigSecondsEdit, "", 132, 186, 20, 12, kEdit},
        {K::Static, -1, "OFFトリガ検出待ち時間", 170, 188, 90, 8},
        {K::Edit, kTrigOffWaitEdit, "", 262, 186, 40, 12, kEdit},
        {K::Static, -1, "msec", 305, 188, 20, 8},
        {K::Static, -1, "トリガ未検出時間", 10, 204, 70, 8},
        {K::Edit, kTrigUndetectedEdit, "", 85, 202, 40, 12, kEdit},
        {K::Static, -1, "msec", 128, 204, 20, 8},
        {K::CheckBox, kTrigSplitCheck, "分割保存", 10, 220, 50, 10, WS_TABSTOP},
        {K::Static, -1, "保存間隔", 70, 221, 40, 8},
        {K::Edit, kTrigIntervalEdit, "", 110, 219, 30, 12, kEdit},
        {K::Static, -1, "分", 142, 221, 8, 8},
        {K::Static, -1, "保存時間", 152, 221, 36, 8},
        {K::Edit, kTrigSaveTimeEdit, "", 190, 219, 30, 12, kEdit},
        {K::Static, -1, "sec", 223, 221, 15, 8},
        {K::CheckBox, kTrigCountCheck, "アベレージ回数", 10, 236, 70, 10, WS_TABSTOP},
        {K::Edit, kTrigCountEdit, "", 85, 234, 30, 12, kEdit},
        {K::CheckBox, kTrigContinuousCheck, "ﾘﾋﾟｰﾄﾄﾘｶﾞ継続ﾌｧｲﾙ保存", 130, 236, 120, 10, WS_TABSTOP},
    };
    items.insert(items.end(), rest.begin(), rest.end());
    return items;
}

// Returns the button column of both group dialogs, with its left edge at x. The ids are the same
// in either dialog. The step is 18 units within a block and 24 between Delete and Up, which sets
// the ordering buttons apart from the editing ones.
std::vector<DlgItemTemplate> GroupButtons(int x) {
    return {{K::PushButton, kGroupEntryAdd, "追加(&A)", x, 26, 60, 14, WS_TABSTOP},
            {K::PushButton, kGroupEntryEdit, "編集(&E)", x, 44, 60, 14, WS_TABSTOP},
            {K::PushButton, kGroupEntryCopy, "ｺﾋﾟｰ(&C)", x, 62, 60, 14, WS_TABSTOP},
            {K::PushButton, kGroupEntryDelete, "削除(&D)", x, 80, 60, 14, WS_TABSTOP},
            {K::PushButton, kGroupEntryUp, "上へ(&U)", x, 104, 60, 14, WS_TABSTOP},
            {K::PushButton, kGroupEntryDown, "下へ(&N)", x, 122, 60, 14, WS_TABSTOP}};
}

// Lays out a group dialog around its list; the T-Y and X-Y dialogs differ only in list id and
// width. The buttons end at listWidth + 78, so the dialog width in kTemplates has to grow with the
// list: 300 goes with 390 and 420 with 510, a right margin of 12 in both.
std::vector<DlgItemTemplate> GroupItems(int listId, int listWidth) {
    std::vector<DlgItemTemplate> items = {{K::Static, -1, "名称", 10, 10, 25, 8},
                                          {K::Edit, kGroupNameEdit, "", 40, 8, 150, 12, kEdit},
                                          {K::ListView, listId, "", 10, 26, listWidth, 160, kReport}};
    for (const DlgItemTemplate& b : GroupButtons(18 + listWidth)) items.push_back(b);
    // OK ends flush with the right edge of the list: for width 300 it spans 260 to 310, and the
    // list spans 10 to 310.
    items.push_back({K::PushButton, IDOK, "OK", listWidth - 40, 195, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP});
    // Cancel shares its left edge, listWidth + 18, with the button column above.
    items.push_back({K::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", listWidth + 18, 195, 50, 14, WS_TABSTOP});
    return items;
}

// The item lists are built by function calls, so this array is filled during static initialisation
// and must not be read from a static initialiser in another source file. Entries ending in
// WS_CHILD are pages to be placed inside another window; the others leave the style to the default
// of DlgTemplate. The trigger dialog holds nothing but its buttons at y 253, which leaves free the
// 430 by 250 area that the trigger page needs. Labels with id -1 cannot be told apart by id, so a
// label that code must reach needs its own, as kTyChanLabel has.
const DlgTemplate kTemplates[] = {
    {kLxTriggerPageId, "", 430, 250, kFont, 9, TriggerItems(), WS_CHILD},
    {kLxTriggerDlgId,
     "トリガ設定",
     430,
     272,
     kFont,
     9,
     {{K::PushButton, IDOK, "OK", 320, 253, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
      {K::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 375, 253, 50, 14, WS_TABSTOP}}},
    {kGroupListPageId,
     "",
     430,
     250,
     kFont,
     9,
     {{K::ListBox, kGroupList, "", 10, 10, 200, 200, WS_VSCROLL | WS_TABSTOP},
      {K::PushButton, kGroupAdd, "追加(&A)", 220, 10, 60, 14, WS_TABSTOP},
      {K::PushButton, kGroupEdit, "編集(&E)", 220, 28, 60, 14, WS_TABSTOP},
      {K::PushButton, kGroupCopy, "ｺﾋﾟｰ(&C)", 220, 46, 60, 14, WS_TABSTOP},
      {K::PushButton, kGroupDelete, "削除(&D)", 220, 64, 60, 14, WS_TABSTOP},
      {K::PushButton, kGroupUp, "上へ(&U)", 220, 88, 60, 14, WS_TABSTOP},
      {K::PushButton, kGroupDown, "下へ(&N)", 220, 106, 60, 14, WS_TABSTOP}},
     WS_CHILD},
    {kTyGroupDlgId, "T-Yグループ設定", 390, 215, kFont, 9, GroupItems(kTyGroupEntryList, 300)},
    {kXyGroupDlgId, "X-Yグループ設定", 510, 215, kFont, 9, GroupItems(kXyGroupEntryList, 420)},
    {kTyGroupChanDlgId,
     "TYグループ チャネル設定",
     195,
     106,
     kFont,
     9,
     {{K::Static, kTyChanLabel, "チャネル", 10, 12, 40, 8},
      {K::ComboBox, kTyChanCombo, "", 55, 10, 130, 120, kList},
      {K::Static, -1, "最小値(幅)", 10, 30, 50, 8},
      {K::Edit, kTyChanMinEdit, "", 65, 28, 60, 12, kEdit},
      {K::Static, -1, "最大値(位置)", 10, 46, 50, 8},
      {K::Edit, kTyChanMaxEdit, "", 65, 44, 60, 12, kEdit},
      {K::CheckBox, kTyChanScaleCheck, "Scale", 135, 30, 45, 10, WS_TABSTOP},
      {K::CheckBox, kGroupRmsCheck, "rms", 135, 46, 45, 10, WS_TABSTOP},
      {K::Custom, kGroupColorSwatch, "", 10, 64, 30, 12, WS_TABSTOP, "ColorCtrl"},
      {K::ComboBox, kTyChanStyleCombo, "", 50, 64, 60, 80, kLineList},
      {K::ComboBox, kTyChanWidthCombo, "", 115, 64, 50, 80, kLineList},
      {K::PushButton, IDOK, "OK", 80, 86, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
      {K::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 135, 86, 50, 14, WS_TABSTOP}}},
    {kXyGroupChanDlgId,
     "XYグループ チャネル設定",
     290,
     106,
     kFont,
     9,
     {{K::Static, kXyChanLabel, "チャネル", 30, 6, 40, 8},
      {K::Static, -1, "最小値", 150, 6, 40, 8},
      {K::Static, -1, "最大値", 195, 6, 40, 8},
      {K::Static, -1, "X", 10, 20, 10, 8},
      {K::ComboBox, kXyChanXCombo, "", 25, 18, 120, 120, kList},
      {K::Edit, kXyChanXMinEdit, "", 150, 18, 40, 12, kEdit},
      {K::Edit, kXyChanXMaxEdit, "", 195, 18, 40, 12, kEdit},
      {K::CheckBox, kXyChanXScaleCheck, "Scale", 240, 19, 40, 10, WS_TABSTOP},
      {K::Static, -1, "Y", 10, 36, 10, 8},
      {K::ComboBox, kXyChanYCombo, "", 25, 34, 120, 120, kList},
      {K::Edit, kXyChanYMinEdit, "", 150, 34, 40, 12, kEdit},
      {K::Edit, kXyChanYMaxEdit, "", 195, 34, 40, 12, kEdit},
      {K::CheckBox, kXyChanYScaleCheck, "Scale", 240, 35, 40, 10, WS_TABSTOP},
      {K::CheckBox, kGroupRmsCheck, "rms", 25, 52, 40, 10, WS_TABSTOP},
      {K::Custom, kGroupColorSwatch, "", 25, 66, 30, 12, WS_TABSTOP, "ColorCtrl"},
      {K::ComboBox, kXyChanStyleCombo, "", 65, 66, 60, 80, kLineList},
      {K::ComboBox, kXyChanWidthCombo, "", 130, 66, 50, 80, kLineList},
      {K::PushButton, IDOK, "OK", 175, 86, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
      {K::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 230, 86, 50, 14, WS_TABSTOP}}},
};

}  // namespace

// Writes the number of templates through count, which must not be null, and returns the first one.
// The length has to be taken here, where the array type is still known, because the returned
// pointer no longer carries it.
const DlgTemplate* GetTriggerGroupDlgTemplates(std::size_t* count) {
    *count = std::size(kTemplates);
    // The array lives as long as the program, so the caller must not free it.
    return kTemplates;
}
