/*
 * Provides the display, plot and cursor pages of the T-Y and XY graph settings. SetTySettings
 * hands the dialog a TySettingsPages object, whose three pages share one working copy of the
 * settings record. Setup must run before a page opens, since OnInitDialog fills the controls from
 * the copy; Store writes them back to it, and Commit copies the whole record to the graph. The ⊿Y
 * reference takes another path: it belongs to the group in the data manager, and the display
 * page's Store writes it there directly.
 */
#include "graph/timeseries/ty_settings_pages.h"

#include <algorithm>
#include <memory>
#include <string>

#include "data/util/channel_id.h"
#include "graph/core/division_lists.h"
#include "graph/core/graph_context.h"
#include "graph/core/graph_settings_dlg.h"
#include "graph/core/group_dialog_link.h"
#include "graph/core/view_graph.h"
#include "graph/timeseries/ty_channel.h"
#include "manager/data_manager.h"
#include "platform/gui/controls.h"
#include "platform/gui/messages.h"

namespace {

// The state bit that locks the group settings (the condition cannot be edited).
constexpr int kStateGroupsLocked = 0x80000;

std::string ChannelText(std::int32_t id) {
    char name[32];
    return FormatChannelName(name, id);
}

// Bounds the stored pair count to 0 to kMaxChannels, so a loop over xChan cannot run on a negative
// or oversized number.
int XyGroupRows(const XYGroup& group) {
    const int rows = group.numOfXYChan;
    return std::clamp(rows, 0, XYGroup::kMaxChannels);
}

// A channel the ⊿Y reference can use: loaded, with its channel information.
bool HasDataAndInfo(CDataManager* manager, std::int32_t id, TyChannel* channel) {
    return FindTyChannel(manager, id, channel) && channel->info;
}

}  // namespace

// ---- display page

void CTyDisplayPage::Setup(TyGraphSettings* record, int graphKind, int monitoring) {
    // Only the pointer is kept, so the record must live as long as the page.
    record_ = record;
    graphKind_ = graphKind;
    monitoring_ = monitoring;
}

// Reads the reference row from xyAux[0] of an XY group or refIndexA of a T-Y group. On false,
// *value is untouched. True also tells the caller that the manager and the group exist, which
// FillDeltaYCombo relies on.
bool CTyDisplayPage::GetDeltaY(int index, std::int32_t* value) const {
    CDataManager* manager = GetGraphDataManager();
    if (!manager || index < 0) return false;
    if (IsXy()) {
        const XYGroup* group = manager->GetXYGroup(index);
        if (group) *value = group->xyAux[0];
        return group != nullptr;
    }
    const TYGroup* group = manager->GetTYGroup(index);
    if (group) *value = group->refIndexA;
    return group != nullptr;
}

// An index of -1, as left by an empty group selection, is ignored, so Store can call this without
// checking.
void CTyDisplayPage::SetDeltaY(int index, std::int32_t value) {
    CDataManager* manager = GetGraphDataManager();
    if (!manager || index < 0) return;
    if (IsXy()) {
        if (XYGroup* group = manager->GetXYGroup(index)) group->xyAux[0] = value;
    } else if (TYGroup* group = manager->GetTYGroup(index)) {
        group->refIndexA = value;
    }
}

