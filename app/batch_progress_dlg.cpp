#include "app/batch_progress_dlg.h"

#include "platform/gui/messages.h"
#include "platform/message_box.h"
#include "res/print_dialogs.h"
#include "res/resources.h"

namespace {

constexpr const char* kRunningText = "ｷｬﾝｾﾙ(&C)";
constexpr const char* kFinishedText = "終了(&F)";

CWnd* TopLevelOf(CWnd* window) {
    while (window && window->GetParent()) window = window->GetParent();
    return window;
}

}  // namespace

bool AskStopRun(HWND owner) {
    return plat::MessageBox(owner, "処理を中止します。よろしいですか？", kProductName,
                            MB_YESNO | MB_ICONQUESTION) == IDYES;
}

CBatchProgressDlg::CBatchProgressDlg(CWnd* parent) : CDialog(kBatchProgressDlgId, parent) {}

CBatchProgressDlg::~CBatchProgressDlg() {
    if (m_hWnd) DestroyWindow();
    EnableOwner();
}

bool CBatchProgressDlg::Create(const char* caption, CWnd* parent) {
    caption_ = caption ? caption : "";
    owner_ = TopLevelOf(parent);
    if (owner_ && owner_->IsWindowEnabled()) {
        owner_->EnableWindow(FALSE);
        ownerDisabled_ = 1;
    }
    if (!CDialog::Create(kBatchProgressDlgId, parent)) {
        EnableOwner();
        return false;
    }
    ShowWindow(SW_SHOW);
    return true;
}

BOOL CBatchProgressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CDataExchange dx(this, FALSE);
    DDX_Control(&dx, kBatchProgressBar, progress_);
    DDX_Control(&dx, kBatchProgressErrors, errorList_);
    count_ = position_;
    ShowNumbers();
    progress_.SetRange32(position_, total_);
    progress_.SetStep(step_);
    progress_.SetPos(position_);
    errorList_.Setup(kReportFullRow);
    errorList_.InsertColumn(0, "No.", LVCFMT_LEFT, 30);
    errorList_.InsertColumn(1, "ﾌｧｲﾙ名", LVCFMT_LEFT, 150);
    errorList_.InsertColumn(2, "ｴﾗｰ", LVCFMT_LEFT, 150);
    errorList_.InsertColumn(3, "ｺﾒﾝﾄ", LVCFMT_LEFT, 150);
    SetDlgItemText(IDCANCEL, kRunningText);
    SetWindowText(caption_);
    // Centred on its owner (on the work area without one).
    RECT area = plat::GetDesktopWorkArea();
    if (owner_) owner_->GetWindowRect(&area);
    RECT own;
    GetWindowRect(&own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    MoveWindow((area.left + area.right - width) / 2, (area.top + area.bottom - height) / 2, width, height);
    return TRUE;
}

void CBatchProgressDlg::ShowNumbers() {
    if (!m_hWnd) return;
    SetDlgItemText(kBatchProgressCount, std::to_string(count_));
    SetDlgItemText(kBatchProgressTotal, std::to_string(total_));
}

void CBatchProgressDlg::SetStep(int step) {
    step_ = step;
    if (progress_.m_hWnd) progress_.SetStep(step);
}

void CBatchProgressDlg::SetRange(int position, int total) {
    position_ = position;
    total_ = total;
    // The bar's limits are 16-bit, as the control's own range message takes them.
    if (progress_.m_hWnd) progress_.SetRange(static_cast<short>(position), static_cast<short>(total));
    count_ = position;
    ShowNumbers();
}

void CBatchProgressDlg::PumpMessages() {
    plat::PumpMessages();
}

int CBatchProgressDlg::StepIt() {
    // A press while the file was worked on is a cancel, whatever the button reads afterwards.
    PumpMessages();
    const bool cancelled = cancelRequested_ != 0;
    const int previous = progress_.m_hWnd ? progress_.StepIt() : count_;
    ++count_;
    ShowNumbers();
    if (count_ >= total_ && m_hWnd) SetDlgItemText(IDCANCEL, kFinishedText);
    // The bar draws itself at once, the texts only when the messages run: they run again, or
    // the next file's work would go on under the old count. A press now is seen at the next
    // step, or after the last file by CheckCancel.
    PumpMessages();
    if (cancelled) {
        cancelRequested_ = 0;
        return -1;
    }
    return previous;
}

int CBatchProgressDlg::CheckCancel() {
    PumpMessages();
    if (!cancelRequested_) return 0;
    cancelRequested_ = 0;
    return 1;
}

void CBatchProgressDlg::AddError(int fileNumber, const std::string& fileName, const ErrorInfo& error) {
    // In the order the files ran: the list reads like the run.
    if (errorList_.m_hWnd) {
        const int row = errorList_.InsertItem(errorList_.GetItemCount(), std::to_string(fileNumber));
        errorList_.SetItemText(row, 1, fileName);
        errorList_.SetItemText(row, 2, ErrorMessageOf(error));
        errorList_.SetItemText(row, 3, error.detail);
    }
    ++errorCount_;
}

// A caller may still wait for the button: Enter must neither hide nor end the window.
void CBatchProgressDlg::OnOK() {}

// The button and Esc only leave the request for the caller; the window stays.
void CBatchProgressDlg::OnCancel() {
    cancelRequested_ = 1;
}

void CBatchProgressDlg::WaitUntilClosed() {
    while (m_hWnd && CheckCancel() == 0) plat::PumpMessagesFor(50);
}

BOOL CBatchProgressDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == 'C' && GetKeyState(VK_CONTROL) < 0 &&
        errorList_.m_hWnd) {
        errorList_.CopyToClipboard();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CBatchProgressDlg::EnableOwner() {
    if (ownerDisabled_ && owner_) owner_->EnableWindow(TRUE);
    ownerDisabled_ = 0;
}

BOOL CBatchProgressDlg::DestroyWindow() {
    EnableOwner();
    return CDialog::DestroyWindow();
}
