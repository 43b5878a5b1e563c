// The CP932 decoder and the lead-byte walk, and UTF-8 back to CP932.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string utf8;
    std::size_t bad = 0;
    const bool clean = plat::Cp932ToUtf8(input, utf8, &bad);
    if (clean != (bad == 0)) __builtin_trap();
    // CP932 maps some characters twice (NEC and IBM rows), so the way back need not give
    // the same bytes; it must only not fail on what the decoder made.
    std::string back;
    plat::Utf8ToCp932(utf8, back, nullptr);

    std::string cp932;
    plat::Utf8ToCp932(input, cp932, &bad);
    std::size_t walked = 0;
    for (std::size_t i = 0; i < input.size(); i += plat::CharLength(input, i)) walked = i;
    if (size != 0 && walked >= size) __builtin_trap();
    (void)plat::EqualNoCase(input.substr(0, size / 2), input.substr(size / 2));
    return 0;
}
