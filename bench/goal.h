// A speed or memory goal a benchmark checks: what it measured and the bound it must stay within,
// in the same unit (a ratio to a reference, milliseconds, ...). bench/run collects every goal of
// the run into one closing table (bench/goals.py); a goal is met when value <= limit.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

// `id` names the goal in the table ("4a power N 4096 double / FFTW (avx2)"); its leading word is
// the goal's number there. The same id from several repetitions shows their median.
inline void ReportGoal(benchmark::State& state, const std::string& id, double value, double limit) {
    state.counters["goal_value"] = value;
    state.counters["goal_limit"] = limit;
    state.SetLabel("goal " + id);
}
