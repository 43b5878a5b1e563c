/*
 * Lets the user edit a working copy of one array of display groups in a list box. Refresh copies
 * the records of the page's kind into a vector, the button handlers change that vector and redraw
 * it through FillList, and Store puts the whole vector back into the after-information.
 * SetCondition has to come before the dialog is initialised, since OnInitDialog loads at once. A
 * later Refresh reloads from the after-information and so drops changes not yet stored.
 */
#include "condition/group_list_page.h"

#include <cstring>
#include <utility>

#include "condition/field_edit.h"
#include "condition/group_dlgs.h"
#include "platform/gui/controls.h"

template <class Condition>
CGroupListPage<Condition>::CGroupListPage() : CConditionPage(kGroupListPageId) {
    AddControlNotify(kGroupAdd, BN_CLICKED, &CGroupListPage::OnAdd);
    AddControlNotify(kGroupEdit, BN_CLICKED, &CGroupListPage::OnEdit);
    AddControlNotify(kGroupCopy, BN_CLICKED, &CGroupListPage::OnCopy);
    AddControlNotify(kGroupDelete, BN_CLICKED, &CGroupListPage::OnDelete);
    AddControlNotify(kGroupUp, BN_CLICKED, &CGroupListPage::OnUp);
    AddControlNotify(kGroupDown, BN_CLICKED, &CGroupListPage::OnDown);
    // A list box sends LBN_DBLCLK only if its dialog template gives it the LBS_NOTIFY style.
    AddControlNotify(kGroupList, LBN_DBLCLK, &CGroupListPage::OnListDoubleClick);
}

template <class Condition>
void CGroupListPage<Condition>::SetCondition(Condition* condition, AfterInfo* afterInfo, int kind,
                                             int channelContext) {
    condition_ = condition;
    afterInfo_ = afterInfo;
    kind_ = kind;
    channelContext_ = channelContext;
}

template <class Condition>
BOOL CGroupListPage<Condition>::OnInitDialog() {
    CConditionPage::OnInitDialog();
    Refresh();
    return TRUE;
}

template <class Condition>
int CGroupListPage<Condition>::GetGroupCount() const {
    return static_cast<int>(kind_ == 0 ? tyGroups_.size() : xyGroups_.size());
}

template <class Condition>
int CGroupListPage<Condition>::Selection() const {
    auto* list = DlgItem<CListBox>(this, kGroupList);
    return list ? list->GetCurSel() : -1;
}

template <class Condition>
void CGroupListPage<Condition>::Refresh() {
    if (!afterInfo_) return;
    // The selection must be read here, because FillList empties the list box and loses it.
    const int selection = Selection();
    tyGroups_.clear();
    xyGroups_.clear();
    // A null array leaves the working list empty whatever its count says.
    if (kind_ == 0 && afterInfo_->pTYGroup) {
        for (int g = 0; g < afterInfo_->numOfTYG; ++g) tyGroups_.push_back(afterInfo_->pTYGroup[g]);
    } else if (kind_ == 1 && afterInfo_->pXYGroup) {
        for (int g = 0; g < afterInfo_->numOfXYG; ++g) xyGroups_.push_back(afterInfo_->pXYGroup[g]);
    }
    FillList(selection < 0 ? 0 : selection);
}

template <class Condition>
void CGroupListPage<Condition>::FillList(int selection) {
    auto* list = DlgItem<CListBox>(this, kGroupList);
    if (!list) return;
    list->ResetContent();
    for (int g = 0; g < GetGroupCount(); ++g) {
        const char* name = kind_ == 0 ? tyGroups_[g].name : xyGroups_[g].name;
        // At most 61 bytes are read, so a name with no terminating zero among them ends there.
        list->AddString(std::string(name, strnlen(name, 61)));
    }
    // An index out of range, such as 0 for an empty list, becomes -1, which clears the selection.
    list->SetCurSel(selection >= 0 && selection < GetGroupCount() ? selection : -1);
}

