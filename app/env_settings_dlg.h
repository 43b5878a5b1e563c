// CEnvSettingsDlg: File > 環境設定 (template 132), the program-wide settings of the application
// object: folders, memo titles, graph colours, pulse display, peak coefficient, dB-calibration
// split, 3-D CSV orientation, analysis frame position, maximum/minimum display, real-time X-Y
// display, DC-cut filter and RMS detection count. OK checks every field before it stores any and
// writes the settings file; Cancel changes nothing. The three change flags tell the caller what
// to bring up to date. User-interface thread only.
#pragma once

#include <string>

#include "controls/color_ctrl.h"
#include "platform/gui/dialog.h"

class CMvxApp;

// A folder as the settings keep it: one trailing "\" or "/" removed, but a root "/" kept.
std::string TrimFolderSeparator(std::string folder);

class CEnvSettingsDlg : public CDialog {
public:
    explicit CEnvSettingsDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    int displayChanged = 0;
    int peakHoldChanged = 0;
    int framePosChanged = 0;

private:
    void OnBrowseTemplate();
    void OnBrowseData();
    void Browse(int editId, const char* title);
    void OnXyLine();
    void OnXyDots();
    // A refused field: the message (none when empty), the field focused with its text selected.
    void Refuse(int id, const char* message);

    CColorCtrl backColor_;
    CColorCtrl gridColor_;
    COLORREF initialBackColor = 0;
    COLORREF initialGridColor = 0;
    int initialChannelPH = 0;
    int initialFramePos = 0;
    int initialRmsCount = 0;
};