BOOL CTyDisplayPage::OnInitDialog() {
    CSettingsPage::OnInitDialog();
    CDataManager* manager = GetGraphDataManager();
    if (CComboBox* groups = Combo(kTyGroupCombo)) {
        groups->ResetContent();
        const int count = !manager ? 0 : IsXy() ? manager->GetXYGroupCount() : manager->GetTYGroupCount();
        // Groups are added in index order because the list position serves as the group index,
        // here in SetCurSel and again in Store.
        for (int i = 0; i < count; ++i) {
            const char* name = IsXy() ? manager->GetXYGroup(i)->name : manager->GetTYGroup(i)->name;
            groups->AddString(std::string(name, strnlen(name, 61)));
        }
        groups->SetCurSel(record_->groupIndex);
    }
    // Must follow the group selection above, since the list is built for the group selected in the
    // combo box.
    FillDeltaYCombo();
    if (CComboBox* division = Combo(kTyDivisionCombo)) {
        FillDivisionCombo(*division, TimeDivisionList());
        // The items carry the division in thousandths of a millisecond, so 2.5 ms per division is
        // looked up as 2500; Store multiplies by 0.001 to get back.
        SelectItemByData(*division, DivisionItemData(record_->msPerDiv, 1000.0));
    }
    SetEditFormat(kTyViewStartEdit, "%0.15g", record_->viewStart);
    if (CComboBox* frames = Combo(kTyFrameCountCombo)) {
        frames->ResetContent();
        for (int n : {1, 2, 5, 10, 20, 50, 100}) frames->SetItemData(frames->AddString(std::to_string(n)), n);
        // Shown for every graph (only the T-Y pane edits it), so that storing keeps it.
        frames->SetWindowText(std::to_string(record_->fftFrameCount));
    }
    SetOffFlag(kTyFftSyncCheck, record_->fftSyncOff);
    SetOffFlag(kTyTySyncCheck, record_->tySyncOff);
    SetOffFlag(kTyContourSyncCheck, record_->contourSyncOff);
    SetOffFlag(kTyTrackingSyncCheck, record_->trackingSyncOff);
    SetOffFlag(kTyRangeBarCheck, record_->rangeBar.rangeBarOff);

    EnableItem(kTyFftSyncCheck, graphKind_ == kAnalysisTy);
    // Runs after the sync box has been set, because the enabling is derived from the box and not
    // from the record.
    FollowFftSync();
    for (int id : {kTyTySyncCheck, kTyContourSyncCheck, kTyTrackingSyncCheck}) EnableItem(id, IsXy());
    EnableItem(kTyRangeBarCheck, !monitoring_);
    return TRUE;
}

// With FFT sync on, the frame count can be edited and the division and view start cannot; without
// it, the reverse. Graphs other than the analysis T-Y graph count as unsynced whatever the box
// says.
void CTyDisplayPage::FollowFftSync() {
    const bool synced = graphKind_ == kAnalysisTy && IsChecked(kTyFftSyncCheck);
    EnableItem(kTyDivisionCombo, !synced);
    EnableItem(kTyViewStartEdit, !synced);
    EnableItem(kTyFrameCountCombo, synced);
}

// Lists the rows of the selected group that can serve as reference and selects the stored one.
// Without a group the list stays empty, so Store finds no selection and leaves the reference
// alone.
void CTyDisplayPage::FillDeltaYCombo() {
    CComboBox* combo = Combo(kTyDeltaYCombo);
    if (!combo) return;
    combo->ResetContent();
    CDataManager* manager = GetGraphDataManager();
    const CComboBox* groups = Combo(kTyGroupCombo);
    const int index = groups ? groups->GetCurSel() : -1;
    std::int32_t entry = -1;
    if (!GetDeltaY(index, &entry)) return;
    // The group row travels as item data because skipped rows shift the positions: if row 1 of
    // three is digital, positions 0 and 1 stand for rows 0 and 2.
    auto add = [combo](const std::string& text, int row) { combo->SetItemData(combo->AddString(text), row); };
    if (IsXy()) {
        const XYGroup& group = *manager->GetXYGroup(index);
        for (int row = 0; row < XyGroupRows(group); ++row) {
            const XYGroupChan& pair = group.xChan[row];
            TyChannel x;
            TyChannel y;
            // A pair is offered only if both its channels are loaded and have information.
            if (!HasDataAndInfo(manager, pair.xCchannel, &x) || !HasDataAndInfo(manager, pair.yCchannel, &y))
                continue;
            add(ChannelText(pair.xCchannel) + " - " + ChannelText(pair.yCchannel), row);
        }
    } else {
        const TYGroup& group = *manager->GetTYGroup(index);
        for (int row = 0; row < TyGroupRows(group); ++row) {
            TyChannel channel;
            const std::int32_t id = group.yChan[row].channel;
            if (!HasDataAndInfo(manager, id, &channel) || !channel.IsAnalog()) continue;
            add(ChannelText(id) + " " + std::string(channel.info->name, strnlen(channel.info->name, 61)),
                row);
        }
    }
    SelectItemByData(*combo, entry);
}

