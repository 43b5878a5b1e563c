// Single-line and multi-line edits, with a limit counted in the program's bytes.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include "platform/gui/controls.h"
#include "platform/qt/controls_impl.h"

namespace plat::gui_detail {

// Builds one of two Qt widgets from the ES_ style bits: ES_MULTILINE gives a QPlainTextEdit, and
// the other styles below are looked at only for a QLineEdit, apart from ES_READONLY, which both
// take.
QWidget* MakeEdit(QWidget* parentWidget, DWORD style) {
    if (style & ES_MULTILINE) {
        auto* m = new QPlainTextEdit(parentWidget);
        m->setReadOnly(style & ES_READONLY);
        return m;
    }
    auto* e = new QLineEdit(parentWidget);
    e->setReadOnly(style & ES_READONLY);
    // The low two bits are one alignment field, not separate flags, so they are compared as a
    // number; 0 and 3 both end as left-aligned.
    const DWORD align = style & 3;
    e->setAlignment(align == ES_CENTER  ? Qt::AlignHCenter
                    : align == ES_RIGHT ? Qt::AlignRight
                                        : Qt::AlignLeft);
    if (style & ES_PASSWORD) e->setEchoMode(QLineEdit::Password);
    return e;
}

void ConnectEdit(QWidget* widget, HWND self) {
    if (auto* e = qobject_cast<QLineEdit*>(widget)) {
        // The lambda keeps the handle and looks the CEdit up on each edit, so an edit that is gone
        // by then is simply skipped. A limit of 0 means none. With a limit of 5 and characters of
        // two bytes, two characters (4) pass and a third (6) is refused.
        QObject::connect(e, &QLineEdit::textEdited, [self, e](const QString& text) {
            auto* edit = static_cast<CEdit*>(CWnd::FromHandle(self));
            if (!edit) return;
            auto* impl = static_cast<ControlImpl*>(edit->impl());
            // The limit counts the bytes the text will have in the program.
            if (edit->GetLimitText() > 0 && FromQString(text).size() > edit->GetLimitText()) {
                // Without the blocker this setText would emit textChanged and send an EN_CHANGE of
                // its own.
                const QSignalBlocker block(e);
                e->setText(impl->lastGoodText);
                MessageBeep(0);
                return;
            }
            // Reached only by text within the limit, so a refused edit has something valid to fall
            // back to.
            impl->lastGoodText = text;
        });
        QObject::connect(e, &QLineEdit::textChanged, [self] { NotifyCommand(self, EN_CHANGE); });
        NotifyFocus(e, self, EN_SETFOCUS, EN_KILLFOCUS);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(widget)) {
        QObject::connect(m, &QPlainTextEdit::textChanged, [self] { NotifyCommand(self, EN_CHANGE); });
    }
}

}  // namespace plat::gui_detail

using namespace plat::gui_detail;

void CEdit::SetLimitText(UINT maxBytes) {
    limit_ = maxBytes;
}

// Follows the EM_SETSEL convention: 0 and -1 select everything, a start of -1 removes the
// selection. Qt wants a length instead of an end, so 3 and 7 become setSelection(3, 4).
void CEdit::SetSel(int start, int end) {
    if (auto* e = As<QLineEdit>(this)) {
        if (start == 0 && end == -1) {
            e->selectAll();
        } else if (start == -1) {
            e->deselect();
        } else {
            e->setSelection(start, std::max(0, end - start));
        }
    }
}

void CEdit::SetReadOnly(BOOL readOnly) {
    if (auto* e = As<QLineEdit>(this)) e->setReadOnly(readOnly);
    if (auto* m = As<QPlainTextEdit>(this)) m->setReadOnly(readOnly);
}

void CEdit::ReplaceSel(std::string_view text) {
    if (auto* e = As<QLineEdit>(this)) e->insert(ToQString(text));
    if (auto* m = As<QPlainTextEdit>(this)) {
        QString plain = ToQString(text);
        // A line end of two characters becomes the single one Qt works with; a lone line feed
        // passes unchanged.
        plain.replace("\r\n", "\n");
        m->insertPlainText(plain);
    }
}
