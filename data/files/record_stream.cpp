/*
 * Opens, closes and abandons the stream of one record file. A whole-file write goes to a temporary
 * file, and a non-empty temporary_ is the mark by which later calls tell it from direct access.
 * Close puts that file over the target or deletes it, while Abandon deletes it in any case.
 */
#include "data/files/record_stream.h"

#include <cstring>

#include "data/files/file_stamp.h"

namespace {

bool IsWholeFileWrite(const char* mode) {
    return mode && mode[0] == 'w' && !std::strchr(mode, '+');
}

}  // namespace

plat::File* CRecordStream::Open(std::string_view path, const char* mode) {
    Abandon();
    failed_ = false;
    if (IsWholeFileWrite(mode)) {
        std::string temporary;
        if (!file_.OpenTemporaryBeside(path, mode, temporary)) return nullptr;
        // The names are stored only after the temporary file has opened, so a failed open leaves
        // no mark of a whole-file write.
        target_ = std::string(path);
        temporary_ = std::move(temporary);
        return &file_;
    }
    return file_.Open(path, mode) ? &file_ : nullptr;
}

plat::File* CRecordStream::OpenMemory(std::string_view bytes) {
    Abandon();
    failed_ = false;
    return file_.OpenMemory(bytes, "rb") ? &file_ : nullptr;
}

bool CRecordStream::Close() {
    if (!file_.IsOpen()) return false;
    bool ok = !file_.Error() && file_.Flush();
    // The file's Close stands on the left of && so that it runs even after a failed flush.
    ok = file_.Close() && ok;
    if (temporary_.empty()) return ok;
    ok = ok && !failed_ && plat::ReplaceFile(temporary_, target_);
    if (!ok) plat::DeleteFile(temporary_);
    target_.clear();
    temporary_.clear();
    return ok;
}

bool CRecordStream::ReadWrittenBytes(std::string& bytes) {
    bytes.clear();
    // Without the flush, bytes still buffered in the stream would be missing from what is read
    // back.
    if (!file_.IsOpen() || temporary_.empty() || file_.Error() || !file_.Flush()) return false;
    return ReadWholeFile(temporary_, bytes);
}

void CRecordStream::Abandon() {
    if (!file_.IsOpen()) return;
    file_.Close();
    if (!temporary_.empty()) plat::DeleteFile(temporary_);
    target_.clear();
    temporary_.clear();
}

bool CopyWholeFile(std::string_view from, std::string_view to) {
    std::string bytes;
    if (!ReadWholeFile(from, bytes)) return false;
    CRecordStream stream;
    plat::File* file = stream.Open(to, "wb");
    if (!file) return false;
    if (!file->Write(bytes.data(), bytes.size())) stream.MarkFailed();
    return stream.Close();
}
