/*
 * Converts between CP932 and UTF-8 with iconv and compares CP932 text without regard to ASCII
 * case. The public conversions copy pure ASCII straight through and send the rest to
 * Converter::Run, which converts as far as iconv gets, replaces the unit it stopped at and resumes
 * behind it. Each thread opens its converters at first use and keeps them until it ends, so no
 * lock is needed.
 */
#include "platform/text.h"

#include <iconv.h>

#include <cerrno>

namespace plat {
namespace {

// One conversion descriptor per thread and direction: iconv_t is not thread-safe and
// opening one costs far more than a short conversion.
class Converter {
public:
    // iconv_open reports failure as -1, not null; the value is kept, and both the destructor and
    // Run test for it.
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    // A copy would close the same descriptor a second time.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts `in`, replacing each unconvertible input unit by `replacement`. The unit
    // skipped is one byte, or a whole UTF-8 sequence when the input is valid UTF-8.
    bool Run(std::string_view in, std::string& out, std::string_view replacement, bool inputIsUtf8,
             std::size_t* badBytes) {
        out.clear();
        std::size_t bad = 0;
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            bad = in.size();
            // Without a descriptor nothing can be converted, so each input byte counts as bad and
            // yields one replacement.
            for (std::size_t i = 0; i < in.size(); ++i) out += replacement;
        } else {
            // Returns the descriptor to its initial state, since the previous text may have left
            // it elsewhere.
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            char* src = const_cast<char*>(in.data());
            std::size_t srcLeft = in.size();
            char buffer[4096];
            while (srcLeft > 0) {
                char* dst = buffer;
                std::size_t dstLeft = sizeof buffer;
                std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
                // iconv has moved src and dst past what it converted even when it reports an
                // error, so this output is kept before r is examined.
                out.append(buffer, static_cast<std::size_t>(dst - buffer));
                if (r != static_cast<std::size_t>(-1)) continue;
                // A full buffer is no fault of the input; the next round goes on from src with the
                // buffer empty again.
                if (errno == E2BIG) continue;
                // EILSEQ or EINVAL: skip the offending unit.
                std::size_t skip = inputIsUtf8 ? Utf8UnitLength(src, srcLeft) : 1;
                // The skip is at least 1 and at most srcLeft, so the loop comes to an end and
                // srcLeft cannot wrap below zero.
                bad += skip;
                src += skip;
                srcLeft -= skip;
                out += replacement;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            // A call without input writes out whatever the descriptor still holds back at the end
            // of the text.
            iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
        }
        if (badBytes) *badBytes = bad;
        return bad == 0;
    }

private:
    // Length of the UTF-8 sequence at p when it is well formed, else 1.
    static std::size_t Utf8UnitLength(const char* p, std::size_t left) {
        unsigned char c = static_cast<unsigned char>(p[0]);
        // The top bits of the first byte tell the length: 0xE3 shifted right by 4 is 0xE, hence 3.
        // A stray continuation byte such as 0x80 gives 1.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        if (n > left) return 1;
        for (std::size_t i = 1; i < n; ++i)
            if ((static_cast<unsigned char>(p[i]) & 0xC0) != 0x80) return 1;
        return n;
    }

    iconv_t cd_;
};

Converter& ToUtf8Converter() {
    thread_local Converter c("UTF-8", "CP932");
    return c;
}

Converter& ToCp932Converter() {
    thread_local Converter c("CP932", "UTF-8");
    return c;
}

bool IsAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace

bool Cp932ToUtf8(std::string_view cp932, std::string& utf8, std::size_t* badBytes) {
    if (IsAscii(cp932)) {  // the common case needs no conversion
        utf8.assign(cp932);
        if (badBytes) *badBytes = 0;
        return true;
    }
    return ToUtf8Converter().Run(cp932, utf8, "\xEF\xBF\xBD", false, badBytes);
}

bool Utf8ToCp932(std::string_view utf8, std::string& cp932, std::size_t* badBytes) {
    if (IsAscii(utf8)) {
        cp932.assign(utf8);
        if (badBytes) *badBytes = 0;
        return true;
    }
    // A three-byte character that CP932 lacks becomes a single "?" and adds 3 to the bad count.
    return ToCp932Converter().Run(utf8, cp932, "?", true, badBytes);
}

// Steps by whole characters because a second byte can look like a letter: 0x83 0x41 and 0x83 0x61
// are different characters, and folding byte by byte would make them equal.
bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size();) {
        std::size_t n = CharLength(a, i);
        if (n == 2) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
        } else if (FoldAscii(a[i]) != FoldAscii(b[i])) {
            return false;
        }
        i += n;
    }
    return true;
}

std::string ToUtf8(std::string_view cp932) {
    std::string out;
    Cp932ToUtf8(cp932, out);
    return out;
}

std::string ToCp932(std::string_view utf8) {
    std::string out;
    Utf8ToCp932(utf8, out);
    return out;
}

}  // namespace plat
