// Record files with a block chain: CRecordFile moves bytes and keeps the chain; its subclass
// CResampledDataFile reads and writes resampled-data files (".MXR"): the fixed header, the
// chain, storedCount and 12-byte points {x float64, y 4 bytes}.
//
// An object holds at most one open stream (owned) and the chain of the last file read, which a
// header write carries back unchanged; a new object has the one empty entry {0, 0, 0}. Results
// are 0 or a byte/point count for success and -1 for failure; the callers report errors.
// Not shared between threads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/files/block_chain.h"
#include "data/files/data_file_header.h"
#include "data/files/record_stream.h"

class CRecordFile {
public:
    CRecordFile();
    CRecordFile(const CRecordFile&) = delete;
    CRecordFile& operator=(const CRecordFile&) = delete;
    virtual ~CRecordFile() = default;

    // Modes "rb", "wb" (a whole new file, put in place by Close), "w+b", "r+b". The stream,
    // null on failure.
    virtual plat::File* Open(const char* path, const char* mode);
    // Reads a file's bytes held in memory (they stay as they are while it is open).
    plat::File* OpenMemory(std::string_view bytes) { return stream_.OpenMemory(bytes); }
    // Bytes moved at the current position, in pieces of kRecordPieceSize.
    virtual std::int64_t ReadData(void* buffer, std::int64_t size);
    virtual std::int64_t WriteData(const void* buffer, std::int64_t size);
    // Moves to the end of the file first.
    virtual std::int64_t AppendData(const void* buffer, std::int64_t size);
    // 0, or -1 when no stream is held or closing (or putting a new file in place) failed.
    virtual int Close();
    virtual void Clear();
    virtual void AddBlock(std::int32_t key, std::int32_t size, std::unique_ptr<char[]> data);
    virtual void AddBlockEntry(BlockEntry& entry, std::unique_ptr<char[]> data);
    virtual int RemoveBlock(std::int32_t key);
    virtual void FreeBlocks();
    virtual char* FindBlock(std::int32_t key);
    virtual int ReadBlocks();
    virtual int WriteBlocks();

    plat::File* stream() { return stream_.file(); }
    const CBlockChain& chain() const { return chain_; }

protected:
    CRecordStream stream_;
    CBlockChain chain_;
};

class CResampledDataFile : public CRecordFile {
public:
    // Reads the fixed part, the chain and storedCount; a version up to "1.08i" gets the default
    // channel description. A storedCount that is negative or larger than the points the file
    // still holds fails. 0 / -1.
    virtual int ReadHeader(ResampledFileHeader& header);
    // Up to n points at the current position; the number read.
    virtual int ReadPoints(double* x, float* y, int n);
    // Sets the header's version to "2.00a" and writes it with the chain and storedCount. 0 / -1.
    virtual int WriteHeader(ResampledFileHeader& header);
    virtual int WritePoints(const double* x, const float* y, int n);
};
