// Raw transfers shared by the record files and the settings blocks of graphs, and the two
// small text-file functions.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file.h"

// Bulk transfers go in pieces of this many bytes.
inline constexpr std::int64_t kRecordPieceSize = 61440;

// Reads (writes) `size` bytes at the file position in pieces; the bytes moved, which is less
// than `size` after a short transfer. 0 for a null file.
std::int64_t ReadPieces(plat::File* file, void* buffer, std::int64_t size);
std::int64_t WritePieces(plat::File* file, const void* buffer, std::int64_t size);

// Bytes between the file position and the end of the file; -1 when unknown. Counts read from
// a file are checked against it before they size anything.
std::int64_t RemainingBytes(plat::File& file);

// 0 when exactly n bytes moved; -1 on a short transfer or a null file.
int ReadBlock(void* buffer, std::int64_t n, plat::File* file);
int WriteBlock(const void* buffer, std::int64_t n, plat::File* file);
int ReadBlock132(void* buffer, plat::File* file);
int ReadBlock222(void* buffer, plat::File* file);
int WriteBlock132(const void* buffer, plat::File* file);
// Writes the 222-byte common settings block of a view graph.
int WriteGraphBaseBlock(const void* block, plat::File* file);

// Reads a whole text file (CR LF becomes LF) up to its first zero byte; 0, or -1 when the file
// is missing, is a folder or cannot be read (text is then unchanged).
int ReadTextFile(const char* path, std::string& text);
// Writes text as a whole text file (LF becomes CR LF), replacing the file only once it is
// complete; an empty text leaves the file system untouched. 0, or -1 on failure.
int WriteTextFile(const char* path, const std::string& text);
