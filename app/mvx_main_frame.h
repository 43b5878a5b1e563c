// CMvxMainFrame: the single top-level window of the program. This is the least frame the
// application needs: a window with the main menu, its accelerators and the program's title,
// and the operations the application calls on it at start-up and exit. The menu commands,
// control bars, timers and messages join it as they are built. User-interface thread only.
#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/start_wait_dlg.h"
#include "platform/gdi_object.h"
#include "platform/gui/frame_wnd.h"

// Where a bar goes at start-up: its saved rectangle (relative to the frame window when docked,
// in screen coordinates when floating), the bar and its layout row's toggle command.
struct BarPlacement {
    RECT rect{};
    CControlBar* bar = nullptr;
    int toggleCommand = -1;
};

class CLxDataManager;

class CMvxMainFrame : public CFrameWnd {
public:
    CMvxMainFrame();
    // The layout rows forget the bars that go with the frame.
    ~CMvxMainFrame() override;

    // Creates the bars and places them as the application's layout rows say; the
    // analog-output bar stays hidden until analog output opens it.
    int OnCreate() override;
    // Records where each bar stands before the window goes.
    BOOL DestroyWindow() override;

    // The control bars (main_frame_bars.cpp): 0, or -1 at the first bar that cannot be made.
    virtual int CreateBars();
    virtual int CreateStatusBar();
    virtual void DockBars();
    virtual void RestoreFloatingBars();
    virtual void SaveBarRects();
    virtual void ShowOutputBar(BOOL show);

    // The window opens at 1024 x 768.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The close box asks the exit question; on Yes it ends what runs in the current workspace
    // (trigger recording, then monitoring) before the window closes.
    void OnSysCommand(UINT id, LPARAM lParam) override;

    // The window title: the product and edition marking.
    virtual void UpdateTitle();
    // Shows or hides each toolbar as its layout row's visible flag says.
    virtual void ApplyToolBarLayout();
    // Opens a data file of the current workspace by full path (the command line's file
    // argument, the trigger-file watch); a failure is reported with the data manager's error
    // and leaves the views alone. True on success.
    virtual bool OpenDataFile(const char* path);
    // Ends monitoring: stops and releases the acquisition, saves the condition and reopens what
    // was measured (the last trigger file, else the condition). Every failure is shown and the
    // stop goes on; the program always ends idle.
    virtual void StopMonitor();

    // The main road (main_road_*.cpp): conditions and templates, opening and switching data
    // files, monitoring and the Measurement menu. User-interface thread.
    void AddRoadCommands();
    void OnNewTestCondition();
    void OnOpenTestCondition();
    void OnOpenTemplate();
    void OnSaveAsTemplate();
    void OnOpenData();
    void OnPreviousFile();
    void OnNextFile();
    // After a file switch: the combos, the tracking analyses and notice 15 to the graphs.
    virtual void RemoveTriggerFiles();
    // Deletes "TrigDelete.txt" of the program folder; a missing file is no error.
    virtual void DeleteTrigDelete();
    virtual int BuildFileList() { return 0; }
    void OnMonitorStart();
    void OnMonitorStop();
    LRESULT OnStartMonitorNow(WPARAM wParam, LPARAM lParam);
    LRESULT OnCancelStartWait(WPARAM wParam, LPARAM lParam);
    LRESULT OnAcquisitionError(WPARAM wParam, LPARAM lParam);
    LRESULT OnAcquisitionEnd(WPARAM wParam, LPARAM lParam);
    virtual void StartWaitDialog(const std::time_t* now);
    virtual void EndWaitDialog();
    virtual void LeaveWaterfallView();
    void OnTriggerStart();
    void OnTriggerStop();
    void OnZeroCorrection();
    void OnDbCalibration();
    void OnTestCondition();
    // The test-condition editor on a data manager's condition (`mode` 0 new, 1 edit; `group`
    // the group context); IDOK when the user accepted it.
    virtual INT_PTR RunConditionEditor(CLxDataManager& manager, int mode, int group);
    // The data-file list dialog in single mode: the folder and file chosen and, when the
    // user picked them, the channels to read. IDOK when a file was chosen.
    virtual INT_PTR RunDataFileListDialog(std::string& folder, std::string& name, std::vector<int>& channels);
    // The current time of monitor starts and the start-wait clock, in seconds.
    std::time_t Now() const { return m_clockNow ? m_clockNow() : std::time(nullptr); }
    // Tests set their own clock.
    std::function<std::time_t()> m_clockNow;
    UINT_PTR m_nMonitorTimer = 0;
    UINT_PTR m_nElapsedTimer = 0;
    UINT_PTR m_nWaitClockTimer = 0;
    BOOL m_bDisplayBusy = FALSE;
    // When the prepared monitor is to start.
    std::time_t m_tMonitorStart = 0;
    std::unique_ptr<CStartWaitDlg> m_startWaitDlg;

    CToolBar m_wndMainBar;
    CToolBar m_wndTimeBar;
    CToolBar m_wndFileBar;
    CToolBar m_wndGroupBar;
    CToolBar m_wndOutputBar;
    CToolBar m_wndViewBar;
    CToolBar m_wndViewEditBar;
    CToolBar m_wndScaleBar;
    CToolBar m_wndDataBar;
    CStatusBar m_wndStatusBar;
    // The controls' font in the toolbars, and its bold cut for the time text.
    CFont m_fontBar;
    CFont m_fontBarBold;
    std::vector<BarPlacement> m_dockedBars;
    std::vector<BarPlacement> m_floatingBars;

private:
    // Steps shared by the open commands: the open condition written back first (true when one
    // was open), the old data's cursor markers taken off, the new data shown.
    bool SaveOpenConditionFirst();
    void RemoveMarkers(int flag);
    void ShowNewData();
    // The whole window, the view inside it included, drawn again.
    void RepaintWindow();
    // The view a monitor stop or a cancelled start returns to.
    int ViewIndexToRestore();
    void OpenConditionOfKind(const char* kind, const char* ext);
    // A start-wait dialog whose window is gone, kept until no handler of it can still run.
    std::vector<std::unique_ptr<CStartWaitDlg>> m_retiredWaitDlgs;

    // Creates a bar (from its toolbar resource when it has one), titles it and enters it in its
    // layout row (found by toggle command, or by resource when the command is -1).
    int CreateToolBar(CToolBar& bar, int toggleCommand, int resource, const char* title);
    void SetupDataBar();
    CToolBar* BarOfToggle(int toggleCommand);
};
