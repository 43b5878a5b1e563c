// What the graph settings dialog tests share: the dialog's templates, the program's colour
// swatch, a fake opener of the group dialogs, and
// short ways to reach a page's controls from inside a dialog answer.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/color_ctrl.h"
#include "graph/core/graph_settings_dlg.h"
#include "graph/core/group_dialog_link.h"
#include "graph/core/settings_page.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/wnd.h"
#include "platform/message_box.h"
#include "res/graph_settings_dialogs.h"

namespace settingstest {

inline void RegisterSettingsResources() {
    RegisterColorCtrlClass();
    RegisterGraphSettingsTemplates();
}

class FakeGroupOpener : public CGroupDialogOpener {
public:
    FakeGroupOpener() : previous_(SetGroupDialogOpener(this)) {}
    ~FakeGroupOpener() override { SetGroupDialogOpener(previous_); }
    void RunGroupDialog(CDataManager*, GroupKind kind, int groupIndex) override {
        calls.push_back({kind, groupIndex});
    }
    struct Call {
        int kind;
        int group;
    };
    std::vector<Call> calls;

private:
    CGroupDialogOpener* previous_;
};

// The controls of a page of the running dialog.
struct PageView {
    CGraphSettingsDlg& dlg;
    int tab;
    CSettingsPage* page() const { return dlg.GetPage(tab); }
    CWnd* item(int id) const { return page()->GetDlgItem(id); }
    CComboBox* combo(int id) const { return dynamic_cast<CComboBox*>(item(id)); }
    CButton* button(int id) const { return dynamic_cast<CButton*>(item(id)); }
    bool checked(int id) const { return page()->IsDlgButtonChecked(id) == BST_CHECKED; }
    bool enabled(int id) const { return item(id)->IsWindowEnabled() != FALSE; }
    bool visible(int id) const { return item(id)->IsWindowVisible() != FALSE; }
    std::string text(int id) const { return item(id)->GetWindowText(); }
    void setText(int id, const std::string& t) const { item(id)->SetWindowText(t); }
    void click(int id) const { button(id)->Click(); }
    std::string selectedText(int id) const {
        CComboBox* c = combo(id);
        return c->GetCurSel() < 0 ? std::string() : c->GetLBText(c->GetCurSel());
    }
    std::vector<std::string> items(int id) const {
        std::vector<std::string> out;
        for (int i = 0; i < combo(id)->GetCount(); ++i) out.push_back(combo(id)->GetLBText(i));
        return out;
    }
    // Chooses the item with the text as a user would.
    void choose(int id, const std::string& t) const {
        const int i = combo(id)->FindStringExact(-1, t);
        ASSERT_GE(i, 0) << t;
        combo(id)->Choose(i);
    }
    // Leaves an edit as a user would.
    void leave(int id) const { page()->SendMessage(WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), 0); }
};

inline PageView Tab(CDialog& dlg, int tab) {
    return {static_cast<CGraphSettingsDlg&>(dlg), tab};
}

inline void ChooseTab(CDialog& dlg, int tab) {
    static_cast<CGraphSettingsDlg&>(dlg).GetTabCtrl()->Choose(tab);
}

}  // namespace settingstest
