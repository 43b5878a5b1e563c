// CMvxMainFrame: the single top-level window of the program. This is the least frame the
// application needs: a window with the main menu, its accelerators and the program's title,
// and the operations the application calls on it at start-up and exit. The menu commands,
// control bars, timers and messages join it as they are built. User-interface thread only.
#pragma once

#include "platform/gui/frame_wnd.h"

class CMvxMainFrame : public CFrameWnd {
public:
    CMvxMainFrame() = default;

    // The window opens at 1024 x 768.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The close box asks the exit question; on Yes it ends what runs in the current workspace
    // (trigger recording, then monitoring) before the window closes.
    void OnSysCommand(UINT id, LPARAM lParam) override;

    // The window title: the product and edition marking.
    virtual void UpdateTitle();
    // Docks, floats and shows the toolbars as the application's layout rows say.
    virtual void ApplyToolBarLayout() {}
    // Opens a data file of workspace 0 by path (the command line's file argument); a failure
    // is reported with the data manager's error. True on success.
    virtual bool OpenDataFile(const char* path);
    // Ends monitoring of workspace 0.
    virtual void StopMonitor();
};
