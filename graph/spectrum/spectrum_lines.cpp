/*
 * Converts finished power spectra into the display unit, lays out the storage of frame lists and
 * averages frames. Single values and whole lists go through the same small unit functions, so a
 * cursor's value and the drawn line agree. For many frames a CPowerLineConversion is built once
 * with the line weights and its Convert then runs per frame; ConvertPowerLines does both for one
 * frame.
 */
#include "graph/spectrum/spectrum_lines.h"

#include <algorithm>
#include <cmath>

#include "dsp/spectrum_level.h"

namespace {

// Null stands for no weighting: any unit but dB, or a weighting code other than 1 and 2.
const double* WeightingTable(const SpectrumUnit& u) {
    if (u.unit != 4) return nullptr;
    return u.weighting == 1 ? AWeightingTable : u.weighting == 2 ? CWeightingTable : nullptr;
}

// The test keeps zero and negative powers away from the logarithm and gives 0 for them. A power of
// 100 over a reference of 1 gives 20 dB.
double Level(double power, double reference) {
    return power > 0.0 ? 10.0 * std::log10(power / reference) : 0.0;
}

// The units other than dB, from a power; a value and a whole list take the same arithmetic.
double Root(double power) {
    return power > 0.0 ? std::sqrt(power) : 0.0;
}
double ZeroToPeak(double power) {
    return Root(power);
}
double RmsOfPeak(double power) {
    return Root(power) / std::sqrt(2.0);
}
double PeakToPeak(double power) {
    return 2.0 * Root(power);
}
double HalfPower(double power) {
    return power * 0.5;
}

}  // namespace

// For a power of 4 the units give 2 for 0-P, about 1.41 for rms, 4 for P-P and 2 for PWRrms. The
// frequency matters only for a weighted dB value.
double ConvertPowerValue(double power, double frequency, const SpectrumUnit& u) {
    switch (u.unit) {
        case 1:
            return ZeroToPeak(power);
        case 2:
            return RmsOfPeak(power);
        case 3:
            return PeakToPeak(power);
        case 4: {
            // A single value without power returns plain 0 before the weighting is added, unlike
            // the lines in Convert.
            if (power <= 0.0) return 0.0;
            const double* table = WeightingTable(u);
            return Level(power, u.dbReference) + (table ? InterpolateTable(table, frequency) : 0.0);
        }
        case 5:
            return HalfPower(power);
        default:
            return power;
    }
}

double ConvertPowerLines(const float* power, int count, double overallPower, const SpectrumUnit& u,
                         float* out) {
    return CPowerLineConversion(u, count).Convert(power, overallPower, out);
}

CPowerLineConversion::CPowerLineConversion(const SpectrumUnit& u, int count) : u_(u), count_(count) {
    const double* table = WeightingTable(u);
    // With no table or no lines weights_ stays empty, which Convert takes as the sign for the
    // unweighted path.
    if (!table || count < 1) return;
    weights_.resize(static_cast<std::size_t>(count));
    int pair = 0;
    for (int k = 0; k < count; ++k) weights_[k] = InterpolateTableFrom(table, k * u.lineSpacing, &pair);
}

// The condition must match the default branches of Convert and ConvertPowerValue, so a new unit
// has to be added in all three places.
bool CPowerLineConversion::KeepsPower() const {
    return u_.unit < 1 || u_.unit > 5;
}

namespace {

// out[k] = f(power[k]) for each line, f taking and giving double.
template <typename F>
void EachLine(const float* power, int count, float* out, F f) {
    for (int k = 0; k < count; ++k) out[k] = static_cast<float>(f(static_cast<double>(power[k])));
}

}  // namespace

// Reads and writes exactly the count given to the constructor, so both arrays must hold that many
// values.
double CPowerLineConversion::Convert(const float* power, double overallPower, float* out) const {
    const int count = count_;
    const double reference = u_.dbReference;
    switch (u_.unit) {
        case 1:
            EachLine(power, count, out, [](double p) { return ZeroToPeak(p); });
            break;
        case 2:
            EachLine(power, count, out, [](double p) { return RmsOfPeak(p); });
            break;
        case 3:
            EachLine(power, count, out, [](double p) { return PeakToPeak(p); });
            break;
        case 4:
            // A line of no power shows 0 dB, and still takes its weighting.
            if (weights_.empty()) {
                EachLine(power, count, out, [reference](double p) { return Level(p, reference); });
                return Level(overallPower, reference);
            }
            for (int k = 0; k < count; ++k)
                out[k] =
                    static_cast<float>(Level(power[k], reference) + weights_[static_cast<std::size_t>(k)]);
            // The weighted overall is computed from out, so the loop above must have filled every
            // line first; overallPower is not used here.
            return CalcOverallLevel(out, count, reference, u_.window);
        case 5:
            EachLine(power, count, out, [](double p) { return HalfPower(p); });
            break;
        default:
            std::copy(power, power + count, out);
            break;
    }
    // Frequency 0 is only a filler: both dB cases have returned by now, and the remaining units
    // ignore it.
    return ConvertPowerValue(overallPower, 0.0, u_);
}

// Pointers taken from an earlier layout must not be used after this call: the block may be
// replaced, and if it is kept its values get overwritten by the new frames.
void CSpectrumFrameBlock::Lay(std::size_t frames, int lineCount) {
    const std::size_t lines = static_cast<std::size_t>(std::max(lineCount, 0));
    const std::size_t need = frames * lines;
    if (need > capacity_) {
        values_.reset();  // the old block goes before the new one comes
        values_ = std::make_unique_for_overwrite<float[]>(need);
        capacity_ = need;
    }
    frames_.assign(frames, SpectrumFrame{});
    for (std::size_t k = 0; k < frames; ++k) {
        frames_[k].count = lineCount;
        // Frames lie end to end: with 401 lines, frame 2 starts at value 802.
        frames_[k].values = values_.get() + k * lines;
    }
}

// Unlike Clear, this gives the memory back, so the next Lay has to allocate again.
void CSpectrumFrameBlock::Release() {
    frames_.clear();
    frames_.shrink_to_fit();
    values_.reset();
    capacity_ = 0;
}

// Each frame must hold at least as many values as the first, whose count is used for all of them.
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
        // With four frames the running value keeps 0.75 and each new frame adds 0.25 of its own.
        // The result therefore depends on the order of the frames.
        const double keep = 1.0 - 1.0 / n, take = 1.0 / n;
        for (int f = 1; f < n; ++f) {
            const float* v = frames[f].values;
            for (int k = 0; k < count; ++k) r[k] = static_cast<float>(r[k] * keep + v[k] * take);
        }
    }
    return true;
}
