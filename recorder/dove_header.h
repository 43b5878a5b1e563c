// CDoveHeader: a DOVErad header held in memory as an ordered list of lines, each a key with its
// comma-separated values. It reads a header from a file or a text, answers values by key and
// position, takes new or replaced lines and writes them back. It knows no key but the two end
// keys "RO-1_SYS" and "ID_END": reading stops after the first line keyed by one of them.
//
// Keys may repeat; every lookup takes the first entry with the key. A line of any length is
// one line. Results: 0 success, -1 failure; a failed file operation leaves its code (24 read,
// 25 write) and the path in the error record, which the store never clears.
//
// The store owns its entries by value. No lock: one thread at a time, its owner's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/util/error_info.h"

namespace plat {
class File;
}

// One header line: a key (may be empty) and its values (an empty value keeps its place).
struct KeyValuesEntry {
    std::string key;
    std::vector<std::string> values;

    bool operator==(const KeyValuesEntry&) const = default;
};

class CDoveHeader {
public:
    CDoveHeader();
    virtual ~CDoveHeader() = default;

    // The export's steps; the store itself composes and writes no data.
    virtual int BuildDoveHeader(std::string_view title) { return 0; }
    virtual int WriteData(std::string_view path, int append) { return 0; }
    virtual int UpdateSampleCount(std::string_view path) { return 0; }

    // Removes all entries; end keys and error record stay.
    void Clear();
    // Replaces the entries by the lines of a text-mode file up to its first end-key line.
    int LoadFile(std::string_view path);
    // Appends the lines of an open text stream up to its end or its first end-key line.
    int ReadStream(plat::File& stream);
    // Replaces the entries by the lines of a text. lineFeedEndsLine 0: a carriage return ends a
    // line and line feeds are ignored; 1: a line feed ends a line. Blanks before a value stay,
    // empty lines and a last line without its line end are not stored.
    int ParseText(std::string_view text, int lineFeedEndsLine);

    // Copies the first entry with the key; -1 (out unchanged) when none has it.
    int FindEntry(KeyValuesEntry& out, std::string_view key) const;
    // Copies value `index` of the entry; -1 (out unchanged) when there is no such value.
    int GetEntryValue(std::string& out, const KeyValuesEntry& entry, int index) const;
    // Value `index` of the first entry with the key; -1 (out unchanged) when absent.
    int GetValue(std::string& out, std::string_view key, int index) const;

    // Appends the entry; with a non-zero replace flag the first entry with its key goes first.
    int SetEntry(const KeyValuesEntry& entry, int replace);
    // Puts the entry in place of the first entry with its key; -1 (nothing changed) when no
    // entry has the key.
    int ReplaceEntry(const KeyValuesEntry& entry);
    // Writes every entry as a line "key v1,v2,..." (the key alone without values). The file is
    // replaced only once it is completely written; -1 with code 25 otherwise.
    int SaveFile(std::string_view path);

    const std::vector<KeyValuesEntry>& GetEntries() const { return entries_; }
    const ErrorInfo& GetErrorInfo() const { return errorInfo_; }

protected:
    // Appends a line split into key and values; true when it was an end-key line.
    bool AddLine(std::string_view line, bool trimValueBlanks);

    std::vector<KeyValuesEntry> entries_;
    std::vector<std::string> endKeys_;
    ErrorInfo errorInfo_;
};
