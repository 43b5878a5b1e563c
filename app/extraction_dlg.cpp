/*
 * Lets the user pick a kind of extraction and, for the kinds that need them, its parameters, and
 * hands them back to the caller. SetParams gives the values to the dialog and to its two child
 * panels before the window exists; OnInitDialog then creates the panels over a placeholder, and a
 * change in the combo shows or hides them. OK checks just the panel that the chosen kind uses and
 * copies its values into the dialog's own fields, which GetParams reads. A cancelled run therefore
 * leaves those fields as SetParams left them.
 */
#include "app/extraction_dlg.h"

#include <cstdio>

#include "condition/field_edit.h"
#include "platform/gui/messages.h"
#include "platform/message_box.h"
#include "res/extract_dialogs.h"

namespace {

struct KindItem {
    const char* text;
    int kind;
};
// The kinds the combo offers; kind 4 (frame parameters) is not one of them.
constexpr KindItem kKinds[] = {
    {"ﾋﾟｰｸ,最大,最小,平均", 0}, {"最大,最小,平均", 1}, {"ﾋﾟｰｸ", 2}, {"実効値(rms)", 5}};
constexpr int kFrameKind = 4;
// The frame lengths offered: every power of two from 2^8 to 2^15.
constexpr int kShortestFrame = 1 << 8;
constexpr int kLongestFrame = 1 << 15;

bool UsesPeak(int kind) {
    return kind == 0 || kind == 2;
}

void SetInt(CWnd* dialog, int id, int value) {
    dialog->SetDlgItemText(id, std::to_string(value));
}

}  // namespace

void FocusWholeText(CWnd* dialog, int id) {
    if (auto* edit = DlgItem<CEdit>(dialog, id)) {
        edit->SetFocus();
        edit->SetSel(0, -1);
    }
}

CExtractionPeakPanel::CExtractionPeakPanel() : CDialog(kIdExtractionPeakPanel) {}

BOOL CExtractionPeakPanel::OnInitDialog() {
    CDialog::OnInitDialog();
    SetInt(this, kIdPeakPanelCoef, value);
    return TRUE;
}

void CExtractionPeakPanel::OnCancel() {
    // Cancel in a panel has to close the whole dialog, so it goes to the parent. It is posted, not
    // sent, so that this handler returns before the parent ends.
    if (CWnd* parent = GetParent()) parent->PostMessage(kMsgExtractionPanelCancel);
}

bool CExtractionPeakPanel::Check() {
    const int entered = ReadIntegerText(GetDlgItemText(kIdPeakPanelCoef));
    if (entered <= 0) {
        FocusWholeText(this, kIdPeakPanelCoef);
        return false;
    }
    // Stored only after the check, so a refused entry such as 0 leaves the earlier value; 1 is the
    // smallest accepted.
    value = entered;
    return true;
}

CExtractionFramePanel::CExtractionFramePanel() : CDialog(kIdExtractionFramePanel) {}

BOOL CExtractionFramePanel::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* lengths = DlgItem<CComboBox>(this, kIdFramePanelLength);
    if (lengths) {
        lengths->ResetContent();
        // Doubling from 256 to 32768 gives eight items, each carrying its length as item data,
        // which Check reads back instead of parsing the text.
        for (int length = kShortestFrame; length <= kLongestFrame; length *= 2)
            AddComboItem(lengths, std::to_string(length), length);
        SelectComboData(lengths, frameLength, 0);
    }
    SetInt(this, kIdFramePanelOverlap, overlap);
    SetInt(this, kIdFramePanelCount, frameCount);
    return TRUE;
}

void CExtractionFramePanel::OnCancel() {
    if (CWnd* parent = GetParent()) parent->PostMessage(kMsgExtractionPanelCancel);
}

bool CExtractionFramePanel::Check() {
    const int length =
        static_cast<int>(SelectedComboData(DlgItem<CComboBox>(this, kIdFramePanelLength), 1024));
    const int enteredOverlap = ReadIntegerText(GetDlgItemText(kIdFramePanelOverlap));
    if (enteredOverlap < 0 || enteredOverlap > 99) {
        FocusWholeText(this, kIdFramePanelOverlap);
        return false;
    }
    const int enteredCount = ReadIntegerText(GetDlgItemText(kIdFramePanelCount));
    if (enteredCount < 0) {
        FocusWholeText(this, kIdFramePanelCount);
        return false;
    }
    // The three values change together once both edits have passed: an overlap of 100 or a count
    // of -1 leaves even the length as it was.
    frameLength = length;
    overlap = enteredOverlap;
    frameCount = enteredCount;
    return true;
}

