/*
 * Moves a data file through one stream in a fixed sequence: header fields, channel records,
 * reserved bytes, block chain, dataCount, then raw rows. ReadHeader and WriteHeader start at
 * offset 0 and leave the stream at the first row, where ReadData and WriteData carry on;
 * AppendData seeks to the end itself. The chain stays in the object between calls and goes out
 * with the next WriteHeader, so rewriting a header leaves the rows in place only while the channel
 * count and the chain's size are unchanged.
 */
#include "data/files/data_file.h"

#include "data/files/record_io.h"
#include "data/files/version_text.h"

CDataFile::CDataFile() {
    // The chain must hold this entry for FirstRowOffset to be right: its 1099 is 71 bytes up to
    // numOfChannel, 1012 reserved, 12 for the entry and 4 for dataCount.
    chain_.AddBlock(0, 0, nullptr);
}

plat::File* CDataFile::Open(const char* path, const char* mode) {
    if (!path || !mode) return nullptr;
    // Set before the stream opens, so path() names the file even when opening fails; a null
    // argument leaves the old path.
    path_ = path;
    return stream_.Open(path, mode);
}

plat::File* CDataFile::OpenMemory(std::string_view bytes) {
    path_.clear();
    return stream_.OpenMemory(bytes);
}

int CDataFile::ReadHeader(DataFileHeader& header) {
    plat::File* file = stream();
    auto fail = [&header] {
        // The count goes to 0 with the array, so a caller that loops over numOfChannel after a
        // failure touches no record.
        FreeDataChannels(header);
        return -1;
    };
    // Stays -1 on each early exit; the count is stored only after the last check.
    headerDataCount_ = -1;
    if (!file || !file->Seek(0)) return fail();
    bool ok = file->Read(header.id, sizeof header.id) && file->Read(header.version, sizeof header.version) &&
              file->Read(&header.hardware, 4) && file->Read(header.date, sizeof header.date) &&
              file->Read(header.time, sizeof header.time) && file->Read(&header.triggerNumber, 4) &&
              file->Read(&header.sequenceNumber, 4) && file->Read(&header.kind, 4) &&
              file->Read(&header.samplingRate, 8) && file->Read(&header.frameSize, 4) &&
              file->Read(&header.triggerPosition, 4) && file->Read(&header.postTriggerFrames, 4) &&
              file->Read(&header.numOfChannel, 4);
    // numOfChannel has just been overwritten, so an array left from an earlier read may be shorter
    // than the new count.
    header.pDataChannel.reset();
    if (!ok || header.numOfChannel < 0) return fail();
    if (header.numOfChannel > 0) {
        // Checked in 64 bits before the allocation, so a damaged count cannot ask for more records
        // than the file holds: 3 channels need 3 * 585 = 1755 unread bytes.
        std::int64_t remaining = RemainingBytes(*file);
        if (remaining < 0 ||
            std::int64_t{header.numOfChannel} * std::int64_t{sizeof(DataChannel)} > remaining)
            return fail();
        header.pDataChannel.reset(new DataChannel[static_cast<std::size_t>(header.numOfChannel)]);
        for (std::int32_t i = 0; i < header.numOfChannel; ++i) {
            DataChannel& channel = header.pDataChannel[i];
            if (!file->Read(&channel, sizeof channel) || channel.size < 0) return fail();
        }
    }
    if (!file->Read(header.reserved, sizeof header.reserved) || ReadBlocks() != 0 ||
        !file->Read(&header.dataCount, 4))
        return fail();
    // Measured behind dataCount, so only rows are left. Two 4-byte channels make a row of 8 bytes;
    // 100 bytes hold 12 whole rows, so a stored count of 20 becomes 12 while HeaderDataCount gives
    // 20.
    std::int64_t remaining = RemainingBytes(*file);
    std::int64_t row = header.RowSize();
    if (header.dataCount < 0 || remaining < 0) return fail();
    const std::int32_t counted = header.dataCount;
    // A file cut short behind its header still holds its first rows: those are what it counts.
    if (row > 0 && header.dataCount > remaining / row)
        header.dataCount = static_cast<std::int32_t>(remaining / row);
    // A row sizes the readers' buffers even when no row is counted: one longer than the whole
    // file is no row of it.
    if (row > file->Size()) return fail();
    headerDataCount_ = counted;
    return 0;
}

