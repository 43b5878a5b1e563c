#include "platform/gui/win_app.h"

#include <QApplication>
#include <QCursor>

#include "platform/gui/doc_view.h"
#include "platform/gui/printing.h"
#include "platform/gui/wnd.h"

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
    app.m_args.clear();
    for (int i = 1; i < argc; ++i) app.m_args.emplace_back(argv[i]);
    return app.Run();
}

}  // namespace plat

CWinApp::CWinApp() {
    g_app = this;
    AddCommand(ID_FILE_NEW, &CWinApp::OnFileNew);
    AddCommand(ID_APP_EXIT, &CWinApp::OnAppExit);
    AddCommand(ID_FILE_PRINT_SETUP, &CWinApp::OnFilePrintSetup);
}

CWinApp::~CWinApp() {
    // The frame goes before the application it reports to.
    templates_.clear();
    if (g_app == this) g_app = nullptr;
}

void CWinApp::AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate) {
    if (docTemplate) templates_.push_back(std::move(docTemplate));
}

void CWinApp::OnFileNew() { OpenDocumentFile(nullptr); }

CDocument* CWinApp::OpenDocumentFile(const char* path) {
    CDocTemplate* t = GetDocTemplate();
    if (!t) return nullptr;
    CDocument* document = t->OpenDocumentFile(path);
    if (document && !m_pMainWnd) m_pMainWnd = t->GetFrame();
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
    if (!InitInstance()) return ExitInstance();
    if (m_pMainWnd && m_pMainWnd->m_hWnd) QApplication::exec();
    return ExitInstance();
}

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

void PostQuitMessage(int exitCode) { QCoreApplication::exit(exitCode); }

CWaitCursor::CWaitCursor() {
    plat::EnsureGuiApplication();
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

CWaitCursor::~CWaitCursor() { QApplication::restoreOverrideCursor(); }

void CWaitCursor::Restore() {
    // After a dialog changed the cursor, show the wait cursor again.
    QApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
}
