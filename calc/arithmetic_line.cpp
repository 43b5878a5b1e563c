/*
 * Splits a definition line into the text fields of an ArithmeticInfo, in a fixed order. Only the
 * first tokenizer call gets the line; the later ones continue from its shared state, so nothing
 * else may tokenize in between. The first missing token ends the work.
 */
#include "calc/arithmetic_line.h"

#include <cstring>
#include <string>
#include <vector>

#include "data/util/text_fit.h"
#include "data/util/tokenizer.h"

namespace {

template <std::size_t N>
void CopyField(char (&field)[N], const char* token) {
    std::vector<char> unquoted(std::strlen(token) + 1);
    std::string text = RemoveQuotes(unquoted.data(), token);
    // N - 1 leaves room for the terminator, which the copy below includes in its size + 1 bytes.
    TruncateDbcs(text, static_cast<int>(N - 1));
    std::memcpy(field, text.c_str(), text.size() + 1);
}

}  // namespace

void ParseArithmeticLine(ArithmeticInfo* info, const char* line, char delimiter) {
    const char delimiters[2] = {delimiter, '\0'};
    char* token = StrTokQuoted(line, delimiters);
    if (!token) return;
    CopyField(info->result, token);
    if (!(token = StrTokQuoted(nullptr, delimiters))) return;
    CopyField(info->assignOp, token);
    if (!(token = StrTokQuoted(nullptr, delimiters))) return;
    CopyField(info->formula, token);
    if (!(token = StrTokQuoted(nullptr, delimiters))) return;
    CopyField(info->name, token);
    if (!(token = StrTokQuoted(nullptr, delimiters))) return;
    CopyField(info->unit, token);
    if (!(token = StrTokQuoted(nullptr, delimiters))) return;
    CopyField(info->remarks, token);
}
