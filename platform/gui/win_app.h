// The application object and its message loop. One CWinApp lives for the program's run and
// owns nothing but its main window pointer (the window itself belongs to whoever created it).
// User-interface thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/gui/messages.h"
#include "platform/win_types.h"

class CWnd;

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // FALSE ends the program before the loop starts.
    virtual BOOL InitInstance() { return TRUE; }
    // The exit code of the program.
    virtual int ExitInstance() { return 0; }
    // InitInstance, the message loop until PostQuitMessage or the main window closes, ExitInstance.
    virtual int Run();

    CWnd* m_pMainWnd = nullptr;
    // The title of the framework's own boxes (validation messages), CP932.
    std::string m_pszAppName;
    // The command-line arguments after the program name, CP932.
    std::vector<std::string> m_args;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// Ends the running message loop with the given code.
void PostQuitMessage(int exitCode);

namespace plat {
// Creates the Qt application once (tests call it through any window creation).
void EnsureGuiApplication(int argc = 0, char** argv = nullptr);
// Starts `app` with the process's arguments and returns the program's exit code.
int RunWinApp(CWinApp& app, int argc, char** argv);
}  // namespace plat

// Shows the wait cursor while it lives; nests.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore();
};
