/*
 * Realigns a signal by a rotation angle, using pulses from a rotating part as the angle reference.
 * Analog or digital pulses first become an edge mask; CalcPhaseFromEdges turns the mask into pulse
 * times, SampleAngles gives each signal sample an angle from those times, and ShiftByAngle picks
 * for each sample the value found a fixed angle away. Samples outside the pulses carry the angle
 * -1. ExtractBitLevels stands apart and unpacks one bit of integer samples into 0 or 1 levels.
 */
#include "dsp/phase_correction.h"

#include <cmath>

#include "dsp/pulse_edges.h"
#include "dsp/rotation_curve.h"

namespace {

constexpr int kPulseSmoothing = 5;

// The strict limits refuse a full turn in either direction, and a NaN as well.
bool OffsetInRange(float angleOffset) {
    return angleOffset > -360.0f && angleOffset < 360.0f;
}

}  // namespace

bool CalcPhaseFromAnalogPulses(std::vector<float>* out, float angleOffset, float pulsesPerTurn,
                               float pulseRate, int pulseCount, const float pulseSignal[], float threshold,
                               int edge, int polarity, float signalRate, int signalCount,
                               const float signal[]) {
    // Cleared here because a failed edge mask returns before CalcPhaseFromEdges would clear it.
    if (out != nullptr) out->clear();
    std::vector<std::uint8_t> mask;
    if (MakeEdgeMaskFromSignal(&mask, threshold, edge, polarity, pulseCount, pulseSignal) < 0) return false;
    return CalcPhaseFromEdges(out, angleOffset, pulsesPerTurn, pulseRate, pulseCount, mask.data(), signalRate,
                              signalCount, signal);
}

bool CalcPhaseFromDigitalPulses(std::vector<float>* out, float angleOffset, float pulsesPerTurn,
                                float pulseRate, int pulseCount, const std::uint8_t levels[], int edge,
                                int polarity, float signalRate, int signalCount, const float signal[]) {
    if (out != nullptr) out->clear();
    std::vector<std::uint8_t> mask;
    if (MarkPulseEdges(&mask, edge, polarity, pulseCount, levels) < 0) return false;
    return CalcPhaseFromEdges(out, angleOffset, pulsesPerTurn, pulseRate, pulseCount, mask.data(), signalRate,
                              signalCount, signal);
}

bool CalcPhaseFromEdges(std::vector<float>* out, float angleOffset, float pulsesPerTurn, float pulseRate,
                        int pulseCount, const std::uint8_t mask[], float signalRate, int signalCount,
                        const float signal[]) {
    if (out == nullptr) return false;
    out->clear();
    // The negated comparisons also refuse NaN rates and pulse counts per turn, which a plain <= 0
    // test would let through.
    if (!OffsetInRange(angleOffset) || !(pulsesPerTurn > 0.0f) || !(pulseRate > 0.0f) || pulseCount < 1 ||
        mask == nullptr || !(signalRate > 0.0f) || signalCount < 1 || signal == nullptr)
        return false;
    std::vector<double> times;
    // A result of 0 pulses passes the check below but is refused by SampleAngles. A single pulse
    // is accepted, yet it spans no segment, so no sample gets an angle.
    const int m = SmoothPulseTimes(&times, pulsesPerTurn, pulseRate, pulseCount, mask, kPulseSmoothing);
    if (m < 0) return false;
    std::vector<double> angles;
    if (!SampleAngles(&angles, signalRate, signalCount, pulsesPerTurn, m, times.data())) return false;
    return ShiftByAngle(out, angleOffset, signalCount, angles.data(), signal);
}

