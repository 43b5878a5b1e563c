// What a file held when this program last read or wrote it, so that a later write can see
// whether another program (another copy of this one, say) changed it in between. The stamp is
// the file's size and a hash of its bytes: a modification time would miss two writes within
// its resolution. Any thread; reads the file and keeps nothing open.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct FileStamp {
    bool present = false;  // false: the file did not exist (or could not be read)
    std::int64_t size = 0;
    std::uint64_t hash = 0;

    // The stamp of bytes held in memory (present).
    static FileStamp OfBytes(std::string_view bytes);
    // The stamp of the file as it is now on disk; absent when it is missing or unreadable.
    static FileStamp OfFile(std::string_view path);

    bool operator==(const FileStamp&) const = default;
};

// Reads a whole file in binary mode; false when it is missing or cannot be read (bytes is
// then empty).
bool ReadWholeFile(std::string_view path, std::string& bytes);
