/*
 * Gives access to files by CP932 paths on a POSIX system: stdio streams with a Windows-style text
 * mode, and calls that copy, move, replace and delete. Paths go through ToOsPath before they reach
 * the system, and failed opens, writes and path operations leave their cause in a per-thread error
 * that LastFileError returns. A File owns at most one stream, and opening another closes the
 * first. To replace a file as a whole, a caller can write through OpenTemporaryBeside, close the
 * File and pass the temporary's name to ReplaceFile.
 */
#include "platform/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/process.h"
#include "platform/text.h"

namespace plat {
namespace {

// Open, OpenMemory and CopyFile reset this on success, but DeleteFile, ReplaceFile and the folder
// calls leave an older value standing, so it has meaning only straight after a call that failed.
thread_local FileError g_lastError = FileError::kNone;

void SetErrorFromErrno(int err) {
    switch (err) {
        case 0:
            g_lastError = FileError::kNone;
            break;
        case ENOENT:
            g_lastError = FileError::kNotFound;
            break;
        case ENOTDIR:
            g_lastError = FileError::kPathNotFound;
            break;
        case EEXIST:
        // rmdir reports a folder that still has entries this way, so RemoveFolder on one ends in
        // kExists.
        case ENOTEMPTY:
            g_lastError = FileError::kExists;
            break;
        case EACCES:
        case EPERM:
        case EROFS:
            g_lastError = FileError::kAccessDenied;
            break;
        default:
            g_lastError = FileError::kOther;
            break;
    }
}

// Must run directly after the failed call, before anything else can change errno. The constant
// false lets callers write "|| Fail()".
bool Fail() {
    SetErrorFromErrno(errno);
    return false;
}

// A missing folder along the path is "path not found" as opposed to a missing last part.
void RefineNotFound(const std::string& osPath) {
    if (g_lastError != FileError::kNotFound) return;
    std::size_t slash = osPath.find_last_of('/');
    // Without a slash the folder is the current one, and with the only slash in front it is the
    // root; neither needs a check. For "a/b.txt" the folder tested is "a".
    if (slash == std::string::npos || slash == 0) return;
    struct stat st;
    if (stat(osPath.substr(0, slash).c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        g_lastError = FileError::kPathNotFound;
}

}  // namespace

std::string ToOsPath(std::string_view path) {
    // Conversion comes before the slashes are replaced: in CP932 the second byte of a character
    // can equal "\\", while in UTF-8 no byte of a multi-byte character can.
    std::string out = ToUtf8(path);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

bool FromOsPath(std::string_view osPath, std::string& path) {
    return Utf8ToCp932(osPath, path);
}

File::~File() {
    Close();
}

File::File(File&& other) noexcept : fp_(other.fp_), text_(other.text_), memorySize_(other.memorySize_) {
    // Leaves the source closed, so that its destructor does not close the stream this object now
    // owns.
    other.fp_ = nullptr;
}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Close();
        fp_ = other.fp_;
        text_ = other.text_;
        memorySize_ = other.memorySize_;
        other.fp_ = nullptr;
    }
    return *this;
}

bool File::Open(std::string_view path, const char* mode) {
    Close();
    std::string m;
    bool binary = false;
    // "b" and "t" are only noted and everything else goes to fopen: "wbx" opens with "wx", "rt+"
    // with "r+". Without a "b" the stream is a text stream.
    for (const char* p = mode; *p; ++p) {
        if (*p == 'b')
            binary = true;
        else if (*p != 't')
            m += *p;
    }
    if (m.empty() || (m[0] != 'r' && m[0] != 'w' && m[0] != 'a')) {
        g_lastError = FileError::kOther;
        return false;
    }
    std::string os = ToOsPath(path);
    fp_ = std::fopen(os.c_str(), m.c_str());
    if (!fp_) {
        Fail();
        RefineNotFound(os);
        return false;
    }
    text_ = !binary;
    g_lastError = FileError::kNone;
    return true;
}

// Reads straight from the caller's bytes without copying them, so they must outlive the open
// stream. Only reading is accepted, which is why the const_cast below leads to no write.
bool File::OpenMemory(std::string_view bytes, const char* mode) {
    Close();
    if (mode[0] != 'r' || std::strchr(mode, '+')) {
        g_lastError = FileError::kOther;
        return false;
    }
    // An empty view may have no address; the stream still needs one.
    static char none = 0;
    fp_ = fmemopen(bytes.empty() ? &none : const_cast<char*>(bytes.data()), bytes.size(), "r");
    if (!fp_) return Fail();
    text_ = !std::strchr(mode, 'b');
    // A memory stream has no file descriptor to query, so Size answers from this value.
    memorySize_ = static_cast<std::int64_t>(bytes.size());
    g_lastError = FileError::kNone;
    return true;
}

namespace {

constexpr std::string_view kTemporarySuffix = ".~tmp";

// "~", the writing process's id, "-" and eight hex digits that differ from call to call and
// from process to process.
std::string TemporaryStem() {
    // Seeded once per process. A forked child inherits the counter, but the name carries its own
    // process id, which keeps the two apart.
    static std::atomic<std::uint64_t> counter{[] {
        std::random_device device;
        const auto now =
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        return (static_cast<std::uint64_t>(device()) << 32) ^ now ^ static_cast<std::uint64_t>(getpid());
    }()};
    // A splitmix64 step spreads consecutive counts over the whole range.
    std::uint64_t z = counter.fetch_add(0x9E3779B97F4A7C15ull) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    char stem[32];
    // The low 32 bits supply the eight digits, as in "~1234-0a1b2c3d".
    std::snprintf(stem, sizeof stem, "~%ld-%08x", static_cast<long>(getpid()), static_cast<unsigned>(z));
    return stem;
}

// The id of the process that wrote a temporary of the name, 0 for a name TemporaryStem does not make.
long TemporaryWriter(std::string_view name) {
    constexpr std::size_t kHexDigits = 8;
    // The shortest name has "~", one id digit, "-", eight hex digits and the suffix of five, 16 in
    // all. This check also keeps the index arithmetic below from going under zero.
    if (name.size() < 1 + 1 + 1 + kHexDigits + kTemporarySuffix.size() || name[0] != '~' ||
        name.substr(name.size() - kTemporarySuffix.size()) != kTemporarySuffix)
        return 0;
    const std::string_view stem = name.substr(1, name.size() - 1 - kTemporarySuffix.size());
    // For "~1234-0a1b2c3d.~tmp" the stem is "1234-0a1b2c3d", 13 characters, so the dash is
    // expected at 13 - 8 - 1 = 4 and the id is "1234".
    const std::size_t dash = stem.size() - kHexDigits - 1;
    if (stem[dash] != '-') return 0;
    for (char c : stem.substr(dash + 1)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return 0;
    }
    return ParseProcessId(stem.substr(0, dash));
}

// A writer killed before it closed its temporary leaves it behind. Such a file goes once the
// process named in it has ended and nobody holds the lock its writer took: a handle the writer
// passed on to a child keeps it, and so does a writer whose ids mean nothing here (another
// process namespace on a shared folder), since a lock holds across both.
void RemoveEndedTemporaries(const std::string& osFolder) {
    DIR* dir = opendir(osFolder.empty() ? "." : osFolder.c_str());
    if (!dir) return;
    const int folder = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        if (!ProcessEnded(TemporaryWriter(entry->d_name))) continue;
        // O_NOFOLLOW refuses a symbolic link, O_NONBLOCK keeps the open from waiting on a pipe,
        // and O_CLOEXEC keeps the descriptor, and so the lock, out of programs started meanwhile.
        constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
        // Some file systems lock only for writing handles.
        int fd = openat(folder, entry->d_name, O_RDWR | kFlags);
        if (fd < 0) fd = openat(folder, entry->d_name, O_RDONLY | kFlags);
        if (fd < 0) continue;
        struct stat st;
        // LOCK_NB makes the attempt fail at once while another handle holds the lock, and the file
        // then stays. Only regular files are removed; closing the descriptor drops the lock.
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlinkat(folder, entry->d_name, 0);
        close(fd);
    }
    closedir(dir);
}

}  // namespace

bool File::OpenTemporaryBeside(std::string_view target, const char* mode, std::string& temporary) {
    if (mode == nullptr || mode[0] != 'w') {
        g_lastError = FileError::kOther;
        return false;
    }
    const std::string folder(target.substr(0, FolderPartLength(target)));
    RemoveEndedTemporaries(ToOsPath(folder));
    // With "x" fopen fails when the name exists, so a file of another writer is never truncated.
    const std::string exclusive = std::string(mode) + "x";
    // Another file of that name is only a clash: a few fresh names settle it.
    for (int attempt = 0; attempt < 64; ++attempt) {
        std::string candidate = folder + TemporaryStem() + std::string(kTemporarySuffix);
        if (Open(candidate, exclusive.c_str())) {
            // Held until the file is closed: it tells a later sweep that the file is still written.
            flock(fileno(fp_), LOCK_EX | LOCK_NB);
            temporary = std::move(candidate);
            return true;
        }
        // Only a name clash is worth another try; a missing folder or denied access would fail the
        // same way for every name. After 64 clashes the error stays kExists.
        if (g_lastError != FileError::kExists) return false;
    }
    return false;
}

// Buffered data is written out here, so a full disk may show up only in this result; check it
// before relying on the file. The stream is gone even on failure, and closing a closed File
// succeeds.
bool File::Close() {
    memorySize_ = -1;
    if (!fp_) return true;
    bool ok = std::fclose(fp_) == 0;
    fp_ = nullptr;
    if (!ok) Fail();
    return ok;
}

// Turns "\r\n" into "\n" and keeps a lone "\r". The byte after a "\r" is pushed back unless it is
// "\n", so "\r\r\n" yields "\r", then "\n". Needs an open stream.
int File::GetByte() {
    int c = std::getc(fp_);
    if (c == '\r') {
        int next = std::getc(fp_);
        if (next == '\n') return '\n';
        if (next != EOF) std::ungetc(next, fp_);
    }
    return c;
}

std::size_t File::ReadSome(void* buffer, std::size_t n) {
    if (!fp_ || n == 0) return 0;
    if (!text_) return std::fread(buffer, 1, n, fp_);
    auto* out = static_cast<unsigned char*>(buffer);
    std::size_t got = 0;
    // n counts bytes after translation: asking for 3 from "a\r\nb" delivers "a", "\n" and "b" but
    // consumes 4 bytes of the file.
    while (got < n) {
        int c = GetByte();
        if (c == EOF) break;
        out[got++] = static_cast<unsigned char>(c);
    }
    return got;
}

bool File::Read(void* buffer, std::size_t n) {
    if (!fp_) return false;
    // A short read returns false, yet the bytes that were read are already in the buffer.
    return ReadSome(buffer, n) == n;
}

bool File::Write(const void* buffer, std::size_t n) {
    if (!fp_) return false;
    if (n == 0) return true;
    if (!text_) return std::fwrite(buffer, 1, n, fp_) == n || Fail();
    const char* p = static_cast<const char*>(buffer);
    const char* end = p + n;
    // Writes each stretch without a newline in one piece, then "\r\n" in place of the "\n": "a\nb"
    // becomes the four bytes "a\r\nb".
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        std::size_t run = static_cast<std::size_t>((nl ? nl : end) - p);
        if (run && std::fwrite(p, 1, run, fp_) != run) return Fail();
        if (!nl) break;
        if (std::fwrite("\r\n", 1, 2, fp_) != 2) return Fail();
        p = nl + 1;
    }
    return true;
}

