// The extremes of a run of float samples, found with packed compares. NaNs are passed over
// unless the first sample is one. Pure function, any thread.
#pragma once

#include <cstdint>

// The lowest and highest of v[0] .. v[n - 1]; n must be at least 1.
void MinMax(const float* v, std::int64_t n, float* low, float* high);
