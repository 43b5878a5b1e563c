// The selectors in the main frame's toolbars: the view, split, graph-kind and group combos,
// the file bar and the analog-output bar's event combo, filled from the current workspace.
#include <cstdio>
#include <string>

#include "app/mvx_app.h"
#include "app/mvx_main_frame.h"
#include "app/view_kind.h"
#include "graph/core/graph_family.h"
#include "graph/core/graph_settings_blocks.h"
#include "manager/state_flags.h"

namespace {

// Operations during which the view, split and graph combos stay disabled.
constexpr int kViewBusyBits = 0x20 | 0x80 | 0x200 | 0x800 | kStateEuDialog | kStateDbDialog;
// The file combo gives way to just these two dialogs; the other operations that disable the view
// combos leave it usable.
constexpr int kFileBusyBits = kStateEuDialog | kStateDbDialog;
// Unlike the view combos, the group combo stays enabled while the EU or DB dialog state is set,
// but bit 0x1 disables it.
constexpr int kGroupBusyBits = 0x1 | 0x20 | 0x80 | 0x200 | 0x800;
// A view with this bit is left out of the view combo, yet it still occupies its index in the view
// set.
constexpr BYTE kViewFlagHidden = 0x04;
constexpr BYTE kViewFlagNoGraphKind = 0x10;
constexpr BYTE kViewFlagNoSplit = 0x20;

struct ComboItem {
    const char* text;
    int data;
};

constexpr ComboItem kSplitItems[] = {{"ｼﾝｸﾞﾙ", 0}, {"ﾏﾙﾁ2", 1},  {"ﾏﾙﾁ3", 2}, {"ﾏﾙﾁ4", 3},
                                     {"ﾏﾙﾁ3A", 4}, {"ﾏﾙﾁ3B", 5}, {"ｸﾛｽ", 6}};

// The item data carries the real index or kind, so a row's position may differ from it when
// entries are skipped. A failed insertion returns a negative index and gets no data.
void Add(CComboBox& combo, const std::string& text, int data) {
    const int index = combo.AddString(text);
    if (index >= 0) combo.SetItemData(index, static_cast<DWORD_PTR>(data));
}

// The group the current T-Y or X-Y graph shows (the first word of its settings record), and
// whether it is a T-Y (true) or X-Y graph; false from `found` for any other view or pane.
bool CurrentGroup(CViewSet& viewSet, int* group, bool* isTy) {
    const ShownGroup shown = FindShownGroup(viewSet.GetCurrentView());
    // On false neither output is written, so callers must not use them then.
    if (shown.kind == DisplayGroupKind::kNone) return false;
    *group = shown.group;
    *isTy = shown.kind == DisplayGroupKind::kTy;
    return true;
}

}  // namespace

bool CMvxMainFrame::ViewCombosBusy(int state) {
    return (state & kViewBusyBits) != 0;
}