CExtractionDlg::CExtractionDlg(CWnd* parent)
    : CDialog(kIdExtractionDlg, parent),
      peakPanel_(std::make_unique<CExtractionPeakPanel>()),
      framePanel_(std::make_unique<CExtractionFramePanel>()) {
    AddControlNotify(kIdExtractionKind, CBN_SELCHANGE, &CExtractionDlg::OnKindChanged);
    AddMessage(kMsgExtractionPanelCancel, &CExtractionDlg::OnPanelCancel);
}

CExtractionDlg::~CExtractionDlg() {
    // The panel windows go while their C++ objects still exist; a dialog that was never shown has
    // no panel windows to destroy.
    if (peakPanel_->m_hWnd) peakPanel_->DestroyWindow();
    if (framePanel_->m_hWnd) framePanel_->DestroyWindow();
}

void CExtractionDlg::SetParams(int kind, int peakCoef, const int frame[3]) {
    kind_ = kind;
    peakCoef_ = peakCoef;
    for (int i = 0; i < 3; ++i) frame_[i] = frame[i];
    // The panels copy these members into their edits in OnInitDialog, so a call made after that no
    // longer shows.
    peakPanel_->value = peakCoef;
    framePanel_->frameLength = frame[0];
    framePanel_->overlap = frame[1];
    framePanel_->frameCount = frame[2];
}

void CExtractionDlg::GetParams(int* kind, int* peakCoef, int frame[3]) const {
    *kind = kind_;
    *peakCoef = peakCoef_;
    for (int i = 0; i < 3; ++i) frame[i] = frame_[i];
}

BOOL CExtractionDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    RECT place{};
    if (CWnd* placeholder = GetDlgItem(kIdExtractionPlace)) {
        placeholder->ShowWindow(SW_HIDE);
        // The rectangle comes in screen coordinates, while MoveWindow places a child in the client
        // coordinates of its parent.
        placeholder->GetWindowRect(&place);
        ScreenToClient(&place);
    }
    for (CDialog* panel :
         {static_cast<CDialog*>(peakPanel_.get()), static_cast<CDialog*>(framePanel_.get())}) {
        if (panel->Create(panel->GetTemplateId(), this)) panel->MoveWindow(place);
    }
    auto* kinds = DlgItem<CComboBox>(this, kIdExtractionKind);
    if (kinds) {
        kinds->ResetContent();
        // The kind travels as item data because it differs from the position: the fourth item, at
        // position 3, is kind 5.
        for (const KindItem& item : kKinds) AddComboItem(kinds, item.text, item.kind);
        SelectComboData(kinds, kind_, 0);
    }
    ShowPanels(static_cast<int>(SelectedComboData(kinds, kKinds[0].kind)));
    return TRUE;
}

void CExtractionDlg::ShowPanels(int kind) {
    // Kinds 1 and 5 hide both panels. A panel without a window is skipped.
    if (peakPanel_->m_hWnd) peakPanel_->ShowWindow(UsesPeak(kind) ? SW_SHOW : SW_HIDE);
    if (framePanel_->m_hWnd) framePanel_->ShowWindow(kind == kFrameKind ? SW_SHOW : SW_HIDE);
}

void CExtractionDlg::OnKindChanged() {
    ShowPanels(
        static_cast<int>(SelectedComboData(DlgItem<CComboBox>(this, kIdExtractionKind), kKinds[0].kind)));
}

void CExtractionDlg::OnOK() {
    auto* kinds = DlgItem<CComboBox>(this, kIdExtractionKind);
    long kind = SelectedComboData(kinds, -1);
    if (kind < 0) kind = kKinds[0].kind;
    // Only the panel in use is checked, so a bad entry in a hidden one cannot block OK. A failed
    // check returns before kind_ changes and the dialog stays open.
    if (UsesPeak(static_cast<int>(kind))) {
        if (!peakPanel_->Check()) return;
        peakCoef_ = peakPanel_->value;
    } else if (kind == kFrameKind) {
        if (!framePanel_->Check()) return;
        frame_[0] = framePanel_->frameLength;
        frame_[1] = framePanel_->overlap;
        frame_[2] = framePanel_->frameCount;
    }
    kind_ = static_cast<int>(kind);
    EndDialog(IDOK);
}

LRESULT CExtractionDlg::OnPanelCancel(WPARAM, LPARAM) {
    EndDialog(IDCANCEL);
    return 0;
}
