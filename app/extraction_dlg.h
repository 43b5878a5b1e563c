// CExtractionDlg: what Data > 抽出 extracts (template 387): the kind of the table and, below the
// kind, the panel of the parameters that kind needs: the peak coefficient (template 412) or the
// frame parameters (template 411). Invalid values keep the dialog open with the offending edit
// focused and its text selected. User-interface thread only.
#pragma once

#include <memory>

#include "graph/core/host_messages.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"

// Focuses an edit of `dialog` with its whole text selected, so the user retypes it.
void FocusWholeText(CWnd* dialog, int id);

class CExtractionPeakPanel : public CDialog {
public:
    CExtractionPeakPanel();
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    // The edit's value when it is above 0; else focuses the edit and answers false.
    bool Check();
    int value = 2;
};

class CExtractionFramePanel : public CDialog {
public:
    CExtractionFramePanel();
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    // The three values when the overlap lies in 0..99 and the count is 0 or more; else focuses
    // the offending edit and answers false.
    bool Check();
    int frameLength = 1024;
    int overlap = 50;
    int frameCount = 0;
};

class CExtractionDlg : public CDialog {
public:
    explicit CExtractionDlg(CWnd* parent = nullptr);
    ~CExtractionDlg() override;

    void SetParams(int kind, int peakCoef, const int frame[3]);
    void GetParams(int* kind, int* peakCoef, int frame[3]) const;

    BOOL OnInitDialog() override;
    void OnOK() override;

    CExtractionPeakPanel& PeakPanel() { return *peakPanel_; }
    CExtractionFramePanel& FramePanel() { return *framePanel_; }

private:
    void OnKindChanged();
    void ShowPanels(int kind);
    LRESULT OnPanelCancel(WPARAM, LPARAM);

    int kind_ = 0;
    int peakCoef_ = 2;
    int frame_[3] = {1024, 50, 0};
    std::unique_ptr<CExtractionPeakPanel> peakPanel_;
    std::unique_ptr<CExtractionFramePanel> framePanel_;
};
