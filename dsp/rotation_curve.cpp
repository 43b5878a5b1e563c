/*
 * Turns the pulses of an edge mask into equally spaced angle points and their rates.
 * CalcRotationCurve obtains the pulse times, smoothed or raw, and hands them to AnglePointTimes,
 * which evaluates a piecewise cubic at equal fractions of the pulse interval. For each interval
 * PulseSegmentCoefficients picks the neighbouring pulses and HermiteCoefficients fits the cubic.
 * PointRates then differences the finished times, so it has to run last.
 */
#include "dsp/rotation_curve.h"

#include <climits>
#include <cmath>

#include "dsp/pulse_edges.h"

void HermiteCoefficients(double coefficients[4], float, int segment, double y0, double y1, double y2,
                         double y3) {
    double m1 = 0.0, m2 = 0.0;
    if (segment == 0) {
        m1 = (y2 - y0) / 2;
        m2 = (y3 - y1) / 2;
    } else if (segment == -1) {
        // The tangent at the open end is chosen so that m1 + m2 = 2·(y2 − y1). That makes a
        // vanish, so an end segment is a parabola; the last segment mirrors this.
        m1 = 2 * (y2 - y1) - (y3 - y1) / 2;
        m2 = (y3 - y1) / 2;
    } else if (segment == 1) {
        m1 = (y2 - y0) / 2;
        m2 = 2 * (y2 - y1) - (y2 - y0) / 2;
    }
    double a = 2 * y1 + m1 + m2 - 2 * y2;
    double b = 3 * y2 - 2 * m1 - 3 * y1 - m2;
    double c = m1;
    auto slope = [&](double x) { return 3 * a * x * x + 2 * b * x + c; };
    bool keep;
    // The slope is itself a parabola with its vertex at turn. With the vertex inside the segment,
    // both halves must keep their sign; otherwise comparing the two ends is enough. Values 0, 10,
    // 11, 21 give a = 9, b = −13.5, c = 5.5 and a slope of −1.25 at 0.5, so time would run
    // backwards there and the line with c = 1 replaces the cubic.
    const double turn = a != 0.0 ? -b / (3 * a) : -1.0;
    if (a != 0.0 && turn >= 0.0 && turn <= 1.0)
        keep = slope(turn) * slope(0.0) > 0.0 && slope(1.0) * slope(turn) > 0.0;
    else
        keep = slope(1.0) * slope(0.0) > 0.0;
    if (!keep) {
        a = 0.0;
        b = 0.0;
        c = y2 - y1;
    }
    coefficients[0] = a;
    coefficients[1] = b;
    coefficients[2] = c;
    coefficients[3] = y1;
}

void PulseSegmentCoefficients(double k[4], int s, int m, const double t[]) {
    // The first segment has no earlier pulse and the last no later one; the repeated time only
    // fills an argument that this segment kind does not read. Segment 0 reads t[2], hence m ≥ 3.
    if (s == 0)
        HermiteCoefficients(k, 0.0f, -1, t[0], t[0], t[1], t[2]);
    else if (s == m - 2)
        HermiteCoefficients(k, 0.0f, 1, t[s - 1], t[s], t[s + 1], t[s + 1]);
    else
        HermiteCoefficients(k, 0.0f, 0, t[s - 1], t[s], t[s + 1], t[s + 2]);
}

void PointRates(std::vector<float>* out, int n, const double t[]) {
    out->clear();
    if (n < 2) return;
    std::vector<float>& r = *out;
    r.resize(n);
    r[0] = static_cast<float>(1.0 / (t[1] - t[0]));
    for (int j = 1; j < n - 1; ++j) r[j] = static_cast<float>(2.0 / (t[j + 1] - t[j - 1]));
    r[n - 1] = static_cast<float>(1.0 / (t[n - 1] - t[n - 2]));
}

int AnglePointTimes(std::vector<double>* outTimes, std::vector<float>* outRates, float pointsPerTurn,
                    float pulsesPerTurn, int m, const double pulseTimes[]) {
    if (outTimes != nullptr) outTimes->clear();
    if (outRates != nullptr) outRates->clear();
    if (outTimes == nullptr || outRates == nullptr || pulseTimes == nullptr) return -1;
    // The negated comparisons also refuse NaN.
    if (!(pointsPerTurn > 0.0f) || !(pulsesPerTurn > 0.0f) || m < 3) return -1;
    const double d = static_cast<double>(pointsPerTurn) / pulsesPerTurn;
    const double span = (m - 1) * d;
    // Counts come from settings: one beyond the int range is refused, not wrapped.
    if (!(span < INT_MAX - 1)) return -1;
    // Truncation keeps the last point from passing the last pulse. With 4 points and 2 pulses a
    // turn, d = 2, and 5 pulses give a span of 8 and 9 points.
    const int total = static_cast<int>(span);
    const int count = total + 1;
    if (count < 2) return -1;  // a point rate needs two points
    std::vector<double>& T = *outTimes;
    T.resize(count);
    int s = -1;
    double k[4] = {};
    for (int j = 0; j < count; ++j) {
        const double u = j / d;
        int segment = static_cast<int>(std::floor(u));
        // A point exactly on the last pulse has no segment of its own: in the example above j = 8
        // gives u = 4, which becomes segment 3 with x = 1.
        if (segment > m - 2) segment = m - 2;
        if (segment != s) {
            s = segment;
            PulseSegmentCoefficients(k, s, m, pulseTimes);
        }
        const double x = u - s;
        T[j] = ((k[0] * x + k[1]) * x + k[2]) * x + k[3];
    }
    PointRates(outRates, count, T.data());
    return count;
}

int CalcRotationCurve(std::vector<double>* outTimes, std::vector<float>* outRates, float pointsPerTurn,
                      float pulsesPerTurn, float rate, int n, const std::uint8_t mask[], bool refine,
                      int halfWidth) {
    // Emptied here as well, because a failure to get pulse times returns before AnglePointTimes
    // can do it.
    if (outTimes != nullptr) outTimes->clear();
    if (outRates != nullptr) outRates->clear();
    std::vector<double> pulses;
    int m;
    if (refine) {
        // A short record has fewer pulses than the full smoothing window needs (13 for one pulse
        // a turn): the window narrows to what they allow rather than refusing a record whose
        // angle points can be built.
        int marks = 0;
        for (int i = 0; mask != nullptr && i < n; ++i) marks += mask[i] != 0;
        m = SmoothPulseTimes(&pulses, pulsesPerTurn, rate, n, mask,
                             FittingSmoothingHalfWidth(pulsesPerTurn, marks, halfWidth));
    } else {
        m = PulseTimesFromMask(&pulses, pulsesPerTurn, rate, n, mask);
    }
    if (m < 0) return -1;
    return AnglePointTimes(outTimes, outRates, pointsPerTurn, pulsesPerTurn, m, pulses.data());
}
