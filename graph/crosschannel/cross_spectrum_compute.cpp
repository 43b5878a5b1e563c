/*
 * Turns frames of two channels into a cross spectrum or an FRF, taken from one frame, a time
 * range, batch files or live data. The routes that make a result clear the old one under the busy
 * flag, check channels and sizes, and leave complex bins in spectrum_, from which magnitude and
 * phase follow. ConvertForDisplay then takes the same flag and rebuilds display_ and
 * displayPhase_, so a computation's guard has to end first. ComputeBatchSpectrum instead hands its
 * spectra to the caller. Monitoring runs BeginMonitor, then CopyMonitor and FinishMonitor on each
 * tick, then EndMonitor.
 */
#include "graph/crosschannel/cross_spectrum_compute.h"

#include <algorithm>
#include <cmath>

#include "data/util/number_text.h"
#include "dsp/complex_polar.h"
#include "dsp/spectrum_level.h"
#include "graph/core/analysis_channel.h"
#include "graph/core/busy_guard.h"
#include "graph/core/graph_context.h"
#include "graph/core/spectrum_graph_settings.h"
#include "graph/crosschannel/crosschannel_files.h"
#include "manager/chan_data.h"
#include "manager/data_manager.h"
#include "manager/state_flags.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

bool FrameCentred() {
    return GetGraphAppSettings().analysisFramePos == 1;
}

}  // namespace

// The factor 2.56 puts the top line L at 1/2.56 of the sampling rate, below half of it: 400 lines
// need 1024 samples, 12800 lines need 32768.
int CCrossSpectrumComputation::FrameSize() const {
    return static_cast<int>(settings_.analysis.lines * 2.56);
}

// Fills both channels and may also lower settings_.analysis.lines, so a caller that computes here
// takes FrameSize after this call. Unequal rates are refused because bin k of the two transforms
// would stand for different frequencies.
bool CCrossSpectrumComputation::LookUpChannels(AnalysisChannel* first, AnalysisChannel* second) {
    if (!LookUpAnalysisChannel(settings_.analysis.channel, true, first) ||
        !LookUpAnalysisChannel(settings_.analysis.inputChannel, true, second) ||
        first->channel->samplingRate != second->channel->samplingRate)
        return false;
    // The limit is written into the pane's own settings, so it stays after this call and the
    // resolution shown elsewhere follows it.
    if ((first->manager->GetStateFlags() & kStateMonitoring) != 0 &&
        settings_.analysis.lines > kMonitorMaxLines)
        settings_.analysis.lines = kMonitorMaxLines;
    return settings_.analysis.lines > 0 && first->channel->samplingRate > 0.0;
}

// Has to succeed before any engine call that transforms or counts frames, since it gives the
// engine its size, overlap and window. An exponential window's parameter is scaled by 0.01, so 50
// arrives as 0.5; other windows get 0.
bool CCrossSpectrumComputation::Configure(int n) {
    if (engine_.SetFrame(n, static_cast<float>(settings_.rangeAveraging.overlap)) < 0) return false;
    const int kind = settings_.analysis.window;
    const float p = kind == kFftWindowExponential ? settings_.analysis.windowParam * 0.01f : 0.0f;
    return engine_.SetWindow(kind, p, 0.0f, 0.0f);
}

// Runs before the checks of a computation. A check that fails returns without reaching
// ConvertForDisplay, so the display side has to be emptied here as well as the spectrum.
void CCrossSpectrumComputation::Clear() {
    // The arrays keep their storage for the next result; frameSize 0 says there is none.
    spectrum_.frameSize = 0;
    spectrum_.lineCount = 0;
    spectrum_.lineSpacing = 0.0;
    display_.Clear();
    display_.step = 0.0;
    displayPhase_.clear();
}

// Sizes the arrays for frame size n and sets the line data; the values themselves come from the
// caller afterwards. Callers get here once their checks have passed, because a frameSize other
// than 0 marks a result as present.
void CCrossSpectrumComputation::Shape(const AnalysisChannel& first, int n) {
    const int lines = settings_.analysis.lines;
    // Every computation writes all N complex values and lines 0 .. N/2 of the others.
    spectrum_.complex.resize(static_cast<std::size_t>(n));
    spectrum_.magnitude.resize(static_cast<std::size_t>(n / 2 + 1));
    spectrum_.phase.resize(static_cast<std::size_t>(n / 2 + 1));
    spectrum_.frameSize = n;
    spectrum_.lineCount = lines + 1;
    // 0.390625 is 1 / 2.56, so this is the rate over N: at 25600 Hz with 400 lines, 10000 / 400 =
    // 25 Hz, the same as 25600 / 1024.
    spectrum_.lineSpacing = first.channel->samplingRate * 0.390625 / lines;
}

