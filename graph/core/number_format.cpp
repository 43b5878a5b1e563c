#include "graph/core/number_format.h"

#include <algorithm>

int ClampDecimals(int decimals) {
    return std::clamp(decimals, 0, 20);
}