bool File::ReadLine(std::string& line) {
    line.clear();
    if (!fp_) return false;
    bool any = false;
    for (;;) {
        int c = text_ ? GetByte() : std::getc(fp_);
        // A last line without a newline still counts: "a\nb" gives "a", then "b", then false. An
        // empty line returns true with empty text.
        if (c == EOF) return any;
        any = true;
        if (c == '\n') {
            // Binary streams deliver "\r\n" untranslated, so the "\r" is taken off here.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return true;
        }
        line += static_cast<char>(c);
    }
}

bool File::Seek(std::int64_t offset, Origin origin) {
    if (!fp_) return false;
    // Offsets count bytes as stored, not as translated in text mode. The origin goes unchanged to
    // fseeko, so its values must be those of the SEEK_ constants.
    return fseeko(fp_, static_cast<off_t>(offset), origin) == 0 || Fail();
}

std::int64_t File::Tell() const {
    return fp_ ? static_cast<std::int64_t>(ftello(fp_)) : -1;
}

std::int64_t File::Size() const {
    if (!fp_) return -1;
    if (memorySize_ >= 0) return memorySize_;
    // fstat sees only what has reached the file, so buffered writes are pushed out first.
    std::fflush(fp_);
    struct stat st;
    if (fstat(fileno(fp_), &st) != 0) return -1;
    return static_cast<std::int64_t>(st.st_size);
}

