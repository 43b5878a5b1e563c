// The tokenizers and line parsers on one line of text: the two tokenizers (the pieces they
// return joined with the delimiter give the line back), quote removal, the calculation-line
// parser (every field ends within its record field), the searches that skip second bytes, the
// width fitting of texts, the number texts and the command-line splitter. The first input byte
// is the delimiter, the next eight a number for the number texts, the rest the line.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calc/arithmetic_line.h"
#include "data/condition/condition_records.h"
#include "data/util/number_text.h"
#include "data/util/system_and_windows.h"
#include "data/util/text_fit.h"
#include "data/util/text_scan.h"
#include "data/util/tokenizer.h"
#include "fuzz/fuzz_support.h"
#include "platform/text.h"

namespace {

using Tokenizer = char* (*)(const char*, const char*);

// The tokens of the line; the line must come back from them.
std::vector<std::string> Tokens(Tokenizer next, const std::string& line, char delimiter) {
    const char delimiters[2] = {delimiter, '\0'};
    std::vector<std::string> tokens;
    for (char* token = next(line.c_str(), delimiters); token; token = next(nullptr, delimiters)) {
        if (std::strlen(token) > static_cast<std::size_t>(kTokenTextMax)) __builtin_trap();
        tokens.emplace_back(token);
        if (tokens.size() > line.size() + 1) __builtin_trap();
    }
    if (line.size() > static_cast<std::size_t>(kTokenTextMax)) {
        if (!tokens.empty()) __builtin_trap();
        return tokens;
    }
    std::string joined;
    for (std::size_t i = 0; i < tokens.size(); ++i)
        joined += (i ? std::string(1, delimiter) : "") + tokens[i];
    // A delimiter that ends the line leaves no empty token behind it.
    if (joined != line && joined + delimiter != line) __builtin_trap();
    return tokens;
}

std::string Unquoted(const std::string& text) {
    std::unique_ptr<char[]> out(new char[text.size() + 1]);
    RemoveQuotes(out.get(), text.c_str());
    std::string result(out.get());
    std::string expected;
    for (char c : text)
        if (c != '"') expected += c;
    if (result != expected) __builtin_trap();
    return result;
}

template <std::size_t N>
void CheckField(const char (&field)[N], const std::string* token) {
    mvxfuzz::CheckTerminated(field, N);
    if (token && Unquoted(*token).compare(0, std::strlen(field), field) != 0) __builtin_trap();
}

void Arithmetic(const std::string& line, char delimiter) {
    const std::vector<std::string> tokens = Tokens(StrTokQuoted, line, delimiter);
    ArithmeticInfo info;
    ParseArithmeticLine(&info, line.c_str(), delimiter);
    auto token = [&](std::size_t i) { return i < tokens.size() ? &tokens[i] : nullptr; };
    CheckField(info.result, token(0));
    CheckField(info.assignOp, token(1));
    CheckField(info.formula, token(2));
    CheckField(info.name, token(3));
    CheckField(info.unit, token(4));
    CheckField(info.remarks, token(5));
}

// The index is npos or the start of a character that is one of chars.
void CheckFound(std::string_view text, std::string_view chars, std::size_t at) {
    if (at == std::string_view::npos) return;
    if (at >= text.size() || chars.find(text[at]) == std::string_view::npos) __builtin_trap();
    std::size_t i = 0;
    while (i < at) i += plat::CharLength(text, i);
    if (i != at || plat::CharLength(text, at) != 1) __builtin_trap();
}

void Scans(std::string_view text, char delimiter) {
    const std::string chars = std::string(1, delimiter) + "\\/";
    CheckFound(text, chars, FindLastCharOf(text, chars));
    const std::size_t first = FindFirstCharOf(text, chars);
    CheckFound(text, chars, first);
    if (first != std::string_view::npos) {
        CheckFound(text, chars, FindFirstCharOf(text, chars, first + 1));
    }
    const std::size_t last = LastCharStart(text);
    if (text.empty() != (last == std::string_view::npos)) __builtin_trap();
    if (!text.empty() && last + plat::CharLength(text, last) != text.size()) __builtin_trap();
    (void)EndsWithSeparator(text);
}

// The text cut to at most n bytes on a character boundary (n or n - 1 when it was longer).
void CheckCut(const std::string& cut, const std::string& text, std::size_t n) {
    if (cut.size() > n || text.compare(0, cut.size(), cut) != 0) __builtin_trap();
    if (text.size() > n && cut.size() + 1 < n) __builtin_trap();
    std::size_t i = 0;
    while (i < cut.size()) i += plat::CharLength(text, i);
    if (i != cut.size()) __builtin_trap();
}

// n from 1 up (0 and below leave every text as it is).
void Fitting(const std::string& line, int n) {
    const std::size_t width = static_cast<std::size_t>(n);
    std::string text = line;
    TruncateDbcs(text, n);
    if (line.size() > width)
        CheckCut(text, line, width);
    else if (text != line)
        __builtin_trap();

    text = line;
    FitToWidth(text, n);
    if (line.size() > width)
        CheckCut(text, line, width);
    else if (text.size() != width || text.compare(0, line.size(), line) != 0)
        __builtin_trap();

    text = line;
    FitToWidthWithSuffix(text, n, "...");
    if (width > 3) {
        const bool longer = line.size() > width;
        if (longer ? text.size() > width : text.size() != width) __builtin_trap();
        if (longer && text.compare(text.size() - 3, 3, "...") != 0) __builtin_trap();
    }

    std::unique_ptr<char[]> copy(new char[line.size() + 1]());
    CopyWithoutLeadingBlanks(copy.get(), line.c_str());
    const std::size_t blanks = line.find_first_not_of(' ');
    if (line.substr(blanks == std::string::npos ? line.size() : blanks) != copy.get()) __builtin_trap();

    std::memcpy(copy.get(), line.c_str(), line.size() + 1);
    const std::size_t kept = std::strlen(TrimLineEnd(copy.get()));
    if (kept > line.size() || line.compare(0, kept, copy.get()) != 0) __builtin_trap();
    if (kept > 0 && (copy[kept - 1] == '\r' || copy[kept - 1] == '\n')) __builtin_trap();
}

void Numbers(const std::string& line, const std::uint8_t* bytes) {
    double value;
    std::memcpy(&value, bytes, sizeof value);
    // Out buffers of exactly the 32 bytes every result fits in.
    std::unique_ptr<char[]> out(new char[32]);
    auto check = [&](const char* text) {
        if (text != out.get()) __builtin_trap();
        mvxfuzz::CheckTerminated(out.get(), 32);
    };
    check(FormatFrequencyText(out.get(), value, bytes[0] & 1, bytes[1] & 1));
    check(FormatFrequencyTextByRef(out.get(), value, -value, 1, 1));
    check(FormatWithUnitPrefix(out.get(), value, (bytes[2] & 1) ? 'k' : 'M'));
    std::uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    check(FormatDottedQuad(out.get(), word));
    (void)HexTextToInt(line.c_str());
    (void)GetMagnitudeOrder(value);
    (void)RoundToInt(value);
    (void)RoundToInt64(value);
    if (CountBits16(word) > 16) __builtin_trap();
    (void)RateToPeriodMs(value);
}

// The pieces of a command line hold no quotes; quoted and joined they split the same.
void CommandLine(const std::string& line) {
    const std::vector<std::string> args = SplitCommandLine(line);
    std::string joined;
    for (const std::string& arg : args) {
        if (arg.find('"') != std::string::npos) __builtin_trap();
        joined += (joined.empty() ? "\"" : " \"") + arg + "\"";
    }
    if (SplitCommandLine(joined) != args) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 9) return 0;
    const char delimiter = static_cast<char>(data[0]);
    if (delimiter == '\0') return 0;
    const std::string_view rest = mvxfuzz::Bytes(data + 9, size - 9);
    const std::string line(rest.substr(0, rest.find('\0')));

    Tokens(StrTokDbcs, line, delimiter);
    Arithmetic(line, delimiter);
    Scans(rest, delimiter);
    Fitting(line, 1 + data[1] % 64);
    Numbers(line, data + 1);
    CommandLine(line);
    return 0;
}