// Returns the start of the channel's samples, to which the caller adds its own offset. A coupling
// flag of 0 means the DC cut is on. Each channel has its own buffer because both pointers are in
// use during one engine call.
const float* CCrossSpectrumComputation::Samples(const AnalysisChannel& channel, bool first) {
    const bool dcCut = (first ? settings_.acOff : settings_.inputAcOff) == 0;
    return AnalysisSamples(channel, dcCut, dcCutFilter_, first ? firstFiltered_ : secondFiltered_);
}

// Pointers from Samples may lie in these buffers, so this comes after the engine call that reads
// them.
void CCrossSpectrumComputation::ReleaseSamples() {
    firstFiltered_ = {};
    secondFiltered_ = {};
}

void CCrossSpectrumComputation::ToMagnitudePhase() {
    // The upper half mirrors the lower, and lines beyond L are not shown: lines 0 .. L are all a
    // pane shows.
    const int lines = std::min(spectrum_.lineCount, spectrum_.frameSize / 2 + 1);
    // The FRF is a ratio in which single-sided scaling would cancel, so its modulus is taken with
    // factor 1. The cross spectrum is a level and needs the frame size for its conversion.
    if (transfer_)
        ComplexToPolar(spectrum_.magnitude.data(), spectrum_.phase.data(), lines, spectrum_.complex.data(),
                       1.0);
    else
        ToCrossMagnitudeAndPhase(spectrum_.magnitude.data(), spectrum_.phase.data(), spectrum_.frameSize,
                                 spectrum_.complex.data(), lines);
}

// The inner block ends the guard before ConvertForDisplay. That method takes the same flag and
// would return without converting if it were still held.
void CCrossSpectrumComputation::ComputeFrame(double t) {
    {
        BusyGuard guard(display_.busy);
        if (!guard.Acquired()) return;
        Clear();
        display_.averagedFrameCount = 0;
        AnalysisChannel first, second;
        if (!LookUpChannels(&first, &second)) return;
        const int n = FrameSize();
        // The start is found for each channel separately, and both must hold the whole frame;
        // otherwise the cleared state remains as the answer.
        int s1 = 0, s2 = 0;
        if (!AnalysisFrameStart(first, t, n, FrameCentred(), &s1) ||
            !AnalysisFrameStart(second, t, n, FrameCentred(), &s2))
            return;
        if (!Configure(n)) return;
        Shape(first, n);
        // Filtering waits until the sizes and the window have been accepted, so a refused frame
        // costs no DC cut.
        const float* a = Samples(first, true) + s1;
        const float* b = Samples(second, false) + s2;
        // The engine's transfer function takes the input first: the second channel.
        if (transfer_)
            engine_.TransferFunction(spectrum_.complex.data(), b, a);
        else
            engine_.CrossSpectrum(spectrum_.complex.data(), a, b);
        ToMagnitudePhase();
        ReleaseSamples();
    }
    ConvertForDisplay();
}

// Follows ComputeFrame, with a sample range per channel in place of a frame start. The engine
// walks through the range and averages, and the frame count is stored for display once the result
// is there.
void CCrossSpectrumComputation::ComputeAveraged(int mode, double from, double to) {
    {
        BusyGuard guard(display_.busy);
        if (!guard.Acquired()) return;
        Clear();
        display_.averagedFrameCount = 0;
        AnalysisChannel first, second;
        if (!LookUpChannels(&first, &second)) return;
        int lo1 = 0, count1 = 0, lo2 = 0, count2 = 0;
        if (!AnalysisRange(first, from, to, &lo1, &count1) || !AnalysisRange(second, from, to, &lo2, &count2))
            return;
        const int n = FrameSize();
        if ((mode != 1 && mode != 2) || !Configure(n)) return;
        // The second channel is read no further than it holds.
        const int count = std::min(count1, count2);
        // Counting relies on the size and overlap set by Configure just above. A range shorter
        // than one frame gives 0 and leaves no result.
        const int frames = engine_.CountFrames(count);
        if (frames == 0) return;
        Shape(first, n);
        const float* a = Samples(first, true) + lo1;
        const float* b = Samples(second, false) + lo2;
        if (transfer_)
            engine_.AveragedTransferFunction(spectrum_.complex.data(), count, b, a, mode, -1);
        else
            engine_.AveragedCrossSpectrum(spectrum_.complex.data(), count, a, b, mode, -1);
        ToMagnitudePhase();
        display_.averagedFrameCount = frames;
        ReleaseSamples();
    }
    ConvertForDisplay();
}

