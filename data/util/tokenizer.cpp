/*
 * Splits a text into tokens, one per call. A text argument starts a new run and null continues it;
 * both public tokenizers use the same function and differ only in whether quotes suspend
 * splitting. The state points into the caller's text, which must stay alive and unchanged until
 * the run is over, while tokens are copied out.
 */
#include "data/util/tokenizer.h"

#include <cstring>
#include <string_view>

#include "platform/text.h"

namespace {

struct TokenizerState {
    const char* next = nullptr;
    const char* end = nullptr;
    char token[kTokenTextMax + 1] = {};  // a full-length token and its terminator
};

TokenizerState g_state;

char* NextToken(const char* text, const char* delimiters, bool quotes) {
    if (text) {
        std::size_t length = std::strlen(text);
        // The limit ensures that a token fits the buffer. The position is cleared too, so a
        // following call with null does not resume the previous text.
        if (length > static_cast<std::size_t>(kTokenTextMax)) {
            g_state.next = g_state.end = nullptr;
            return nullptr;
        }
        g_state.next = text;
        g_state.end = text + length;
    }
    g_state.token[0] = '\0';
    if (!g_state.next || g_state.next >= g_state.end) return nullptr;

    std::string_view rest(g_state.next, static_cast<std::size_t>(g_state.end - g_state.next));
    std::string_view delims(delimiters ? delimiters : "");
    bool insideQuotes = false;
    std::size_t taken = 0;
    std::size_t i = 0;
    bool hitDelimiter = false;
    while (i < rest.size()) {
        std::size_t len = plat::CharLength(rest, i);
        if (len == 1) {
            char c = rest[i];
            if (quotes && c == '"')
                insideQuotes = !insideQuotes;
            else if (!insideQuotes && delims.find(c) != std::string_view::npos) {
                hitDelimiter = true;
                break;
            }
        }
        std::memcpy(g_state.token + taken, rest.data() + i, len);
        taken += len;
        i += len;
    }
    g_state.token[taken] = '\0';
    // Steps over the delimiter, so "a,,b" gives "a", an empty token and "b".
    g_state.next += i + (hitDelimiter ? 1 : 0);
    if (!hitDelimiter) g_state.next = g_state.end;
    return g_state.token;
}

}  // namespace

char* StrTokDbcs(const char* text, const char* delimiters) {
    return NextToken(text, delimiters, false);
}

char* StrTokQuoted(const char* text, const char* delimiters) {
    return NextToken(text, delimiters, true);
}

// out may be text itself, as the write position never passes the read position. Testing single
// bytes is enough: a double quote (0x22) is never the second byte of a character.
char* RemoveQuotes(char* out, const char* text) {
    char* o = out;
    for (; *text; ++text)
        if (*text != '"') *o++ = *text;
    *o = '\0';
    return out;
}
