// Files and folders named by program paths (CP932 texts). The layer decodes a path to UTF-8
// and maps "\" to "/" before handing it to the operating system, so "data\A.MXC" and
// "data/A.MXC" name the same file.
//
// `File` is a buffered stream opened with the runtime's mode strings. Modes without "b" are
// text modes with the line-ending rules of the files' home platform: a "\n" written becomes
// "\r\n" and a "\r\n" read becomes "\n". Read and Write of a byte count fail on a short
// count. One File belongs to one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace plat {

// The operating system's form of a program path (UTF-8, "/" separators).
std::string ToOsPath(std::string_view path);
// A name or path from the operating system as a program text; false when a character has
// no CP932 form (the result is then unusable as a path).
bool FromOsPath(std::string_view osPath, std::string& path);

class File {
public:
    enum Origin { kBegin = SEEK_SET, kCurrent = SEEK_CUR, kEnd = SEEK_END };

    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;

    // Modes: "rb", "wb", "w+b", "r+b", "ab", "a", "wt", "rt", "w", "r" (and "+" forms); an "x" after
    // a "w" mode creates the file only when none of that name exists (kExists otherwise).
    bool Open(std::string_view path, const char* mode);
    // Reads the bytes as a file opened with a read mode ("rb", "r", "rt"); they must stay as they
    // are while the stream is open. Nothing can be written, nor sought past the end.
    bool OpenMemory(std::string_view bytes, const char* mode);
    // Opens a new file of its own in the folder of `target` with a "w" mode, for a whole-file
    // write that ReplaceFile then puts in place of target in one step. Its name is short ("~",
    // the process id, "-", eight hex digits, ".~tmp") whatever the target's length, so it stays
    // within the system's name limit and out of every "*.MX?" search, and it never names a file
    // that exists: the file is created exclusively. The path goes to `temporary`; false when
    // none can be made. The stream holds a lock (flock) on the file while it is open. First the
    // temporaries of that form that a killed writer left in the folder go: those whose process
    // has ended and whose lock nobody holds; a running process's temporaries stay.
    bool OpenTemporaryBeside(std::string_view target, const char* mode, std::string& temporary);
    // Flushes and closes; false when the final flush failed (data may be lost).
    bool Close();
    bool IsOpen() const { return fp_ != nullptr; }

    // Exactly n bytes or failure. In text mode the counts are of translated bytes.
    bool Read(void* buffer, std::size_t n);
    bool Write(const void* buffer, std::size_t n);
    // Up to n bytes; returns the count read (0 at end of file or on error).
    std::size_t ReadSome(void* buffer, std::size_t n);
    bool WriteText(std::string_view text) { return Write(text.data(), text.size()); }
    // Reads one line without its line end; false at end of file with nothing read.
    bool ReadLine(std::string& line);

    bool Seek(std::int64_t offset, Origin origin = kBegin);
    std::int64_t Tell() const;
    // Size of the file in bytes (the stream's position is kept).
    std::int64_t Size() const;
    bool Flush();
    // True once a read has hit the end of the file.
    bool Eof() const;
    bool Error() const;
    bool IsText() const { return text_; }

private:
    int GetByte();  // one translated byte in text mode, EOF at the end

    std::FILE* fp_ = nullptr;
    bool text_ = false;
    std::int64_t memorySize_ = -1;  // bytes of a stream over memory, else -1
};

// Length of the folder part of a program path: up to and including its last "\\" or "/", 0 for
// a bare name (a "\\" that is the second byte of a double-byte character is no separator).
std::size_t FolderPartLength(std::string_view path);

bool FileExists(std::string_view path);  // a file or a folder
bool FolderExists(std::string_view path);
// Size in bytes, -1 when missing.
std::int64_t GetFileSize(std::string_view path);
// Copies a file; with failIfExists an existing target makes it fail and stay as it was.
bool CopyFile(std::string_view from, std::string_view to, bool failIfExists);
// Moves or renames a file; fails when the target exists.
bool MoveFile(std::string_view from, std::string_view to);
// Renames `from` over `to`, replacing it in one step (same folder).
bool ReplaceFile(std::string_view from, std::string_view to);
bool DeleteFile(std::string_view path);
// Creates one folder; fails when it exists or its parent is missing (see LastFileError).
bool CreateFolder(std::string_view path);
bool RemoveFolder(std::string_view path);

enum class FileError { kNone, kNotFound, kPathNotFound, kExists, kAccessDenied, kOther };
// The cause of the calling thread's last failed file operation.
FileError LastFileError();

}  // namespace plat
