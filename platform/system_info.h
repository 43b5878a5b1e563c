// Facts about the machine and the running program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// Physical memory available to new allocations, in bytes (0 when unknown).
std::uint64_t GetAvailablePhysicalMemory();

// Full path of the running executable, as a program text.
std::string GetProgramPath();
// Folder of the executable, ending in "/".
std::string GetProgramFolder();
// The running executable as the system names it (an OS path, which tests never move): the
// program's own files that are installed beside it are found from here. Empty when unknown.
std::string GetExecutableOsPath();
// Folder of the program's settings and working files ("dummy.csv", "TrigDisp.txt", ...),
// ending in "/": the program folder when it is writable, else the user's configuration folder
// ("marovex" in $XDG_CONFIG_HOME or ~/.config), made when missing.
std::string GetSettingsFolder();
// The process's working folder, which relative paths start from, as a program text without a
// trailing "/"; empty when it cannot be told.
std::string GetCurrentFolder();
// Lets tests place the program elsewhere; an empty path restores the real one.
void SetProgramPathForTesting(std::string_view path);

}  // namespace plat
