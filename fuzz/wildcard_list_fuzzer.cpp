// The wildcard match of the directory search against a plain reference match, and the sorted
// name list: names from the input added, sorted and copied out, and a search with the input's
// pattern in a folder of known names, which must list exactly the names the pattern matches.
// The input is a pattern, a zero byte, and names separated by zero bytes.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/files/data_file_list.h"
#include "fuzz/fuzz_support.h"
#include "platform/dir_search.h"
#include "platform/file.h"
#include "platform/text.h"
#include "platform/win_types.h"

namespace {

std::vector<std::string_view> Characters(std::string_view s) {
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < s.size(); i += plat::CharLength(s, i))
        out.push_back(s.substr(i, plat::CharLength(s, i)));
    return out;
}

// "*" any run of characters, "?" one character, others equal but for the case of ASCII letters.
bool ReferenceMatch(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*") pattern = "*";
    const std::vector<std::string_view> p = Characters(pattern), n = Characters(name);
    // matched[j]: the pattern so far matches the first j characters of the name.
    std::vector<char> matched(n.size() + 1, 0), next(n.size() + 1);
    matched[0] = 1;
    for (std::string_view c : p) {
        if (c == "*") {
            for (std::size_t j = 1; j <= n.size(); ++j) matched[j] = matched[j] || matched[j - 1];
            continue;
        }
        next[0] = 0;
        for (std::size_t j = 1; j <= n.size(); ++j)
            next[j] = matched[j - 1] && (c == "?" || plat::EqualNoCase(c, n[j - 1]));
        matched.swap(next);
    }
    return matched[n.size()] != 0;
}

void CheckMatch(std::string_view pattern, std::string_view name) {
    const bool match = plat::MatchWildcard(pattern, name);
    if (match != ReferenceMatch(pattern, name)) __builtin_trap();
    if (!plat::MatchWildcard(name, name) || !plat::MatchWildcard("*", name)) __builtin_trap();
}

// Names of the search folder, made once: CP932 names, a folder, a hidden name.
const std::vector<std::string>& KnownNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list = {"TEST_00012_M000.MXD",
                                         "TEST_00012_V001.MXD",
                                         "test_00013_M000.mxd",
                                         "TEST_00012_R000.MXR",
                                         "TEST.MXC",
                                         "\x95\x5C\x8E\xA6.MXC",
                                         "\xB1\xB2",
                                         ".hidden",
                                         "a",
                                         "sub.MXD"};
        plat::CreateFolder(mvxfuzz::Folder() + "list");
        for (const std::string& name : list) {
            const std::string path = mvxfuzz::Folder() + "list/" + name;
            if (name == "sub.MXD") {
                plat::CreateFolder(path);
                continue;
            }
            plat::File file;
            if (!file.Open(path, "wb")) __builtin_trap();
        }
        return list;
    }();
    return names;
}

bool ByteLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

void CheckSorted(CDataFileList& list) {
    for (int i = 1; i < list.GetCount(); ++i)
        if (ByteLess(list.GetAt(i), list.GetAt(i - 1))) __builtin_trap();
}

// The buffer form: a prefix of the name on a character boundary, ending within the buffer.
void CheckCopies(CDataFileList& list) {
    std::unique_ptr<char[]> buffer(new char[CDataFileList::kBufferSize]);
    for (int i = -1; i <= list.GetCount(); ++i) {
        std::memset(buffer.get(), 'x', CDataFileList::kBufferSize);
        list.GetAt(buffer.get(), i);
        mvxfuzz::CheckTerminated(buffer.get(), CDataFileList::kBufferSize);
        const std::string name = list.GetAt(i);
        const std::size_t n = std::strlen(buffer.get());
        if (name.compare(0, n, buffer.get()) != 0) __builtin_trap();
        std::size_t boundary = 0;
        while (boundary < n) boundary += plat::CharLength(name, boundary);
        if (boundary != n) __builtin_trap();
        // Cut only where the whole name does not fit.
        if (n < name.size() && n + plat::CharLength(name, n) < CDataFileList::kBufferSize) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest = mvxfuzz::Bytes(data, size);
    // Names and patterns are paths or parts of them; longer texts would only time the
    // quadratic match.
    constexpr std::size_t kLongest = 2 * MAX_PATH;
    const std::string_view pattern = rest.substr(0, std::min(rest.find('\0'), kLongest));
    rest.remove_prefix(std::min(rest.size(), pattern.size() + 1));
    std::vector<std::string_view> names;
    while (!rest.empty() && names.size() < 16) {
        const std::string_view name = rest.substr(0, std::min(rest.find('\0'), kLongest));
        names.push_back(name);
        rest.remove_prefix(std::min(rest.size(), name.size() + 1));
    }

    CDataFileList list;
    for (std::string_view name : names) {
        CheckMatch(pattern, name);
        list.Add(std::string(name));
    }
    list.Sort();
    CheckSorted(list);
    CheckCopies(list);
    if (list.GetCount() > 0 && (list.RemoveAt(0) != 0 || list.RemoveAt(list.GetCount()) != -1))
        __builtin_trap();

    // The search sees the pattern as a name: its separators would lead to other folders.
    std::string name(pattern);
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';
    int expected = 0;
    for (const std::string& known : KnownNames()) expected += plat::MatchWildcard(name, known) ? 1 : 0;
    CDataFileList found;
    if (found.Find(mvxfuzz::Folder() + "list/" + name) != expected) __builtin_trap();
    for (int i = 0; i < found.GetCount(); ++i)
        if (!plat::MatchWildcard(name, found.GetAt(i))) __builtin_trap();
    CheckSorted(found);
    return 0;
}
