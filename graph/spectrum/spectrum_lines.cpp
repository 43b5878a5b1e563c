#include "graph/spectrum/spectrum_lines.h"

#include <algorithm>
#include <cmath>

#include "dsp/spectrum_level.h"

namespace {

const double* WeightingTable(const SpectrumUnit& u) {
    if (u.unit != 4) return nullptr;
    return u.weighting == 1 ? AWeightingTable : u.weighting == 2 ? CWeightingTable : nullptr;
}

double Level(double power, double reference) {
    return power > 0.0 ? 10.0 * std::log10(power / reference) : 0.0;
}

}  // namespace

double ConvertPowerValue(double power, double frequency, const SpectrumUnit& u) {
    const double root = power > 0.0 ? std::sqrt(power) : 0.0;
    switch (u.unit) {
        case 1:
            return root;
        case 2:
            return root / std::sqrt(2.0);
        case 3:
            return 2.0 * root;
        case 4: {
            if (power <= 0.0) return 0.0;
            const double* table = WeightingTable(u);
            return Level(power, u.dbReference) + (table ? InterpolateTable(table, frequency) : 0.0);
        }
        case 5:
            return power * 0.5;
        default:
            return power;
    }
}

double ConvertPowerLines(const float* power, int count, double overallPower, const SpectrumUnit& u,
                         float* out) {
    const double* table = WeightingTable(u);
    for (int k = 0; k < count; ++k) {
        double v;
        if (u.unit == 4) {
            // A line of no power shows 0 dB, and still takes its weighting.
            v = Level(power[k], u.dbReference);
            if (table) v += InterpolateTable(table, k * u.lineSpacing);
        } else {
            v = ConvertPowerValue(power[k], k * u.lineSpacing, u);
        }
        out[k] = static_cast<float>(v);
    }
    if (u.unit != 4) return ConvertPowerValue(overallPower, 0.0, u);
    return table ? CalcOverallLevel(out, count, u.dbReference, u.window) : Level(overallPower, u.dbReference);
}

bool AverageSpectrumFrames(const SpectrumFrame* frames, int n, int mode, std::vector<float>* out) {
    out->clear();
    if (!frames || n < 1 || mode < 0 || mode > 2) return false;
    const int count = frames[0].count;
    out->assign(frames[0].values, frames[0].values + count);
    std::vector<float>& r = *out;
    if (mode == 0) {
        for (int f = 1; f < n; ++f) {
            const float* v = frames[f].values;
            for (int k = 0; k < count; ++k) r[k] = std::max(r[k], v[k]);
        }
    } else if (mode == 1) {
        std::vector<double> sum(r.begin(), r.end());
        for (int f = 1; f < n; ++f) {
            const float* v = frames[f].values;
            for (int k = 0; k < count; ++k) sum[k] += v[k];
        }
        for (int k = 0; k < count; ++k) r[k] = static_cast<float>(sum[k] / n);
    } else {
        const double keep = 1.0 - 1.0 / n, take = 1.0 / n;
        for (int f = 1; f < n; ++f) {
            const float* v = frames[f].values;
            for (int k = 0; k < count; ++k) r[k] = static_cast<float>(r[k] * keep + v[k] * take);
        }
    }
    return true;
}
