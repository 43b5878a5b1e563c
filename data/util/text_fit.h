// Fitting CP932 texts to a byte width for fixed-width columns and report fields.
// n is a byte count; no function leaves half of a double-byte character behind. Pure.
#pragma once

#include <string>
#include <string_view>

// Makes the string n bytes long: pads with blanks, or cuts with TruncateDbcs (which may leave
// it one byte short). n of 0 or less does nothing.
void FitToWidth(std::string& text, int n);
// Cuts a string longer than n bytes to n bytes, or to n-1 when a double-byte character would
// be split. n of 0 or less, or a string not longer than n, does nothing.
void TruncateDbcs(std::string& text, int n);
// Appends blanks until the string has n bytes.
void PadWithBlanks(std::string& text, int n);
// Makes the string end with the suffix within n bytes; a string that was not longer than n is
// padded to n. Does nothing unless n > 0 and n > the suffix's length.
void FitToWidthWithSuffix(std::string& text, int n, std::string_view suffix);
// Cuts a string longer than n bytes at its front: mark followed by as many whole characters of
// its end as fit within n bytes. Does nothing unless n > 0 and n > the mark's length.
void CutFrontToWidth(std::string& text, int n, std::string_view mark);
// Copies text from its first non-blank byte on, without the terminator (the caller passes a
// zeroed buffer large enough for text); returns out.
char* CopyWithoutLeadingBlanks(char* out, const char* text);
// Removes trailing CR and LF bytes in place; returns text.
char* TrimLineEnd(char* text);