bool File::Flush() {
    return fp_ && (std::fflush(fp_) == 0 || Fail());
}

bool File::Eof() const {
    // Turns true only once a read has run into the end, not when the position merely reaches it.
    return fp_ && std::feof(fp_);
}

bool File::Error() const {
    return fp_ && std::ferror(fp_);
}

// Counts up to and including the last separator: 2 for "a/b.txt", 0 for "b.txt". Stepping by
// characters keeps a second byte equal to "\\" from counting.
std::size_t FolderPartLength(std::string_view path) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < path.size(); i += CharLength(path, i)) {
        if (CharLength(path, i) == 1 && (path[i] == '/' || path[i] == '\\')) length = i + 1;
    }
    return length;
}

// True for folders too, which IsUnlistableFolder builds on. Like the two queries below, it follows
// symbolic links and leaves the last error untouched.
bool FileExists(std::string_view path) {
    struct stat st;
    return stat(ToOsPath(path).c_str(), &st) == 0;
}

bool FolderExists(std::string_view path) {
    struct stat st;
    return stat(ToOsPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::int64_t GetFileSize(std::string_view path) {
    struct stat st;
    if (stat(ToOsPath(path).c_str(), &st) != 0) return -1;
    return static_cast<std::int64_t>(st.st_size);
}

bool CopyFile(std::string_view from, std::string_view to, bool failIfExists) {
    std::string src = ToOsPath(from);
    std::string dst = ToOsPath(to);
    int in = open(src.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return Fail();
    struct stat st;
    if (fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
        int err = S_ISDIR(st.st_mode) ? EACCES : errno;
        close(in);
        SetErrorFromErrno(err);
        return false;
    }
    // O_EXCL joins the test for an existing file and its creation in one step; without it an
    // existing destination is emptied.
    int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (failIfExists ? O_EXCL : 0);
    // A new file takes the source's permission bits, less those the process's umask removes; an
    // existing one keeps its own.
    int out = open(dst.c_str(), flags, st.st_mode & 0777);
    if (out < 0) {
        int err = errno;
        close(in);
        SetErrorFromErrno(err);
        return false;
    }
    char buffer[1 << 16];
    bool ok = true;
    for (;;) {
        ssize_t n = read(in, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        // write may accept less than asked: if 40000 of 65536 bytes go out, the next round sends
        // the other 25536.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(out, buffer + done, static_cast<std::size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok) break;
    }
    // Keeps the cause of a failed read or write, since the close calls may change errno.
    int err = errno;
    close(in);
    if (close(out) != 0) ok = false;
    if (!ok) {
        SetErrorFromErrno(err ? err : EIO);
        return false;
    }
    g_lastError = FileError::kNone;
    return true;
}

bool MoveFile(std::string_view from, std::string_view to) {
    std::string src = ToOsPath(from);
    std::string dst = ToOsPath(to);
    struct stat st;
    // rename would silently replace an existing file, so the destination is tested first. lstat
    // also finds a symbolic link whose target is missing.
    if (lstat(dst.c_str(), &st) == 0) {
        SetErrorFromErrno(EEXIST);
        return false;
    }
    if (std::rename(src.c_str(), dst.c_str()) == 0) return true;
    if (errno != EXDEV) return Fail();
    // Across file systems: copy, then remove the source.
    if (!CopyFile(from, to, true)) return false;
    if (unlink(src.c_str()) != 0) return Fail();
    return true;
}

bool ReplaceFile(std::string_view from, std::string_view to) {
    // rename swaps the name in one step, so others see either the old file or the new one. Both
    // paths must lie on one file system, hence a temporary beside its target; there is no copying
    // fallback as in MoveFile.
    return std::rename(ToOsPath(from).c_str(), ToOsPath(to).c_str()) == 0 || Fail();
}

bool DeleteFile(std::string_view path) {
    return unlink(ToOsPath(path).c_str()) == 0 || Fail();
}

bool CreateFolder(std::string_view path) {
    std::string os = ToOsPath(path);
    while (os.size() > 1 && os.back() == '/') os.pop_back();
    if (mkdir(os.c_str(), 0777) == 0) return true;
    Fail();
    // The last part is what mkdir is to create, so "not found" can only concern the folders before
    // it.
    if (g_lastError == FileError::kNotFound) g_lastError = FileError::kPathNotFound;
    return false;
}

bool RemoveFolder(std::string_view path) {
    return rmdir(ToOsPath(path).c_str()) == 0 || Fail();
}

FileError LastFileError() {
    return g_lastError;
}

}  // namespace plat
