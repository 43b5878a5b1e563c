/*
 * Builds framed messages and takes received bytes apart again. Going out, the writer's constructor
 * puts the header into bytes_, chained calls add the body and Framed prefixes the length. Coming
 * in, TakeCopyMessage cuts one payload out of the receive buffer and a parser runs a Reader over
 * it: first Header, then the fields in wire order, last Done. A failed read does not stop the
 * parser at once, so what it has read counts only after Done agrees.
 */
#include "platform/copy_message.h"

namespace plat {
namespace {

constexpr std::uint32_t kMagic = 0x4C58564D;  // "MVXL"
constexpr std::uint16_t kVersion = 1;

// Reads a payload; any read past its end makes it bad, and a bad payload is refused whole.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    std::uint64_t Get(std::size_t n) {
        // pos_ never passes the size, so this subtraction cannot wrap, whereas pos_ + n could. A
        // short read moves nothing and yields 0, but ok_ then stays false for good.
        if (bytes_.size() - pos_ < n) {
            ok_ = false;
            return 0;
        }
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i)
            v |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
        pos_ += n;
        return v;
    }
    std::string Bytes(std::size_t n) {
        if (bytes_.size() - pos_ < n) {
            ok_ = false;
            return std::string();
        }
        std::string out(bytes_.substr(pos_, n));
        pos_ += n;
        return out;
    }
    void Fail() { ok_ = false; }
    // The kind of a well-formed header, else 0.
    std::uint16_t Header() {
        const std::uint64_t magic = Get(4);
        const std::uint64_t version = Get(2);
        const std::uint64_t kind = Get(2);
        return ok_ && magic == kMagic && version == kVersion ? static_cast<std::uint16_t>(kind) : 0;
    }
    // Leftover bytes are refused too: a list request with one byte behind its header is not Done.
    bool Done() const { return ok_ && pos_ == bytes_.size(); }

private:
    // A view, so the payload must outlive the Reader.
    std::string_view bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace

CopyMessageWriter::CopyMessageWriter(CopyMessageKind kind) {
    U32(kMagic);
    U16(kVersion);
    U16(kind);
}

CopyMessageWriter& CopyMessageWriter::Bytes(std::string_view text) {
    bytes_.append(text);
    return *this;
}

CopyMessageWriter& CopyMessageWriter::Put(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) bytes_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return *this;
}

std::string CopyMessageWriter::Framed() const {
    std::string out;
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((bytes_.size() >> (8 * i)) & 0xFF));
    return out + bytes_;
}

std::optional<std::string> TakeCopyMessage(std::string& in, std::size_t max, bool* tooLarge) {
    *tooLarge = false;
    if (in.size() < 4) return std::nullopt;
    std::uint64_t length = 0;
    for (int i = 0; i < 4; ++i)
        length |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[i])) << (8 * i);
    // Judged from the length alone, so an oversized message is turned down without waiting for its
    // bytes; `in` is left as it is.
    if (length > max) {
        *tooLarge = true;
        return std::nullopt;
    }
    if (in.size() - 4 < length) return std::nullopt;
    std::string message = in.substr(4, static_cast<std::size_t>(length));
    in.erase(0, 4 + static_cast<std::size_t>(length));
    return message;
}

std::uint16_t CopyMessageKindOf(std::string_view payload) {
    return Reader(payload).Header();
}

CopyRequest ParseCopyRequest(std::string_view payload) {
    Reader r(payload);
    CopyRequest request;
    const std::uint16_t kind = r.Header();
    if (kind == kCopyActivate || kind == kCopyPost) {
        request.handle = r.Get(8);
        if (kind == kCopyPost) request.message = static_cast<std::uint32_t>(r.Get(4));
    } else if (kind != kCopyList) {
        return CopyRequest();
    }
    if (!r.Done()) return CopyRequest();
    // Set last, so a kind other than 0 tells the caller that the whole body was read: 8 bytes for
    // activate, 12 for post, none for list.
    request.kind = kind;
    return request;
}

bool ParseCopyWindows(std::string_view payload, std::vector<CopyWindow>& windows) {
    Reader r(payload);
    if (r.Header() != kCopyWindows) return false;
    const std::uint64_t count = r.Get(4);
    if (count > kCopyMaxWindows) return false;
    std::vector<CopyWindow> read;
    for (std::uint64_t i = 0; i < count; ++i) {
        CopyWindow window;
        window.handle = r.Get(8);
        const std::size_t length = static_cast<std::size_t>(r.Get(2));
        // A length such as 1024 marks the payload bad. The loop still runs to its end, bounded by
        // the check on count, and Done then refuses the result.
        if (length > kCopyMaxTitle)
            r.Fail();
        else
            window.title = r.Bytes(length);
        read.push_back(std::move(window));
    }
    if (!r.Done()) return false;
    windows = std::move(read);
    return true;
}

bool ParseCopyResult(std::string_view payload) {
    Reader r(payload);
    if (r.Header() != kCopyResult) return false;
    const std::uint64_t ok = r.Get(4);
    return r.Done() && ok == 1;
}

}  // namespace plat