std::int64_t CDataFile::ReadData(void* buffer, std::int64_t size) {
    return ReadPieces(stream(), buffer, size);
}

int CDataFile::WriteHeader(DataFileHeader& header) {
    plat::File* file = stream();
    if (!file || !file->Seek(0)) return -1;
    SetCurrentVersion(header.version);
    bool ok = file->Write(header.id, sizeof header.id) &&
              file->Write(header.version, sizeof header.version) && file->Write(&header.hardware, 4) &&
              file->Write(header.date, sizeof header.date) && file->Write(header.time, sizeof header.time) &&
              file->Write(&header.triggerNumber, 4) && file->Write(&header.sequenceNumber, 4) &&
              file->Write(&header.kind, 4) && file->Write(&header.samplingRate, 8) &&
              file->Write(&header.frameSize, 4) && file->Write(&header.triggerPosition, 4) &&
              file->Write(&header.postTriggerFrames, 4) && file->Write(&header.numOfChannel, 4);
    if (ok && header.numOfChannel > 0) {
        // A count without its records would leave the rows where no reader looks for them.
        ok = header.pDataChannel != nullptr;
        for (std::int32_t i = 0; ok && i < header.numOfChannel; ++i)
            ok = file->Write(&header.pDataChannel[i], sizeof(DataChannel));
    }
    // Nothing here counts rows: the caller sets dataCount before each rewrite.
    ok = ok && file->Write(header.reserved, sizeof header.reserved) && WriteBlocks() == 0 &&
         file->Write(&header.dataCount, 4);
    if (!ok) stream_.MarkFailed();
    return ok ? 0 : -1;
}

std::int64_t CDataFile::WriteData(const void* buffer, std::int64_t size) {
    std::int64_t done = WritePieces(stream(), buffer, size);
    // A short write counts as failed although part of the bytes went out; the caller gets the
    // number that did.
    if (done != size) stream_.MarkFailed();
    return done;
}

std::int64_t CDataFile::AppendData(const void* buffer, std::int64_t size) {
    plat::File* file = stream();
    if (!file || !file->Seek(0, plat::File::kEnd)) return 0;
    return WriteData(buffer, size);
}

int CDataFile::Flush() {
    plat::File* file = stream();
    return file && file->Flush() ? 0 : -1;
}

int CDataFile::Close() {
    return stream_.Close() ? 0 : -1;
}

void CDataFile::Clear() {
    FreeBlocks();
}

void CDataFile::AddBlock(std::int32_t key, std::int32_t size, std::unique_ptr<char[]> data) {
    chain_.AddBlock(key, size, std::move(data));
}

void CDataFile::AddBlockEntry(BlockEntry& entry, std::unique_ptr<char[]> data) {
    chain_.AddBlockEntry(entry, std::move(data));
}

int CDataFile::RemoveBlock(std::int32_t key) {
    return chain_.RemoveBlock(key) ? 0 : -1;
}

void CDataFile::FreeBlocks() {
    chain_.FreeBlocks();
}

char* CDataFile::FindBlock(std::int32_t key) {
    return chain_.FindBlock(key);
}

// Reads from the stream's current position, which must be just behind the reserved bytes. The old
// chain is dropped first and a partly read one on failure, so blocks of two files do not mix.
int CDataFile::ReadBlocks() {
    FreeBlocks();
    plat::File* file = stream();
    if (file && chain_.ReadBlocks(*file)) return 0;
    FreeBlocks();
    return -1;
}

int CDataFile::WriteBlocks() {
    plat::File* file = stream();
    if (file && chain_.WriteBlocks(*file)) return 0;
    stream_.MarkFailed();
    return -1;
}
