/*
 * Builds data file names and reads their fields back. The readers cut a path down to its bare name
 * and then search for "_" from the right: the last one opens the tail field, the one before it the
 * trigger number, and what stands in front of both is the test code. The check of a deletion
 * notice reuses these readers, so that a line counts only when its folder and test code are the
 * expected ones.
 */
#include "data/util/data_file_name.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/util/channel_id.h"
#include "data/util/path.h"
#include "data/util/text_scan.h"
#include "platform/text.h"

namespace {

constexpr std::size_t npos = std::string_view::npos;

// The file name without folder and extension.
std::string NamePart(std::string_view path) {
    return SplitPath(path).name;
}

// "TEST_0012_M001" has its last "_" at 9; the search in the front part "TEST_0012" finds the one
// at 4, and the text behind it is "0012". Both separators are required, so "0012_M001" gives an
// empty text.
std::string TriggerNoText(std::string_view path) {
    std::string name = NamePart(path);
    std::size_t last = FindLastCharOf(name, "_");
    if (last == npos) return {};
    std::string_view front = std::string_view(name).substr(0, last);
    std::size_t second = FindLastCharOf(front, "_");
    if (second == npos) return {};
    return std::string(front.substr(second + 1));
}

// The text behind the last "_" (kind letter and sequence number); false without a "_".
bool TailOfName(std::string_view path, std::string& tail) {
    std::string name = NamePart(path);
    std::size_t last = FindLastCharOf(name, "_");
    if (last == npos) return false;
    tail = name.substr(last + 1);
    return true;
}

}  // namespace

char* BuildDataFileName(char* out, std::string_view testCode, int triggerNo, int subNo, int kind,
                        int digits) {
    // %s needs a closing NUL, which a view does not promise; the copy also lets testCode lie in
    // out.
    std::string code(testCode);
    const char* format = digits == 5 ? "%s_%05d_%c%03d%s" : "%s_%04d_%c%03d%s";
    // This call only measures, so that a name too long for the buffer ends as an empty text and
    // not as a shortened name. The widths are minimums: trigger number 12345 takes five digits
    // even in the four-digit format.
    int n = std::snprintf(nullptr, 0, format, code.c_str(), triggerNo, GetChannelKindLetter(kind), subNo,
                          GetChannelKindExtension(kind));
    if (n < 0 || n >= MAX_PATH) {
        out[0] = '\0';
        return out;
    }
    std::snprintf(out, MAX_PATH, format, code.c_str(), triggerNo, GetChannelKindLetter(kind), subNo,
                  GetChannelKindExtension(kind));
    return out;
}

void GetTestCodeOfDataFile(char* out, std::string_view path) {
    std::string name = NamePart(path);
    std::size_t last = FindLastCharOf(name, "_");
    std::size_t second = last == npos ? npos : FindLastCharOf(std::string_view(name).substr(0, last), "_");
    CopyToPathBuffer(out, second == npos ? std::string_view() : std::string_view(name).substr(0, second));
}

char* GetTriggerNoTextOfDataFile(char* out, std::string_view path) {
    CopyToPathBuffer(out, TriggerNoText(path));
    return out;
}

int GetTriggerNoOfDataFile(std::string_view path) {
    std::string text = TriggerNoText(path);
    // -1 marks an absent or empty field; a field that does not begin with a number gives 0 from
    // atoi.
    return text.empty() ? -1 : std::atoi(text.c_str());
}

int GetTriggerNoDigits(std::string_view path) {
    return TriggerNoText(path).size() == 5 ? 5 : 4;
}

char GetKindLetterOfDataFile(std::string_view path) {
    std::string tail;
    if (!TailOfName(path, tail) || tail.empty()) return ' ';
    return tail[0];
}

void GetSubNoTextOfDataFile(char* out, std::string_view path) {
    std::string tail;
    if (!TailOfName(path, tail) || tail.size() < 2) {
        out[0] = '\0';
        return;
    }
    CopyToPathBuffer(out, std::string_view(tail).substr(1));
}

int GetSubNoOfDataFile(std::string_view path) {
    std::string tail;
    // A tail needs the letter and at least one more byte: "M" gives -1, "M001" is read from its
    // second byte and gives 1.
    if (!TailOfName(path, tail) || tail.size() < 2) return -1;
    return std::atoi(tail.c_str() + 1);
}

std::string TrigDeleteRecordName(std::string_view line, std::string_view dataFolder,
                                 std::string_view testCode) {
    line = line.substr(0, std::min<std::size_t>(line.size(), MAX_PATH));
    // No path holds a NUL: with one, the folder compared would not be the folder of the path.
    if (line.find('\0') != npos) return {};
    char folder[MAX_PATH];
    char name[MAX_PATH];
    char code[MAX_PATH];
    // The folder comes back without its closing separator (except for the root "/"), so dataFolder
    // must be passed without one to match.
    GetFolderOfPath(folder, line);
    GetFileNameOfPath(name, line);
    GetTestCodeOfDataFile(code, name);
    // A name without a test code is no record's.
    if (name[0] == '\0' || code[0] == '\0' || dataFolder != folder || testCode != code) return {};
    return name;
}

char FindRefusedTestCodeChar(std::string_view code) {
    constexpr std::string_view kRefused = "\\/:*?\"<>|._";
    // Steps by whole characters, so that only the first byte of each is compared.
    for (std::size_t i = 0; i < code.size(); i += plat::CharLength(code, i)) {
        if (kRefused.find(code[i]) != std::string_view::npos) return code[i];
    }
    return 0;
}

std::string RefusedTestCodeMessage(char c) {
    return std::string("試験コードに \"") + c + "\" が含まれています。計測できません";
}
