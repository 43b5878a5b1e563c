#include "platform/gui/win_app.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QTranslator>
#include <algorithm>

#include "platform/file.h"
#include "platform/gui/doc_view.h"
#include "platform/gui/printing.h"
#include "platform/gui/qt_message_box.h"
#include "platform/gui/qt_wave_audio.h"
#include "platform/gui/wnd.h"
#include "platform/profile.h"
#include "platform/system_info.h"
#include "platform/text.h"

namespace plat::gui_detail {
void EnsureDispatcher();
}

namespace {
CWinApp* g_app = nullptr;
int g_argc = 1;
char g_programName[] = "marovex";
char* g_argv[] = {g_programName, nullptr};
}  // namespace

namespace plat {

void EnsureGuiApplication(int argc, char** argv) {
    if (!QApplication::instance()) {
        if (argc > 0 && argv) {
            g_argc = argc;
            // Qt keeps the array for the application's life; the process's own one lives as long.
            new QApplication(g_argc, argv);
        } else {
            new QApplication(g_argc, g_argv);
        }
        // Windows are not ended by closing the last one: the application decides.
        QApplication::setQuitOnLastWindowClosed(false);
    }
    gui_detail::EnsureDispatcher();
}

int RunWinApp(CWinApp& app, int argc, char** argv) {
    EnsureGuiApplication(argc, argv);
    // The program's boxes are real dialogs; without the service they would only be logged.
    InstallQtMessageBoxService();
    // Sounds play through the system's output; its module is loaded only when one is opened.
    InstallQtWaveAudioService();
    app.m_args.clear();
    // The system hands the arguments over in UTF-8; the program's texts are CP932.
    for (int i = 1; i < argc; ++i) app.m_args.push_back(plat::ToCp932(argv[i]));
    return app.Run();
}

bool LoadToolkitTranslation(const char* language) {
    EnsureGuiApplication();
    // One translator for the program's life; a second call replaces its catalogue.
    static QTranslator* translator = nullptr;
    if (!translator) translator = new QTranslator(QCoreApplication::instance());
    const QString name = QStringLiteral("qtbase_") + QString::fromLatin1(language);
    if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return false;
    QCoreApplication::installTranslator(translator);
    return true;
}

}  // namespace plat

CWinApp::CWinApp() {
    g_app = this;
    AddCommand(ID_FILE_NEW, &CWinApp::OnFileNew);
    AddCommand(ID_APP_EXIT, &CWinApp::OnAppExit);
    AddCommand(ID_FILE_PRINT_SETUP, &CWinApp::OnFilePrintSetup);
    AddCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, &CWinApp::OnOpenRecentFile);
    AddUpdateFunction(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, [this](CCmdUI* ui) {
        ui->Enable(ui->m_nID - ID_FILE_MRU_FILE1 < recentFiles_.size());
    });
}

void CCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL last) {
    if (flag || param == nullptr) return;
    if (m_strFileName.empty()) {
        m_strFileName = param;
        m_nShellCommand = FileOpen;
    }
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
    for (std::size_t i = 0; i < m_args.size(); ++i) {
        const std::string& arg = m_args[i];
        // A leading "/" also begins every absolute path here: a token that names an existing
        // file or folder, or that holds a further "/" as no option does, is the file argument,
        // not a flag (a path that is not there is then reported, not passed over).
        const bool flag = !arg.empty() && (arg[0] == '-' || (arg[0] == '/' && !plat::FileExists(arg) &&
                                                             arg.find('/', 1) == std::string::npos));
        const std::string param = flag ? arg.substr(1) : arg;
        info.ParseParam(param.c_str(), flag ? TRUE : FALSE, i + 1 == m_args.size() ? TRUE : FALSE);
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
    switch (info.m_nShellCommand) {
        case CCommandLineInfo::FileNew:
            OnFileNew();
            return m_pMainWnd != nullptr;
        case CCommandLineInfo::FileOpen:
            return OpenDocumentFile(info.m_strFileName.c_str()) != nullptr;
        default:
            return TRUE;
    }
}

std::string CWinApp::GetProfileFile() const {
    plat::EnsureGuiApplication();
    std::string name = m_pszProfileName;
    if (name.empty()) {
        // The program file's name without its extension.
        name = plat::GetProgramPath();
        const std::size_t slash = name.find_last_of("/\\");
        if (slash != std::string::npos) name = name.substr(slash + 1);
        if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
        if (name.empty()) name = "marovex";
    }
    const std::string base =
        plat::ToCp932(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString());
    const std::string folder =
        base + "/" + (m_pszRegistryKey.empty() ? std::string("marovex") : m_pszRegistryKey);
    QDir().mkpath(QString::fromStdString(plat::ToUtf8(folder)));
    return folder + "/" + name + ".ini";
}

void CWinApp::LoadStdProfileSettings(UINT maxRecentFiles) {
    m_nMaxRecentFiles = std::min<UINT>(maxRecentFiles, ID_FILE_MRU_LAST - ID_FILE_MRU_FILE1 + 1);
    recentFiles_.clear();
    const std::string file = GetProfileFile();
    for (UINT i = 1; i <= m_nMaxRecentFiles; ++i) {
        const std::string path =
            plat::GetProfileString(file, "Recent File List", "File" + std::to_string(i), "");
        if (!path.empty()) recentFiles_.push_back(path);
    }
}

void CWinApp::AddToRecentFileList(std::string_view path) {
    if (m_nMaxRecentFiles == 0 || path.empty()) return;
    recentFiles_.erase(std::remove(recentFiles_.begin(), recentFiles_.end(), std::string(path)),
                       recentFiles_.end());
    recentFiles_.insert(recentFiles_.begin(), std::string(path));
    if (recentFiles_.size() > m_nMaxRecentFiles) recentFiles_.resize(m_nMaxRecentFiles);
    WriteRecentFiles();
}

void CWinApp::WriteRecentFiles() const {
    const std::string file = GetProfileFile();
    for (UINT i = 0; i < m_nMaxRecentFiles; ++i) {
        plat::WriteProfileString(file, "Recent File List", "File" + std::to_string(i + 1),
                                 i < recentFiles_.size() ? recentFiles_[i] : std::string());
    }
}

void CWinApp::OnOpenRecentFile(UINT id) {
    const std::size_t n = id - ID_FILE_MRU_FILE1;
    if (n >= recentFiles_.size()) return;
    const std::string path = recentFiles_[n];
    if (!OpenDocumentFile(path.c_str())) {
        recentFiles_.erase(recentFiles_.begin() + static_cast<std::ptrdiff_t>(n));
        WriteRecentFiles();
    }
}

CWinApp::~CWinApp() {
    // The frame goes before the application it reports to.
    templates_.clear();
    if (g_app == this) g_app = nullptr;
}

void CWinApp::AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate) {
    if (docTemplate) templates_.push_back(std::move(docTemplate));
}

void CWinApp::OnFileNew() {
    OpenDocumentFile(nullptr);
}

CDocument* CWinApp::OpenDocumentFile(const char* path) {
    CDocTemplate* t = GetDocTemplate();
    if (!t) return nullptr;
    CDocument* document = t->OpenDocumentFile(path);
    if (document && !m_pMainWnd) m_pMainWnd = t->GetFrame();
    if (document && path) AddToRecentFileList(path);
    return document;
}

void CWinApp::OnAppExit() {
    if (m_pMainWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::OnFilePrintSetup() {
    CPrintDialog dialog(TRUE);
    dialog.DoModal();
}

int CWinApp::Run() {
    plat::EnsureGuiApplication();
    int code = 0;
    if (!InitInstance()) {
        code = ExitInstance();
    } else {
        if (m_pMainWnd && m_pMainWnd->m_hWnd) QApplication::exec();
        code = ExitInstance();
    }
    // The frame, document and view go now, while the toolkit and the layer's registries they
    // use still exist: an application object that is a global outlives both.
    templates_.clear();
    return code;
}

CWinApp* AfxGetApp() {
    return g_app;
}

CWnd* AfxGetMainWnd() {
    return g_app ? g_app->m_pMainWnd : nullptr;
}

void PostQuitMessage(int exitCode) {
    QCoreApplication::exit(exitCode);
}

CWaitCursor::CWaitCursor() {
    plat::EnsureGuiApplication();
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

CWaitCursor::~CWaitCursor() {
    QApplication::restoreOverrideCursor();
}

void CWaitCursor::Restore() {
    // After a dialog changed the cursor, show the wait cursor again.
    QApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
}
