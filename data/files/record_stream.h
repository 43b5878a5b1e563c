// The stream of one record file, opened by a program path and a runtime mode.
//
// A file written whole (mode "wb" or "wt") is never half-written: the bytes go to a temporary
// file of its own in the target's folder (plat::File::OpenTemporaryBeside), which replaces the
// target in Close only when every write and the final flush succeeded. Otherwise the temporary
// file is removed and the earlier file stays as it was. Other modes ("rb", "r+b", "w+b" for a
// file that grows while recording) use the file itself. Owned by the file object that opened it;
// one thread at a time.
#pragma once

#include <string>
#include <string_view>

#include "platform/file.h"

class CRecordStream {
public:
    CRecordStream() = default;
    ~CRecordStream() { Abandon(); }
    CRecordStream(const CRecordStream&) = delete;
    CRecordStream& operator=(const CRecordStream&) = delete;

    // Opens the stream, abandoning one that is still open; the stream, null on failure.
    plat::File* Open(std::string_view path, const char* mode);
    // Opens the stream for reading over bytes that stay as they are while it is open.
    plat::File* OpenMemory(std::string_view bytes);
    // Closes the stream, putting a whole-file write in place; false when nothing was open, or
    // when closing or the replacement failed (the target is then unchanged).
    bool Close();
    // Closes without putting a whole-file write in place.
    void Abandon();
    // The bytes a whole-file write has put out so far (flushed first); false when no whole-file
    // write is open or its file cannot be read back.
    bool ReadWrittenBytes(std::string& bytes);
    // Makes the coming Close discard a whole-file write (a writer failed without a stream error).
    void MarkFailed() { failed_ = true; }

    plat::File* file() { return file_.IsOpen() ? &file_ : nullptr; }
    bool IsOpen() const { return file_.IsOpen(); }
    // True while a whole-file write is open.
    bool WritesWholeFile() const { return !temporary_.empty(); }

private:
    plat::File file_;
    std::string target_;  // set while a whole-file write is open
    std::string temporary_;
    bool failed_ = false;
};

// Copies `from` over `to` as a whole-file write, so a failed copy leaves what was at `to`. False
// when `from` could not be read or `to` written.
bool CopyWholeFile(std::string_view from, std::string_view to);
