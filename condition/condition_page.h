// CConditionPage: a page of the test-condition dialog (a child dialog under one tab). The dialog
// owns its pages; every page edits the dialog's working records only. User-interface thread.
#pragma once

#include <string>

#include "platform/gui/dialog.h"
#include "platform/message_box.h"

class CConditionPage : public CDialog {
public:
    explicit CConditionPage(UINT templateId, CWnd* parent = nullptr) : CDialog(templateId, parent) {}

    // Reloads the controls from the working records.
    virtual void Refresh() {}
    // Validates the controls and writes them into the working records; false refuses (and
    // writes nothing the page's own rules do not say).
    virtual bool Store() { return true; }

    // A page lives as long as its dialog: OK and Cancel of a page never end it.
    void OnOK() override {}
    void OnCancel() override {}

    // The control whose value the last refusal was about (0 for none); the host dialog puts
    // the focus there after showing the refusal.
    int GetFailedControl() const { return failedControl_; }
    void FocusFailedControl();

protected:
    bool Refuse(int controlId) {
        failedControl_ = controlId;
        return false;
    }

private:
    int failedControl_ = 0;
};

// The message of a refused page (tab change, OK), titled with the program's name; it names the
// refused field `field` of `fields` (a page or a dialog) by its label when it has one.
void ShowSettingError(CWnd* owner, const CDialog* fields = nullptr, int field = 0);
// The label of a field as the dialog shows it: the nearest text left of it on its row, else the
// nearest text above it in its column (a heading), without its mnemonic and colon; empty when it
// has none.
std::string FieldLabel(const CDialog& dialog, int field);
// The recorder's fan modes of a measurement page, each item's data its code.
void FillFanModes(CWnd* page, int comboId);
