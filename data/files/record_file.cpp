/*
 * Provides the stream and block chain handling for record files and, on top of it, the layout of
 * resampled-data files: fixed fields, chain, storedCount, then 12-byte points. ReadHeader or
 * WriteHeader comes first and leaves the stream at the first point; ReadPoints and WritePoints
 * continue from there and advance it, so points can be moved in several calls. Write failures are
 * marked on the stream as well as returned.
 */
#include "data/files/record_file.h"

#include <algorithm>
#include <cstring>

#include "data/files/record_io.h"
#include "data/files/version_text.h"
#include "data/util/number_text.h"

CRecordFile::CRecordFile() {
    chain_.AddBlock(0, 0, nullptr);
}

plat::File* CRecordFile::Open(const char* path, const char* mode) {
    if (!path || !mode) return nullptr;
    return stream_.Open(path, mode);
}

std::int64_t CRecordFile::ReadData(void* buffer, std::int64_t size) {
    return ReadPieces(stream(), buffer, size);
}

std::int64_t CRecordFile::WriteData(const void* buffer, std::int64_t size) {
    std::int64_t done = WritePieces(stream(), buffer, size);
    if (done != size) stream_.MarkFailed();
    return done;
}

// Seeks to the end itself, so the stream's position before the call does not matter; 0 when there
// is no stream or the seek fails.
std::int64_t CRecordFile::AppendData(const void* buffer, std::int64_t size) {
    plat::File* file = stream();
    if (!file || !file->Seek(0, plat::File::kEnd)) return 0;
    return WriteData(buffer, size);
}

int CRecordFile::Close() {
    return stream_.Close() ? 0 : -1;
}

void CRecordFile::Clear() {
    FreeBlocks();
}

void CRecordFile::AddBlock(std::int32_t key, std::int32_t size, std::unique_ptr<char[]> data) {
    chain_.AddBlock(key, size, std::move(data));
}

void CRecordFile::AddBlockEntry(BlockEntry& entry, std::unique_ptr<char[]> data) {
    chain_.AddBlockEntry(entry, std::move(data));
}

int CRecordFile::RemoveBlock(std::int32_t key) {
    return chain_.RemoveBlock(key) ? 0 : -1;
}

void CRecordFile::FreeBlocks() {
    chain_.FreeBlocks();
}

char* CRecordFile::FindBlock(std::int32_t key) {
    return chain_.FindBlock(key);
}

// The chain has to start at the stream's current position. A failed read leaves none of the blocks
// read so far, nor the earlier ones.
int CRecordFile::ReadBlocks() {
    FreeBlocks();
    plat::File* file = stream();
    if (file && chain_.ReadBlocks(*file)) return 0;
    FreeBlocks();
    return -1;
}

int CRecordFile::WriteBlocks() {
    plat::File* file = stream();
    if (file && chain_.WriteBlocks(*file)) return 0;
    stream_.MarkFailed();
    return -1;
}

int CResampledDataFile::ReadHeader(ResampledFileHeader& header) {
    plat::File* file = stream();
    if (!file || !file->Seek(0)) return -1;
    // Read field by field because the chain stands before storedCount in the file, so the struct
    // cannot be filled by a single read.
    bool ok = file->Read(header.id, sizeof header.id) && file->Read(header.version, sizeof header.version) &&
              file->Read(&header.hardware, 4) && file->Read(&header.triggerNumber, 4) &&
              file->Read(&header.sequenceNumber, 4) && file->Read(&header.kind, 4) &&
              file->Read(&header.pulse, sizeof header.pulse) &&
              file->Read(&header.resampledChan, sizeof header.resampledChan) &&
              file->Read(&header.desc, sizeof header.desc);
    if (!ok) return -1;
    // Files up to this version hold no channel description in that place.
    if (VersionUpTo(header.version, "1.08i")) header.desc = ResampledChanDesc();
    header.desc.decimalPoint = ClampChannelDecimals(header.desc.decimalPoint);
    if (!file->Read(header.reserved, sizeof header.reserved) || ReadBlocks() != 0 ||
        !file->Read(&header.storedCount, 4))
        return -1;
    std::int64_t remaining = RemainingBytes(*file);
    // A point is 8 bytes of x and 4 of y, so 100 points need 1200 bytes. Unlike a data file's
    // dataCount, a count that is too large fails here and is not cut down.
    if (header.storedCount < 0 || remaining < 0 || std::int64_t{header.storedCount} * 12 > remaining)
        return -1;
    return 0;
}

// Returns the number of whole points read, which is below n when the file ends early; the entries
// of x and y from that index on are left as they were.
int CResampledDataFile::ReadPoints(double* x, float* y, int n) {
    plat::File* file = stream();
    if (!file) return 0;
    int i = 0;
    for (; i < n; ++i) {
        char point[12];
        if (!file->Read(point, sizeof point)) break;
        std::memcpy(&x[i], point, 8);
        std::memcpy(&y[i], point + 8, 4);
    }
    return i;
}

// storedCount is written as the caller set it, so it must already match the points that follow.
int CResampledDataFile::WriteHeader(ResampledFileHeader& header) {
    plat::File* file = stream();
    if (!file || !file->Seek(0)) return -1;
    SetCurrentVersion(header.version);
    bool ok = file->Write(header.id, sizeof header.id) &&
              file->Write(header.version, sizeof header.version) && file->Write(&header.hardware, 4) &&
              file->Write(&header.triggerNumber, 4) && file->Write(&header.sequenceNumber, 4) &&
              file->Write(&header.kind, 4) && file->Write(&header.pulse, sizeof header.pulse) &&
              file->Write(&header.resampledChan, sizeof header.resampledChan) &&
              file->Write(&header.desc, sizeof header.desc) &&
              file->Write(header.reserved, sizeof header.reserved) && WriteBlocks() == 0 &&
              file->Write(&header.storedCount, 4);
    if (!ok) stream_.MarkFailed();
    return ok ? 0 : -1;
}

int CResampledDataFile::WritePoints(const double* x, const float* y, int n) {
    plat::File* file = stream();
    if (!file) return 0;
    // The 12-byte points are packed a few thousand at a time: one write per point costs more
    // than the packing.
    constexpr int kPointsAWrite = 4096;
    char block[kPointsAWrite * 12];
    int i = 0;
    while (i < n) {
        // 10000 points go out as 4096, 4096 and 1808.
        const int m = std::min(kPointsAWrite, n - i);
        for (int j = 0; j < m; ++j) {
            // Point 1 of a block has its x at byte 12 and its y at byte 20, with no padding
            // between points.
            std::memcpy(block + 12 * j, &x[i + j], 8);
            std::memcpy(block + 12 * j + 8, &y[i + j], 4);
        }
        // A failed block adds nothing to the result: if the second of three fails, 4096 is
        // returned, even if some of its bytes reached the file.
        if (!file->Write(block, static_cast<std::size_t>(m) * 12)) break;
        i += m;
    }
    if (i < n) stream_.MarkFailed();
    return i;
}
