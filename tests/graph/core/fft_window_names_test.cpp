// The window kinds' texts: the combo's items with the kinds they store, the long names of the
// files and printed headers, and the short text of the panes' information blocks.
#include "graph/core/fft_window_names.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dsp/fft_transform.h"

namespace {

TEST(FftWindowNames, ComboItemsCarryTheirKindsAndEveryOtherKindIsExponential) {
    const auto items = FftWindowItems();
    ASSERT_EQ(items.size(), 4u);
    const int kinds[] = {kFftWindowRectangular, kFftWindowHanning, kFftWindowFlatTop, kFftWindowExponential};
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].data, kinds[i]);
        EXPECT_STREQ(FftWindowName(kinds[i]), items[i].text.c_str());
    }
    for (int other : {-1, static_cast<int>(kFftWindowGaussian), 99})
        EXPECT_STREQ(FftWindowName(other), "指数") << other;
}

TEST(FftWindowNames, ShortNameOfEachKindWithAndWithoutTheParameter) {
    const struct {
        int kind;
        std::optional<double> parameter;
        const char* text;
    } cases[] = {
        {kFftWindowRectangular, 50.0, "rct"},
        {kFftWindowHanning, std::nullopt, "han"},
        {kFftWindowFlatTop, 50.0, "flt"},
        {kFftWindowExponential, 33.0, "exp 33%"},
        {kFftWindowExponential, 99.5, "exp 100%"},  // no decimals: rounded
        {kFftWindowExponential, std::nullopt, "exp"},
        // Kinds the combos do not offer read as the exponential window.
        {kFftWindowGaussian, 20.0, "exp 20%"},
        {-1, 1.0, "exp 1%"},
        {7, std::nullopt, "exp"},
        {kFftWindowExponential, std::numeric_limits<double>::infinity(), "exp inf%"},
    };
    for (const auto& c : cases) EXPECT_EQ(FftWindowShortName(c.kind, c.parameter), c.text) << c.kind;
}

}  // namespace
