// Number texts, rounding and bit counts shared by the whole program. Out buffers are the
// caller's (32 bytes hold every result). Pure, any thread.
#pragma once

#include <cstdint>

// "%g" of the value, or "%gk" of value / 1000 with the k form and a magnitude of 1000 or more;
// "Hz" appended with addHz (12500 gives "12.5kHz").
char* FormatFrequencyText(char* out, double value, int kForm, int addHz);
// As FormatFrequencyText, but the reference decides the form, so one axis shares it.
char* FormatFrequencyTextByRef(char* out, double value, double reference, int kForm, int addHz);
// "%g%c" of value / 10^3 for prefix 'k' and value >= 10^3, of value / 10^6 for 'M' and
// value >= 10^6; otherwise "%g".
char* FormatWithUnitPrefix(char* out, double value, char prefix);
// "%d.%d.%d.%d" of the bytes from the most significant down.
char* FormatDottedQuad(char* out, std::uint32_t value);
// Hexadecimal digits read from the last character to the first; other characters add
// nothing; wraps in 32 bits.
std::uint32_t HexTextToInt(const char* text);
// Decimal digits of the integer part of the magnitude, minus one (3 for 1234.5).
int GetMagnitudeOrder(double value);
// Truncates toward zero and adds 1 when the remaining fraction is above 0.5: 0.5 goes down and
// negative values only truncate (-2.7 gives -2). Values beyond the range saturate.
int RoundToInt(double value);
std::int64_t RoundToInt64(double value);
// Set bits among bits 0 to 15.
int CountBits16(std::uint32_t value);
// Sample period in ms: 1000 / rate from 1 Hz up; below, the period of the first slow rate
// (60, 30, 10, 5, 2 s) not above the rate, 60000 ms when none is.
double RateToPeriodMs(double rate);
// Precisions read from files and settings, brought into what their dialogs offer before any
// format uses them: a channel's decimals 0 to 10; the CSV decimals (CsvDecimalPoint) -1 for
// "%g" (any negative value) or 0 to 20.
inline constexpr int kMaxChannelDecimals = 10;
inline constexpr int kMaxCsvDecimals = 20;
int ClampChannelDecimals(int decimals);
int ClampCsvDecimals(int decimals);
