// Analytic run-ups for the tracking tests: rpm rising linearly from r0 to r1 over the data, a
// signal that is a sum of orders of the rotation, and a tacho of P pulses per turn made from the
// rotation's phase.
#pragma once

#include <cmath>
#include <numbers>
#include <vector>

struct RunUp {
    double rate;        // samples per second
    double seconds;     // data length
    double rpm0, rpm1;  // rpm at the start and the end
    double Rpm(double t) const { return rpm0 + (rpm1 - rpm0) * t / seconds; }
    // Turns since t = 0.
    double Turns(double t) const { return rpm0 / 60.0 * t + (rpm1 - rpm0) / 60.0 * t * t / (2.0 * seconds); }
    // When the rpm reaches the value.
    double TimeAtRpm(double rpm) const { return (rpm - rpm0) / (rpm1 - rpm0) * seconds; }
    int Count() const { return static_cast<int>(rate * seconds); }

    // Σ amplitude[k] · sin(2π (k + 1) · turns).
    std::vector<float> Orders(const std::vector<double>& amplitude) const {
        std::vector<float> x(Count());
        for (int i = 0; i < Count(); ++i) {
            const double turns = Turns(i / rate);
            double v = 0.0;
            for (std::size_t k = 0; k < amplitude.size(); ++k)
                v += amplitude[k] * std::sin(2.0 * std::numbers::pi * (k + 1) * turns);
            x[i] = static_cast<float>(v);
        }
        return x;
    }
    // 1 during the first half of each pulse period, 0 in the second: a rising edge at every
    // P-th part of a turn.
    std::vector<float> Tacho(double pulsesPerTurn) const {
        std::vector<float> x(Count());
        for (int i = 0; i < Count(); ++i) {
            const double p = Turns(i / rate) * pulsesPerTurn;
            x[i] = p - std::floor(p) < 0.5 ? 1.0f : 0.0f;
        }
        return x;
    }
};