// Works on the caller's arrays, yet takes the busy flag because the engine and the filtered
// buffers are shared with the other computations. The outputs are emptied before the flag is
// tried, so a busy return also leaves both empty.
bool CCrossSpectrumComputation::ComputeBatchSpectrum(double t, std::vector<CComplex>* first,
                                                     std::vector<CComplex>* second) {
    first->clear();
    second->clear();
    BusyGuard guard(display_.busy);
    if (!guard.Acquired()) return false;
    AnalysisChannel a, b;
    if (!LookUpChannels(&a, &b)) return false;
    const int n = FrameSize();
    int s1 = 0, s2 = 0;
    if (!AnalysisFrameStart(a, t, n, FrameCentred(), &s1) ||
        !AnalysisFrameStart(b, t, n, FrameCentred(), &s2) || !Configure(n))
        return false;
    const float* x = Samples(a, true) + s1;
    const float* y = Samples(b, false) + s2;
    first->assign(static_cast<std::size_t>(n), CComplex{});
    if (transfer_) {
        // conj(In)·Res and conj(In)·In, so that the files average into the H1 estimate.
        second->assign(static_cast<std::size_t>(n), CComplex{});
        // The input y goes first, as for the transfer function. The null output is a spectrum that
        // the H1 estimate does not use.
        engine_.CrossAndAutoSpectra(first->data(), second->data(), nullptr, y, x);
    } else {
        engine_.CrossSpectrum(first->data(), x, y);
    }
    ReleaseSamples();
    return true;
}

// The files already hold finished spectra, so no samples are read and the second channel is not
// looked up. The first channel supplies the data manager and the sampling rate for the line
// spacing.
void CCrossSpectrumComputation::CombineBatch(int mode) {
    {
        BusyGuard guard(display_.busy);
        if (!guard.Acquired()) return;
        Clear();
        display_.averagedFrameCount = 0;
        AnalysisChannel first;
        if (!LookUpAnalysisChannel(settings_.analysis.channel, true, &first) || settings_.analysis.lines <= 0)
            return;
        const int n = FrameSize();
        if (!Configure(n)) return;
        std::vector<CComplex> cross, input;
        // An FRF divides by the input spectrum: files of the cross spectrum alone have none.
        std::vector<CComplex>* outputs[] = {&cross, &input};
        // The order of the outputs matches the columns that ComputeBatchSpectrum fills: cross
        // spectrum, then input spectrum. The span is cut to one output for a pane that is not an
        // FRF.
        const int files = CombineComplexResultFiles(first.manager, n, mode,
                                                    std::span(outputs, transfer_ ? 2 : 1), transfer_ ? 3 : 0);
        if (files == 0) return;
        // The number of files takes the place of the averaged frame count.
        SetAveragedResult(first, n, cross, input, files);
    }
    ConvertForDisplay();
}

// Expects the busy flag held and the old result cleared. For an FRF, input must hold at least as
// many bins as are taken from cross, since both are read in step.
void CCrossSpectrumComputation::SetAveragedResult(const AnalysisChannel& first, int n,
                                                  const std::vector<CComplex>& cross,
                                                  const std::vector<CComplex>& input, int frames) {
    Shape(first, n);
    // Spectra given by bins 0 .. N/2 alone (the live store's) are Hermitian: the rest mirrors them.
    const int given = std::min(n, static_cast<int>(cross.size()));
    if (!transfer_)
        std::copy_n(cross.begin(), given, spectrum_.complex.begin());
    else
        SafeDivideBins(spectrum_.complex.data(), given, cross.data(), input.data());
    // With n = 1024 and 513 bins given, bins 513 .. 1023 become the conjugates of bins 511 .. 1;
    // bins 0 and 512 have no partner. Mirroring after the division is enough, because the input's
    // auto spectrum is real. Batch spectra of all 1024 values skip this.
    if (given == n / 2 + 1)
        for (int k = given; k < n; ++k) spectrum_.complex[k] = ComplexConjugate(spectrum_.complex[n - k]);
    ToMagnitudePhase();
    display_.averagedFrameCount = frames;
}

