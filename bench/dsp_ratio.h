// The ratio of a routine to its reference in one run: both are timed alternately, iteration by
// iteration, so that they see the same machine state. Counters: each one's mean time in
// microseconds and ours/<reference>.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

// `setup` runs untimed before each of the two (a live tick's new samples, fed afresh for each).
template <typename Setup, typename Ours, typename Reference>
void RunAgainstReferenceAfter(benchmark::State& state, const std::string& name, Setup&& setup, Ours&& ours,
                              Reference&& reference) {
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, referenceTime{};
    for (auto _ : state) {
        setup();
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(ours());
        const auto t1 = Clock::now();
        setup();
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(reference());
        const auto t3 = Clock::now();
        oursTime += t1 - t0;
        referenceTime += t3 - t2;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ours_us"] = std::chrono::duration<double, std::micro>(oursTime).count() / iterations;
    state.counters[name + "_us"] =
        std::chrono::duration<double, std::micro>(referenceTime).count() / iterations;
    state.counters["ours/" + name] =
        static_cast<double>(oursTime.count()) / static_cast<double>(referenceTime.count());
}

template <typename Ours, typename Reference>
void RunAgainstReference(benchmark::State& state, const std::string& name, Ours&& ours,
                         Reference&& reference) {
    RunAgainstReferenceAfter(
        state, name, [] {}, ours, reference);
}
