/*
 * Turns header lines into an ordered list of entries and back into lines. The file and text
 * readers both feed AddLine, which splits a line at its first blank, stores the entry and reports
 * an end key; that report stops the reader. Lookups and edits scan the list from the front, so the
 * first of several equal keys counts. Saving joins the entries again, and a failed load or save
 * fills the error record.
 */
#include "recorder/dove_header.h"

#include <algorithm>

#include "data/files/record_stream.h"
#include "data/util/error_codes.h"
#include "data/util/text_scan.h"
#include "platform/file.h"
#include "platform/text.h"

namespace {

// Splits the values after the key at every comma. Empty fields are values, except an empty
// text after the last comma; commas are never quoted.
std::vector<std::string> SplitValues(std::string_view rest, bool trimBlanks) {
    std::vector<std::string> values;
    std::size_t start = 0;
    // The bound includes rest.size() so that a text ending in a comma gets one more pass, which
    // finds an empty field and stops: "1,,3," gives "1", "" and "3".
    while (start <= rest.size()) {
        std::size_t comma = FindFirstCharOf(rest, ",", start);
        std::string_view field =
            rest.substr(start, comma == std::string_view::npos ? rest.size() - start : comma - start);
        // Tested before trimming, so a last field made only of blanks still counts as a value and
        // is stored empty when blanks are trimmed.
        if (comma == std::string_view::npos && field.empty()) break;
        if (trimBlanks) {
            std::size_t first = field.find_first_not_of(' ');
            field.remove_prefix(first == std::string_view::npos ? field.size() : first);
        }
        values.emplace_back(field);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return values;
}

}  // namespace

CDoveHeader::CDoveHeader() : endKeys_{"RO-1_SYS", "ID_END"} {}

void CDoveHeader::Clear() {
    entries_.clear();
}

bool CDoveHeader::AddLine(std::string_view line, bool trimValueBlanks) {
    KeyValuesEntry entry;
    std::size_t blank = FindFirstCharOf(line, " ");
    if (blank == std::string_view::npos) {
        entry.key = line;
    } else {
        // Only the first blank separates; further ones belong to the first value. A line that
        // starts with a blank gets an empty key.
        entry.key = line.substr(0, blank);
        entry.values = SplitValues(line.substr(blank + 1), trimValueBlanks);
    }
    // Compared before the entry is moved into the list, since the move may leave its key empty.
    bool end = std::find(endKeys_.begin(), endKeys_.end(), entry.key) != endKeys_.end();
    entries_.push_back(std::move(entry));
    return end;
}

int CDoveHeader::LoadFile(std::string_view path) {
    Clear();
    plat::File file;
    if (!file.Open(path, "rt")) {
        errorInfo_ = {kErrorDoveRead, std::string(path)};
        return -1;
    }
    // The result is 0 even when reading breaks off, so only the file's own error state tells a
    // failure from a normal end.
    ReadStream(file);
    // A read that broke off is no header: report it rather than keep a part of one.
    if (file.Error()) {
        Clear();
        errorInfo_ = {kErrorDoveRead, std::string(path)};
        return -1;
    }
    file.Close();
    return 0;
}

int CDoveHeader::ReadStream(plat::File& stream) {
    // Line ends are gone already (text mode); an empty file line gives an entry with an empty key.
    std::string line;
    while (stream.ReadLine(line)) {
        if (AddLine(line, true)) break;
    }
    return 0;
}

int CDoveHeader::ParseText(std::string_view text, int lineFeedEndsLine) {
    Clear();
    const char lineEnd = lineFeedEndsLine ? '\n' : '\r';
    std::string line;
    for (std::size_t i = 0; i < text.size();) {
        // Goes by whole characters: only a one-byte character can end a line or be dropped, and a
        // longer one is copied complete.
        const std::size_t n = plat::CharLength(text, i);
        const char c = text[i];
        if (n == 1 && c == lineEnd) {
            if (!line.empty() && AddLine(line, false)) return 0;
            line.clear();
        } else if (!(n == 1 && c == '\n' && !lineFeedEndsLine)) {
            line.append(text.substr(i, n));
        }
        i += n;
    }
    return 0;
}

int CDoveHeader::FindEntry(KeyValuesEntry& out, std::string_view key) const {
    for (const KeyValuesEntry& e : entries_) {
        if (e.key == key) {
            out = e;
            return 0;
        }
    }
    return -1;
}

int CDoveHeader::GetEntryValue(std::string& out, const KeyValuesEntry& entry, int index) const {
    // An entry without values fails for every index, while an empty value is found and returns 0.
    if (index < 0 || static_cast<std::size_t>(index) >= entry.values.size()) return -1;
    out = entry.values[index];
    return 0;
}

int CDoveHeader::GetValue(std::string& out, std::string_view key, int index) const {
    for (const KeyValuesEntry& e : entries_) {
        // The first match decides: if it lacks the value, later entries with the same key are not
        // tried.
        if (e.key == key) return GetEntryValue(out, e, index);
    }
    return -1;
}

// A replaced entry moves to the end of the list; ReplaceEntry keeps its position instead.
int CDoveHeader::SetEntry(const KeyValuesEntry& entry, int replace) {
    if (replace) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const KeyValuesEntry& e) { return e.key == entry.key; });
        if (it != entries_.end()) entries_.erase(it);
    }
    entries_.push_back(entry);
    return 0;
}

int CDoveHeader::ReplaceEntry(const KeyValuesEntry& entry) {
    for (KeyValuesEntry& e : entries_) {
        if (e.key == entry.key) {
            e = entry;
            return 0;
        }
    }
    return -1;
}

int CDoveHeader::SaveFile(std::string_view path) {
    // The header replaces the file only once it is completely written, so a failed write
    // leaves the earlier header as it was.
    CRecordStream stream;
    plat::File* file = stream.Open(path, "wt");
    bool ok = file != nullptr;
    if (ok) {
        for (const KeyValuesEntry& e : entries_) {
            std::string line = e.key;
            for (std::size_t i = 0; i < e.values.size(); ++i) {
                // A blank precedes the first value and a comma each later one: key K with "1", ""
                // and "3" becomes "K 1,,3".
                line += i == 0 ? ' ' : ',';
                line += e.values[i];
            }
            line += '\n';
            // A failed line does not end the loop; it is marked on the stream, and the outcome is
            // taken from Close.
            if (!file->WriteText(line)) stream.MarkFailed();
        }
        ok = stream.Close();
    }
    if (!ok) {
        errorInfo_ = {kErrorDoveWrite, std::string(path)};
        return -1;
    }
    return 0;
}
