// Program-wide system helpers: the tracking log, free memory, starting programs, and the
// top-level window helpers (through plat::WindowServices). User-interface thread, except
// GetFreePhysicalMemory (any thread).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win_types.h"

// Appends one printf-formatted text (at most 1023 bytes, no line end added) to "Log.txt" in
// the current folder; nothing happens when the file cannot be opened. Always 0.
int AppendLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Available physical memory in bytes, 0xFFFFFFFF when there is more.
std::uint32_t GetFreePhysicalMemory();
// Starts the program of a command line (program and arguments separated by blanks, double
// quotes group a part with blanks in it); runs no shell. The show command has no meaning here.
// With wait, returns when the program has ended. 0, or -1 when it cannot be started.
int RunProgram(std::string_view commandLine, int showCommand, int wait);
// Splits a command line as RunProgram does.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);
// Brings the first top-level window whose title begins with the prefix (case-sensitive) to the front.
void ActivateWindowByTitle(std::string_view titlePrefix);
// 1 when a top-level window whose title begins with the prefix exists, else 0.
int FindWindowByTitle(std::string_view titlePrefix);
// Moves the window by dx, dy keeping its size.
void MoveWindowBy(HWND window, int dx, int dy);
