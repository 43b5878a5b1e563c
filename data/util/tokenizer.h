// Tokenizers for CP932 lines (CSV rows, formula lines). Unlike the runtime's tokenizer they
// return empty fields as empty tokens and never split at the second byte of a double-byte
// character. The two tokenizers share one state (where the next token starts and the token
// buffer): a token stays valid until the next call of either. User-interface thread only.
#pragma once

// Longest text the tokenizers accept, in bytes.
constexpr int kTokenTextMax = 10240;

// The next token of text (or, with null, of the text given last), or null at its end or for a
// text longer than kTokenTextMax.
char* StrTokDbcs(const char* text, const char* delimiters);
// As StrTokDbcs, but delimiters between double quotes do not split; the quotes stay.
char* StrTokQuoted(const char* text, const char* delimiters);
// out = text without its double quotes (out holds as many bytes as text); returns out.
char* RemoveQuotes(char* out, const char* text);
