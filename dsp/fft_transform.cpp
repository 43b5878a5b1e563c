#include "dsp/fft_transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

}  // namespace

double FftWindowGain(int kind) {
    switch (kind) {
        case kFftWindowRectangular:
        case kFftWindowExponential:
        case kFftWindowGaussian:
            return 1.0;
        case kFftWindowHanning:
            return 2.0;
        case kFftWindowFlatTop:
            return 4.638671861410141;
        default:
            return 0.0;
    }
}

double FftPowerCorrection(int kind) {
    if (kind == kFftWindowHanning) return 0.6666666666666666;
    if (kind == kFftWindowFlatTop) return 0.2652346466811191;
    return 1.0;
}

void MakeHanningWindow(int n, double w[]) {
    for (int i = 0; i < n; ++i) w[i] = 0.5 - 0.5 * std::cos(kTwoPi * i / n);
}

void MakeFlatTopWindow(int n, double w[]) {
    for (int i = 0; i < n; ++i) {
        const double a = kTwoPi * i / n;
        w[i] = 0.21557895 - 0.41663158 * std::cos(a) + 0.277263158 * std::cos(2.0 * a) -
               0.083578947 * std::cos(3.0 * a) + 0.006947368 * std::cos(4.0 * a);
    }
}

void MakeExponentialWindow(int n, double w[], float p) {
    if (n == 1) {
        w[0] = 1.0;  // p^0; the general form would divide by zero
        return;
    }
    for (int i = 0; i < n; ++i) w[i] = std::pow(static_cast<double>(p), static_cast<double>(i) / (n - 1));
}

void MakeGaussianWindow(int n, double w[], float p) {
    const int half = n / 2;
    for (int j = 0; j < half; ++j) {
        const double t = ((j + 0.5) / n) / static_cast<double>(p);
        const double v = std::exp(-(t * t));
        w[half + j] = v;
        w[half - 1 - j] = v;
    }
}

CFftTransform::CFftTransform(int requested) : capacity(std::max(requested, kMinCapacity)) {
    bitReverse = std::make_unique<std::int32_t[]>(capacity);
    sineTable = std::make_unique<double[]>(capacity + capacity / 4);
    window = std::make_unique<double[]>(capacity);
    work = std::make_unique<CComplex[]>(capacity);
    MakeSineTable(size, sineTable.get());
    MakeBitReverse(size, bitReverse.get());
    MakeHanningWindow(size, window.get());
    ++windowBuilds;
}

CFftTransform::~CFftTransform() = default;

bool CFftTransform::IsValidSize(int n) const {
    return n >= 4 && n <= capacity && (n & (n - 1)) == 0;
}

bool CFftTransform::SetSize(int n, bool keepTables) {
    if (n == size) return true;
    if (!IsValidSize(n)) return false;
    size = n;
    if (!keepTables) {
        MakeSineTable(n, sineTable.get());
        MakeBitReverse(n, bitReverse.get());
    }
    SetWindow(windowKind, true, 0.0);
    return true;
}

bool CFftTransform::SetWindow(int kind, bool force, double param, double, double) {
    if (kind < kFftWindowRectangular || kind > kFftWindowGaussian) return false;
    if (!force && kind == windowKind) {
        const bool parametric = kind == kFftWindowExponential || kind == kFftWindowGaussian;
        if (!parametric || param == windowParam) return true;
    }
    windowParam = param;
    windowKind = kind;
    windowGain = FftWindowGain(kind);
    switch (kind) {
        case kFftWindowHanning:
            MakeHanningWindow(size, window.get());
            break;
        case kFftWindowFlatTop:
            MakeFlatTopWindow(size, window.get());
            break;
        case kFftWindowExponential:
            MakeExponentialWindow(size, window.get(), static_cast<float>(param));
            break;
        case kFftWindowGaussian:
            MakeGaussianWindow(size, window.get(), static_cast<float>(param));
            break;
        default:
            return true;  // rectangular: gain only, the window array is not used
    }
    ++windowBuilds;
    return true;
}

