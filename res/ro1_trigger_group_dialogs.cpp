// Templates of the RO-1 trigger page (140) and the RO-1 group channel dialogs (172, 173), made
// from the LX templates: the trigger page gains a bit combo per row before the type combo, the
// T-Y channel dialog the list of a digital channel's bits.
#include <algorithm>
#include <iterator>
#include <vector>

#include "condition/group_dlgs.h"
#include "condition/trigger_page.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"
#include "res/condition_dialogs.h"

namespace {

using K = DlgItemKind;
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

bool IsOneOfIds(int id, const int (&ids)[6]) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

DlgTemplate Ro1TriggerTemplate() {
    DlgTemplate t = *plat::FindDialogTemplate(kLxTriggerPageId);
    t.id = kGxTriggerPageId;
    // The type column moves right to make room for the bits.
    constexpr int kShift = 40;
    int bitX = 0;
    std::vector<int> headings;
    for (DlgItemTemplate& item : t.items) {
        const bool typeCombo = IsOneOfIds(item.id, kTrigTypeCombos);
        if (typeCombo || (item.kind == K::Static && item.text == "ﾀｲﾌﾟ")) {
            bitX = item.x;
            if (!typeCombo) headings.push_back(item.y);
            item.x += kShift;
        }
    }
    for (int y : headings) t.items.push_back({K::Static, -1, "ﾋﾞｯﾄ", bitX, y, 30, 8});
    for (const DlgItemTemplate& item : std::vector<DlgItemTemplate>(t.items)) {
        for (int row = 0; row < 6; ++row) {
            if (item.id == kTrigTypeCombos[row])
                t.items.push_back({K::ComboBox, kTrigBitCombos[row], "", bitX, item.y, 35, 120, kList});
        }
    }
    return t;
}

DlgTemplate Ro1TyChannelTemplate() {
    DlgTemplate t = *plat::FindDialogTemplate(kTyGroupChanDlgId);
    t.id = kGxTyGroupChanDlgId;
    constexpr int kListX = 195, kListWidth = 110;
    for (DlgItemTemplate& item : t.items) {
        if (item.id == kTyChanLabel) {
            item.text = "チャネル(ﾃﾞｼﾞﾀﾙ)";
            item.cx = 62;
        } else if (item.id == kTyChanCombo) {
            item.x = 75;
            item.cx = 110;
        } else if (item.id == IDOK || item.id == IDCANCEL) {
            item.x += kListWidth + 10;
            item.y += 20;
        }
    }
    t.cx += kListWidth + 10;
    t.cy += 20;
    t.items.push_back({K::Static, kTyChanBitLabel, "ﾃﾞｼﾞﾀﾙ ﾋﾞｯﾄ", kListX, 12, kListWidth, 8});
    t.items.push_back({K::ListBox, kTyChanBitList, "", kListX, 24, kListWidth, 76,
                       LBS_EXTENDEDSEL | WS_VSCROLL | WS_TABSTOP});
    return t;
}

DlgTemplate Ro1XyChannelTemplate() {
    DlgTemplate t = *plat::FindDialogTemplate(kXyGroupChanDlgId);
    t.id = kGxXyGroupChanDlgId;
    return t;
}

}  // namespace

void RegisterRo1TriggerGroupDialogs() {
    // After the LX templates, which they are made from.
    static const DlgTemplate templates[] = {Ro1TriggerTemplate(), Ro1TyChannelTemplate(),
                                            Ro1XyChannelTemplate()};
    plat::RegisterDialogTemplates(templates, std::size(templates));
}
