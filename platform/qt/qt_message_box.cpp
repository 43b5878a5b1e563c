/*
 * Shows message boxes in Qt for the platform's message box service, with the Win32 style bits
 * choosing the icon, the buttons and the default. The button group becomes a list of choices,
 * which first builds the buttons and then turns the clicked one back into its ID code. The
 * installer hands one shared object to the service and has to run before boxes can come from here.
 */
#include "platform/gui/qt_message_box.h"

#include <QMessageBox>
#include <QPushButton>

#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"
#include "platform/message_box.h"
#include "platform/qt/wnd_impl.h"

namespace plat {
namespace {

using gui_detail::ToQString;

class QtMessageBoxService : public MessageBoxService {
public:
    int Show(HWND owner, std::string_view text, std::string_view caption, UINT style) override {
        // Qt needs its application object before a widget is built, so this precedes the box.
        EnsureGuiApplication();
        CWnd* wnd = CWnd::FromHandle(owner);
        QMessageBox box(gui_detail::ParentWidget(wnd));
        box.setWindowTitle(ToQString(caption));
        box.setText(ToQString(text));
        switch (style & MB_ICONMASK) {
            case MB_ICONSTOP:
                box.setIcon(QMessageBox::Critical);
                break;
            case MB_ICONQUESTION:
                box.setIcon(QMessageBox::Question);
                break;
            case MB_ICONEXCLAMATION:
                box.setIcon(QMessageBox::Warning);
                break;
            case MB_ICONINFORMATION:
                box.setIcon(QMessageBox::Information);
                break;
            default:
                break;
        }
        struct Choice {
            int id;
            const char8_t* label;
            QMessageBox::ButtonRole role;
        };
        std::vector<Choice> choices;
        switch (style & MB_TYPEMASK) {
            case MB_OKCANCEL:
                choices = {{IDOK, u8"OK", QMessageBox::AcceptRole},
                           {IDCANCEL, u8"キャンセル", QMessageBox::RejectRole}};
                break;
            case MB_ABORTRETRYIGNORE:
                choices = {{IDABORT, u8"中止(&A)", QMessageBox::RejectRole},
                           {IDRETRY, u8"再試行(&R)", QMessageBox::AcceptRole},
                           {IDIGNORE, u8"無視(&I)", QMessageBox::AcceptRole}};
                break;
            case MB_YESNOCANCEL:
                choices = {{IDYES, u8"はい(&Y)", QMessageBox::YesRole},
                           {IDNO, u8"いいえ(&N)", QMessageBox::NoRole},
                           {IDCANCEL, u8"キャンセル", QMessageBox::RejectRole}};
                break;
            case MB_YESNO:
                choices = {{IDYES, u8"はい(&Y)", QMessageBox::YesRole},
                           {IDNO, u8"いいえ(&N)", QMessageBox::NoRole}};
                break;
            case MB_RETRYCANCEL:
                choices = {{IDRETRY, u8"再試行(&R)", QMessageBox::AcceptRole},
                           {IDCANCEL, u8"キャンセル", QMessageBox::RejectRole}};
                break;
            // Plain MB_OK lands here, as does a type not listed above.
            default:
                choices = {{IDOK, u8"OK", QMessageBox::AcceptRole}};
                break;
        }
        const int defaultId = DefaultButton(style);
        // Pairs each button with its ID, because a role does not identify a choice: retry and
        // ignore are both AcceptRole.
        std::vector<std::pair<QAbstractButton*, int>> buttons;
        for (const Choice& c : choices) {
            QPushButton* b = box.addButton(QString::fromUtf8(reinterpret_cast<const char*>(c.label)), c.role);
            buttons.emplace_back(b, c.id);
            if (c.id == defaultId) box.setDefaultButton(b);
        }
        // Blocks in an event loop of its own until the box closes; the buttons belong to the box
        // and live until Show returns.
        box.exec();
        for (const auto& [button, id] : buttons) {
            if (box.clickedButton() == button) return id;
        }
        // Closed by Escape or the close box: the cancelling answer where there is one.
        for (const Choice& c : choices) {
            if (c.id == IDCANCEL) return IDCANCEL;
        }
        // Without a cancel choice a yes/no box answers IDNO; abort/retry/ignore or a lone OK gives
        // the default button's ID.
        return (style & MB_TYPEMASK) == MB_YESNO ? IDNO : defaultId;
    }
};

}  // namespace

void InstallQtMessageBoxService() {
    // Static, because the service is passed as a bare pointer and must outlive this call.
    static QtMessageBoxService service;
    SetMessageBoxService(&service);
}

}  // namespace plat
