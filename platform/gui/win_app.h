// The application object and its message loop. One CWinApp lives for the program's run and
// owns nothing but its main window pointer (the window itself belongs to whoever created it).
// User-interface thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/cmd_target.h"
#include "platform/gui/messages.h"
#include "platform/win_types.h"

class CWnd;
class CDocTemplate;

constexpr UINT ID_FILE_MRU_FILE1 = 57616;
constexpr UINT ID_FILE_MRU_LAST = 57631;
class CDocument;

// What the command line asks of the program: the framework's shell command and the file
// argument. ParseParam sees each token once, with a leading "/" or "-" removed and `flag` set
// when one was there (a token that names an existing file or folder is never a flag, so an
// absolute path stays one); a token without one becomes the file argument (the first only). The
// framework acts on no flag of its own, so every flag is left to the derived class.
class CCommandLineInfo {
public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing = -1 };
    virtual ~CCommandLineInfo() = default;
    virtual void ParseParam(const char* param, BOOL flag, BOOL last);
    int m_nShellCommand = FileNew;
    std::string m_strFileName;  // CP932
};

// The last target of every command: the frame routes what the view, the document and the
// frame leave to the application. Its own table has ID_FILE_NEW, ID_APP_EXIT and
// ID_FILE_PRINT_SETUP.
class CWinApp : public CCmdTarget {
public:
    CWinApp();
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // FALSE ends the program before the loop starts.
    virtual BOOL InitInstance() { return TRUE; }
    // The exit code of the program.
    virtual int ExitInstance() { return 0; }
    // Hands every argument of m_args to `info`.
    void ParseCommandLine(CCommandLineInfo& info);
    // FileNew starts a new document, FileOpen opens the file argument; FALSE when that fails.
    BOOL ProcessShellCommand(CCommandLineInfo& info);
    // InitInstance, the message loop until PostQuitMessage or the main window closes, ExitInstance.
    virtual int Run();

    // Takes the template over; the first one serves OnFileNew and OpenDocumentFile.
    void AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate);
    CDocTemplate* GetDocTemplate() const { return templates_.empty() ? nullptr : templates_.front().get(); }
    // Makes the frame, document and view (first time) and starts a new document.
    void OnFileNew();
    // The same with a document opened from `path` (CP932); null on failure.
    virtual CDocument* OpenDocumentFile(const char* path);
    // Closes the main window as its close box does (WM_CLOSE).
    void OnAppExit();
    // The print set-up dialog for the application's current printer.
    void OnFilePrintSetup();
    // The framework's profile: a per-user settings file named after the key and the program
    // (in the user's configuration folder), which holds the recent-file list.
    void SetRegistryKey(std::string_view key) { m_pszRegistryKey = std::string(key); }
    std::string GetProfileFile() const;
    // Reads the recent-file list, keeping at most `maxRecentFiles` entries.
    void LoadStdProfileSettings(UINT maxRecentFiles = 4);
    // Puts a file (CP932 path) at the head of the list and writes the list at once.
    void AddToRecentFileList(std::string_view path);
    const std::vector<std::string>& GetRecentFiles() const { return recentFiles_; }
    // ID_FILE_MRU_FILE1 + n: opens entry n; an entry that no longer opens leaves the list.
    void OnOpenRecentFile(UINT id);
    std::string m_pszRegistryKey;
    // The program's name in the profile; the program file's name when empty.
    std::string m_pszProfileName;
    UINT m_nMaxRecentFiles = 0;

    CWnd* m_pMainWnd = nullptr;
    // The title of the framework's own boxes (validation messages), CP932.
    std::string m_pszAppName;
    // The command-line arguments after the program name, CP932.
    std::vector<std::string> m_args;

private:
    void WriteRecentFiles() const;
    std::vector<std::unique_ptr<CDocTemplate>> templates_;
    std::vector<std::string> recentFiles_;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// Ends the running message loop with the given code.
void PostQuitMessage(int exitCode);

namespace plat {
// Creates the Qt application once (tests call it through any window creation).
void EnsureGuiApplication(int argc = 0, char** argv = nullptr);
// Starts `app` with the process's arguments, the program's message boxes and sounds in place,
// and returns the program's exit code.
int RunWinApp(CWinApp& app, int argc, char** argv);
// Lets the toolkit's own dialogs (file, folder, colour, print) speak the language given
// ("ja"); false when its translation is not installed.
bool LoadToolkitTranslation(const char* language);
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
