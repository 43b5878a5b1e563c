/*
 * Reduces a file's content to its size and a 64-bit hash, so that two stamps can be compared
 * instead of the bytes. OfFile reads the whole file into memory and hashes it there.
 */
#include "data/files/file_stamp.h"

#include "platform/file.h"

FileStamp FileStamp::OfBytes(std::string_view bytes) {
    // FNV-1a: enough to tell two versions of one file apart.
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : bytes) {
        // The cast keeps bytes from 0x80 up from being sign-extended into the upper hash bits.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return FileStamp{true, static_cast<std::int64_t>(bytes.size()), hash};
}

FileStamp FileStamp::OfFile(std::string_view path) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return FileStamp{};
    return OfBytes(bytes);
}

bool ReadWholeFile(std::string_view path, std::string& bytes) {
    bytes.clear();
    plat::File file;
    if (!plat::FolderExists(path) && file.Open(path, "rb")) {
        const std::int64_t size = file.Size();
        if (size >= 0) {
            bytes.resize(static_cast<std::size_t>(size));
            // An empty file is a success, so its stamp is present with size 0 and differs from
            // that of a missing file.
            if (size == 0 || file.Read(bytes.data(), bytes.size())) return true;
        }
    }
    bytes.clear();
    return false;
}
