// CMvxMainFrame: the single top-level window of the program. This is the least frame the
// application needs: a window with the main menu, its accelerators and the program's title,
// and the operations the application calls on it at start-up and exit. The menu commands,
// control bars, timers and messages join it as they are built. User-interface thread only.
#pragma once

#include <vector>

#include "platform/gdi_object.h"
#include "platform/gui/frame_wnd.h"

// Where a bar goes at start-up: its saved rectangle (relative to the frame window when docked,
// in screen coordinates when floating), the bar and its layout row's toggle command.
struct BarPlacement {
    RECT rect{};
    CControlBar* bar = nullptr;
    int toggleCommand = -1;
};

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
    // Opens a data file of workspace 0 by path (the command line's file argument); a failure
    // is reported with the data manager's error. True on success.
    virtual bool OpenDataFile(const char* path);
    // Ends monitoring of workspace 0.
    virtual void StopMonitor();

    // The graph-settings commands (graph_settings_cmds.cpp).
    void AddGraphSettingsCommands();
    void OnParameterSettings();
    void OnDisplaySettings();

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

    // The Data menu's print and CSV output commands (print_commands.cpp).
    void AddPrintCommands();
    virtual void OnDataPrint();
    virtual void OnDataCsvAll();
    virtual void OnDataCsvRange();
    virtual void OnDataCsvChannelsAll();
    virtual void OnDataCsvChannelsRange();

private:
    // The current graph's CSV file (code 34 or 35) and one CSV per channel of its T-Y group
    // (code 104 or 105).
    void WriteGraphCsv(UINT code);
    void WriteChannelCsvs(UINT code);
    // Creates a bar (from its toolbar resource when it has one), titles it and enters it in its
    // layout row (found by toggle command, or by resource when the command is -1).
    int CreateToolBar(CToolBar& bar, int toggleCommand, int resource, const char* title);
    void SetupDataBar();
    CToolBar* BarOfToggle(int toggleCommand);
};