BOOL CTyDisplayPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id == kTyGroupCombo && code == CBN_SELCHANGE) {
        // The new list starts from the reference stored in the newly chosen group; a choice made
        // for the previous group but not yet stored is dropped.
        FillDeltaYCombo();
        return TRUE;
    }
    if (id == kTyFftSyncCheck && code == BN_CLICKED) {
        FollowFftSync();
        return TRUE;
    }
    return CSettingsPage::OnCommand(wParam, lParam);
}

void CTyDisplayPage::Store() {
    const CComboBox* groups = Combo(kTyGroupCombo);
    // Stored before the ⊿Y reference, so that the reference goes to the group now chosen and not
    // to the one the page opened with.
    record_->groupIndex = groups ? groups->GetCurSel() : -1;
    const CComboBox* deltaY = Combo(kTyDeltaYCombo);
    if (deltaY && deltaY->GetCurSel() >= 0)
        SetDeltaY(record_->groupIndex, static_cast<std::int32_t>(SelectedItemData(*deltaY, 0)));
    record_->fftSyncOff = OffFlag(kTyFftSyncCheck);
    if (const CComboBox* division = Combo(kTyDivisionCombo)) {
        const std::intptr_t us =
            SelectedOrFirstItemData(*division, DivisionItemData(record_->msPerDiv, 1000.0));
        record_->msPerDiv = static_cast<double>(us) * 0.001;
    }
    record_->viewStart = EditNumber(kTyViewStartEdit, 30);
    // The text is read rather than the item data, so a count that is not in the list, such as 30,
    // is kept when the page is stored unchanged.
    if (CWnd* frames = GetDlgItem(kTyFrameCountCombo))
        record_->fftFrameCount = std::atoi(frames->GetWindowText().c_str());
    record_->tySyncOff = OffFlag(kTyTySyncCheck);
    record_->contourSyncOff = OffFlag(kTyContourSyncCheck);
    record_->trackingSyncOff = OffFlag(kTyTrackingSyncCheck);
    record_->rangeBar.rangeBarOff = OffFlag(kTyRangeBarCheck);
}

// ---- plot page

void CTyPlotPage::Setup(TyGraphSettings* record, int graphKind) {
    record_ = record;
    graphKind_ = graphKind;
}

BOOL CTyPlotPage::OnInitDialog() {
    CSettingsPage::OnInitDialog();
    SetOffFlag(kTyGridCheck, record_->gridOff);
    CDataManager* manager = GetGraphDataManager();
    // Without a data manager the hardware counts as 0, which hides the tacho box.
    const int hardware = manager ? manager->GetHardware() : 0;
    // Tacho pulses exist only on the RA-20 and the ZU-120.
    tachoShown_ =
        (graphKind_ == kViewMainTy || graphKind_ == kAnalysisTy) && (hardware == 2 || hardware == 5);
    ShowItem(kTyTachoCheck, tachoShown_);
    SetOffFlag(kTyTachoCheck, record_->markOff);
    UpdateGroupButton();
    // The lock is read once, when the page opens. Without a manager the button stays enabled, but
    // OpenGroupDialog then returns without doing anything.
    EnableItem(kTyGroupButton, !manager || (manager->GetStateFlags() & kStateGroupsLocked) == 0);
    return TRUE;
}

void CTyPlotPage::UpdateGroupButton() {
    // The caption depends on the graph kind alone, not on which group is selected.
    SetDlgItemText(kTyGroupButton, graphKind_ == kAnalysisXy ? "XYｸﾞﾙｰﾌﾟ設定..." : "TYｸﾞﾙｰﾌﾟ設定...");
}

// The group index is read from the shared copy at the moment of the click, so the dialog opens for
// the group last stored by the display page.
void CTyPlotPage::OpenGroupDialog() {
    CDataManager* manager = GetGraphDataManager();
    CGroupDialogOpener* opener = GetGroupDialogOpener();
    if (!manager || !opener) return;
    const int index = record_->groupIndex;
    const bool xy = graphKind_ == kAnalysisXy;
    // The two group types are unrelated, so one pointer is cast to void* to give the conditional a
    // common type. An index without a group opens nothing.
    if ((xy ? static_cast<void*>(manager->GetXYGroup(index)) : manager->GetTYGroup(index)) == nullptr) return;
    opener->RunGroupDialog(manager, xy ? CGroupDialogOpener::kXyGroup : CGroupDialogOpener::kTyGroup, index);
}