void CFftTransform::MakeSineTable(int n, double table[]) {
    double t = std::sin(std::numbers::pi / n);
    double dc = 2.0 * t * t;
    double ds = std::sqrt(dc * (2.0 - dc));
    t = 2.0 * dc;
    double c = 1.0;
    double s = 0.0;
    table[n / 4] = 1.0;
    table[0] = 0.0;
    for (int i = 1; i < n / 8; ++i) {
        c -= dc;
        dc += t * c;
        s += ds;
        ds -= t * s;
        table[i] = s;
        table[n / 4 - i] = c;
    }
    if (n / 8 != 0) table[n / 8] = std::sqrt(0.5);
    for (int i = 0; i < n / 4; ++i) table[n / 2 - i] = table[i];
    for (int i = 0; i < 3 * n / 4; ++i) table[i + n / 2] = -table[i];
}

void CFftTransform::MakeBitReverse(int n, std::int32_t table[]) {
    table[0] = 0;
    int j = 0;
    for (int i = 1; i < n; ++i) {
        int k = n / 2;
        while (k <= j) {
            j -= k;
            k /= 2;
        }
        j += k;
        table[i] = j;
    }
}

// Each butterfly does exactly the arithmetic of the textbook loop (twiddle index h = j·N/2k,
// dx = s·im + c·re, dy = c·im − s·re); only the order in which independent butterflies run
// differs, so the results are bit for bit the same while memory is walked in sequence.
void CFftTransform::Butterfly(CComplex data[]) const {
    const int n = size;
    const std::int32_t* rev = bitReverse.get();
    for (int i = 0; i < n; ++i) {
        const int j = rev[i];
        if (i < j) std::swap(data[i], data[j]);
    }
    const double* sine = sineTable.get();
    const int quarter = n / 4;
    for (int k = 1; k < n; k *= 2) {
        const int d = n / (2 * k);
        for (int block = 0; block < n; block += 2 * k) {
            CComplex* lo = data + block;
            CComplex* hi = lo + k;
            for (int j = 0; j < k; ++j) {
                const int h = j * d;
                const double c = sine[h + quarter];
                const double s = sine[h];
                const double dx = s * hi[j].im + c * hi[j].re;
                const double dy = c * hi[j].im - s * hi[j].re;
                hi[j].re = lo[j].re - dx;
                lo[j].re += dx;
                hi[j].im = lo[j].im - dy;
                lo[j].im += dy;
            }
        }
    }
}

void CFftTransform::WindowInto(CComplex out[], const float in[]) const {
    const int n = size;
    const double gain = windowGain;
    if (windowKind == kFftWindowRectangular) {
        for (int i = 0; i < n; ++i) out[i] = {in[i] * gain, 0.0};
    } else {
        const double* w = window.get();
        for (int i = 0; i < n; ++i) out[i] = {in[i] * w[i] * gain, 0.0};
    }
}

void CFftTransform::TransformFrame(CComplex out[], const float in[]) const {
    WindowInto(out, in);
    Butterfly(out);
    // N is a power of two: the product with 1/N is exactly the quotient.
    const double scale = 1.0 / size;
    for (int i = 0; i < size; ++i) {
        out[i].re *= scale;
        out[i].im *= scale;
    }
}

void CFftTransform::TransformCentred(CComplex out[], const CComplex in[]) const {
    std::copy(in, in + size, out);
    Butterfly(out);
    const int half = size / 2;
    for (int i = 0; i < half; ++i) std::swap(out[i], out[i + half]);
}

void CFftTransform::PowerSpectrumFull(float out[], const float in[]) const {
    std::vector<CComplex> x(size);
    TransformFrame(x.data(), in);
    const int half = size / 2;
    out[0] = static_cast<float>(ComplexNorm(x[0]));
    for (int k = 1; k < half; ++k) out[k] = static_cast<float>(4.0 * ComplexNorm(x[k]));
    out[half] = static_cast<float>(ComplexNorm(x[half]));
}

double CFftTransform::PowerSpectrum(float frame[]) {
    CComplex* x = work.get();
    TransformFrame(x, frame);
    const int last = static_cast<int>(size * 0.390625);
    const double p0 = ComplexNorm(x[0]);
    frame[0] = static_cast<float>(p0);
    double sum = 2.0 * p0;
    for (int k = 1; k < size; ++k) {
        const double p = 4.0 * ComplexNorm(x[k]);
        frame[k] = static_cast<float>(p);
        if (k <= last) sum += p;
    }
    return sum * FftPowerCorrection(windowKind);
}
