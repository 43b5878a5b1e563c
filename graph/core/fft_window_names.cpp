/*
 * Keeps the display names of the FFT windows as combo items and turns a window kind into its full
 * or short name, with the exponential window as the answer for unknown kinds.
 */
#include "graph/core/fft_window_names.h"

#include "dsp/fft_transform.h"
#include "graph/core/number_format.h"

namespace {

const DivisionItem kWindowItems[] = {
    {"ﾚｸﾀﾝｷﾞｭﾗ", kFftWindowRectangular},
    {"ﾊﾆﾝｸﾞ", kFftWindowHanning},
    {"ﾌﾗｯﾄﾄｯﾌﾟ", kFftWindowFlatTop},
    {"指数", kFftWindowExponential},
};

}  // namespace

std::span<const DivisionItem> FftWindowItems() {
    return kWindowItems;
}

const char* FftWindowName(int kind) {
    for (const DivisionItem& item : kWindowItems)
        if (item.data == kind) return item.text.c_str();
    // Index 3 is the exponential entry, so the table order matters here.
    return kWindowItems[3].text.c_str();
}

std::string FftWindowShortName(int kind, std::optional<double> exponentialParam) {
    switch (kind) {
        case kFftWindowRectangular:
            return "rct";
        case kFftWindowHanning:
            return "han";
        case kFftWindowFlatTop:
            return "flt";
        default:
            // A parameter of 50 gives "exp 50%"; the doubled sign prints one percent.
            return exponentialParam ? FormatText("exp %.0f%%", *exponentialParam) : "exp";
    }
}
