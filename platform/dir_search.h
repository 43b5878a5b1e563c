// Directory search with "*" and "?" wildcards, as the program's file dialogs and lists use it.
// Letters match case-insensitively (ASCII only); "?" stands for one character, a double-byte
// character counting as one. Names without a CP932 form are skipped.
#pragma once

#include <dirent.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace plat {

struct FindData {
    std::string name;          // CP932, without the folder
    std::uint64_t size = 0;    // bytes
    std::time_t modified = 0;  // modification time
    bool isFolder = false;
    bool isHidden = false;  // names starting with "."
};

// Wildcard match of one name (both CP932).
bool MatchWildcard(std::string_view pattern, std::string_view name);

// True when `path` exists but its entries cannot be listed (it is no folder, or reading it is
// not permitted), which a search that finds nothing would hide.
bool IsUnlistableFolder(std::string_view path);

// One search at a time; `FindFirst` restarts it. Entries "." and ".." are not reported.
class FileFinder {
public:
    FileFinder() = default;
    ~FileFinder() { Close(); }
    FileFinder(const FileFinder&) = delete;
    FileFinder& operator=(const FileFinder&) = delete;

    // `pattern` is a folder and a wildcard name ("data/*.MXD", "C:\\x\\T_*.MX?"); a pattern
    // without a folder searches the current one.
    bool FindFirst(std::string_view pattern, FindData& found);
    bool FindNext(FindData& found);
    void Close();

private:
    DIR* dir_ = nullptr;
    std::string folder_;   // operating-system form, with a trailing "/" unless empty
    std::string pattern_;  // CP932 name pattern
};

}  // namespace plat