// Each item's data is a view number: 0 to 2 for the fixed views, then one for each tracking view
// that exists, then the multi view, then the named views. With one tracking view it takes 3, the
// multi view 4 and the named views start at 5; with none, the multi view is 3 and the names start
// at 4.
void CMvxMainFrame::FillViewCombo() {
    CComboBox& combo = m_wndViewBar.viewCombo;
    if (combo.m_hWnd == nullptr) return;
    CMvxApp* app = GetMvxApp();
    CViewSet& viewSet = *app->currentViewSet;
    const int state = app->currentDataManager->GetStateFlags();
    // Clearing comes before the state check, so a disabled view combo is also empty.
    combo.ResetContent();
    if ((state & kStateConditionOpen) == 0 || ViewCombosBusy(state)) {
        combo.EnableWindow(FALSE);
        return;
    }
    combo.EnableWindow(TRUE);
    const bool monitoring = (state & kStateMonitoring) != 0;
    Add(combo, "ﾒｲﾝTY", 0);
    // The bar graph is not offered while data is open. Its number stays reserved, so the entries
    // after it keep theirs.
    if ((state & kStateDataOpen) == 0) Add(combo, "ﾊﾞｰｸﾞﾗﾌ", 1);
    if (!monitoring) Add(combo, "FFT-3D", 2);
    int i = 3;
    const ComboItem tracking[] = {{"定比ﾄﾗｯｷﾝｸﾞ", kViewCrTrack3D},
                                  {"定幅ﾄﾗｯｷﾝｸﾞ", kViewCbTrack3D},
                                  {"周波数ﾄﾗｯｷﾝｸﾞ", kViewFreqTrack3D}};
    for (const ComboItem& item : tracking) {
        // A tracking view that is absent from the set uses up no number, so the later ones move
        // down by one.
        if (viewSet.FindView(item.data, nullptr, 1) < 0) continue;
        // An existing tracking view keeps its place in the numbering even while not listed.
        if (!monitoring) Add(combo, item.text, i);
        ++i;
    }
    Add(combo, "ﾏﾙﾁ", i);
    ++i;
    // Here j is the index in the view set itself, so skipping a hidden view does not renumber
    // those behind it.
    for (int j = i; j < viewSet.GetViewCount(); ++j) {
        CViewGraph* view = viewSet.GetView(j);
        if (view == nullptr || (view->GetFlags() & kViewFlagHidden) != 0) continue;
        char name[kViewNameSize] = {};
        view->GetName(name);
        Add(combo, name, j);
    }
    // ResetContent dropped the selection, so it is set again from the current view.
    m_wndViewBar.SelectCurrentView();
}

void CMvxMainFrame::FillSplitCombo() {
    CComboBox& combo = m_wndViewEditBar.splitCombo;
    CMvxApp* app = GetMvxApp();
    CViewGraph* view = app->currentViewSet->GetCurrentView();
    if (view == nullptr || combo.m_hWnd == nullptr) return;
    const int state = app->currentDataManager->GetStateFlags();
    // Splitting applies to a multi view whose flags allow it, with a condition open and no
    // blocking operation. Otherwise the combo is disabled but keeps its earlier items, because the
    // reset comes after this check.
    if (view->GetViewType() != kViewMulti || (view->GetFlags() & kViewFlagNoSplit) != 0 ||
        (state & kStateConditionOpen) == 0 || ViewCombosBusy(state)) {
        combo.EnableWindow(FALSE);
        return;
    }
    combo.EnableWindow(TRUE);
    combo.ResetContent();
    for (const ComboItem& item : kSplitItems) Add(combo, item.text, item.data);
    m_wndViewEditBar.SyncPaneLayout();
}

void CMvxMainFrame::FillGraphCombo() {
    CComboBox& combo = m_wndViewEditBar.graphCombo;
    CMvxApp* app = GetMvxApp();
    CViewSet& viewSet = *app->currentViewSet;
    CViewGraph* view = viewSet.GetCurrentView();
    if (view == nullptr || combo.m_hWnd == nullptr) return;
    const int state = app->currentDataManager->GetStateFlags();
    if (view->GetViewType() != kViewMulti || (view->GetFlags() & kViewFlagNoGraphKind) != 0 ||
        (state & kStateConditionOpen) == 0 || ViewCombosBusy(state)) {
        combo.EnableWindow(FALSE);
        return;
    }
    combo.EnableWindow(TRUE);
    combo.ResetContent();
    // Built-in pane kinds come first, and one without a combo text is not offered. The kinds
    // registered in the view set follow; both sorts store their kind id as item data.
    for (const GraphKindDescriptor* kind : GraphFamilies().PaneKinds()) {
        if (kind->comboText != nullptr) Add(combo, kind->comboText, kind->kind);
    }
    for (int k = 0; k < viewSet.GetGraphKindCount(); ++k) {
        if (const GraphKindEntry* kind = viewSet.GetGraphKind(k)) Add(combo, kind->name, kind->id);
    }
    m_wndViewEditBar.SyncPaneKind();
}

