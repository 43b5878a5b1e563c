/*
 * Matches names against wildcards and walks the entries of a folder that fit one. FindFirst splits
 * its argument into folder and name pattern, opens the folder and hands over to FindNext, which
 * reads on from the same handle until an entry matches. The handle is closed when the entries run
 * out, on Close, or when a new search begins.
 */
#include "platform/dir_search.h"

#include <sys/stat.h>

#include <vector>

#include "platform/file.h"
#include "platform/text.h"

namespace plat {
namespace {

// Splits a CP932 text into characters of one or two bytes.
std::vector<std::string_view> Characters(std::string_view s) {
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = CharLength(s, i);
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace

bool MatchWildcard(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*") pattern = "*";  // the old form of "everything", dotless names included
    std::vector<std::string_view> p = Characters(pattern);
    std::vector<std::string_view> n = Characters(name);
    // Greedy match with back-tracking to the last "*".
    std::size_t pi = 0, ni = 0, starP = std::string_view::npos, starN = 0;
    // On a mismatch the last "*" takes one more character and matching resumes behind it. "a*b" on
    // "acb": the star first takes nothing, "b" fails against "c", the star takes "c", then "b"
    // matches.
    while (ni < n.size()) {
        if (pi < p.size() && p[pi] == "*") {
            starP = pi++;
            starN = ni;
        } else if (pi < p.size() && (p[pi] == "?" || EqualNoCase(p[pi], n[ni]))) {
            ++pi;
            ++ni;
        } else if (starP != std::string_view::npos) {
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == "*") ++pi;
    return pi == p.size();
}

bool IsUnlistableFolder(std::string_view path) {
    if (path.empty() || !FileExists(path)) return false;
    DIR* dir = opendir(ToOsPath(path).c_str());
    if (dir == nullptr) return true;
    closedir(dir);
    return false;
}

bool FileFinder::FindFirst(std::string_view pattern, FindData& found) {
    Close();
    std::size_t cut = std::string_view::npos;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // The second byte of a double-byte character can equal "\\", so it is skipped and never
        // taken for a separator.
        if (IsLeadByte(pattern[i])) {
            ++i;
            continue;
        }
        if (pattern[i] == '\\' || pattern[i] == '/') cut = i;
    }
    std::string_view folder = cut == std::string_view::npos ? std::string_view() : pattern.substr(0, cut + 1);
    pattern_ = std::string(cut == std::string_view::npos ? pattern : pattern.substr(cut + 1));
    folder_ = ToOsPath(folder);
    dir_ = opendir(folder_.empty() ? "." : folder_.c_str());
    if (!dir_) return false;
    return FindNext(found);
}

bool FileFinder::FindNext(FindData& found) {
    if (!dir_) return false;
    while (dirent* entry = readdir(dir_)) {
        std::string_view os = entry->d_name;
        if (os == "." || os == "..") continue;
        std::string name;
        if (!FromOsPath(os, name)) continue;  // no CP932 form: not addressable by the program
        if (!MatchWildcard(pattern_, name)) continue;
        struct stat st;
        // stat follows symbolic links, so a link reports its target's type and size, and a
        // dangling link is passed over.
        if (stat((folder_ + entry->d_name).c_str(), &st) != 0) continue;
        found.name = std::move(name);
        found.isFolder = S_ISDIR(st.st_mode);
        found.size = found.isFolder ? 0 : static_cast<std::uint64_t>(st.st_size);
        found.modified = st.st_mtime;
        found.isHidden = os[0] == '.';
        return true;
    }
    Close();
    return false;
}

void FileFinder::Close() {
    if (dir_) closedir(dir_);
    dir_ = nullptr;
}

}  // namespace plat
