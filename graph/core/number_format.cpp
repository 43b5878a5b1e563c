/*
 * Pins a decimal count to 0 .. most; most must not be negative.
 */
#include "graph/core/number_format.h"

#include <algorithm>

int ClampDecimals(int decimals, int most) {
    return std::clamp(decimals, 0, most);
}