// Here x is the first channel and y the second. The FRF passes y first, as its input. Configure
// must have run for the same frame size.
void CCrossSpectrumComputation::LiveSpectra(const float* x, const float* y, std::vector<CComplex>* first,
                                            std::vector<CComplex>* second) {
    // The live store keeps bins 0 .. N/2, all that the routines below write; kept at that size
    // from tick to tick, the arrays are not filled afresh.
    const std::size_t bins = static_cast<std::size_t>(FrameSize() / 2 + 1);
    first->resize(bins);
    if (!transfer_) {
        second->clear();
        engine_.CrossHalves(first->data(), x, y);
        return;
    }
    // conj(In)·Res and conj(In)·In: averaged apart, they give the H1 estimate over the frames.
    second->resize(bins);
    engine_.CrossAndAutoHalves(first->data(), second->data(), nullptr, y, x);
}

void CCrossSpectrumComputation::BeginMonitor() {
    const SpectrumAveraging& a = settings_.liveAveraging;
    const int n = FrameSize();
    // The limit is kept in a member so that FinishMonitor can start the store afresh with it when
    // the frame size has changed.
    liveLimit_ = LiveFrameLimit(a.count, a.mode == 2 ? 16 : 999, LiveColumns(), n / 2 + 1);
    live_.Reset(LiveColumns(), n / 2 + 1, liveLimit_);
    DropCopies();
    display_.averagedFrameCount = 0;
}

void CCrossSpectrumComputation::EndMonitor() {
    live_.Clear();
    DropCopies();
}

// The check for an empty list matters because a tick calls this more than once: the second call
// must not touch front() and must leave the spare from the first call in place.
void CCrossSpectrumComputation::DropCopies() {
    if (!copied_.empty()) spareCopy_ = std::move(copied_.front());
    copied_.clear();
}

// Copies samples and transforms nothing, so the data mutex is held briefly; FinishMonitor does the
// calculation from the copies. With averaging off or direction 0 it takes the newest frame, with
// direction 1 the stored waveforms, and with other directions nothing.
bool CCrossSpectrumComputation::CopyMonitor() {
    DropCopies();
    AnalysisChannel first, second;
    if (!LookUpChannels(&first, &second)) return false;
    const int n = FrameSize();
    const SpectrumAveraging& a = settings_.liveAveraging;
    if (a.off == 1 || a.direction == 0) {
        copied_.push_back(std::move(spareCopy_));
        LiveCopy& frame = copied_.back();
        // The spare may have carried a stored waveform and still hold its number, so the key is
        // set back to -1, which marks a frame without a trigger.
        frame.key = -1;
        if (!ReadNewestFrames(first, second, n, frame.x, frame.y)) {
            DropCopies();
            return false;
        }
        return true;
    }
    if (a.direction != 1) return false;
    // The live store is passed along so that waveforms it already holds are left out. The first n
    // points of each are copied, since the waveforms may change once the mutex is released.
    for (const LiveWavePair& w : NewLiveWavePairs(*first.data, *second.data, live_, n)) {
        const std::vector<float>& x = w.first->points;
        const std::vector<float>& y = w.second->points;
        copied_.push_back(LiveCopy{w.first->number, std::vector<float>(x.begin(), x.begin() + n),
                                   std::vector<float>(y.begin(), y.begin() + n)});
    }
    return !copied_.empty();
}

