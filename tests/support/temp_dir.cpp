/*
 * Gives tests temporary changes to the process's surroundings, each lasting as long as an object.
 * TempDir makes the folder that ProgramFolder and ScopedWorkingFolder hold as a member, so it
 * exists before their constructor bodies run and is removed only after their destructor bodies.
 * Environment, working folder, file-size limit and signal handler belong to the whole process, so
 * nested objects of one kind must end in reverse order.
 */
#include "support/temp_dir.h"

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/file.h"
#include "platform/system_info.h"

namespace mvxtest {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/mvxtest-XXXXXX";
    // mkdtemp overwrites the six X's in place, so pattern must be writable and afterwards holds
    // the real name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;  // ASCII, so the same in CP932
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::File(std::string_view name) const {
    return path_ + "/" + std::string(name);
}

std::vector<std::string> TempDir::Names() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(path_, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

ProgramFolder::ProgramFolder() {
    plat::SetProgramPathForTesting(dir.File("marovex"));
}
ProgramFolder::~ProgramFolder() {
    plat::SetProgramPathForTesting("");
}
bool ProgramFolder::PutSampleFile(const std::string& bytes) const {
    return WriteBytes(dir.File("dummy.csv"), bytes);
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // Copied before setenv, which may invalidate the pointer; had_ tells an empty value from an
    // unset variable.
    if (const char* earlier = std::getenv(name)) {
        had_ = true;
        earlier_ = earlier;
    }
    setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    if (had_) {
        setenv(name_.c_str(), earlier_.c_str(), 1);
    } else {
        unsetenv(name_.c_str());
    }
}

ScopedWorkingFolder::ScopedWorkingFolder() : previous_(std::filesystem::current_path().string()) {
    std::filesystem::current_path(dir.path());
}

ScopedWorkingFolder::~ScopedWorkingFolder() {
    std::error_code ec;
    // Leaves the folder before dir's destructor removes it.
    std::filesystem::current_path(previous_, ec);
}

namespace {

volatile std::sig_atomic_t g_failedWrites = 0;

void CountFailedWrite(int) {
    g_failedWrites = g_failedWrites + 1;
}

}  // namespace

FullDisk::FullDisk(unsigned long long bytes) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit_ = limit.rlim_cur;
    g_failedWrites = 0;
    // Installed before the limit drops, because SIGXFSZ ends the process by default; once handled,
    // the write fails with EFBIG instead.
    signal_ = std::signal(SIGXFSZ, CountFailedWrite);
    // Only the soft limit changes, so the destructor can raise it again without privileges.
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit failed");
}

FullDisk::~FullDisk() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(limit_);
    setrlimit(RLIMIT_FSIZE, &limit);
    // Restored last, when the lowered limit is gone.
    std::signal(SIGXFSZ, signal_);
}

int FullDisk::FailedWrites() {
    return g_failedWrites;
}

bool WriteBytes(std::string_view path, std::string_view bytes) {
    plat::File f;
    return f.Open(path, "wb") && f.Write(bytes.data(), bytes.size()) && f.Close();
}

std::string ReadBytes(std::string_view path) {
    plat::File f;
    if (!f.Open(path, "rb")) return std::string();
    std::string out(static_cast<std::size_t>(f.Size()), '\0');
    if (!out.empty() && !f.Read(out.data(), out.size())) return std::string();
    return out;
}

}  // namespace mvxtest