// The groups are added without item data in index order, so a row's position is the group index.
// SelectGroupCombo relies on this, so leaving out or sorting entries here would select the wrong
// group.
void CMvxMainFrame::FillGroupCombo() {
    CComboBox& combo = m_wndGroupBar.groupCombo;
    if (combo.m_hWnd == nullptr) return;
    CMvxApp* app = GetMvxApp();
    CLxDataManager* manager = app->currentDataManager;
    const int state = manager->GetStateFlags();
    combo.ResetContent();
    if (state == 0 || (state & kGroupBusyBits) != 0) {
        combo.EnableWindow(FALSE);
        return;
    }
    CViewGraph* view = app->currentViewSet->GetCurrentView();
    if (view == nullptr) return;
    const GraphKindDescriptor* kind = FindShownKind(view);
    const DisplayGroupKind groups = kind != nullptr ? kind->displayGroup : DisplayGroupKind::kNone;
    const AfterInfo* after = manager->GetAfterInfo();
    if (groups == DisplayGroupKind::kTy) {
        combo.EnableWindow(TRUE);
        // Without after-info the combo is enabled but empty.
        for (int g = 0; after != nullptr && g < after->numOfTYG; ++g)
            combo.AddString(after->pTYGroup[g].name);
    } else if (groups == DisplayGroupKind::kXy) {
        combo.EnableWindow(TRUE);
        for (int g = 0; after != nullptr && g < after->numOfXYG; ++g)
            combo.AddString(after->pXYGroup[g].name);
    } else {
        combo.EnableWindow(FALSE);
    }
}

// Call this after FillGroupCombo, which clears the selection. A view that shows no T-Y or X-Y
// group leaves the selection alone, and a group number that no longer exists falls back to the
// first row.
void CMvxMainFrame::SelectGroupCombo() {
    CMvxApp* app = GetMvxApp();
    int group = 0;
    bool isTy = true;
    if (m_wndGroupBar.groupCombo.m_hWnd == nullptr || !CurrentGroup(*app->currentViewSet, &group, &isTy))
        return;
    CLxDataManager* manager = app->currentDataManager;
    const bool exists = isTy ? manager->GetTYGroup(group) != nullptr : manager->GetXYGroup(group) != nullptr;
    m_wndGroupBar.groupCombo.SetCurSel(exists ? group : 0);
}

void CMvxMainFrame::FillFileCombo() {
    CComboBox& combo = m_wndFileBar.fileCombo;
    if (combo.m_hWnd == nullptr) return;
    CLxDataManager* manager = GetMvxApp()->currentDataManager;
    const int state = manager->GetStateFlags();
    combo.ResetContent();
    if ((state & kStateDataOpen) == 0 || (state & kFileBusyBits) != 0) {
        combo.EnableWindow(FALSE);
        return;
    }
    combo.EnableWindow(TRUE);
    for (int i = 0; i < manager->GetDataFileNameCount(); ++i) {
        char name[MAX_PATH] = {};
        manager->GetDataFileNameAt(name, i);
        Add(combo, name, i);
    }
}

// Selects the first row whose whole text equals the name; without a match the selection stays as
// it was.
void CMvxMainFrame::SelectFileCombo(const char* name) {
    if (name == nullptr || m_wndFileBar.fileCombo.m_hWnd == nullptr) return;
    CComboBox& combo = m_wndFileBar.fileCombo;
    for (int i = 0; i < combo.GetCount(); ++i) {
        if (combo.GetLBText(i) == name) {
            combo.SetCurSel(i);
            return;
        }
    }
}

// Shows the open data file: the combo replaces the plain name text that UpdateTriggerCount puts in
// the same bar.
void CMvxMainFrame::UpdateFileBar() {
    if (m_wndFileBar.fileCombo.m_hWnd == nullptr) return;
    m_wndFileBar.fileNameText.ShowWindow(SW_HIDE);
    m_wndFileBar.fileCombo.ShowWindow(SW_SHOW);
    char name[MAX_PATH] = {};
    GetMvxApp()->currentDataManager->GetDataFileName(name);
    // The trigger number: the digits between the name's last two "_".
    const std::string text = name;
    // For "A_0012_X" the last "_" is at 6 and the one before it at 1, so the four characters from
    // 2 give 12, shown padded to width four. A name with fewer than two underscores shows 0.
    int number = 0;
    const std::size_t last = text.rfind('_');
    // With the underscore at position 0, last - 1 would wrap round to the largest size and the
    // search would find the same underscore again.
    if (last != std::string::npos && last > 0) {
        const std::size_t before = text.rfind('_', last - 1);
        if (before != std::string::npos)
            number = std::atoi(text.substr(before + 1, last - before - 1).c_str());
    }
    char shown[16];
    std::snprintf(shown, sizeof shown, "%4d", number);
    m_wndFileBar.triggerText.SetWindowText(shown);
    SelectFileCombo(name);
}

