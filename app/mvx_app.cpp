#include "app/mvx_app.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/about_dlg.h"
#include "app/app_links.h"
#include "app/command_line_info.h"
#include "app/ext_classes.h"
#include "app/main_road.h"
#include "controls/color_ctrl.h"
#include "data/util/error_codes.h"
#include "data/util/error_info.h"
#include "data/util/path.h"
#include "graph/core/graph_context.h"
#include "graph/graph_families.h"
#include "manager/state_flags.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/gui/doc_view.h"
#include "platform/gui/menu.h"
#include "platform/gui/resources.h"
#include "platform/gui/wnd.h"
#include "platform/message_box.h"
#include "platform/system_info.h"
#include "res/command_ids.h"
#include "res/resources.h"

namespace {

CMvxApp* g_mvxApp = nullptr;

// The environment variable that makes the program close its window as soon as it has started
// (for tests of the built program). Nobody watches such a run: its message boxes go to
// standard error and are answered with their default button.
constexpr const char* kExitAfterStartVariable = "MVX_EXIT_AFTER_START";

bool ExitsAfterStart() {
    const char* value = std::getenv(kExitAfterStartVariable);
    return value != nullptr && *value != '\0';
}

}  // namespace

std::string FormatVersionTitle() {
    return std::string(kProductName) + " " + kProductVersion + " DEMO ";
}

CMvxApp* GetMvxApp() {
    return g_mvxApp;
}

CMvxApp::CMvxApp() {
    g_mvxApp = this;
    // The views of both workspaces are built from the families' descriptors.
    RegisterGraphFamilies();
    // A tracking analysis may hold no more than the memory that is free when the program starts.
    const std::uint64_t available = plat::GetAvailablePhysicalMemory();
    for (auto& manager : analysisManagers) {
        manager = std::make_unique<CAnalysisManager>();
        if (available != 0) manager->SetMemoryLimit(available);
    }
    for (CLxDataManager& manager : dataManagers) manager.SetAppServices(this);
    SelectWorkspace(0);
    AddCommand(ID_APP_ABOUT, &CMvxApp::OnAppAbout);
    AddCommandFunction(ID_APP_EXIT, ID_APP_EXIT, [this](UINT) { ExitApplication(1); });
    AddCommandRange(kFirstProgramCommand, kLastProgramCommand, &CMvxApp::OnCommandNotBuilt);
    AddCommandRange(ID_FILE_OPEN, ID_FILE_OPEN, &CMvxApp::OnCommandNotBuilt);
    AddCommandEnableHandlers();
    AddUpdateRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, &CMvxApp::OnUpdateRecentFile);
}

CMvxApp::~CMvxApp() {
    if (GetGraphDataManager() == &dataManagers[0] || GetGraphDataManager() == &dataManagers[1])
        SetGraphDataManager(nullptr);
    if (GetGraphAnalysisManager() == analysisManagers[0].get() ||
        GetGraphAnalysisManager() == analysisManagers[1].get())
        SetGraphAnalysisManager(nullptr);
    if (g_mvxApp == this) g_mvxApp = nullptr;
}

void CMvxApp::SelectWorkspace(int index) {
    workspaceIndex = index;
    const int n = index == 1 ? 1 : 0;
    currentViewSet = &viewSets[n];
    currentDataManager = &dataManagers[n];
    currentAnalysisManager = analysisManagers[n].get();
    // The graphs read the current workspace's data manager.
    SetGraphDataManager(currentDataManager);
    SetGraphAnalysisManager(currentAnalysisManager);
}

void CMvxApp::InitPaths() {
    const std::string program = plat::GetProgramPath();
    if (program.empty()) return;
    std::string name = program.substr(program.find_last_of("/\\") + 1);
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    modulePath = program;
    programFolder = plat::GetProgramFolder();
    // Beside the program when its folder is writable, else in the user's configuration folder.
    iniPath = plat::GetSettingsFolder() + name + ".ini";
    // The sound dialog's working file: one per user and run, never shared between copies.
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    const std::string folder = error ? std::string("/tmp") : temp.string();
    wavePath = folder + "/" + name + "-" + std::to_string(getuid()) + "-" + std::to_string(getpid()) + ".wav";
}

void CMvxApp::InitLocale() {
    // A recorded file carries Japanese date and time whatever zone the machine is in.
    plat::SetRuntimeLocale();
    plat::SetTimeZone("JST-9");
}

