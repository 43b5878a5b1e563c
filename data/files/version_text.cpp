/*
 * Orders, writes and tests the short version texts of record files.
 */
#include "data/files/version_text.h"

#include <cstring>

int CompareVersionText(const char* version, const char* other, std::size_t fieldSize) {
    for (std::size_t i = 0;; ++i) {
        // Past the field's end a zero is assumed, so a text filling all 7 bytes needs no
        // terminator.
        unsigned char a = i < fieldSize ? static_cast<unsigned char>(version[i]) : 0;
        unsigned char b = static_cast<unsigned char>(other[i]);
        if (a != b) return a < b ? -1 : 1;
        if (a == 0) return 0;
    }
}

void SetCurrentVersion(char* field) {
    std::memcpy(field, kCurrentVersion, sizeof kCurrentVersion);
}

bool IsBetaVersion(const char* version) {
    // The marker takes two bytes, so the last byte of the field is never tried as its start.
    for (std::size_t i = 0; i + 1 < kVersionFieldSize && version[i] != '\0'; ++i) {
        if (static_cast<unsigned char>(version[i]) == 0x83 &&
            static_cast<unsigned char>(version[i + 1]) == 0xC0)
            return true;
    }
    return false;
}
