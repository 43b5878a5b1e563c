// Copying the zero-terminated texts of fixed record fields.
#pragma once

#include <cstddef>

// Copies src up to and including its terminating zero; the bytes of dst after that zero keep
// their values. A source without a zero inside dst is cut at dst's last byte, which becomes the
// terminator, so dst always ends within its field.
template <std::size_t N, std::size_t M>
void CopyFieldText(char (&dst)[N], const char (&src)[M]) {
    static_assert(N > 0 && M > 0);
    const std::size_t limit = (N < M ? N : M);
    for (std::size_t i = 0; i < limit; ++i) {
        dst[i] = src[i];
        if (src[i] == '\0') return;
    }
    dst[limit < N ? limit : N - 1] = '\0';
}