BOOL CTyPlotPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kTyGroupButton && HIWORD(wParam) == BN_CLICKED) {
        OpenGroupDialog();
        return TRUE;
    }
    return CSettingsPage::OnCommand(wParam, lParam);
}

void CTyPlotPage::Store() {
    record_->gridOff = OffFlag(kTyGridCheck);
    // When the box is hidden the marks are stored as off, whatever the record held before.
    record_->markOff = tachoShown_ ? OffFlag(kTyTachoCheck) : 1;
}

// ---- cursor page

void CTyCursorPage::Setup(TyGraphSettings* record, int graphKind) {
    record_ = record;
    graphKind_ = graphKind;
}

BOOL CTyCursorPage::OnInitDialog() {
    CSettingsPage::OnInitDialog();
    for (int i = 0; i < 2; ++i) FillCursorRow(kTyCursorRows[i], ToCursorRecord(record_->cursors[i]), "%.3f");
    SetOffFlag(kTyCursorSyncCheck, record_->cursorSyncOff);
    // The label box is not offered for these graphs; Store matches this by always writing
    // cursorLabelOff as 1.
    ShowItem(kTyCursorLabelCheck, false);
    return TRUE;
}

BOOL CTyCursorPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Both cursor rows are offered the command in turn; the first that handles it ends the search,
    // and the base page gets what neither takes.
    for (const CursorRowIds& row : kTyCursorRows) {
        if (OnCursorRowCommand(row, LOWORD(wParam), HIWORD(wParam))) return TRUE;
    }
    return CSettingsPage::OnCommand(wParam, lParam);
}

void CTyCursorPage::Store() {
    for (int i = 0; i < 2; ++i) {
        // Starts from the record's present values, so whatever StoreCursorRow does not change goes
        // back as it was.
        CursorRecord row = ToCursorRecord(record_->cursors[i]);
        StoreCursorRow(kTyCursorRows[i], row, 14);
        FromCursorRecord(row, record_->cursors[i]);
    }
    record_->cursorSyncOff = OffFlag(kTyCursorSyncCheck);
    record_->cursorLabelOff = 1;
}

namespace {

// Holds the pages and the working copy they point into, so it must outlive their use by the
// dialog. The caller's record is only written in Commit; a dialog closed without it leaves the
// record as it was.
class TySettingsPages : public SettingsFamilyPages {
public:
    TySettingsPages(TyGraphSettings* record, int graphKind, int monitoring)
        : record_(record), copy_(*record), graphKind_(graphKind), monitoring_(monitoring) {}

    void AddPages(CGraphSettingsDlg& dialog) override {
        display_.Setup(&copy_, graphKind_, monitoring_);
        plot_.Setup(&copy_, graphKind_);
        cursor_.Setup(&copy_, graphKind_);
        dialog.AddPage(&display_, "表示");
        dialog.AddPage(&plot_, "ﾌﾟﾛｯﾄ");
        dialog.AddPage(&cursor_, "ｶｰｿﾙ");
    }
    // The group chosen on the display page decides the plot page's group button.
    void AfterStore(CSettingsPage* page) override {
        if (page == &display_) plot_.UpdateGroupButton();
    }
    // Replaces the whole record, including fields that no page edits, with their values from when
    // the object was made.
    void Commit() override { *record_ = copy_; }

private:
    TyGraphSettings* record_;
    TyGraphSettings copy_;
    int graphKind_;
    int monitoring_;
    CTyDisplayPage display_;
    CTyPlotPage plot_;
    CTyCursorPage cursor_;
};

}  // namespace

void SetTySettings(CGraphSettingsDlg& dialog, TyGraphSettings* record, int graphKind, int initialTab,
                   int monitoring) {
    // The check must come first, because the TySettingsPages constructor dereferences the record
    // to make its copy.
    if (!record) return;
    dialog.SetFamilyPages(CViewGraph::kFamilyTy, initialTab,
                          std::make_unique<TySettingsPages>(record, graphKind, monitoring));
}
