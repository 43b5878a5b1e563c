// Data files (".MXD"): the header with its channel records, the block chain, dataCount and the
// sample rows (dataCount rows of the channels' sample sizes, moved as bytes).
//
// A CDataFile holds at most one open stream (owned), the path last opened and the chain of the
// last file read, which a header write carries back unchanged; a new object has the one empty
// entry {0, 0, 0}. Mode "wb" writes a whole new file that Close puts in place; "w+b" and "r+b"
// write the file itself (a recording appends rows and rewrites the header after each block).
// Results are 0 or a byte count for success, -1 for failure; the callers report errors.
// Not shared between threads: the data manager's object serves the user-interface thread, a
// recording's objects the measurement thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/files/block_chain.h"
#include "data/files/data_file_header.h"
#include "data/files/record_stream.h"

class CDataFile {
public:
    // Offset of the first sample row of a file with `channels` channels and the one-entry chain.
    static constexpr std::int64_t FirstRowOffset(std::int64_t channels) { return 1099 + 585 * channels; }

    CDataFile();
    CDataFile(const CDataFile&) = delete;
    CDataFile& operator=(const CDataFile&) = delete;
    virtual ~CDataFile() = default;

    virtual plat::File* Open(const char* path, const char* mode);
    // Reads a file's bytes held in memory (they stay as they are while it is open); no path.
    plat::File* OpenMemory(std::string_view bytes);
    // Reads the header, its channels, the chain and dataCount; the stream then stands at the
    // first row. Counts are checked against what the file holds: a negative numOfChannel,
    // dataCount or channel size, or more channels than the file's bytes, fail. A dataCount
    // above the whole rows behind the header becomes the number of those rows (the file was
    // cut short); HeaderDataCount tells what the header itself said.
    // On failure the header holds no channel array. 0 / -1.
    virtual int ReadHeader(DataFileHeader& header);
    // The dataCount the last successful ReadHeader found in the file, before it was cut to
    // the rows the file holds; -1 when the last read failed.
    std::int32_t HeaderDataCount() const { return headerDataCount_; }
    virtual std::int64_t ReadData(void* buffer, std::int64_t size);
    // Sets the header's version to "2.00a" and writes the header, the chain and dataCount; the
    // stream then stands at the first row. 0 / -1.
    virtual int WriteHeader(DataFileHeader& header);
    virtual std::int64_t WriteData(const void* buffer, std::int64_t size);
    virtual std::int64_t AppendData(const void* buffer, std::int64_t size);
    virtual int Flush();
    virtual int Close();
    virtual void Clear();
    virtual void AddBlock(std::int32_t key, std::int32_t size, std::unique_ptr<char[]> data);
    virtual void AddBlockEntry(BlockEntry& entry, std::unique_ptr<char[]> data);
    virtual int RemoveBlock(std::int32_t key);
    virtual void FreeBlocks();
    virtual char* FindBlock(std::int32_t key);
    virtual int ReadBlocks();
    virtual int WriteBlocks();
    bool IsOpen() const { return stream_.IsOpen(); }

    const std::string& path() const { return path_; }
    plat::File* stream() { return stream_.file(); }
    const CBlockChain& chain() const { return chain_; }

private:
    CRecordStream stream_;
    std::string path_;
    CBlockChain chain_;
    std::int32_t headerDataCount_ = -1;
};
