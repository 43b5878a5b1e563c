// Version texts at the head of every record file: "2.00a" is written by this program, older
// texts select converting readers. Texts compare byte by byte as unsigned values up to their
// terminating zero (or the end of their field), a text that ends first being the smaller one.
#pragma once

#include <cstddef>

inline constexpr char kCurrentVersion[] = "2.00a";
inline constexpr std::size_t kVersionFieldSize = 7;

// <0, 0 or >0 as `version` (a field of at most `fieldSize` bytes) sorts before, equals or sorts
// after the zero-terminated `other`.
int CompareVersionText(const char* version, const char* other, std::size_t fieldSize = kVersionFieldSize);

// True when `version` equals `threshold` or sorts before it.
inline bool VersionUpTo(const char* version, const char* threshold) {
    return CompareVersionText(version, threshold) <= 0;
}

// True when a version field (at most kVersionFieldSize bytes) holds the Shift-JIS Greek small beta
// "β" that marks the beta releases.
bool IsBetaVersion(const char* version);

// Puts kCurrentVersion with its terminating zero into a version field of 7 bytes.
void SetCurrentVersion(char* field);
