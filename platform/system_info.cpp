/*
 * Answers questions about the machine and the process from /proc, the environment and the working
 * directory. GetSettingsFolder builds on GetProgramFolder and that on GetProgramPath, so a path
 * set for testing moves all three. The test path is shared between threads and is accessed under
 * g_pathLock.
 */
#include "platform/system_info.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/file.h"

namespace plat {
namespace {

std::mutex g_pathLock;
std::string g_testPath;

}  // namespace

std::uint64_t GetAvailablePhysicalMemory() {
    File f;
    if (!f.Open("/proc/meminfo", "rb")) return 0;
    std::string line;
    std::uint64_t freeKb = 0;
    bool haveFree = false;
    while (f.ReadLine(line)) {
        unsigned long long kb = 0;
        if (std::sscanf(line.c_str(), "MemAvailable: %llu kB", &kb) == 1) return kb * 1024ull;
        // MemFree is only remembered and the reading goes on, because a MemAvailable line further
        // down takes precedence.
        if (std::sscanf(line.c_str(), "MemFree: %llu kB", &kb) == 1) {
            freeKb = kb;
            haveFree = true;
        }
    }
    return haveFree ? freeKb * 1024ull : 0;  // kernels before 3.14 lack MemAvailable
}

std::string GetProgramPath() {
    {
        // The lock covers just the copy of the test path; the system is asked outside it.
        std::lock_guard<std::mutex> guard(g_pathLock);
        if (!g_testPath.empty()) return g_testPath;
    }
    std::string path;
    FromOsPath(GetExecutableOsPath(), path);
    return path;
}

std::string GetExecutableOsPath() {
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    // readlink writes no terminating zero, so the returned length decides where the path ends.
    return n <= 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(n));
}

std::string GetCurrentFolder() {
    char buffer[4096];
    if (getcwd(buffer, sizeof buffer) == nullptr) return std::string();
    std::string folder;
    if (!FromOsPath(buffer, folder)) return std::string();
    return folder;
}

std::string GetProgramFolder() {
    const std::string path = GetProgramPath();
    const std::size_t folder = FolderPartLength(path);
    // The last character of the folder part gives way to "/"; a path without a folder part yields
    // "./".
    return folder == 0 ? std::string("./") : path.substr(0, folder - 1) + "/";
}

std::string GetSettingsFolder() {
    const std::string program = GetProgramFolder();
    // W_OK asks about this process's real user, so the same installation can give different users
    // different folders.
    if (access(ToOsPath(program).c_str(), W_OK) == 0) return program;
    // A relative configuration home is to be ignored, as if it were unset.
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (configHome != nullptr && configHome[0] == '/') {
        base = configHome;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home != nullptr && home[0] != '\0' ? home : ".") + "/.config";
    }
    std::string folder;
    FromOsPath(base, folder);
    // The configuration folder comes first because the program's own folder is created inside it.
    CreateFolder(folder);
    folder += "/marovex";
    CreateFolder(folder);
    return folder + "/";
}

void SetProgramPathForTesting(std::string_view path) {
    std::lock_guard<std::mutex> guard(g_pathLock);
    g_testPath = std::string(path);
}

}  // namespace plat
