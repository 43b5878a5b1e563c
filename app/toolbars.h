// The toolbar classes of the main frame. Each holds the controls the frame builds into its bar
// (main_frame_controls.cpp) and turns their notifications into the frame's user messages; the
// time bar also turns slider movements into a time. The frame owns the bars; they read the
// current workspace through the application. User-interface thread only.
#pragma once

#include "controls/color_label.h"
#include "graph/core/host_messages.h"
#include "platform/gui/controls.h"
#include "platform/gui/frame_wnd.h"
#include "res/command_ids.h"

// The time a 0x401 carries travels by value: the double's bits in the pointer-sized wParam,
// so two posts queued before the frame handles them each keep their own time.
WPARAM PackTime(double time);
double UnpackTime(WPARAM wParam);

class CTimeToolBar : public CToolBar {
public:
    CTimeToolBar();

    CSliderCtrl slider;    // kCtlTimeSlider
    CColorLabel timeText;  // kCtlTimeText

    int maxPosition = 10;
    double step = 1.0;
    double lineStep = 1.0;
    double pageStep = 2.0;
    double shiftLineStep = 1.0;
    int position = 0;
    double time = 0.0;
    int lastPosition = 0;
    double rangeFrom = 0.0;
    double rangeTo = 0.0;
    double postedTime = 0.0;

    // The time text's font and colours; colours equal to the system's change nothing at all.
    void SetTimeLabelStyle(bool highlight, CFont* font, COLORREF bkColor, COLORREF textColor);
    // The slider's scroll codes (WM_HSCROLL from the slider).
    void OnSliderScroll(UINT code, int pos);

private:
    LRESULT OnHScroll(WPARAM wParam, LPARAM lParam);
    // A dragged thumb waits for its release on views whose redraw is slow with open data.
    static bool HoldsThumbTrack();
};

class CFileToolBar : public CToolBar {
public:
    CFileToolBar();
    CStatic triggerText;   // kCtlTriggerText
    CStatic fileNameText;  // kCtlFileNameText
    CComboBox fileCombo;   // kCtlFileCombo

private:
    void OnFileSelChange();
};

class CGroupToolBar : public CToolBar {
public:
    CGroupToolBar();
    CComboBox groupCombo;  // kCtlGroupCombo

private:
    void OnGroupSelChange();
};

class COutputToolBar : public CToolBar {
public:
    COutputToolBar();
    CStatic modeLabel;     // kCtlModeLabel
    CComboBox modeCombo;   // kCtlModeCombo
    CStatic secondLabel;   // kCtlSecondLabel
    CEdit timeEdit;        // kCtlTimeEdit
    CComboBox eventCombo;  // kCtlOutputEventCombo

private:
    void OnModeSelChange();
    void OnEventSelChange();
};

class CViewToolBar : public CToolBar {
public:
    CViewToolBar();
    CComboBox viewCombo;  // kCtlViewCombo
    // Selects the item of the current view set's current view (none when no item matches).
    void SelectCurrentView();

private:
    void OnViewSelChange();
};

class CViewEditToolBar : public CToolBar {
public:
    CViewEditToolBar();
    CComboBox splitCombo;  // kCtlSplitCombo
    CComboBox graphCombo;  // kCtlGraphCombo
    void SyncPaneLayout();
    void SyncPaneKind();

private:
    void OnSplitSelChange();
    void OnGraphSelChange();
};

// Declared for the layout of the frame; never created in this edition.
class CMoToolBar : public CToolBar {
public:
    CStatic text1;
    CStatic text2;
};

class CEventToolBar : public CToolBar {
public:
    CEventToolBar();
    CComboBox eventCombo;  // kCtlEventCombo
    CColorLabel label;

private:
    void OnEventSelChange();
};

class CDataToolBar : public CToolBar {};
