// CWaveFile::WriteWave of 30 s of stereo at 96 kHz down to 44.1 kHz, next to a plain
// windowed-sinc loop over the same samples with the converter's taps (the same Hamming-windowed
// sinc, cut-off and half width for each output's phase, kernels built once). The ratio shows
// what the WAVE layer adds to the conversion itself.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "bench/dsp_ratio.h"
#include "dsp/sample_rate_converter.h"
#include "manager/wave_file.h"

namespace {

constexpr int kSourceRate = 96000;
constexpr int kTargetRate = 44100;
constexpr int kSeconds = 30;

std::vector<float> Tone(double frequency, double amplitude) {
    std::vector<float> samples(static_cast<std::size_t>(kSourceRate) * kSeconds);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * frequency * i / kSourceRate));
    return samples;
}

// The polyphase conversion written out plainly: one kernel per phase, one dot per output.
class PlainSinc {
public:
    PlainSinc() {
        CSampleRateConverter params;
        params.SetKernelParams(kSourceRate, kTargetRate);
        h_ = params.GetHalfTaps();
        const double fc = params.GetCutoff();
        const int g = GreatestCommonDivisor(kSourceRate, kTargetRate);
        up_ = kTargetRate / g;
        down_ = kSourceRate / g;
        kernels_.assign(static_cast<std::size_t>(up_) * (2 * h_ + 1), 0.0f);
        for (int p = 0; p < up_; ++p) {
            const double v = static_cast<double>(p) * (down_ - up_) / up_;
            const double frac = v - std::floor(v);
            float* k = &kernels_[static_cast<std::size_t>(p) * (2 * h_ + 1)];
            for (int i = 0; i <= 2 * h_; ++i) {
                const double x = frac == 0.0 ? i - h_ : i + 1 - h_ - frac;
                if (frac != 0.0 && i == 2 * h_) break;
                const double window = 0.54 + 0.46 * std::cos(std::numbers::pi * x / h_);
                k[i] = x == 0.0 ? static_cast<float>(2.0 * fc)
                                : static_cast<float>(window * std::sin(2.0 * std::numbers::pi * fc * x) /
                                                     (std::numbers::pi * x));
            }
        }
    }
    // The converted samples of one channel.
    std::vector<float> Convert(const std::vector<float>& source) const {
        const std::int64_t count = static_cast<std::int64_t>(source.size());
        const std::int64_t total = count * up_ / down_;
        std::vector<float> padded(static_cast<std::size_t>(count + 2 * h_ + 1), 0.0f);
        std::copy(source.begin(), source.end(), padded.begin() + h_);
        std::vector<float> out(static_cast<std::size_t>(total));
        for (std::int64_t j = 0; j < total; ++j) {
            const std::int64_t p = j % up_;
            const std::int64_t start = p == 0 ? j * down_ / up_ : (j * down_ + up_ - 1) / up_;
            const float* k = &kernels_[static_cast<std::size_t>(p) * (2 * h_ + 1)];
            const float* x = &padded[static_cast<std::size_t>(start)];
            double sum = 0.0;
            for (int i = 0; i <= 2 * h_; ++i) sum += static_cast<double>(k[i]) * x[i];
            out[static_cast<std::size_t>(j)] = static_cast<float>(sum);
        }
        return out;
    }

private:
    int h_ = 0;
    std::int64_t up_ = 1, down_ = 1;
    std::vector<float> kernels_;
};

void BM_WriteWaveStereo96kTo44k1(benchmark::State& state) {
    const std::vector<float> left = Tone(440.0, 2.0);
    const std::vector<float> right = Tone(1000.0, 1.0);
    const float* channels[2] = {left.data(), right.data()};
    const PlainSinc plain;
    RunAgainstReference(
        state, "plain_sinc",
        [&] {
            CWaveFile wave;
            return wave.WriteWave(channels, 2, static_cast<int>(left.size()), kSourceRate, kTargetRate);
        },
        [&] { return plain.Convert(left).size() + plain.Convert(right).size(); });
}
BENCHMARK(BM_WriteWaveStereo96kTo44k1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
