// Converters of graph settings records written by older versions into the current layouts.
// The graphs' settings loaders read the old block and call these when the settings version
// they met asks for it; the converters only move bytes and cannot fail.
#pragma once

#include <cstddef>

inline constexpr std::size_t kTySettingsSize = 534;
inline constexpr std::size_t kOldTySettingsSize = 298;
inline constexpr std::size_t kFftSettingsSize = 1821;
inline constexpr std::size_t kFftSettings870Size = 870;
inline constexpr std::size_t kFftSettings1525Size = 1525;
inline constexpr std::size_t kCampbellSettingsSize = 2228;

// 534-byte T-Y settings from a 298-byte one; bytes it does not fill become 0.
void UpgradeTYSettingsFrom298(void* dest, const void* src);
// 1821-byte FFT settings from an 870-byte or a 1525-byte one; bytes not filled become 0.
void UpgradeFftSettingsFrom870(void* dest, const void* src);
void UpgradeFftSettingsFrom1525(void* dest, const void* src);
// Campbell settings (2228 bytes) whose counts were integers: the words at 0, 4, 8 and the 255
// words from 24 become floats of the same value; bytes 2108 on of `dest` keep what they held.
void UpgradeCampbellSettings(void* dest, const void* src);
