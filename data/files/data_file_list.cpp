/*
 * Collects file names from a directory search and keeps them in byte order. Find clears the list,
 * adds each match and sorts once at the end; names added later stay at the end until Sort is
 * called. ListDataFilesOfCode uses such a list for a coarse wildcard search and then keeps only
 * names whose parsed code and trigger text match exactly.
 */
#include "data/files/data_file_list.h"

#include <algorithm>
#include <cstring>

#include "data/util/data_file_name.h"
#include "data/util/path.h"
#include "platform/dir_search.h"
#include "platform/text.h"

namespace {

bool ByteLess(const std::string& a, const std::string& b) {
    // std::string compares chars, which are signed here; CP932 needs unsigned byte order.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // The lead byte 0x83 counts as 131 here and sorts after 'Z' (90); as a signed char it
        // would be -125 and sort before it.
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

}  // namespace

CDataFileList::CDataFileList(const char* pattern) {
    CDataFileList::Find(pattern);
}

CDataFileList::~CDataFileList() = default;

int CDataFileList::Find(const char* pattern) {
    names_.clear();
    plat::FileFinder finder;
    plat::FindData found;
    if (!pattern || !finder.FindFirst(pattern, found)) {
        Sort();
        return 0;
    }
    // FindFirst has already delivered an entry, so it is added before FindNext is asked.
    do {
        Add(found.name);
    } while (finder.FindNext(found));
    finder.Close();
    Sort();
    return GetCount();
}

int CDataFileList::Find(const std::string& pattern) {
    return Find(pattern.c_str());
}

void CDataFileList::Sort() {
    if (!names_.empty()) std::stable_sort(names_.begin(), names_.end(), ByteLess);
}

int CDataFileList::GetCount() {
    return static_cast<int>(names_.size());
}

char* CDataFileList::GetAt(char* buffer, int index) {
    const std::string& name = InRange(index) ? names_[static_cast<std::size_t>(index)] : emptyName_;
    std::size_t n = 0;
    while (n < name.size()) {
        std::size_t len = plat::CharLength(name, n);
        // At most 259 bytes are copied, leaving one for the terminator. With 258 bytes taken, a
        // double-byte character would reach 260, so the copy ends at 258.
        if (n + len > static_cast<std::size_t>(kBufferSize - 1)) break;
        n += len;
    }
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
    return buffer;
}

std::string CDataFileList::GetAt(int index) {
    return InRange(index) ? names_[static_cast<std::size_t>(index)] : emptyName_;
}

int CDataFileList::Add(const char* name) {
    names_.emplace_back(name ? name : "");
    return 0;
}

int CDataFileList::Add(const std::string& name) {
    return Add(name.c_str());
}

// Later names move down by one index, so a loop that removes while counting up would skip a name.
int CDataFileList::RemoveAt(int index) {
    if (!InRange(index)) return -1;
    names_.erase(names_.begin() + index);
    return 0;
}

void CDataFileList::Clear() {
    names_.clear();
}

std::vector<std::string> ListDataFilesOfCode(const std::string& folder, const std::string& code,
                                             const std::optional<std::string>& triggerText, const char* ext) {
    // Code "A" with trigger text "0001" searches for "A_0001_*"; without a trigger text it is
    // "A_*".
    std::string pattern = code + "_";
    if (triggerText) pattern += *triggerText + "_";
    pattern += "*";
    char path[MAX_PATH];
    JoinPathExt(path, folder, pattern, ext);
    std::vector<std::string> names;
    if (path[0] == '\0') return names;
    CDataFileList list;
    list.Find(path);
    for (int i = 0; i < list.GetCount(); ++i) {
        const std::string name = list.GetAt(i);
        char ownCode[MAX_PATH];
        GetTestCodeOfDataFile(ownCode, name);
        // This comparison is case-sensitive, unlike the directory search.
        if (code != ownCode) continue;
        if (triggerText) {
            char ownTrigger[MAX_PATH];
            if (*triggerText != GetTriggerNoTextOfDataFile(ownTrigger, name)) continue;
        }
        names.push_back(name);
    }
    return names;
}