bool SampleAngles(std::vector<double>* out, float rate, int n, float pulsesPerTurn, int pulseTotal,
                  const double pulseTimes[]) {
    if (out == nullptr) return false;
    out->clear();
    if (!(rate > 0.0f) || n < 1 || !(pulsesPerTurn > 0.0f) || pulseTotal < 1 || pulseTimes == nullptr)
        return false;
    const double R = rate, P = pulsesPerTurn;
    const double* t = pulseTimes;
    const int m = pulseTotal;
    std::vector<double>& angles = *out;
    angles.assign(n, -1.0);
    // Sample j lies at j / R seconds on the same clock as the pulse times. Samples before the
    // first pulse are skipped and keep -1.
    int j = 0;
    while (j < n && j / R < t[0]) ++j;
    bool havePrevious = false;
    double previousTime = 0.0, previousAngle = 0.0;
    for (int s = 0; s <= m - 2 && j < n; ++s) {
        double k[4];
        if (m >= 3) {
            PulseSegmentCoefficients(k, s, m, t);
        } else {
            // Two pulses have no third for the end tangents: the straight line between them.
            k[0] = k[1] = 0.0;
            k[2] = t[1] - t[0];
            k[3] = t[0];
        }
        // Each segment between pulses gets a grid of Q points per turn, a multiple of 360 with at
        // least ten points per sample. For P = 1, R = 1000 and a segment of 0.125 s, w is 125, Q
        // is 360 × 4 = 1440 and the points lie 0.25 degrees apart. A segment of no length gives
        // cnt = 0, so the loop never divides by Q.
        const double w = std::ceil((t[s + 1] - t[s]) * R);
        const double Q = 360.0 * std::ceil(w * P * 10.0 / 360.0);
        const double cnt = std::ceil(Q / P);
        const double k0 = std::ceil(Q * s / P);
        double i = 0.0;
        // Points and samples advance together: a point earlier than the sample is remembered and
        // passed, and the first one at or after it settles the sample. Samples left when the
        // points run out go on to the next segment.
        while (j < n && j / R <= t[s + 1] && i < cnt) {
            const double point = k0 + i;
            const double x = point * P / Q - s;
            const double time = ((k[0] * x + k[1]) * x + k[2]) * x + k[3];
            // The angle counts on from the first pulse and is not wrapped at 360, so later turns
            // stay distinct for ShiftByAngle.
            const double angle = 360.0 * point / Q;
            const double sampleTime = j / R;
            if (time < sampleTime) {
                havePrevious = true;
                previousTime = time;
                previousAngle = angle;
                i += 1.0;
                continue;
            }
            // The nearer point in time wins, the earlier one on a tie. The remembered point may
            // come from the previous segment, so a sample just after a pulse still has both
            // neighbours.
            const bool takePrevious = havePrevious && sampleTime - previousTime <= time - sampleTime;
            angles[j] = takePrevious ? previousAngle : angle;
            ++j;
        }
    }
    // Samples after the last pulse keep −1.
    for (; j < n; ++j) angles[j] = -1.0;
    return true;
}

bool ShiftByAngle(std::vector<float>* out, float angleOffset, int n, const double angles[],
                  const float values[]) {
    if (out == nullptr) return false;
    out->clear();
    if (!OffsetInRange(angleOffset) || n < 1 || angles == nullptr || values == nullptr) return false;
    // A positive offset takes values from earlier angles and a negative one from later angles.
    // Zero copies everything, including samples that have no angle.
    const double shift = -static_cast<double>(angleOffset);
    if (shift == 0.0) {
        out->assign(values, values + n);
        return true;
    }
    out->assign(n, 0.0f);
    // SampleAngles leaves -1 only at the two ends, so trimming there is enough. The searches below
    // also need the remaining angles not to decrease, because k never moves back.
    int first = 0, last = n - 1;
    while (first < n && angles[first] == -1.0) ++first;
    while (last >= first && angles[last] == -1.0) --last;
    if (first > last) return true;  // no sample has an angle: nothing to shift
    std::vector<float>& o = *out;
    if (shift > 0.0) {
        int k = first;  // the first index after j with angles[k] >= target only moves forward
        for (int j = first; j <= last; ++j) {
            const double target = angles[j] + shift;
            if (k <= j) k = j + 1;
            while (k <= last && angles[k] < target) ++k;
            if (k > last) break;  // every later target lies beyond the last angle too
            // With angles 0, 10, 20, 30 and a shift of 14, sample 0 aims at 14 and takes index 1,
            // which is 4 degrees away against 6. Samples 2 and 3 aim beyond 30 and stay 0.
            const int source = std::fabs(target - angles[k - 1]) <= std::fabs(target - angles[k]) ? k - 1 : k;
            o[j] = values[source];
        }
    } else {
        int k = first - 1;  // the last index before j with angles[k] <= target, −1 for none
        for (int j = first; j <= last; ++j) {
            const double target = angles[j] + shift;
            while (k + 1 < j && angles[k + 1] <= target) ++k;
            // No earlier angle is low enough yet, so the output stays 0.
            if (k < first) continue;
            // Since k stays below j, k + 1 is at most j and within range. With the same angles and
            // a shift of -14, sample 2 aims at 6 and takes index 1.
            const int source = std::fabs(target - angles[k + 1]) <= std::fabs(target - angles[k]) ? k + 1 : k;
            o[j] = values[source];
        }
    }
    return true;
}

bool ExtractBitLevels(const std::int16_t samples[], int n, int bit, std::vector<std::uint8_t>* out) {
    if (out != nullptr) out->clear();
    if (n <= 0 || samples == nullptr || out == nullptr) return false;
    // Brings any bit number into 0 .. 31, as a shift by a negative or larger count is undefined:
    // 35 becomes 3 and -1 becomes 31. Bits 16 to 31 read the sign, because the sample is widened
    // to int first.
    const int shift = ((bit % 32) + 32) % 32;
    out->resize(n);
    for (int i = 0; i < n; ++i)
        (*out)[i] = static_cast<std::uint8_t>((static_cast<int>(samples[i]) >> shift) & 1);
    return true;
}
