// Rotation curves: equally spaced angle points between pulse times, on a monotone piecewise
// cubic through the pulses, with the point rate at each point. Outputs are emptied on entry
// and filled on success; inputs are borrowed. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <vector>

// The cubic a·x³ + b·x² + c·x + d (stored a, b, c, d) through y1 at x = 0 and y2 at x = 1 with
// tangents by the segment kind (0 inner, −1 first, 1 last, others flat); a cubic whose slope
// changes sign inside the segment becomes the straight line from y1 to y2.
void HermiteCoefficients(double coefficients[4], float ignored, int segment, double y0, double y1, double y2,
                         double y3);
// The cubic of segment s (pulse s to pulse s + 1, m ≥ 3) of the time curve through the pulse
// times t[0 .. m − 1]: the first and the last segment take their one-sided tangents.
void PulseSegmentCoefficients(double k[4], int s, int m, const double t[]);
// Point rates of n ascending times: one-sided 1 / (t[1] − t[0]) and 1 / (t[n−1] − t[n−2]) at the
// ends, 2 / (t[i+1] − t[i−1]) between. Empty for n < 2.
void PointRates(std::vector<float>* out, int n, const double t[]);
// Angle points at d = pointsPerTurn / pulsesPerTurn points per pulse interval: trunc((m − 1)·d)
// + 1 times and their point rates (points per second). The count, or −1 for a non-positive
// per-turn value, m < 3, fewer than two points or a count beyond the int range.
int AnglePointTimes(std::vector<double>* outTimes, std::vector<float>* outRates, float pointsPerTurn,
                    float pulsesPerTurn, int m, const double pulseTimes[]);
// Pulse times of the edge mask (refined by SmoothPulseTimes, or raw), then their angle points;
// with rate 1.0 the times are in samples. The refinement's half-width narrows to what the
// pulses allow (FittingSmoothingHalfWidth). The number of angle points, or −1.
int CalcRotationCurve(std::vector<double>* outTimes, std::vector<float>* outRates, float pointsPerTurn,
                      float pulsesPerTurn, float rate, int n, const std::uint8_t mask[], bool refine,
                      int halfWidth);