// The recording counterpart of UpdateFileBar: it hides the combo and shows the latest trigger's
// number and name as text. A count below 1 blanks both.
void CMvxMainFrame::UpdateTriggerCount(const CDataFileManager::RecordingFigures& figures) {
    if (m_wndFileBar.fileCombo.m_hWnd == nullptr) return;
    m_wndFileBar.fileNameText.ShowWindow(SW_SHOW);
    m_wndFileBar.fileCombo.ShowWindow(SW_HIDE);
    CLxDataManager* manager = GetMvxApp()->currentDataManager;
    const int count = figures.triggerCount;
    if (count < 1) {
        m_wndFileBar.triggerText.SetWindowText("");
        m_wndFileBar.fileNameText.SetWindowText("");
    } else {
        char shown[16];
        std::snprintf(shown, sizeof shown, "%4d", count);
        m_wndFileBar.triggerText.SetWindowText(shown);
        m_wndFileBar.fileNameText.SetWindowText(figures.triggerName);
    }
    // The count is handed over even when it is below 1, so the manager's figure matches the
    // blanked bar.
    manager->SetShownTriggerCount(count);
}

void CMvxMainFrame::FillOutputEventCombo() {
    CComboBox& combo = m_wndOutputBar.eventCombo;
    if (combo.m_hWnd == nullptr) return;
    combo.ResetContent();
    CLxDataManager* manager = GetMvxApp()->currentDataManager;
    // The first item is always there, even before the events are read.
    OutputEvent event;
    manager->GetFirstOutputEvent(&event);
    // The same event object is refilled for each further item, and the first nonzero result ends
    // the list.
    combo.AddString(event.name);
    while (manager->GetNextOutputEvent(&event) == 0) combo.AddString(event.name);
}

// The manager receives the index even when the bar has no combo, so its chosen event does not
// depend on the window.
void CMvxMainFrame::SelectOutputEvent(int index) {
    if (m_wndOutputBar.eventCombo.m_hWnd != nullptr) m_wndOutputBar.eventCombo.SetCurSel(index);
    GetMvxApp()->currentDataManager->SetOutputEventIndex(index);
}

// The mode reaches the manager before the window check. Mode 0 shows the event combo and any other
// mode the time edit, never both.
void CMvxMainFrame::SetOutputMode(int mode) {
    GetMvxApp()->currentDataManager->SetOutputMode(mode);
    if (m_wndOutputBar.eventCombo.m_hWnd == nullptr) return;
    // Time mode types a time; event mode picks an event.
    m_wndOutputBar.secondLabel.ShowWindow(SW_HIDE);
    m_wndOutputBar.timeEdit.ShowWindow(mode != 0 ? SW_SHOW : SW_HIDE);
    m_wndOutputBar.eventCombo.ShowWindow(mode != 0 ? SW_HIDE : SW_SHOW);
}

// Each list is filled before its selection is set, since refilling clears it: the file names
// before UpdateFileBar, the groups before SelectGroupCombo. With all false the file names are kept
// and just the selection and trigger number are renewed.
void CMvxMainFrame::RefreshViewCombos(BOOL all) {
    if (all) FillFileCombo();
    UpdateFileBar();
    UpdateTimeSlider();
    FillGroupCombo();
    FillViewCombo();
    FillSplitCombo();
    FillGraphCombo();
    SelectGroupCombo();
    m_wndViewBar.SelectCurrentView();
    // The split and graph fills return early when their combo is disabled, so the two sync calls
    // are repeated here to run in that case too.
    m_wndViewEditBar.SyncPaneLayout();
    m_wndViewEditBar.SyncPaneKind();
    UpdateTitle();
}