// Needs a preceding CopyMonitor that returned true. A busy flag or an empty list returns before
// Clear, so the result on show stays; a failure after Clear leaves none.
bool CCrossSpectrumComputation::FinishMonitor() {
    {
        BusyGuard guard(display_.busy);
        if (!guard.Acquired() || copied_.empty()) return false;
        const SpectrumAveraging& a = settings_.liveAveraging;
        Clear();
        display_.averagedFrameCount = 0;
        AnalysisChannel first, second;
        const int n = FrameSize();
        // The settings may have changed since the copy. Frames of another length than n would be
        // read past their end, so they are dropped and the next tick copies anew.
        if (!LookUpChannels(&first, &second) || !Configure(n) ||
            static_cast<int>(copied_.front().x.size()) != n) {
            DropCopies();
            return false;
        }
        // With averaging off the frame is shown alone: the live store is left as it is and the
        // averaged frame count stays 0.
        if (a.off == 1) {
            Shape(first, n);
            const LiveCopy& f = copied_.back();
            if (transfer_)
                engine_.TransferFunction(spectrum_.complex.data(), f.y.data(), f.x.data());
            else
                engine_.CrossSpectrum(spectrum_.complex.data(), f.x.data(), f.y.data());
            ToMagnitudePhase();
        } else {
            // Kept from tick to tick, so that a tick allocates nothing.
            std::vector<CComplex>& cross = liveCross_;
            std::vector<CComplex>& input = liveInput_;
            // Frames of another size than those kept start the average afresh.
            // Real frames' spectra are Hermitian: bins 0 .. N/2 are kept, the rest mirrored.
            const int bins = n / 2 + 1;
            if (live_.Size() != bins || live_.Columns() != LiveColumns())
                live_.Reset(LiveColumns(), bins, liveLimit_);
            // Each copy is transformed and added under its key. The second column is input's,
            // which counts for the FRF alone; the cross spectrum's store has one column.
            for (const LiveCopy& f : copied_) {
                LiveSpectra(f.x.data(), f.y.data(), &cross, &input);
                const CComplex* columns[] = {cross.data(), input.data()};
                live_.Add(f.key, columns);
            }
            // Mode 0 has no average: no result, and the count stays 0.
            if (a.mode == 1 || a.mode == 2) {
                const int frames = live_.Count();
                // The store has taken the spectra by now, so the same two arrays are used again to
                // receive the means.
                cross.resize(static_cast<std::size_t>(bins));
                input.resize(transfer_ ? static_cast<std::size_t>(bins) : 0);
                for (int c = 0; c < LiveColumns(); ++c) {
                    CComplex* out = c == 0 ? cross.data() : input.data();
                    if (a.mode == 1)
                        live_.Mean(c, out);
                    else
                        live_.ExponentialMean(c, out);
                }
                if (frames > 0) SetAveragedResult(first, n, cross, input, frames);
            }
        }
        DropCopies();
    }
    ConvertForDisplay();
    return true;
}

// Starts from spectrum_ and leaves it unchanged, so a change of unit needs this call and no new
// transform.
void CCrossSpectrumComputation::ConvertForDisplay() {
    BusyGuard guard(display_.busy);
    if (!guard.Acquired()) return;
    const int count = spectrum_.frameSize > 0 ? std::min(spectrum_.lineCount, spectrum_.frameSize) : 0;
    // The arrays get one element more than there are lines, left at 0. Readers have to go by
    // count, not by the size of the arrays.
    display_.values.assign(static_cast<std::size_t>(count) + 1, 0.0f);
    displayPhase_.assign(static_cast<std::size_t>(count) + 1, 0.0f);
    display_.count = count;
    display_.step = spectrum_.lineSpacing;
    const int kind = settings_.analysis.unit;
    // Units 2 and 5 are rms values. A product of two amplitudes takes 1/√2 twice, so a magnitude
    // of 8 is shown as 4. In an FRF the two factors cancel.
    const bool halve = !transfer_ && (kind == 2 || kind == 5);
    ScaleFloats(displayPhase_.data(), spectrum_.phase.data(), count, kDegreesPerRadian);
    if (kind != 4) {
        ScaleFloats(display_.values.data(), spectrum_.magnitude.data(), count, halve ? 0.5 : 1.0);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const double v = spectrum_.magnitude[i];
        // A magnitude of 10 gives 20 dB and 0.1 gives -20 dB. A magnitude of 0 has no logarithm
        // and is stored as 0.0, which keeps infinities out of the scaling and the drawing.
        display_.values[i] = v > 0.0 ? static_cast<float>(20.0 * std::log10(v)) : 0.0f;
    }
}
