/*
 * Splits, joins, creates and shortens paths. Joining goes through SplitPath and MakePath, so
 * drive, folder and name are treated alike everywhere; the functions with an out buffer build the
 * whole result as a string first and then copy it. Bytes are examined by whole characters, because
 * a byte inside a multi-byte character can look like a separator. Creating folders is the one part
 * that touches the file system.
 */
#include "data/util/path.h"

#include <cstring>
#include <vector>

#include "data/util/text_scan.h"
#include "platform/file.h"
#include "platform/text.h"

namespace {
constexpr std::string_view kSeparators = "\\/";
}

// Copies all or nothing: 259 bytes is the longest text that fits with its NUL, and a longer one
// leaves an empty text, since a shortened path could name a different file.
bool CopyToPathBuffer(char* out, std::string_view text) {
    if (text.size() >= static_cast<std::size_t>(MAX_PATH)) {
        out[0] = '\0';
        return false;
    }
    // An empty view may hold a null pointer, which memcpy must not be given.
    if (!text.empty()) std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
    return true;
}

// The parts put together give the path again: "C:/a/b.c.txt" splits into "C:", "/a/", "b.c" and
// ".txt". The folder keeps its closing separator and the extension its dot; only the last dot
// counts, so ".cfg" is all extension.
PathParts SplitPath(std::string_view path) {
    PathParts parts;
    std::size_t pos = 0;
    if (path.size() >= 2 && path[1] == ':' && !plat::IsLeadByte(path[0])) {
        parts.drive = std::string(path.substr(0, 2));
        pos = 2;
    }
    std::string_view rest = path.substr(pos);
    std::size_t sep = FindLastCharOf(rest, kSeparators);
    std::size_t nameStart = sep == std::string_view::npos ? 0 : sep + 1;
    parts.folder = std::string(rest.substr(0, nameStart));
    std::string_view file = rest.substr(nameStart);
    std::size_t dot = FindLastCharOf(file, ".");
    parts.name = std::string(file.substr(0, dot));
    if (dot != std::string_view::npos) parts.ext = std::string(file.substr(dot));
    return parts;
}

std::string MakePath(std::string_view drive, std::string_view folder, std::string_view name,
                     std::string_view ext) {
    std::string path;
    if (!drive.empty()) {
        // Only the letter is used, so "C" and "C:" both give "C:".
        path += drive[0];
        path += ':';
    }
    if (!folder.empty()) {
        path += folder;
        if (!EndsWithSeparator(folder)) path += '/';
    }
    path += name;
    if (!ext.empty()) {
        if (ext[0] != '.') path += '.';
        path += ext;
    }
    return path;
}

namespace {
// folder + fileName, the folder split once for its drive; fileName is used as it stands.
std::string FolderAndFile(std::string_view folder, std::string_view fileName) {
    std::string work(folder);
    // Without the closing separator SplitPath would take the last folder for a file name:
    // "C:/data" has to become "C:/data/" to give the folder "/data/".
    if (!EndsWithSeparator(work)) work += '/';
    PathParts base = SplitPath(work);
    return MakePath(base.drive, base.folder, fileName, "");
}
}  // namespace

std::string JoinedPathExt(std::string_view folder, std::string_view name, std::string_view ext) {
    // With no folder the name keeps any folder of its own, and ext is appended as it stands, so it
    // must bring its dot.
    if (folder.empty()) return std::string(name) + std::string(ext);
    // Only the drive and folder of the name go: a dotted title keeps its dots.
    PathParts file = SplitPath(name);
    // Name and extension are joined again before ext is added: "/x/run1.5" with "csv" in "/d"
    // gives "/d/run1.5.csv".
    std::string fileName = file.name + file.ext;
    if (!ext.empty() && ext[0] != '.') fileName += '.';
    fileName += ext;
    return FolderAndFile(folder, fileName);
}

std::string JoinedPath(std::string_view folder, std::string_view file) {
    if (folder.empty()) return std::string(file);
    // Any folder in front of the file is dropped: "/x/a.mxd" in "/d" gives "/d/a.mxd".
    PathParts parts = SplitPath(file);
    return FolderAndFile(folder, parts.name + parts.ext);
}

char* JoinPathExt(char* out, std::string_view folder, std::string_view name, std::string_view ext) {
    // The result is complete before out is written, so folder or name may lie in out.
    CopyToPathBuffer(out, JoinedPathExt(folder, name, ext));
    return out;
}

char* JoinPath(char* out, std::string_view folder, std::string_view file) {
    CopyToPathBuffer(out, JoinedPath(folder, file));
    return out;
}

char* JoinSplitPathExt(char* out, std::string_view drive, std::string_view folder, std::string_view name,
                       std::string_view ext) {
    // The two are joined with nothing between them, so the drive must come with its colon to be
    // recognised as one.
    std::string whole(drive);
    whole += folder;
    return JoinPathExt(out, whole, name, ext);
}

