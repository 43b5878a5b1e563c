#include "platform/profile.h"

#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/file.h"
#include "platform/text.h"

namespace plat {
namespace {

std::mutex g_profileLock;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Lines of the file without their line ends; false when it cannot be opened or a read fails
// (a folder opens, but reading it fails).
bool ReadLines(std::string_view file, std::vector<std::string>& lines) {
    File f;
    if (!f.Open(file, "rb")) return false;
    std::string line;
    while (f.ReadLine(line)) lines.push_back(line);
    return !f.Error();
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

bool Lookup(std::string_view file, std::string_view section, std::string_view key, std::string& out) {
    std::vector<std::string> lines;
    if (!ReadLines(file, lines)) return false;
    bool inSection = false;
    for (const std::string& line : lines) {
        std::string_view name, k, v;
        if (SectionOf(line, name)) {
            inSection = EqualNoCase(name, section);
        } else if (inSection && KeyOf(line, k, v) && EqualNoCase(k, key)) {
            if (v.size() >= 2 &&
                ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
                v = v.substr(1, v.size() - 2);
            out.assign(v);
            return true;
        }
    }
    return false;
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
    std::vector<std::string> lines;
    // Only a missing file starts empty: writing over one that cannot be read would lose its
    // other entries.
    if (!ReadLines(file, lines)) {
        if (LastFileError() != FileError::kNotFound) return false;
        lines.clear();
    }
    const std::string entry = std::string(key) + "=" + std::string(value);

    std::size_t sectionLine = std::string::npos;  // index of the "[section]" line
    std::size_t insertAt = std::string::npos;     // after the section's last entry
    bool done = false;
    for (std::size_t i = 0; i < lines.size() && !done; ++i) {
        std::string_view name, k, v;
        if (SectionOf(lines[i], name)) {
            if (sectionLine != std::string::npos) break;  // the section ended without the key
            if (EqualNoCase(name, section)) {
                sectionLine = i;
                insertAt = i + 1;
            }
        } else if (sectionLine != std::string::npos && !Trim(lines[i]).empty()) {
            if (KeyOf(lines[i], k, v) && EqualNoCase(k, key)) {
                lines[i] = entry;
                done = true;
            }
            insertAt = i + 1;
        }
    }
    if (!done) {
        if (sectionLine == std::string::npos) {
            lines.push_back("[" + std::string(section) + "]");
            lines.push_back(entry);
        } else {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
        }
    }

    std::string temp;
    File out;
    if (!out.OpenTemporaryBeside(file, "wb", temp)) return false;
    bool ok = true;
    for (const std::string& line : lines) ok = ok && out.WriteText(line) && out.WriteText("\r\n");
    ok = out.Close() && ok;
    if (!ok || !ReplaceFile(temp, file)) {
        DeleteFile(temp);
        return false;
    }
    return true;
}

}  // namespace plat
