// The sampling rates of RO-1 recorders: the rate codes in the order the lists offer them, and
// each code's name and rate for the two base clocks (0 decimal, 1 based on 1.024). Pure tables,
// any thread.
#pragma once

inline constexpr int kRo1BaseClockDecimal = 0;
inline constexpr int kRo1BaseClockBinary = 1;

// Codes in list order (26).
int Ro1SamplingRateCount();
int Ro1SamplingRateCode(int index);
// The list position of a code, -1 for a code the list does not hold.
int Ro1SamplingRateIndexOfCode(int code);
// Name ("500Hz", "1.024kHz") and Hz of the code at a list position; null and 0.0 outside the
// list or for a base clock other than 0 and 1.
const char* Ro1SamplingRateName(int index, int baseClock);
double Ro1SamplingRateAt(int index, int baseClock);
// Hz of a code; 0.0 for a code the list does not hold or an unknown base clock.
double Ro1SamplingRate(int code, int baseClock);
