// A fresh temporary folder for one test, removed with everything in it at the end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mvxtest {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Folder as a program text (CP932), without a trailing separator.
    const std::string& path() const { return path_; }
    // path() + "/" + name
    std::string File(std::string_view name) const;
    // Names of the folder's entries, sorted (shows what a failed write left behind).
    std::vector<std::string> Names() const;

private:
    std::string path_;
};

// Places the program in a fresh folder while it lives (its settings and working files go there).
class ProgramFolder {
public:
    ProgramFolder();
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;
    bool PutSampleFile(const std::string& bytes) const;  // "dummy.csv"
    TempDir dir;
};

// Sets an environment variable while it lives; the earlier value (or its absence) comes back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::string earlier_;
    bool had_ = false;
};

// A fresh temporary folder is the working folder while one lives; the earlier working folder
// comes back at the end.
class ScopedWorkingFolder {
public:
    ScopedWorkingFolder();
    ~ScopedWorkingFolder();
    ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
    ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;
    TempDir dir;

private:
    std::string previous_;
};

// While one lives, writes to files of this process fail as on a full disk: the file-size limit
// is `bytes` (0 unless given), so a write past it fails. Files still open and reads are not
// affected.
class FullDisk {
public:
    explicit FullDisk(unsigned long long bytes = 0);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    // The writes that have failed on the limit since this one began (each raises the signal
    // the limit sends, which is counted instead of ending the process).
    static int FailedWrites();

private:
    unsigned long long limit_ = 0;  // the earlier soft limit
    void (*signal_)(int) = nullptr;
};

// Writes bytes to a file (program path); false on failure.
bool WriteBytes(std::string_view path, std::string_view bytes);
// Reads a whole file; empty when it cannot be read.
std::string ReadBytes(std::string_view path);

}  // namespace mvxtest
