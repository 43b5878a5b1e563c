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
// Folder of the executable, ending in "/". The ini file and the program's working files
// ("dummy.csv", "TrigDisp.txt") live there.
std::string GetProgramFolder();
// Lets tests place the program elsewhere; an empty path restores the real one.
void SetProgramPathForTesting(std::string_view path);

}  // namespace plat