std::string FolderOfPath(std::string_view path) {
    PathParts parts = SplitPath(path);
    // "/d/a.mxd" gives "/d", "/a.mxd" gives "/", and a bare file name gives an empty text.
    std::string folder = parts.drive + parts.folder;
    // The root folder keeps its separator: without it the path would turn relative.
    if (EndsWithSeparator(folder) && folder.size() > 1) folder.pop_back();
    return folder;
}

char* GetFolderOfPath(char* out, std::string_view path) {
    CopyToPathBuffer(out, FolderOfPath(path));
    return out;
}

char* GetFileNameOfPath(char* out, std::string_view path) {
    PathParts parts = SplitPath(path);
    CopyToPathBuffer(out, parts.name + parts.ext);
    return out;
}

void GetFileTitleOfPath(char* out, std::string_view path) {
    CopyToPathBuffer(out, SplitPath(path).name);
}

int MakeFolderTree(std::string_view path) {
    if (path.size() >= static_cast<std::size_t>(MAX_PATH)) return -1;
    // Reads the error of the latest file call, so it has to run right after the failed creation.
    auto missingPart = [] {
        plat::FileError e = plat::LastFileError();
        return e == plat::FileError::kNotFound || e == plat::FileError::kPathNotFound;
    };
    // Every folder above the last one, from the second byte on (a leading "/" is the root).
    for (std::size_t i = plat::CharLength(path, 0); i < path.size(); i += plat::CharLength(path, i)) {
        if (plat::CharLength(path, i) != 1 || (path[i] != '\\' && path[i] != '/')) continue;
        // A failure for another reason, such as a folder that exists, does not stop the walk. For
        // "/a/b/c" the loop creates "/a" and "/a/b"; the last folder follows below.
        if (!plat::CreateFolder(path.substr(0, i)) && missingPart()) return -1;
    }
    if (plat::CreateFolder(path)) return 0;
    // "Exists" may be a file of that name, and a folder refused creation is not there either:
    // only a folder that is there now counts.
    return !missingPart() && plat::FolderExists(path) ? 0 : -1;
}

// Shortens the text in place to at most n bytes by replacing middle folders with "...". The first
// and last parts are kept as long as they fit. A text that already fits, or a negative n, leaves
// the buffer untouched.
char* AbbreviatePath(char* path, int n) {
    std::string_view text(path);
    if (n < 0 || text.size() <= static_cast<std::size_t>(n)) return path;

    // Components, each with the separator that stood in front of it.
    std::vector<std::string> parts;
    std::size_t pos = 0;
    std::size_t colon = text.find(':');  // ":" is never the second byte of a character
    if (colon != std::string_view::npos) {
        parts.emplace_back(text.substr(0, colon + 1));
        pos = colon + 1;
    }
    char ellipsisSep = '\\';
    bool sawSep = false;
    std::string current;
    char currentSep = 0;
    auto flush = [&] {
        // Nothing collected means a leading or repeated separator, which makes no part of its own.
        if (current.empty()) return;
        if (parts.size() < 256) {
            // Without a drive the first part is the first folder; a path from the root keeps its "/".
            parts.push_back(parts.empty() ? (currentSep == '/' ? "/" + current : current)
                                          : std::string(1, currentSep) + current);
        }
        current.clear();
    };
    for (std::size_t i = pos; i < text.size(); i += plat::CharLength(text, i)) {
        std::size_t len = plat::CharLength(text, i);
        if (len == 1 && (text[i] == '\\' || text[i] == '/')) {
            flush();
            currentSep = text[i];
            // The "..." takes the separator that follows the first part, so the path keeps its own
            // style.
            if (!sawSep && !parts.empty()) {
                ellipsisSep = text[i];
                sawSep = true;
            }
            continue;
        }
        current.append(text.substr(i, len));
    }
    flush();

    std::string result;
    if (parts.size() < 2) {
        result = std::string(text);
    } else {
        std::size_t last = parts.size() - 1;
        std::size_t total = parts[last].size() + parts[0].size();
        std::size_t k = last - 1;
        // Adds parts from the back while they fit; the 4 is the separator plus "...".
        // "/home/user/data/a.mxd" with n 20 starts at 11, takes "/data" (5 + 11 + 4 = 20), refuses
        // "/user" and gives "/home/.../data/a.mxd".
        while (k > 0 && parts[k].size() + total + 4 <= static_cast<std::size_t>(n)) {
            total += parts[k].size();
            --k;
        }
        result = parts[0];
        result += ellipsisSep;
        result += "...";
        for (std::size_t i = k + 1; i <= last; ++i) result += parts[i];
    }
    // Cut to n bytes on a character boundary.
    if (result.size() > static_cast<std::size_t>(n)) {
        std::size_t keep = 0;
        while (keep < result.size() && keep + plat::CharLength(result, keep) <= static_cast<std::size_t>(n))
            keep += plat::CharLength(result, keep);
        result.resize(keep);
    }
    // Copied only now because text is a view of this same buffer. The result is shorter than the
    // original, so it fits with its NUL.
    std::memcpy(path, result.c_str(), result.size() + 1);
    return path;
}