template <class Condition>
bool CGroupListPage<Condition>::Store() {
    if (!afterInfo_) return true;
    if (kind_ == 0) {
        // An empty list goes in as a null pointer with count 0, because data() of an empty vector
        // need not be null.
        ReplaceTYGroups(*afterInfo_, tyGroups_.empty() ? nullptr : tyGroups_.data(),
                        static_cast<std::int32_t>(tyGroups_.size()));
    } else {
        ReplaceXYGroups(*afterInfo_, xyGroups_.empty() ? nullptr : xyGroups_.data(),
                        static_cast<std::int32_t>(xyGroups_.size()));
    }
    return true;
}

template <class Condition>
void CGroupListPage<Condition>::OnAdd() {
    if (kind_ == 0) {
        TYGroup group;
        InitTYGroup(group);
        CTyGroupDlg<Condition> dialog(this);
        dialog.SetGroup(condition_, afterInfo_, &group, channelContext_);
        // The new group joins the list only on OK, so cancelling discards it with the local
        // variable.
        if (dialog.DoModal() == IDOK) tyGroups_.push_back(group);
    } else {
        XYGroup group;
        for (XYGroupChan& pair : group.xChan) InitXYGroupChanFull(pair);
        CXyGroupDlg<Condition> dialog(this);
        dialog.SetGroup(condition_, afterInfo_, &group, channelContext_);
        if (dialog.DoModal() == IDOK) xyGroups_.push_back(group);
    }
    FillList(GetGroupCount() - 1);
}

template <class Condition>
void CGroupListPage<Condition>::OnEdit() {
    const int s = Selection();
    if (s < 0 || s >= GetGroupCount()) return;
    if (kind_ == 0) {
        CTyGroupDlg<Condition> dialog(this);
        // The dialog works directly on the vector element; the pointer is valid only while nothing
        // resizes the vector.
        dialog.SetGroup(condition_, afterInfo_, &tyGroups_[s], channelContext_);
        dialog.DoModal();
    } else {
        CXyGroupDlg<Condition> dialog(this);
        dialog.SetGroup(condition_, afterInfo_, &xyGroups_[s], channelContext_);
        dialog.DoModal();
    }
    FillList(s);
}

template <class Condition>
void CGroupListPage<Condition>::OnListDoubleClick() {
    OnEdit();
}

template <class Condition>
void CGroupListPage<Condition>::OnCopy() {
    const int s = Selection();
    if (s < 0 || s >= GetGroupCount()) return;
    if (kind_ == 0) {
        const TYGroup copy = tyGroups_[s];
        tyGroups_.push_back(copy);
    } else {
        const XYGroup copy = xyGroups_[s];
        xyGroups_.push_back(copy);
    }
    FillList(GetGroupCount() - 1);
}

template <class Condition>
void CGroupListPage<Condition>::OnDelete() {
    const int s = Selection();
    if (s < 0 || s >= GetGroupCount()) return;
    if (kind_ == 0) {
        tyGroups_.erase(tyGroups_.begin() + s);
    } else {
        xyGroups_.erase(xyGroups_.begin() + s);
    }
    // The row that moves up into the gap is selected: of 3 rows, deleting row 1 selects row 1
    // again, deleting row 2 selects the new last row 1, and deleting the only row gives -1.
    FillList(s < GetGroupCount() ? s : GetGroupCount() - 1);
}

template <class Condition>
void CGroupListPage<Condition>::OnUp() {
    const int s = Selection();
    if (s < 0 || s >= GetGroupCount()) return;
    if (s > 0) {
        if (kind_ == 0)
            std::swap(tyGroups_[s], tyGroups_[s - 1]);
        else
            std::swap(xyGroups_[s], xyGroups_[s - 1]);
    }
    FillList(s > 0 ? s - 1 : s);
}

template <class Condition>
void CGroupListPage<Condition>::OnDown() {
    const int s = Selection();
    if (s < 0 || s >= GetGroupCount()) return;
    // With 3 groups row 2 is the last, and swapping it with row 3 would reach past the end of the
    // vector.
    const bool last = s == GetGroupCount() - 1;
    if (!last) {
        if (kind_ == 0)
            std::swap(tyGroups_[s], tyGroups_[s + 1]);
        else
            std::swap(xyGroups_[s], xyGroups_[s + 1]);
    }
    FillList(last ? s : s + 1);
}

// The member bodies are in this source file, so other sources can link only against the condition
// types instantiated here.
template class CGroupListPage<LxMeasCond>;
template class CGroupListPage<GxMeasCond>;
