/*
 * Compares AppendCsvValue with snprintf over a grid of values and digit counts, where the expected
 * text is a comma followed by the formatted number. The values include both zeros, very small and
 * very large magnitudes, infinities and NaN.
 */
#include "graph/core/graph_csv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

// A negative digit count selects %g. The longest text, -1e300 with 20 digits, takes 324 characters
// with its comma and fits the buffer.
std::string Printf(double value, int digits) {
    char buffer[512];
    if (digits >= 0) {
        std::snprintf(buffer, sizeof buffer, ",%.*f", digits, value);
    } else {
        std::snprintf(buffer, sizeof buffer, ",%g", value);
    }
    return buffer;
}

// The fast appender must write exactly what printf writes: files written before stay comparable.
TEST(GraphCsv, AppendedValuesMatchPrintfInEveryForm) {
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {0.0,    -0.0,   1.0,    0.5,         0.125,    2.5,       -3.75,
                             1e-5,   1.5e-4, 0.0001, 123456.,     1234567., 999999.5,  1e-300,
                             1e300,  -1e300, 0.1,    1.0 / 3.0,   2e-9,     9.9999995, 1e15,
                             65504., inf,    -inf,   std::nan("")};
    for (int digits : {-1, 0, 1, 2, 3, 6, 20}) {
        for (double v : values) {
            // The leading x must survive, which shows that the value is appended.
            std::string text = "x";
            AppendCsvValue(text, v, digits);
            EXPECT_EQ(text, "x" + Printf(v, digits)) << v << " with " << digits << " digits";
        }
    }
}

}  // namespace
