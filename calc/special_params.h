// The parameter records of the special functions of calculation lines, with the defaults a
// line starts from before its parameter text is read. Plain records, any thread.
#pragma once

#include <cstdint>

// Time units of DIFF, INTEGRAL and TIME_AVG.
enum CalcTimeUnit : std::int32_t {
    kTimeUnitPoint = 0,
    kTimeUnitMsec = 1,
    kTimeUnitSec = 2,
    kTimeUnitMinute = 3,
    kTimeUnitHour = 4,
};

// The three texts a line gives its result.
struct CalcLineTexts {
    char name[61] = {};
    char unit[31] = {};
    char remarks[101] = {};
};

struct FilterParams {
    std::int32_t source = -1;
    std::int32_t result = -1;
    std::int32_t filterType = 0;  // 0-2 FIR low/high/band-pass, 3-4 Butterworth low/high-pass
    std::int32_t normalized = 0;  // cut-offs already fractions of the sampling rate
    float highCutoff = 100.0f;
    float lowCutoff = 10.0f;
    std::int32_t order = 3;  // taps of a FIR filter
    CalcLineTexts texts;
    std::int32_t reverse = 0;  // filter the signal backwards in time
};

struct DiffParams {
    std::int32_t source = -1;
    std::int32_t result = -1;
    std::int32_t method = 0;
    std::int32_t timeUnit = kTimeUnitPoint;
    CalcLineTexts texts;
};

struct IntegralParams {
    std::int32_t source = -1;
    std::int32_t result = -1;
    std::int32_t method = 0;
    float initialValue = 0.0f;
    std::int32_t timeUnit = kTimeUnitPoint;
    CalcLineTexts texts;
};

struct PhaseParams {
    std::int32_t source = -1;
    std::int32_t result = -1;
    std::int32_t method = 0;
    std::int32_t correctionAngle = 0;  // degrees
    std::int32_t pulseChannel = -1;
    std::int32_t bit = 0;
    double threshold = 0.0;
    std::int32_t edge = 0;
    double pulsesPerRev = 1.0;
    CalcLineTexts texts;
};

struct EnvelopeParams {
    std::int32_t source = -1;
    std::int32_t result = -1;
    std::int32_t mode = 0;  // 0 time, 1 samples, 2 reference channel
    std::int32_t reference = -1;
    double width = 10.0;
    std::int32_t direction = 1;  // 1 maxima, else minima
    CalcLineTexts texts;
};

struct RpmParams {
    std::int32_t source = -1;
    std::int32_t result = -1;
    std::int32_t mode = 0;  // 0 rpm, 1 Hz
    double threshold = 0.0;
    std::int32_t edge = 0;
    double pulsesPerRev = 1.0;
    CalcLineTexts texts;
};

struct TimeAvgParams {
    std::int32_t source = -1;
    std::int32_t result = -1;
    std::int32_t mode = 0;  // 0 moving, 1 exponential
    double length = 3.0;
    std::int32_t timeUnit = kTimeUnitPoint;
    CalcLineTexts texts;
};

struct ResFreqParams {
    std::int32_t source = -1;
    std::int32_t result = -1;
    std::int32_t rate = 1000;  // Hz
    CalcLineTexts texts;
};