void CMvxApp::ApplyChannelPHFlag(int workspace, int flag) {
    CLxDataManager* manager = workspace == 0   ? &dataManagers[0]
                              : workspace == 1 ? &dataManagers[1]
                                               : currentDataManager;
    manager->SetChannelPHFlag(flag != 0 ? 1 : 0);
}

void CMvxApp::InitViewSet(CViewSet* viewSet) {
    OnViewSetCreated(viewSet);
    OnViewSetReady(viewSet);
}

void CMvxApp::SelectResourceIds() {
    menuResourceId = menuResourceOverride != 0 ? menuResourceOverride : kIdMainMenu;
    contextMenuResourceId = contextMenuOverride != 0 ? contextMenuOverride : kIdGraphContextMenu;
}

void CMvxApp::AddDataToolButtons() {
    dataToolButtons.push_back({kCmdToggleDataBar, kCmdCursorPeak, kIdBitmapCursorPeak, 0, 0, 0, 50, 100});
}

std::unique_ptr<CFrameWnd> CMvxApp::CreateMainFrame() {
    return std::make_unique<CMainFrame>();
}

HWND CMvxApp::MainWindowHandle() const {
    return m_pMainWnd != nullptr ? m_pMainWnd->m_hWnd : nullptr;
}

CMvxMainFrame* CMvxApp::GetMainFrame() const {
    return dynamic_cast<CMvxMainFrame*>(m_pMainWnd);
}

BOOL CMvxApp::InitInstance() {
    if (ExitsAfterStart()) plat::SetMessageBoxService(nullptr);
    RegisterProgramResources();
    RegisterColorCtrlClass();
    InstallApplicationLinks();
    m_pszAppName = plat::LoadString(kIdAppTitle);
    InitLocale();
    // Qt's own dialogs speak Japanese like the rest of the program (when the translation is
    // installed; otherwise they keep their English).
    plat::LoadToolkitTranslation("ja");
    dataManagers[0].SetViewSet(&viewSets[0]);
    dataManagers[1].SetViewSet(&viewSets[1]);
    InitViewSet(&viewSets[0]);
    InitViewSet(&viewSets[1]);
    SelectWorkspace(0);
    InitPaths();
    SetRegistryKey("Local AppWizard-Generated Applications");
    LoadStdProfileSettings(4);
    CExtCommandLineInfo commandLine;
    ParseCommandLine(commandLine);
    // The file argument by its whole path from the folder the program runs in: the path it is
    // opened by, named by in a failure and kept by in the recent-file list.
    if (commandLine.m_nShellCommand == CCommandLineInfo::FileOpen && !commandLine.m_strFileName.empty())
        commandLine.m_strFileName = RoadFullPath(commandLine.m_strFileName);
    SetDefaultToolBarLayout();
    ReadSettings();
    ApplyChannelPHFlag(0, ChannelPHflag);
    if (renewViews) {
        viewSets[0].SetRenewViews();
        viewSets[1].SetRenewViews();
    }
    SelectResourceIds();
    AddDataToolButtons();
    AddDocTemplate(std::make_unique<CSingleDocTemplate>(
        static_cast<UINT>(menuResourceId), [] { return std::make_unique<CExtDoc>(); },
        [this] { return CreateMainFrame(); }, [] { return std::make_unique<CExtView>(); }));
    const bool started = ProcessShellCommand(commandLine) != FALSE;
    // With the window made, the framework's open failed only in reading the file.
    if (!started && commandLine.m_nShellCommand == CCommandLineInfo::FileOpen && GetMainFrame() != nullptr)
        ReportUnreadableFileArgument(commandLine.m_strFileName);
    CMvxMainFrame* frame = started ? GetMainFrame() : nullptr;
    if (frame == nullptr) {
        startFailed_ = true;
        return FALSE;
    }
    mainWindow_.store(frame->m_hWnd);
    frame->ShowWindow(SW_SHOWNORMAL);
    frame->UpdateWindow();
    frame->UpdateTitle();
    ApplyToolBarLayout();
    if (menuResourceOverride == 0 && frame->GetMenu() != nullptr) {
        AddMenuItems(frame->GetMenu());
        frame->DrawMenuBar();
    }
    if (commandLine.m_nShellCommand == CCommandLineInfo::FileOpen)
        frame->OpenDataFile(commandLine.m_strFileName.c_str());
    if (ExitsAfterStart()) frame->PostMessage(WM_CLOSE);
    return TRUE;
}

