// A sum built by adding the same step again and again, bit for bit as the plain loop builds it,
// without its chain of dependent additions (the monitor cursors' accumulated times). Any thread.
#pragma once

#include <cmath>
#include <cstdint>

// x + step + step + ... (n additions), each rounded to the nearest double as `x += step` rounds
// it. Between two powers of two every double is a multiple of the same spacing, so adding a
// positive step there always adds the step rounded to that spacing (unless the step lies half
// way between two multiples, where the rounding goes by the sum's last bit): a run of such
// additions that stays below the next power of two is one exact multiplication. Every other
// addition is made as the loop makes it.
inline double AddRepeatedly(double x, double step, std::int64_t n) {
    while (n > 0) {
        // The run's reasoning needs a positive finite step no larger than the sum (so that the
        // differences below are exact) and a finite power of two above the sum.
        const bool run = step > 0.0 && x >= step && std::isfinite(x) && std::isfinite(step) && n > 1;
        const double top = run ? std::ldexp(1.0, std::ilogb(x) + 1) : 0.0;
        if (run && std::isfinite(top)) {
            const double spacing = std::nextafter(x, top) - x;
            const double rounded = (x + step) - x;
            const double off = step - rounded;
            // The sum may grow by whole rounded steps as long as it stays a spacing below the
            // power of two (one fewer than the division says, against its rounding).
            if (rounded > 0.0 && std::fabs(off) * 2.0 != spacing) {
                const double room = std::floor((top - spacing - x) / rounded) - 1.0;
                const double k = std::fmin(room, static_cast<double>(n));
                if (k >= 1.0) {
                    x += k * rounded;
                    n -= static_cast<std::int64_t>(k);
                    continue;
                }
            } else if (rounded == 0.0 && std::fabs(off) * 2.0 != spacing) {
                return x;  // the step is lost in the sum's rounding, every time
            }
        }
        x += step;
        --n;
    }
    return x;
}
