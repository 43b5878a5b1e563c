/*
 * Edits the memo and comment texts of a measurement condition, as a page and as a dialog around
 * that page. The dialog works on its own copies of the caller's records: SetCondition fills them,
 * the page shows and stores into the copy, and StoreCondition writes the copies back. Closing
 * without storing therefore leaves the caller's records alone.
 */
#include "condition/comment_page.h"

#include "condition/field_edit.h"
#include "platform/gui/controls.h"
#include "platform/message_box.h"

namespace {

// Shared by all comment pages and read only while a page initialises, so it has to be set before
// the page is created.
MemoTitleSource g_memoTitles = nullptr;

// The six texts of the page: the memos, then the comment.
template <class Condition>
char* CommentField(Condition& c, int i) {
    // The order must match CommentEditId: 0 to 4 are the memos, 5 the comment. The index is not
    // checked.
    char* const fields[6] = {c.memo1, c.memo2, c.memo3, c.memo4, c.memo5, c.comment};
    return fields[i];
}

int CommentEditId(int i) {
    return i < 5 ? kCommentMemoEdits[i] : kCommentEdit;
}

}  // namespace

void SetMemoTitleSource(MemoTitleSource source) {
    g_memoTitles = source;
}

template <class Condition>
BOOL CCommentPage<Condition>::OnInitDialog() {
    CConditionPage::OnInitDialog();
    for (int i = 0; i < 5; ++i) {
        // Titles are asked for by memo number, 1 to 5; with no source or a null title the caption
        // is blanked.
        const char* title = g_memoTitles ? g_memoTitles(i + 1) : nullptr;
        SetDlgItemText(kCommentMemoLabels[i], title ? title : "");
    }
    for (int i = 0; i < 6; ++i) {
        if (auto* edit = DlgItem<CEdit>(this, CommentEditId(i))) edit->SetLimitText(kCommentTextLimit);
        if (condition_) SetDlgItemText(CommentEditId(i), CommentField(*condition_, i));
    }
    return TRUE;
}

template <class Condition>
bool CCommentPage<Condition>::Store() {
    // Without a window there are no entries to read, so the condition's texts are left as they
    // are.
    if (!condition_ || !GetSafeHwnd()) return true;
    for (int i = 0; i < 6; ++i)
        StoreFieldText(CommentField(*condition_, i), 1001, GetDlgItemText(CommentEditId(i)),
                       kCommentTextLimit);
    return true;
}

// The member templates are defined in this source file, so other sources can link only the
// condition types instantiated here.
template class CCommentPage<LxMeasCond>;
template class CCommentPage<GxMeasCond>;

template <class Condition>
CCommentDlg<Condition>::CCommentDlg(std::string okText, CWnd* parent)
    : CDialog(kCommentDlgId, parent),
      condition_(std::make_unique<Condition>()),
      afterInfo_(std::make_unique<AfterInfo>()),
      okText_(std::move(okText)) {
    // The copies start out initialised, so the page has a usable record even if SetCondition gets
    // null.
    CondRecordLayout<Condition>::Init(*condition_);
    InitAfterInfo(*afterInfo_);
}

template <class Condition>
CCommentDlg<Condition>::~CCommentDlg() {
    // Runs before the members are destroyed, while the page and the condition it points to still
    // exist.
    DestroyWindow();
}

// Call before the dialog opens, as the page reads its texts on creation. The caller's records must
// stay alive until StoreCondition has run.
template <class Condition>
void CCommentDlg<Condition>::SetCondition(Condition* condition, AfterInfo* afterInfo) {
    callerCondition_ = condition;
    callerAfterInfo_ = afterInfo;
    if (condition) CondRecordLayout<Condition>::Copy(condition_.get(), condition);
    if (afterInfo) CopyAfterInfo(afterInfo_.get(), afterInfo);
}

template <class Condition>
BOOL CCommentDlg<Condition>::OnInitDialog() {
    CDialog::OnInitDialog();
    // Has to precede Create, which initialises the page's fields from this condition.
    page_.SetCondition(condition_.get());
    page_.Create(kCommentPageId, this);
    // The page is as wide as the dialog and ends above its buttons: it fits only at the top left.
    RECT rect{};
    page_.GetWindowRect(&rect);
    page_.MoveWindow(0, 0, rect.right - rect.left, rect.bottom - rect.top);
    page_.ShowWindow(SW_SHOW);
    if (!okText_.empty()) SetDlgItemText(IDOK, okText_);
    return TRUE;
}

// The page goes first, so its entries are in the copy before that copy overwrites the caller's
// whole record.
template <class Condition>
int CCommentDlg<Condition>::StoreCondition() {
    page_.Store();
    if (callerCondition_) CondRecordLayout<Condition>::Copy(callerCondition_, condition_.get());
    if (callerAfterInfo_) CopyAfterInfo(callerAfterInfo_, afterInfo_.get());
    return 1;
}

template <class Condition>
void CCommentDlg<Condition>::OnOK() {
    StoreCondition();
    EndDialog(IDOK);
}

template class CCommentDlg<LxMeasCond>;
template class CCommentDlg<GxMeasCond>;
