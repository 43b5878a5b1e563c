// CRiffFile: a RIFF file held in memory as its 12-byte header and a list of chunks, with a
// reader and a writer. One object serves one file; not shared between threads.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// One chunk: a four-character id and its data bytes (owned by the list).
struct RiffChunk {
    char id[4] = {};
    std::uint32_t size = 0;
    std::unique_ptr<char[]> data;
};

class CRiffFile {
public:
    CRiffFile() = default;
    virtual ~CRiffFile() = default;
    CRiffFile(const CRiffFile&) = delete;
    CRiffFile& operator=(const CRiffFile&) = delete;

    // Reads a RIFF file: the header, then every chunk of a size above 0 (chunks of size 0 are
    // not kept). A chunk whose size runs past the file's end fails. 0 / -1.
    virtual int Read(std::string_view path);
    // Writes the header and every chunk in order; the file is replaced only once complete.
    // A chunk with a size above 0 and no data fails. 0 / -1.
    virtual int Write(std::string_view path);
    // 0 when the form type is acceptable; every form type is.
    virtual int CheckFormType() { return 0; }

    // The list takes over the chunk's data.
    void AddChunk(RiffChunk chunk);
    void FreeChunks();

    const char* GetRiffId() const { return riffId_; }
    std::uint32_t GetRiffSize() const { return riffSize_; }
    const char* GetFormType() const { return formType_; }
    const std::vector<RiffChunk>& GetChunks() const { return chunks_; }

protected:
    char riffId_[4] = {};
    std::uint32_t riffSize_ = 0;
    char formType_[4] = {};
    std::vector<RiffChunk> chunks_;
};
