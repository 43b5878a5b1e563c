/*
 * Program helpers over the platform layer: a log append, a clamped free-memory reading, program
 * start, and window operations by title. RunProgram takes its argument list from SplitCommandLine,
 * and both title functions share one search that returns the first match in enumeration order.
 * Nothing is kept between calls: the log is opened and closed each time, and missing window
 * services count as no window found.
 */
#include "data/util/system_and_windows.h"

#include <cstdarg>
#include <cstdio>

#include "platform/file.h"
#include "platform/process.h"
#include "platform/system_info.h"
#include "platform/window_services.h"

int AppendLog(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    plat::File file;
    if (file.Open("Log.txt", "a")) {
        file.WriteText(text);
        file.Close();
    }
    return 0;
}

std::uint32_t GetFreePhysicalMemory() {
    std::uint64_t available = plat::GetAvailablePhysicalMemory();
    // Clamped before the cast: 5 GiB free (0x140000000) would otherwise wrap to 0x40000000 and
    // read as 1 GiB.
    return available > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<std::uint32_t>(available);
}

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
    // Blanks and double quotes are below 0x40 and never the second byte of a character.
    std::vector<std::string> args;
    std::string current;
    bool inQuotes = false;
    bool hasArg = false;
    for (char c : commandLine) {
        if (c == '"') {
            inQuotes = !inQuotes;
            // A quote alone starts an argument, so a "" b gives three arguments with an empty one
            // in the middle, while a run of blanks gives none.
            hasArg = true;
        } else if (!inQuotes && (c == ' ' || c == '\t')) {
            if (hasArg) args.push_back(std::move(current));
            // The move above leaves current in an unspecified state; clear makes it empty again.
            current.clear();
            hasArg = false;
        } else {
            current += c;
            hasArg = true;
        }
    }
    // The last argument has no blank behind it. An unclosed quote ends here too, with the blanks
    // after it kept in the argument.
    if (hasArg) args.push_back(std::move(current));
    return args;
}

int RunProgram(std::string_view commandLine, int showCommand, int wait) {
    std::vector<std::string> args = SplitCommandLine(commandLine);
    if (args.empty()) return -1;
    return plat::StartProcess(args, wait != 0) ? 0 : -1;
}

namespace {

HWND FindFirstByTitle(std::string_view prefix) {
    plat::WindowServices* services = plat::GetWindowServices();
    if (!services) return nullptr;
    for (HWND window : services->EnumTopLevelWindows()) {
        std::string title = services->GetWindowTitle(window);
        if (title.size() > 1023) title.resize(1023);  // titles are read up to 1023 bytes
        // An empty prefix matches the first window enumerated.
        if (title.compare(0, prefix.size(), prefix) == 0 && title.size() >= prefix.size()) return window;
    }
    return nullptr;
}

}  // namespace

void ActivateWindowByTitle(std::string_view titlePrefix) {
    if (HWND window = FindFirstByTitle(titlePrefix)) plat::GetWindowServices()->SetForegroundWindow(window);
}

int FindWindowByTitle(std::string_view titlePrefix) {
    return FindFirstByTitle(titlePrefix) ? 1 : 0;
}

void MoveWindowBy(HWND window, int dx, int dy) {
    plat::WindowServices* services = plat::GetWindowServices();
    RECT r;
    if (!services || !services->GetNormalRect(window, &r)) return;
    services->MoveWindow(window, r.left + dx, r.top + dy, r.right - r.left, r.bottom - r.top, true);
}
