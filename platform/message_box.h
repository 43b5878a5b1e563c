// Message boxes. The GUI layer installs the implementation that shows them; tests install a
// responder that answers and records every box. Without either, a box is written to standard
// error and answered with its default button. Callable from the user-interface thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win_types.h"

// Buttons
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_TYPEMASK = 0xF;
// Icons
constexpr UINT MB_ICONSTOP = 0x10;
constexpr UINT MB_ICONHAND = MB_ICONSTOP;
constexpr UINT MB_ICONERROR = MB_ICONSTOP;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_ICONASTERISK = MB_ICONINFORMATION;
constexpr UINT MB_ICONMASK = 0xF0;
// Default button
constexpr UINT MB_DEFBUTTON1 = 0x000;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_DEFBUTTON3 = 0x200;
constexpr UINT MB_DEFMASK = 0xF00;
// Answers
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

namespace plat {

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    virtual int Show(HWND owner, std::string_view text, std::string_view caption, UINT style) = 0;
};

// Installs the service that shows boxes (null removes it); returns the previous one.
MessageBoxService* SetMessageBoxService(MessageBoxService* service);

// Shows a box with CP932 texts and returns the button pressed (IDOK ... IDNO).
int MessageBox(HWND owner, std::string_view text, std::string_view caption, UINT style);

// The button a box answers with when nobody presses one.
int DefaultButton(UINT style);

// For tests: answers every box while it lives and records what was asked. Answers come from
// the queue given with Push, then from the answer function, then from the box's default.
class ScopedMessageBoxResponder {
public:
    struct Box {
        std::string text;
        std::string caption;
        UINT style = 0;
    };
    using AnswerFunction = std::function<int(const Box&)>;

    ScopedMessageBoxResponder();
    explicit ScopedMessageBoxResponder(AnswerFunction answer);
    ~ScopedMessageBoxResponder();
    ScopedMessageBoxResponder(const ScopedMessageBoxResponder&) = delete;
    ScopedMessageBoxResponder& operator=(const ScopedMessageBoxResponder&) = delete;

    void Push(int answer) { queue_.push_back(answer); }
    const std::vector<Box>& boxes() const { return boxes_; }
    int Answer(const Box& box);

private:
    AnswerFunction answer_;
    std::vector<int> queue_;
    std::vector<Box> boxes_;
    ScopedMessageBoxResponder* previous_;
};

}  // namespace plat
