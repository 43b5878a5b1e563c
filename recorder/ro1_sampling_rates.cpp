/*
 * Turns RO-1 rate codes into list positions, names and rates in Hz by means of five parallel
 * tables that share one index. A code is first searched for in the code table, and its position
 * then picks the entry from the table of the chosen base clock. The tables are constant, so calls
 * depend on nothing but their arguments and may come in any order.
 */
#include "recorder/ro1_sampling_rates.h"

#include <iterator>

namespace {

// The codes were numbered as rates were added, so the faster-than-listed ones (20 and up) sit
// between the older codes.
const int kCodes[] = {0,  1,  2,  3,  4,  5,  6,  20, 7,  21, 8,  9,  22,
                      10, 23, 11, 12, 24, 13, 25, 14, 15, 16, 17, 18, 19};

// Position i belongs to kCodes[i] here and in the tables below. Code 20 stands at position 7, so
// it means 125 Hz here and 128 Hz in kBinary.
const double kDecimal[] = {1,     2,     5,     10,     20,     50,     100,     125,    200,
                           250,   500,   1000,  1250,   2000,   2500,   5000,    10000,  12500,
                           20000, 25000, 50000, 100000, 200000, 500000, 1000000, 2000000};
const double kBinary[] = {1.024, 2.048, 5.12,  10.24,  20.48,  51.2,   102.4,   128,    204.8,
                          256,   512,   1024,  1280,   2048,   2560,   5120,    10240,  12800,
                          20480, 25600, 51200, 102400, 204800, 512000, 1024000, 2048000};
const char* const kDecimalNames[] = {"1Hz",    "2Hz",    "5Hz",    "10Hz",    "20Hz",  "50Hz",    "100Hz",
                                     "125Hz",  "200Hz",  "250Hz",  "500Hz",   "1kHz",  "1.25kHz", "2kHz",
                                     "2.5kHz", "5kHz",   "10kHz",  "12.5kHz", "20kHz", "25kHz",   "50kHz",
                                     "100kHz", "200kHz", "500kHz", "1MHz",    "2MHz"};
const char* const kBinaryNames[] = {
    "1.024Hz",  "2.048Hz", "5.12Hz",   "10.24Hz",  "20.48Hz",  "51.2Hz",  "102.4Hz",  "128Hz",    "204.8Hz",
    "256Hz",    "512Hz",   "1.024kHz", "1.28kHz",  "2.048kHz", "2.56kHz", "5.12kHz",  "10.24kHz", "12.8kHz",
    "20.48kHz", "25.6kHz", "51.2kHz",  "102.4kHz", "204.8kHz", "512kHz",  "1.024MHz", "2.048MHz"};

constexpr int kCount = static_cast<int>(std::size(kCodes));
// Guards the lengths only, not the order: a new rate must go in at the same position in all five
// tables.
static_assert(std::size(kDecimal) == kCount && std::size(kBinary) == kCount &&
              std::size(kDecimalNames) == kCount && std::size(kBinaryNames) == kCount);

bool InList(int index) {
    return index >= 0 && index < kCount;
}

}  // namespace

int Ro1SamplingRateCount() {
    return kCount;
}

int Ro1SamplingRateCode(int index) {
    return InList(index) ? kCodes[index] : -1;
}

// Searches from the front because codes do not ascend with position: code 20 gives 7, code 7 gives
// 8.
int Ro1SamplingRateIndexOfCode(int code) {
    for (int i = 0; i < kCount; ++i)
        if (kCodes[i] == code) return i;
    return -1;
}

const char* Ro1SamplingRateName(int index, int baseClock) {
    if (!InList(index)) return nullptr;
    if (baseClock == kRo1BaseClockDecimal) return kDecimalNames[index];
    if (baseClock == kRo1BaseClockBinary) return kBinaryNames[index];
    return nullptr;
}

double Ro1SamplingRateAt(int index, int baseClock) {
    if (!InList(index)) return 0.0;
    if (baseClock == kRo1BaseClockDecimal) return kDecimal[index];
    if (baseClock == kRo1BaseClockBinary) return kBinary[index];
    return 0.0;
}

// An unknown code becomes position -1, which InList rejects, so it ends as 0.0 without a check
// here.
double Ro1SamplingRate(int code, int baseClock) {
    return Ro1SamplingRateAt(Ro1SamplingRateIndexOfCode(code), baseClock);
}
