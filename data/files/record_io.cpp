/*
 * Moves raw bytes between memory and an open stream in bounded pieces, and reads or writes small
 * text files in one go. The block functions sit on the piece loops and turn their byte counts into
 * 0 or -1, so a short transfer becomes a failure there. Text is read through a plain file but
 * written through a record stream, which puts the new file in place only at a successful close.
 */
#include "data/files/record_io.h"

#include <algorithm>
#include <memory>

#include "data/files/record_stream.h"

std::int64_t ReadPieces(plat::File* file, void* buffer, std::int64_t size) {
    if (!file) return 0;
    char* p = static_cast<char*>(buffer);
    std::int64_t done = 0;
    while (done < size) {
        std::size_t piece = static_cast<std::size_t>(std::min(kRecordPieceSize, size - done));
        std::size_t got = file->ReadSome(p + done, piece);
        done += static_cast<std::int64_t>(got);
        // A short piece ends the loop. For 100000 bytes the pieces are 61440 and 38560; a file
        // holding 70000 gives 61440 + 8560, and 70000 is returned.
        if (got < piece) break;
    }
    return done;
}

std::int64_t WritePieces(plat::File* file, const void* buffer, std::int64_t size) {
    if (!file) return 0;
    const char* p = static_cast<const char*>(buffer);
    std::int64_t done = 0;
    while (done < size) {
        std::size_t piece = static_cast<std::size_t>(std::min(kRecordPieceSize, size - done));
        // A failed piece is left out of the count, even if part of it reached the file.
        if (!file->Write(p + done, piece)) break;
        done += static_cast<std::int64_t>(piece);
    }
    return done;
}

std::int64_t RemainingBytes(plat::File& file) {
    std::int64_t size = file.Size();
    std::int64_t at = file.Tell();
    if (size < 0 || at < 0) return -1;
    return size > at ? size - at : 0;
}

int ReadBlock(void* buffer, std::int64_t n, plat::File* file) {
    if (!file) return -1;
    return ReadPieces(file, buffer, n) == n ? 0 : -1;
}

int WriteBlock(const void* buffer, std::int64_t n, plat::File* file) {
    if (!file) return -1;
    return WritePieces(file, buffer, n) == n ? 0 : -1;
}

int ReadBlock132(void* buffer, plat::File* file) {
    return ReadBlock(buffer, 132, file);
}
int ReadBlock222(void* buffer, plat::File* file) {
    return ReadBlock(buffer, 222, file);
}
int WriteBlock132(const void* buffer, plat::File* file) {
    return WriteBlock(buffer, 132, file);
}
int WriteGraphBaseBlock(const void* block, plat::File* file) {
    return WriteBlock(block, 222, file);
}

int ReadTextFile(const char* path, std::string& text) {
    // A folder opens as a stream here but holds no text.
    if (plat::FolderExists(path)) return -1;
    std::int64_t size = plat::GetFileSize(path);
    if (size < 0) return -1;
    if (size == 0) {
        text.clear();
        return 0;
    }
    plat::File file;
    if (!file.Open(path, "rt")) return -1;
    // Text mode turns CR LF into LF, so the text needs no more room than the size on disk; the
    // extra byte and the zero fill end the string wherever reading stops.
    std::unique_ptr<char[]> buffer(new char[static_cast<std::size_t>(size) + 1]());
    file.ReadSome(buffer.get(), static_cast<std::size_t>(size));
    const bool failed = file.Error();
    file.Close();
    if (failed) return -1;
    text = buffer.get();
    return 0;
}

int WriteTextFile(const char* path, const std::string& text) {
    if (text.empty()) return 0;
    CRecordStream stream;
    plat::File* file = stream.Open(path, "wt");
    if (!file) return -1;
    if (!file->Write(text.data(), text.size())) stream.MarkFailed();
    return stream.Close() ? 0 : -1;
}
