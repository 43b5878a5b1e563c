/*
 * Loads a RIFF file into memory and writes it out again. Read empties the chunk list, takes the 12
 * header bytes in two steps, then reads chunk after chunk until no full 8-byte chunk header is
 * left, which counts as the normal end. A chunk that overruns the file or breaks off empties the
 * list again and fails. Write sends the stored header and chunks through a record stream, which
 * replaces an existing file only on success.
 */
#include "data/files/riff_file.h"

#include <algorithm>
#include <cstring>

#include "data/files/record_stream.h"
#include "platform/file.h"

namespace {

// A chunk is read in pieces of this size.
constexpr std::uint32_t kReadPiece = 0xF000;

std::uint32_t GetU32(const unsigned char* p) {
    // The lowest byte comes first: the bytes 0x10, 0x02, 0, 0 give 0x0210 = 528.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void PutU32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

bool ReadChunkData(plat::File& file, char* out, std::uint32_t size) {
    std::uint32_t done = 0;
    while (done < size) {
        const std::uint32_t piece = std::min(kReadPiece, size - done);
        const std::size_t n = file.ReadSome(out + done, piece);
        // A short read is not the end here; the loop asks again for the rest and gives up only
        // when nothing more arrives.
        if (n == 0) return false;
        done += static_cast<std::uint32_t>(n);
    }
    return true;
}

}  // namespace

int CRiffFile::Read(std::string_view path) {
    FreeChunks();
    plat::File file;
    if (!file.Open(path, "rb")) return -1;
    unsigned char head[12];
    if (file.ReadSome(head, 8) != 8 || std::memcmp(head, "RIFF", 4) != 0) return -1;
    std::memcpy(riffId_, head, 4);
    riffSize_ = GetU32(head + 4);
    if (file.ReadSome(head + 8, 4) != 4) return -1;
    std::memcpy(formType_, head + 8, 4);
    if (CheckFormType() != 0) return -1;

    const std::int64_t fileSize = file.Size();
    for (;;) {
        unsigned char chunkHead[8];
        if (file.ReadSome(chunkHead, 8) != 8) return 0;
        const std::uint32_t size = GetU32(chunkHead + 4);
        if (size == 0) continue;
        // The size is checked against the bytes left before it sizes a buffer.
        if (static_cast<std::int64_t>(size) > fileSize - file.Tell()) {
            FreeChunks();
            return -1;
        }
        RiffChunk chunk;
        std::memcpy(chunk.id, chunkHead, 4);
        chunk.size = size;
        // The array starts zeroed and is one byte longer than the chunk, so the data is followed
        // by a zero that size does not count.
        chunk.data = std::make_unique<char[]>(static_cast<std::size_t>(size) + 1);
        if (!ReadChunkData(file, chunk.data.get(), size)) {
            FreeChunks();
            return -1;
        }
        chunks_.push_back(std::move(chunk));
    }
}

int CRiffFile::Write(std::string_view path) {
    CRecordStream stream;
    plat::File* file = stream.Open(path, "wb");
    if (file == nullptr) return -1;
    unsigned char head[12];
    std::memcpy(head, riffId_, 4);
    PutU32(head + 4, riffSize_);
    std::memcpy(head + 8, formType_, 4);
    bool ok = file->Write(head, sizeof head);
    for (const RiffChunk& chunk : chunks_) {
        if (!ok) break;
        unsigned char chunkHead[8];
        std::memcpy(chunkHead, chunk.id, 4);
        PutU32(chunkHead + 4, chunk.size);
        ok = file->Write(chunkHead, sizeof chunkHead);
        if (ok && chunk.size > 0) ok = chunk.data != nullptr && file->Write(chunk.data.get(), chunk.size);
    }
    if (!ok) {
        // A chunk with a size but no data fails without any stream error, so the stream has to be
        // told to discard the temporary file.
        stream.MarkFailed();
        stream.Close();
        return -1;
    }
    return stream.Close() ? 0 : -1;
}

void CRiffFile::AddChunk(RiffChunk chunk) {
    chunks_.push_back(std::move(chunk));
}

void CRiffFile::FreeChunks() {
    chunks_.clear();
}
