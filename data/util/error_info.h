// Error codes, their Japanese messages, and the error box that shows them.
// GetErrorText is pure; the show functions run on the user-interface thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/win_types.h"

// The last error of an operation: a code (0 for none) and an optional detail text, mostly
// the path concerned, kept whole; a box shows at most kErrorDetailBytes of it.
struct ErrorInfo {
    int code = 0;
    std::string detail;
    // The refusal is for a file that is there already (its path is the detail), not for what
    // the code itself says: the box names the file's existence instead.
    bool fileExists = false;
};

// The caption of every error box.
inline constexpr const char* kErrorCaption = "Marovex LX Pelo";

// Writes the code's message (an empty text for a code without one) into a buffer of 260
// bytes and returns it.
char* GetErrorText(char* out, int code);
// The longest detail a box shows: the longest path the system opens. A longer one (a path made
// from a longer text) is shown by its end behind "…", so that the file's name stays in view.
inline constexpr int kErrorDetailBytes = 4095;
// The box's text: the message, and a non-empty detail on a new line as "[ detail ]".
std::string ComposeErrorMessage(int code, std::string_view detail);
// The message of an error record without its detail: the existing file's message for a refusal
// because of an existing file, else the code's.
std::string ErrorMessageOf(const ErrorInfo& error);
// The box's text of an error record: its message and its detail as above.
std::string ComposeErrorMessage(const ErrorInfo& error);
std::string WithErrorDetail(std::string_view text, std::string_view detail);

// A record refused because a file of its number exists (another copy of the program took it).
inline constexpr const char* kDataFileExistsText = "データファイルが既に存在します";
// The refusal of a write that would replace the file `path`: the code of a taken trigger
// number, shown as the file's existence.
ErrorInfo FileExistsError(std::string_view path);
// A folder whose entries cannot be listed; the lists that search it show it with its path.
inline constexpr const char* kFolderReadFailedText = "フォルダの読込みに失敗しました";
// Shows a modal stop box with an OK button owned by the window; a code of 0 shows nothing.
void ShowErrorMessage(HWND owner, const ErrorInfo& error);
void ShowErrorMessageV(HWND owner, int code, std::string_view detail);
