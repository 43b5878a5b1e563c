#include "platform/profile.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/file.h"
#include "platform/text.h"

namespace plat {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The section name of a "[name]" line, or false.
bool SectionOf(std::string_view line, std::string_view& name) {
    line = Trim(line);
    if (line.size() < 2 || line.front() != '[') return false;
    std::size_t close = line.find(']');
    if (close == std::string_view::npos) return false;
    name = Trim(line.substr(1, close - 1));
    return true;
}

// The key and value of a "key=value" line, or false.
bool KeyOf(std::string_view line, std::string_view& key, std::string_view& value) {
    std::string_view t = Trim(line);
    if (t.empty() || t.front() == ';') return false;
    std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return false;
    key = Trim(t.substr(0, eq));
    value = Trim(t.substr(eq + 1));
    return true;
}

// Hash and equality of names as EqualNoCase compares them.
struct NoCaseHash {
    std::size_t operator()(std::string_view s) const {
        std::uint64_t h = 14695981039346656037ull;
        for (std::size_t i = 0; i < s.size();) {
            const std::size_t n = CharLength(s, i);
            h = (h ^ static_cast<unsigned char>(n == 2 ? s[i] : FoldAscii(s[i]))) * 1099511628211ull;
            if (n == 2) h = (h ^ static_cast<unsigned char>(s[i + 1])) * 1099511628211ull;
            i += n;
        }
        return static_cast<std::size_t>(h);
    }
};
struct NoCaseEqual {
    bool operator()(std::string_view a, std::string_view b) const { return EqualNoCase(a, b); }
};
template <typename Value>
using NoCaseMap = std::unordered_map<std::string_view, Value, NoCaseHash, NoCaseEqual>;

// What tells versions of a file apart: a file replaced by another has a new identity, one
// rewritten in place a new size or modification time.
struct Stamp {
    bool exists = false;
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = 0, seconds = 0, nanoseconds = 0;
    bool operator==(const Stamp&) const = default;
};

// False when the file's state cannot be known (a link to itself); nothing is kept of such a file.
bool StampOf(const std::string& osPath, Stamp& stamp) {
    stamp = Stamp{};
    struct stat st;
    if (::stat(osPath.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
    stamp.exists = true;
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    stamp.size = static_cast<std::int64_t>(st.st_size);
    stamp.seconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    stamp.nanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    return true;
}

// False when it cannot be opened or a read fails (a folder opens, but reading it fails).
bool ReadAll(std::string_view file, std::string& text) {
    File f;
    if (!f.Open(file, "rb")) return false;
    // Straight into the text; a file that grows meanwhile is read to its end.
    std::size_t have = 0;
    text.resize(static_cast<std::size_t>(std::max<std::int64_t>(f.Size(), 0)) + 1);
    while (const std::size_t n = f.ReadSome(text.data() + have, text.size() - have)) {
        have += n;
        if (have == text.size()) text.resize(text.size() * 2);
    }
    text.resize(have);
    return !f.Error();
}

struct Section {
    std::string_view header;              // the "[name]" line; empty for the lines before the first
    std::vector<std::string_view> lines;  // up to the next header, without line ends
    std::size_t nextOfName = 0;           // the next section of the same name, 0 for none
    bool indexed = false;
    NoCaseMap<std::size_t> keys;  // each key's first line, built at the first look
};

struct FirstAndLast {
    std::size_t first, last;
};

// One file's copy. Its lines point into `bytes` (the file as read) or into `added` (lines
// written since).
struct Copy {
    bool loaded = false;  // matches the file of `stamp`
    Stamp stamp;
    std::string bytes;
    std::deque<std::string> added;
    std::vector<Section> sections;   // [0] holds the lines before the first header
    NoCaseMap<FirstAndLast> byName;  // the sections of each name, linked in file order
    // A line written holds line ends or reads as a header: it is kept as written (the file gets
    // it so), and the copy is parsed again from its text before the next write changes it.
    bool reshape = false;

    int scopes = 0;  // open ProfileWriteScopes
    std::thread::id owner;
    std::vector<std::array<std::string, 3>> held;  // section, key, value not yet in the file
};

std::mutex g_profileLock;
std::unordered_map<std::string, Copy> g_copies;  // by operating-system path

Copy& CopyFor(const std::string& osPath) {
    auto it = g_copies.find(osPath);
    if (it != g_copies.end()) return it->second;
    // The program uses a file or two; forget the others rather than grow.
    if (g_copies.size() >= 8) {
        for (auto old = g_copies.begin(); old != g_copies.end();)
            old = old->second.scopes == 0 && old->second.held.empty() ? g_copies.erase(old) : std::next(old);
    }
    return g_copies[osPath];
}

// Links the section of `index` (the last so far) to the others of its name.
void AddName(Copy& c, std::size_t index) {
    std::string_view name;
    SectionOf(c.sections[index].header, name);
    auto [named, added] = c.byName.try_emplace(name, FirstAndLast{index, index});
    if (!added) {
        c.sections[named->second.last].nextOfName = index;
        named->second.last = index;
    }
}

void IndexKeys(Section& s) {
    if (s.indexed) return;
    for (std::size_t i = 0; i < s.lines.size(); ++i) {
        std::string_view k, v;
        if (KeyOf(s.lines[i], k, v)) s.keys.emplace(k, i);
    }
    s.indexed = true;
}

// Calls line(text) for each line: lines end at "\n", a "\r" before it dropped; text after the
// last "\n" is a line of its own.
template <typename Line>
void ForEachLine(std::string_view all, Line&& line) {
    for (std::size_t pos = 0; pos < all.size();) {
        const std::size_t end = all.find('\n', pos);
        if (end == std::string_view::npos) {
            line(all.substr(pos));
            return;
        }
        std::string_view text = all.substr(pos, end - pos);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        line(text);
        pos = end + 1;
    }
}

void Parse(Copy& c, std::string text) {
    c.bytes = std::move(text);
    c.added.clear();
    c.reshape = false;
    // Counted first, so that each section's lines take one allocation.
    std::vector<std::size_t> counts(1, 0);
    ForEachLine(c.bytes, [&counts](std::string_view line) {
        std::string_view name;
        if (SectionOf(line, name))
            counts.push_back(0);
        else
            ++counts.back();
    });
    c.sections.clear();
    c.sections.resize(counts.size());
    for (std::size_t i = 0; i < counts.size(); ++i) c.sections[i].lines.reserve(counts[i]);
    std::size_t current = 0;
    ForEachLine(c.bytes, [&c, &current](std::string_view line) {
        std::string_view name;
        if (SectionOf(line, name))
            c.sections[++current].header = line;
        else
            c.sections[current].lines.push_back(line);
    });
    c.byName.clear();
    c.byName.reserve(c.sections.size());
    for (std::size_t i = 1; i < c.sections.size(); ++i) AddName(c, i);
}

// Hands the file's text to `put` in pieces of about a megabyte.
template <typename Put>
bool Emit(const Copy& c, Put&& put) {
    std::string piece;
    piece.reserve(1 << 20);
    const auto add = [&](std::string_view line) {
        piece.append(line).append("\r\n");
        if (piece.size() < (1 << 20)) return true;
        const bool ok = put(std::string_view(piece));
        piece.clear();
        return ok;
    };
    for (std::size_t i = 0; i < c.sections.size(); ++i) {
        if (i > 0 && !add(c.sections[i].header)) return false;
        for (std::string_view line : c.sections[i].lines)
            if (!add(line)) return false;
    }
    return piece.empty() || put(std::string_view(piece));
}

std::string Serialize(const Copy& c) {
    std::string out;
    Emit(c, [&out](std::string_view piece) {
        out.append(piece);
        return true;
    });
    return out;
}

std::string_view Keep(Copy& c, std::string line) {
    return c.added.emplace_back(std::move(line));
}

void Reshape(Copy& c) {
    if (c.reshape) Parse(c, Serialize(c));
}

// Sets key=value in the first section of the name, or in a new one at the end; a new key goes
// after the section's last line that is not blank.
void Apply(Copy& c, std::string_view section, std::string_view key, std::string_view value) {
    Reshape(c);
    std::string text = std::string(key) + "=" + std::string(value);
    std::string_view entry = text;
    auto named = c.byName.find(section);
    if (named == c.byName.end()) {
        Section& s = c.sections.emplace_back();
        s.header = Keep(c, std::string("[").append(section).append("]"));
        s.lines.push_back(entry = Keep(c, std::move(text)));
        AddName(c, c.sections.size() - 1);
    } else {
        Section& s = c.sections[named->second.first];
        IndexKeys(s);
        if (auto found = s.keys.find(key); found != s.keys.end()) {
            // An unchanged line keeps its text: saving the same settings again adds nothing.
            if (s.lines[found->second] != entry) s.lines[found->second] = entry = Keep(c, std::move(text));
        } else {
            std::size_t at = s.lines.size();
            while (at > 0 && Trim(s.lines[at - 1]).empty()) --at;
            s.lines.insert(s.lines.begin() + static_cast<std::ptrdiff_t>(at),
                           entry = Keep(c, std::move(text)));
            std::string_view k, v;
            if (KeyOf(entry, k, v)) s.keys.emplace(k, at);  // only blank lines follow it
        }
    }
    std::string_view name;
    const auto hasLineEnd = [](std::string_view t) { return t.find('\n') != std::string_view::npos; };
    if (hasLineEnd(section) || hasLineEnd(key) || hasLineEnd(value) || SectionOf(entry, name))
        c.reshape = true;
}

// Brings the copy up to the file on disk, with the held-back writes on top; false when the file
// exists but cannot be read.
bool Refresh(Copy& c, std::string_view file, const std::string& osPath) {
    Stamp now;
    const bool known = StampOf(osPath, now);
    if (known && c.loaded && now == c.stamp) return true;
    std::string text;
    if ((!known || now.exists) && !ReadAll(file, text)) {
        // Only a missing file reads as empty: writing over one that cannot be read would lose
        // its other entries.
        c.loaded = false;
        if (LastFileError() != FileError::kNotFound) return false;
        text.clear();
        now = Stamp{};
    }
    Parse(c, std::move(text));
    for (const auto& h : c.held) Apply(c, h[0], h[1], h[2]);
    c.loaded = known;
    c.stamp = now;
    return true;
}

// The whole file goes to a temporary beside it that then replaces it, so a failed write leaves
// the previous file.
bool WriteWhole(Copy& c, std::string_view file) {
    std::string temp;
    File out;
    if (!out.OpenTemporaryBeside(file, "wb", temp)) return false;
    bool ok = Emit(c, [&out](std::string_view piece) { return out.WriteText(piece); });
    ok = out.Close() && ok;
    Stamp written;
    ok = ok && StampOf(ToOsPath(temp), written) && written.exists;  // a rename keeps it
    if (!ok || !ReplaceFile(temp, file)) {
        DeleteFile(temp);
        return false;
    }
    if (c.reshape) Parse(c, Serialize(c));  // what the file reads back as
    c.stamp = written;
    return true;
}

bool Find(Copy& c, std::string_view section, std::string_view key, std::string& out) {
    auto named = c.byName.find(section);
    if (named == c.byName.end()) return false;
    for (std::size_t index = named->second.first; index != 0; index = c.sections[index].nextOfName) {
        Section& s = c.sections[index];
        IndexKeys(s);
        auto found = s.keys.find(key);
        if (found == s.keys.end()) continue;
        std::string_view k, v;
        KeyOf(s.lines[found->second], k, v);
        if (v.size() >= 2 &&
            ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
            v = v.substr(1, v.size() - 2);
        out.assign(v);
        return true;
    }
    return false;
}

bool Lookup(std::string_view file, std::string_view section, std::string_view key, std::string& out) {
    const std::string osPath = ToOsPath(file);
    Copy& c = CopyFor(osPath);
    if (!Refresh(c, file, osPath)) return false;
    if (!c.reshape) return Find(c, section, key, out);
    // Held back in its written form, so that the file is written as it would have been.
    Copy asRead;
    Parse(asRead, Serialize(c));
    return Find(asRead, section, key, out);
}

}  // namespace

std::string GetProfileString(std::string_view file, std::string_view section, std::string_view key,
                             std::string_view defaultValue) {
    std::lock_guard<std::mutex> guard(g_profileLock);
    std::string value;
    if (!Lookup(file, section, key, value)) return std::string(defaultValue);
    return value;
}

int GetProfileInt(std::string_view file, std::string_view section, std::string_view key, int defaultValue) {
    std::string value;
    {
        std::lock_guard<std::mutex> guard(g_profileLock);
        if (!Lookup(file, section, key, value)) return defaultValue;
    }
    const char* p = value.c_str();
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    long long n = 0;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        n = std::strtoll(p + 2, nullptr, 16);
    } else {
        for (; *p >= '0' && *p <= '9'; ++p) {
            n = n * 10 + (*p - '0');
            if (n > 0xFFFFFFFFll) break;
        }
    }
    return static_cast<int>(static_cast<std::uint32_t>(negative ? -n : n));
}

bool WriteProfileString(std::string_view file, std::string_view section, std::string_view key,
                        std::string_view value) {
    if (section.empty() || key.empty()) return false;
    std::lock_guard<std::mutex> guard(g_profileLock);
    const std::string osPath = ToOsPath(file);
    Copy& c = CopyFor(osPath);
    if (!Refresh(c, file, osPath)) return false;
    Apply(c, section, key, value);
    if (c.scopes > 0 && c.owner == std::this_thread::get_id()) {
        c.held.push_back({std::string(section), std::string(key), std::string(value)});
        return true;
    }
    if (WriteWhole(c, file)) return true;
    c.loaded = false;  // the next look reads the file as it stayed
    return false;
}

ProfileWriteScope::ProfileWriteScope(std::string_view file) : file_(file) {
    std::lock_guard<std::mutex> guard(g_profileLock);
    Copy& c = CopyFor(ToOsPath(file_));
    if (c.scopes++ == 0) c.owner = std::this_thread::get_id();
}

ProfileWriteScope::~ProfileWriteScope() {
    Commit();
}

bool ProfileWriteScope::Commit() {
    if (!open_) return true;
    open_ = false;
    std::lock_guard<std::mutex> guard(g_profileLock);
    const std::string osPath = ToOsPath(file_);
    Copy& c = CopyFor(osPath);
    if (--c.scopes > 0 || c.held.empty()) return true;
    // A change another writer made meanwhile is read first and kept.
    const bool ok = Refresh(c, file_, osPath) && WriteWhole(c, file_);
    c.held.clear();
    if (!ok) c.loaded = false;
    return ok;
}

}  // namespace plat
