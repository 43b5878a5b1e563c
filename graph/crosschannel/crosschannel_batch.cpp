// The batch analysis of the cross-channel computations: one frame's spectra per data file, and
// the batch result files of the data folder combined into the result.
#include <algorithm>
#include <cmath>

#include "data/util/number_text.h"
#include "graph/core/analysis_channel.h"
#include "graph/core/busy_guard.h"
#include "graph/crosschannel/corr_settings.h"
#include "graph/crosschannel/crosschannel_compute.h"
#include "graph/crosschannel/crosschannel_files.h"
#include "manager/chan_data.h"
#include "manager/data_manager.h"

// ---- correlation

void CCorrelationComputation::ComputeFileSpectrum(double t) {
    BusyGuard guard(result_.busy);
    if (!guard.Acquired()) return;
    spectrum_.clear();
    AnalysisChannel a, b;
    if (!LookUpChannels(&a, &b)) return;
    const int n = settings_.frameLength;
    int sa = 0, sb = 0;
    if (!AnalysisFrameStart(a, t, n, false, &sa) || !AnalysisFrameStart(b, t, n, false, &sb)) return;
    if (!Configure(n)) return;
    spectrum_.assign(static_cast<std::size_t>(n), CComplex{});
    result_.step = RateToPeriodMs(a.channel->samplingRate);
    engine_.NormalizedCrossSpectrum(spectrum_.data(), a.data->Values() + sa, b.data->Values() + sb);
}

void CCorrelationComputation::CombineFiles(CDataManager* dm, int kind) {
    BusyGuard guard(result_.busy);
    if (!guard.Acquired()) return;
    result_.Clear();
    result_.averagedFrameCount = 0;
    spectrum_.clear();
    AnalysisChannel a, b;
    if (!LookUpChannels(&a, &b)) return;
    const int n = settings_.frameLength;
    if (kind != 1 || !Configure(n)) return;
    std::vector<CComplex> sum;
    std::vector<CComplex>* outputs[] = {&sum};
    const int combined = CombineComplexResultFiles(dm, n, 1, outputs);
    // No readable file: no result rather than a correlation of zeros.
    if (combined == 0) return;
    ShapeResult(a, n);
    result_.averagedFrameCount = combined;
    SpectrumToLags(sum.data(), n);
}

// ---- coherence

void CCoherenceComputation::ComputeFileSpectra(double t) {
    BusyGuard guard(result_.busy);
    if (!guard.Acquired()) return;
    cross_.clear();
    input_.clear();
    response_.clear();
    AnalysisChannel response, input;
    if (!LookUpChannels(&response, &input)) return;
    const int n = FrameSize();
    int sr = 0, si = 0;
    if (!AnalysisFrameStart(response, t, n, false, &sr) || !AnalysisFrameStart(input, t, n, false, &si))
        return;
    if (!Configure(n, settings_.rangeAveraging.overlap)) return;
    ShapeSpectra(n);
    const float* r = AnalysisSamples(response, settings_.acOff == 0, dcCutFilter_, responseFiltered_);
    const float* i = AnalysisSamples(input, settings_.inputAcOff == 0, dcCutFilter_, inputFiltered_);
    engine_.CrossAndAutoSpectra(cross_.data(), input_.data(), response_.data(), i + si, r + sr);
    responseFiltered_ = {};
    inputFiltered_ = {};
}

void CCoherenceComputation::CombineFiles(CDataManager* dm, int kind) {
    BusyGuard guard(result_.busy);
    if (!guard.Acquired()) return;
    result_.Clear();
    result_.averagedFrameCount = 0;
    cross_.clear();
    input_.clear();
    response_.clear();
    AnalysisChannel response, input;
    if (!LookUpChannels(&response, &input)) return;
    const int n = FrameSize();
    if ((kind != 1 && kind != 2) || !Configure(n, settings_.rangeAveraging.overlap)) return;
    std::vector<CComplex>* outputs[] = {&cross_, &input_, &response_};
    const int combined = CombineComplexResultFiles(dm, n, kind, outputs);
    if (combined == 0) return;
    SetResultShape(response, n);
    result_.averagedFrameCount = combined;
    SpectraToCoherence();
}

// Every computation writes all n values of the three: a kept size keeps them as they are.
void CCoherenceComputation::ShapeSpectra(int n) {
    for (auto* spectrum : {&cross_, &input_, &response_}) spectrum->resize(static_cast<std::size_t>(n));
}

void CCoherenceComputation::SpectraToCoherence() {
    const std::size_t n = std::min(result_.values.size(), cross_.size());
    // Bins without power in either channel have no coherence: 0, as the engine gives.
    CoherenceOfBins(result_.values.data(), static_cast<int>(n), cross_.data(), input_.data(),
                    response_.data());
    // Spectra given by their lower half only (the live store's): the upper half mirrors it.
    const std::size_t size = result_.values.size();
    if (n == size / 2 + 1)
        for (std::size_t k = n; k < size; ++k) result_.values[k] = result_.values[size - k];
}
