// Runs a check once for each build of the vector routines that the processor can run, narrowest
// first, so that a machine with the wide builds still tests the narrow ones.
#pragma once

#include <gtest/gtest.h>

#include "dsp/fft_lanes.h"

namespace dsptest {

template <typename Check>
void ForEachVectorBuild(Check check) {
    using fftlanes::Build;
    const int saved = fftlanes::BuildLimit().load();
    const struct {
        Build build;
        const char* name;
    } builds[] = {{Build::kBaseline, "baseline"},
                  {Build::kAvx, "AVX"},
                  {Build::kAvx2Fma, "AVX2/FMA"},
                  {Build::kAvx512, "AVX-512"}};
    for (const auto& b : builds) {
        fftlanes::BuildLimit() = static_cast<int>(b.build);
        SCOPED_TRACE(b.name);
        check();
    }
    fftlanes::BuildLimit() = saved;
}

}  // namespace dsptest
