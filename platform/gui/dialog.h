// Dialogs built from templates (dialog_template.h), modal or modeless, with data exchange
// between controls and members. A dialog owns the controls its template made. Modal dialogs
// run a nested message loop, so timers and posted messages keep arriving. Tests answer modal
// dialogs by template id with plat::ScopedDialogResponder, without a window being shown.
// User-interface thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi_object.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/wnd.h"

class CDataExchange;

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Shows the dialog and returns the code given to EndDialog (IDOK, IDCANCEL, ...); -1 when
    // the template is unknown.
    virtual INT_PTR DoModal();
    // A modeless dialog; it stays until DestroyWindow, which may be called from its own
    // handlers (a dialog that deletes itself does it in PostNcDestroy).
    BOOL Create(UINT templateId, CWnd* parent = nullptr);

    // Runs the data exchange to the controls; TRUE keeps the default focus.
    virtual BOOL OnInitDialog();
    // Validates and stores the controls (UpdateData(TRUE)); ends with IDOK when that succeeds.
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX) {}
    // TRUE: controls to members with validation; FALSE: members to controls. A failed
    // validation has shown its message and set the focus to the control; returns FALSE.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    void EndDialog(int result);

    UINT GetTemplateId() const { return templateId_; }
    bool IsModalRunning() const { return modal_ && !ended_; }
    bool HasEnded() const { return ended_; }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    BOOL Build(CWnd* parent);

    UINT templateId_;
    CWnd* parentWnd_;
    // The template's font, which the dialog answers WM_GETFONT with.
    CFont dialogFont_;
    std::vector<std::unique_ptr<CControl>> controls_;
    bool modal_ = false;
    bool ended_ = false;
    int result_ = 0;

    // Made by its own Create only: CWnd's stays out of reach.
    using CWnd::Create;
};

// The state of one exchange: direction and the control that failed.
class CDataExchange {
public:
    CDataExchange(CWnd* dlgWnd, BOOL saveAndValidate)
        : m_pDlgWnd(dlgWnd), m_bSaveAndValidate(saveAndValidate) {}
    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
    // Once set, the remaining exchanges of the pass do nothing.
    bool m_bFailed = false;
    int m_idLastControl = 0;
    // Shows `message` (CP932) as the framework does, focuses the last control, and fails.
    void Fail(std::string_view message);
    CWnd* PrepareCtrl(int id);
};

// Exchange helpers in the framework's manner. Texts are CP932.
void DDX_Text(CDataExchange* pDX, int id, std::string& value);
void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, UINT& value);
void DDX_Text(CDataExchange* pDX, int id, long& value);
void DDX_Text(CDataExchange* pDX, int id, double& value);
void DDX_Text(CDataExchange* pDX, int id, float& value);
void DDX_Check(CDataExchange* pDX, int id, int& value);
// The index of the checked button in the group starting at `id` (-1 for none).
void DDX_Radio(CDataExchange* pDX, int id, int& value);
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
void DDX_CBString(CDataExchange* pDX, int id, std::string& value);
void DDX_LBIndex(CDataExchange* pDX, int id, int& index);
void DDX_Slider(CDataExchange* pDX, int id, int& value);
// Hands the template's control `id` to `control`.
void DDX_Control(CDataExchange* pDX, int id, CControl& control);
// Limits and ranges; they check the value just exchanged.
void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int maxBytes);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minimum, int maximum);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minimum, UINT maximum);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minimum, long maximum);
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minimum, double maximum);
void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minimum, float maximum);

namespace plat {

// For tests: answers every modal dialog while it lives. The answer for a template id gets the
// built (hidden) dialog after OnInitDialog and acts on it like a user: sets controls, presses
// buttons (CButton::Click, PressDialogButton). A dialog still open after its answer, or
// without an answer, ends with IDCANCEL. Every dialog asked is recorded.
class ScopedDialogResponder {
public:
    using Answer = std::function<void(CDialog& dialog)>;
    struct Asked {
        UINT templateId = 0;
        std::string caption;
        INT_PTR result = 0;
        bool answered = false;
    };

    ScopedDialogResponder();
    ~ScopedDialogResponder();
    ScopedDialogResponder(const ScopedDialogResponder&) = delete;
    ScopedDialogResponder& operator=(const ScopedDialogResponder&) = delete;

    void On(UINT templateId, Answer answer) { answers_.emplace_back(templateId, std::move(answer)); }
    const std::vector<Asked>& asked() const { return asked_; }

    // Used by CDialog::DoModal.
    static ScopedDialogResponder* Current();
    const Answer* Find(UINT templateId) const;
    void Record(Asked asked) { asked_.push_back(std::move(asked)); }

private:
    std::vector<std::pair<UINT, Answer>> answers_;
    std::vector<Asked> asked_;
    ScopedDialogResponder* previous_;
};

// Presses the dialog's button `id` as a user would (OK, Cancel or any push button).
void PressDialogButton(CDialog& dialog, int id);

}  // namespace plat
