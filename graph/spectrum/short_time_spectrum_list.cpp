/*
 * Slides a frame along the samples and keeps one power spectrum per position, then derives the
 * same frames in a display unit. Compute must succeed before Convert has anything to work on; it
 * drops both lists, so a new power list needs a new Convert. Convert can be repeated with other
 * units because the power values stay untouched. The two searches turn a time or a frequency into
 * an index and rely on ascending order.
 */
#include "graph/spectrum/short_time_spectrum_list.h"

#include <algorithm>
#include <cmath>

#include "data/util/number_text.h"
#include "dsp/spectrum_level.h"

void CShortTimeSpectrumList::Clear() {
    power_.Clear();
    display_.Clear();
    displayIsPower_ = false;
    frameSize_ = lines_ = step_ = 0;
    first_ = 0;
    rate_ = lineSpacing_ = 0.0;
}

bool CShortTimeSpectrumList::Compute(const float* samples, std::int64_t count, double rate,
                                     const ShortTimeSpectrumParams& p) {
    Clear();
    if (p.monitoring || !samples || p.lines < 1 || !(rate > 0.0) || !std::isfinite(rate)) return false;
    // 400 lines give 1024 samples; the line spacing below uses 0.390625, which is 1 / 2.56, so it
    // equals rate / 1024.
    const auto n = static_cast<int>(std::trunc(p.lines * 2.56));
    if (!transform_.IsValidSize(n) || p.overlap >= 100) return false;
    // For n = 1024 and 90 % the overlap truncates from 921.6 to 921, leaving a step of 103.
    const int step = n - static_cast<int>(std::trunc(p.overlap * 0.01 * n));
    if (step < 1) return false;
    std::int64_t first = 0, last = count - n - p.lastGap;
    // Both ends move by half a frame, so centring changes the reported times and not the samples
    // read or the frame count.
    if (p.centred) {
        first = n / 2;
        last += n / 2;
    }
    if (last <= first) return false;
    const auto frames = static_cast<std::uint64_t>((last - first) / step + 1);
    const std::uint64_t lineCount = static_cast<std::uint64_t>(p.lines) + 1;
    // Both lists, checked before anything is allocated.
    if (frames > p.memoryLimit / (2 * lineCount * sizeof(float))) return false;
    if (!transform_.SetSize(n)) return false;
    const double param = p.window == kFftWindowExponential ? static_cast<double>(p.windowParam * 0.01f) : 0.0;
    if (!transform_.SetWindow(p.window, false, param)) return false;

    // Set only once every check has passed, so a failure leaves the emptied state of Clear.
    frameSize_ = n;
    lines_ = p.lines;
    step_ = step;
    first_ = first;
    rate_ = rate;
    lineSpacing_ = rate * 0.390625 / p.lines;
    power_.Lay(frames, static_cast<int>(lineCount));
    // Room for 513 lines when n = 1024, of which the frame keeps the lowest 401.
    work_.resize(static_cast<std::size_t>(n / 2 + 1));
    const double period = RateToPeriodMs(rate);
    const auto frate = static_cast<float>(rate);
    const std::int64_t lead = p.centred ? n / 2 : 0;
    for (std::size_t k = 0; k < frames; ++k) {
        const std::int64_t pos = first + static_cast<std::int64_t>(k) * step;
        SpectrumFrame& f = power_.Frames()[k];
        f.time = static_cast<float>(period * static_cast<double>(pos));
        double overall = transform_.PowerLines(work_.data(), samples + (pos - lead));
        // A density frame needs its overall value integrated from the scaled lines; otherwise the
        // transform's own is kept.
        if (p.density == 1) {
            PowerToDensity(f.values, p.window, n, frate, p.lines, work_.data());
            overall = IntegrateDensity(p.window, n, frate, p.lines + 1, f.values);
        } else {
            std::copy(work_.begin(), work_.begin() + p.lines + 1, f.values);
        }
        f.overall = static_cast<float>(overall);
    }
    return true;
}

bool CShortTimeSpectrumList::Convert(const SpectrumUnit& unit) {
    display_.Clear();
    displayIsPower_ = false;
    const std::vector<SpectrumFrame>& power = power_.Frames();
    if (power.empty()) return false;
    if (unit.unit == 4 && !(unit.dbReference > 0.0 && std::isfinite(unit.dbReference))) return false;
    const int lineCount = power.front().count;
    SpectrumUnit u = unit;
    u.lineSpacing = lineSpacing_;
    const CPowerLineConversion conversion(u, lineCount);
    if (conversion.KeepsPower()) {
        // A record's list takes hundreds of megabytes: a copy of the same values would only
        // double that.
        display_.Release();
        displayIsPower_ = true;
        return true;
    }
    display_.Lay(power.size(), lineCount);
    std::vector<SpectrumFrame>& display = display_.Frames();
    for (std::size_t k = 0; k < power.size(); ++k) {
        const SpectrumFrame& from = power[k];
        SpectrumFrame& to = display[k];
        to.time = from.time;
        to.overall = static_cast<float>(conversion.Convert(from.values, from.overall, to.values));
    }
    return true;
}

int CShortTimeSpectrumList::FindFrame(const std::vector<SpectrumFrame>& frames, double t, bool atOrAfter,
                                      int thinRatio) {
    if (frames.empty()) return -1;
    const auto before = [](const SpectrumFrame& f, double v) { return f.time < v; };
    const auto last = static_cast<int>(frames.size()) - 1;
    int index;
    if (atOrAfter) {
        index = static_cast<int>(std::lower_bound(frames.begin(), frames.end(), t, before) - frames.begin());
    } else {
        const auto upper = std::upper_bound(frames.begin(), frames.end(), t,
                                            [](double v, const SpectrumFrame& f) { return v < f.time; });
        index = static_cast<int>(upper - frames.begin()) - 1;
    }
    index = std::clamp(index, 0, last);
    // Rounding down can land before t even with atOrAfter: with a ratio of 4, index 7 becomes 4.
    if (thinRatio > 1) index = index / thinRatio * thinRatio;
    return index;
}

int CShortTimeSpectrumList::FindLine(double f, double lineSpacing, int lineCount) {
    if (lineCount < 1) return -1;
    if (!(lineSpacing > 0.0) || !(f >= lineSpacing)) return 0;
    // The last line whose frequency is not above f.
    int low = 0, high = lineCount;
    while (high - low > 1) {
        const int mid = low + (high - low) / 2;
        if (mid * lineSpacing <= f)
            low = mid;
        else
            high = mid;
    }
    return low;
}
