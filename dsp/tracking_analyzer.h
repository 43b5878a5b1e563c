// The spectra of a tracking analysis: a table of steps (say every 50 rpm from 1000 to 6000),
// the time at which the rotation reaches each step, and at each step one spectrum of a block of
// the analysed signal there: frequency spectra or order spectra in the time domain, or spectra
// of a signal resampled at equal angle points. Built on the FFT engine, whose frame, window,
// line, weighting and order settings it uses unchanged. Input arrays are borrowed and must
// outlive the computations; the step table is owned. One thread at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "dsp/fft_engine.h"

// Per-step status of the computations.
enum TrackingStepStatus : std::uint32_t {
    kStepComputed = 0,
    kStepNoTime = 1,
    kStepBlockOutside = 2,
    kStepBeyondBand = 3,  // computed; the highest orders lie beyond the analysed band
};

// out[j], j < count: the mean of in over ±half around first + j, the window cut at both ends
// of the n values; half <= 0 copies. The sums run in double and each mean is rounded to float.
void SmoothCentred(float out[], const float in[], int n, int first, int count, int half);
// n values on the grid k / rate of the linear interpolation of the curve (times, values) divided
// by divisor, extended along the first and the last segment. False for m < 2 or a missing input.
bool InterpolateCurveToGrid(std::vector<float>* out, float rate, int n, float divisor, int m,
                            const float values[], const double times[]);
// Index of the point of times[] nearest to t among the two that bracket it, searched forward from
// hint (the later only when strictly nearer); −1 when times[hint] is not before t or no later
// point reaches t.
int NearestTimeIndex(int count, const double times[], double t, int hint);

class CTrackingAnalyzer : public CFftEngine {
public:
    struct SignalInput {
        bool set = false;
        float rate = -1.0f;
        std::int32_t count = 0;
        const double* pointTimes = nullptr;  // resampled domain only
        const float* samples = nullptr;
        float pointsPerTurn = 1.0f;
        float sourceRate = -1.0f;  // rate before resampling, −1 when not given
    };

    void SetStepSource(int source) { stepSource = source; }
    void SetStepAxis(int axis) { stepAxis = axis; }
    void SetStepOptions(int align, int offsetUnit, double offset);
    void SetRotationSpeed(float rate, int count, const float samples[]);
    void SetPulseTimes(int count, const double times[], float factor);
    void SetStepCurve(float rate, int count, const float values[]);
    void SetStepCurveFromRates(int count, const double times[], const float values[]);
    void SetAnalysisSignal(float rate, int count, const float samples[]);
    void SetResampledAnalysisSignal(int count, const double pointTimes[], const float samples[],
                                    float pointsPerTurn, float sourceRate);
    void SetSecondSignal(float rate, int count, const float samples[]);
    void SetSecondResampledSignal(int count, const double pointTimes[], const float samples[],
                                  float pointsPerTurn, float sourceRate);

    // Step count of the range; −1 for a zero or negative step or a count beyond the int range.
    // Mode 2 (up and down) doubles the count.
    int SetStepRange(float start, float end, float step, int mode);
    // The step table by the step source and axis; its count, or −1.
    int BuildStepTable();
    // Copies the table; −1, with stepCount entries of both cleared, when it is not ready.
    int GetStepTable(double times[], float values[]) const;
    int GetStepCount() const { return stepCount; }

    // Rows of outputCount values per step (zero for status 1 and 2, overall 0 there).
    void ComputeStepSpectraComplex(CComplex out[], float overall[], std::uint32_t status[]);
    void ComputeStepSpectra(float out[], float overall[], std::uint32_t status[]);
    void ComputeStepOrders(float out[], float overall[], std::uint32_t status[], std::uint32_t lineCount[]);
    void ComputeStepOrderSpectraComplex(CComplex out[], float overall[], std::uint32_t status[],
                                        std::uint32_t lineCount[]);
    void ComputeStepOrderSpectra(float out[], float overall[], std::uint32_t status[],
                                 std::uint32_t lineCount[]);

    // Block start for a step at time t, −1 when the block does not fit.
    int LocateTimeBlock(double t) const;
    int LocateResampledBlock(double t, int hint) const;

    float pointsPerTurn = 1.0f;
    float stepStart = 0.0f;
    float stepEnd = 0.0f;
    float stepSize = 1.0f;
    std::int32_t stepMode = 0;
    std::int32_t stepSource = 0;
    std::int32_t stepAxis = 0;
    std::int32_t blockAlign = 0;
    std::int32_t blockOffsetUnit = 1;
    double blockOffset = 0.0;

    bool rotationSet = false;
    float rotationRate = -1.0f;
    std::int32_t rotationCount = 0;
    const float* rotationSamples = nullptr;

    bool curveSet = false;
    float curveRate = -1.0f;  // −1 when the curve has its own times
    std::int32_t curveCount = 0;
    const double* curveTimes = nullptr;
    const float* curveValues = nullptr;

    bool pulsesSet = false;
    std::int32_t pulseCount = 0;
    const double* pulseTimes = nullptr;
    float pulseFactor = 1.0f;

    SignalInput analysis;
    SignalInput second;

    std::int32_t stepCount = 0;
    std::vector<double> stepTimes;
    std::vector<float> stepValues;
    bool tableReady = false;

private:
    double BlockStartOffset(double rate) const;
    // Candidate steps found as crossings of the step values on the step curve.
    int FindStepCrossings(std::vector<double>* times, std::vector<float>* values) const;
    // The curve value at t: the nearest sample, or the nearer timed point from the hint.
    float CurveValueAt(double t, int* hint) const;
    // Power lines of one block into the row (rowLines values) and its band power.
    double BlockPowerLines(float row[], int rowLines, const float x[]);
    // Runs the per-step loop of the resampled domain; row(i, start) clears row i and, for a
    // block start, fills it and returns the block's band power.
    template <typename Row>
    void ResampledSteps(float overall[], std::uint32_t status[], std::uint32_t lineCount[], Row&& row);

    std::vector<CComplex> block;
    std::vector<float> power;
};
