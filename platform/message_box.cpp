/*
 * Picks who answers a message box: the innermost living responder first, then the installed
 * service, and failing both, standard error with the default button. Both are held as plain
 * pointers, neither locked nor owned here, so whoever installs a service keeps it alive until it
 * is replaced. Responders nest as a chain through previous_ and must end in reverse order of
 * creation.
 */
#include "platform/message_box.h"

#include <cstdio>

#include "platform/text.h"

namespace plat {
namespace {

MessageBoxService* g_service = nullptr;
ScopedMessageBoxResponder* g_responder = nullptr;

}  // namespace

MessageBoxService* SetMessageBoxService(MessageBoxService* service) {
    MessageBoxService* old = g_service;
    g_service = service;
    return old;
}

int DefaultButton(UINT style) {
    // One row per button type, one column per default position; rows with fewer than three buttons
    // repeat the last. MB_YESNO | MB_DEFBUTTON2 is 0x104: row 4, column 1, IDNO. Values outside
    // the table fall back to index 0.
    static const int kButtons[][3] = {
        {IDOK, IDOK, IDOK},      {IDOK, IDCANCEL, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE},
        {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO, IDNO},        {IDRETRY, IDCANCEL, IDCANCEL},
    };
    UINT type = style & MB_TYPEMASK;
    if (type >= sizeof kButtons / sizeof kButtons[0]) type = 0;
    UINT which = (style & MB_DEFMASK) >> 8;
    if (which > 2) which = 0;
    return kButtons[type][which];
}

int MessageBox(HWND owner, std::string_view text, std::string_view caption, UINT style) {
    if (g_responder) return g_responder->Answer({std::string(text), std::string(caption), style});
    if (g_service) return g_service->Show(owner, text, caption, style);
    std::string line = ToUtf8(caption) + ": " + ToUtf8(text) + "\n";
    std::fputs(line.c_str(), stderr);
    return DefaultButton(style);
}

ScopedMessageBoxResponder::ScopedMessageBoxResponder() : previous_(g_responder) {
    g_responder = this;
}

ScopedMessageBoxResponder::ScopedMessageBoxResponder(AnswerFunction answer)
    : answer_(std::move(answer)), previous_(g_responder) {
    g_responder = this;
}

ScopedMessageBoxResponder::~ScopedMessageBoxResponder() {
    g_responder = previous_;
}

int ScopedMessageBoxResponder::Answer(const Box& box) {
    // Recorded before an answer is sought, so an answer function that looks at boxes() finds this
    // box last.
    boxes_.push_back(box);
    if (!queue_.empty()) {
        int a = queue_.front();
        queue_.erase(queue_.begin());
        return a;
    }
    if (answer_) return answer_(box);
    return DefaultButton(box.style);
}

}  // namespace plat