int CMvxApp::ExitInstance() {
    mainWindow_.store(nullptr);
    WriteBackConditionAtExit(nullptr);
    WriteSettings();
    const int code = CWinApp::ExitInstance();
    return startFailed_ ? EXIT_FAILURE : code;
}

void CMvxApp::ReportUnreadableFileArgument(const std::string& path) const {
    // The window was never shown: the box stands on its own.
    ShowErrorMessage(nullptr, ErrorInfo{kErrorDataFileRead, path});
}

void CMvxApp::WriteBackConditionAtExit(HWND owner) {
    if (conditionWrittenBack_) return;
    conditionWrittenBack_ = true;
    CLxDataManager& foreground = dataManagers[0];
    if ((foreground.GetStateFlags() & kStateConditionOpen) == 0) return;
    // The manager writes only a condition that changed since it was read or written, and asks
    // before replacing a file another copy changed. A failed write is reported (the file is
    // written through a temporary one, so the old one stays).
    if (RoadConditionFileExists(foreground) && foreground.SaveOpenConditionIfExists() < 0)
        ShowErrorMessage(owner, *foreground.GetErrorInfo());
}

void CMvxApp::ExitApplication(int ask) {
    if (ask != 0 && !AskExit()) return;
    CLxDataManager& foreground = dataManagers[0];
    // A running output ends first, as with the close box: its monitor is not the input's.
    if (foreground.GetAnalogOutputState() != 0) {
        if (CMvxMainFrame* frame = GetMainFrame()) frame->OnOutputEnd();
    }
    if ((foreground.GetStateFlags() & kStateTriggerRecording) != 0) foreground.StopTrigger();
    if ((foreground.GetStateFlags() & kStateMonitoring) != 0) {
        if (CMvxMainFrame* frame = GetMainFrame()) frame->StopMonitor();
    }
    OnAppExit();
}

bool CMvxApp::AskExit() {
    const std::string question = std::string(kProductName) + " を終了します。よろしいですか？";
    return plat::MessageBox(MainWindowHandle(), question, m_pszAppName, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CMvxApp::OnAppAbout() {
    CMvxAboutDlg dialog;
    dialog.DoModal();
}

CDocument* CMvxApp::OpenDocumentFile(const char* path) {
    CMvxMainFrame* frame = GetMainFrame();
    if (path == nullptr) return CWinApp::OpenDocumentFile(path);
    // At start-up the framework's open makes the window; the file named on the command line
    // is opened as data once the window is shown, and joins the recent-file list only when it
    // opens there.
    if (frame == nullptr) {
        CDocTemplate* docTemplate = GetDocTemplate();
        return docTemplate != nullptr ? docTemplate->OpenDocumentFile(path) : nullptr;
    }
    if (!frame->OpenDataFile(path)) return nullptr;
    return CWinApp::OpenDocumentFile(path);
}

void CMvxApp::OnUpdateRecentFile(CCmdUI* cmdUI) {
    CCmdUI openData;
    openData.m_nID = ID_FILE_OPEN;
    OnUpdateCommandUI(&openData);
    cmdUI->Enable(openData.m_bEnabled && cmdUI->m_nID - ID_FILE_MRU_FILE1 < GetRecentFiles().size());
}

void CMvxApp::OnCommandNotBuilt(UINT id) {
    plat::MessageBox(MainWindowHandle(), kCommandNotBuiltText, kProductName, MB_OK | MB_ICONEXCLAMATION);
}

const char* CMvxApp::GetMemoTitle(int i) const {
    return i >= 1 && i <= 5 ? MemoTitle[i - 1].c_str() : "";
}

std::string CMvxApp::GetCommentText() const {
    std::lock_guard<std::mutex> lock(memoMutex_);
    return triggerMemo;
}

void CMvxApp::PostMainWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Worker threads call this: the handle is taken once the window exists and dropped at exit.
    if (HWND window = mainWindow_.load()) ::PostMessage(window, message, wParam, lParam);
}

void CMvxApp::ApplyToolBarLayout() {
    if (CMvxMainFrame* frame = GetMainFrame()) frame->ApplyToolBarLayout();
}

bool CMvxApp::AskReplaceChangedFile(const std::string& path) {
    const std::string question = path + " は他のプログラムで変更されています。上書きしますか?";
    return plat::MessageBox(MainWindowHandle(), question, kProductName, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CMvxApp::BeginMonitorViews() {
    if (currentViewSet != nullptr) currentViewSet->BeginMonitor();
}

void CMvxApp::EndMonitorViews() {
    if (currentViewSet != nullptr) currentViewSet->EndMonitor();
}
