// Error codes, their Japanese messages, and the error box that shows them.
// GetErrorText is pure; the show functions run on the user-interface thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/win_types.h"

// The last error of an operation: a code (0 for none) and an optional detail text, mostly
// the path concerned.
struct ErrorInfo {
    int code = 0;
    std::string detail;
};

// The caption of every error box.
inline constexpr const char* kErrorCaption = "Marovex LX Pelo";

// Writes the code's message (an empty text for a code without one) into a buffer of 260
// bytes and returns it.
char* GetErrorText(char* out, int code);
// The box's text: the message, and a non-empty detail on a new line as "[ detail ]".
std::string ComposeErrorMessage(int code, std::string_view detail);
std::string WithErrorDetail(std::string_view text, std::string_view detail);

// A folder whose entries cannot be listed; the lists that search it show it with its path.
inline constexpr const char* kFolderReadFailedText = "フォルダの読込みに失敗しました";
// Shows a modal stop box with an OK button owned by the window; a code of 0 shows nothing.
void ShowErrorMessage(HWND owner, const ErrorInfo& error);
void ShowErrorMessageV(HWND owner, int code, std::string_view detail);
