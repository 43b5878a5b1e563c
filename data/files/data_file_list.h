// Sorted list of the file names in a folder that match a wildcard pattern.
//
// Holds names only (the file part, without the folder); callers join them with the folder.
// Names sort by their CP932 bytes taken as unsigned values, so upper-case letters come before
// lower-case ones and a name comes before the longer names it begins. Matching is
// case-insensitive (the platform's directory search). Used on one thread at a time.
#pragma once

#include <optional>
#include <string>
#include <vector>

class CDataFileList {
public:
    // Size of the caller's buffer that GetAt(buffer, index) fills.
    static constexpr int kBufferSize = 260;

    CDataFileList() = default;
    explicit CDataFileList(const char* pattern);
    virtual ~CDataFileList();

    // Replaces the list by the sorted names of every entry that matches `pattern` (a path whose
    // last part may hold * and ?); the count. A folder that does not exist gives 0.
    virtual int Find(const char* pattern);
    virtual int Find(const std::string& pattern);
    virtual void Sort();
    virtual int GetCount();
    // Copies the name (empty for an index out of range) into a buffer of kBufferSize bytes; a
    // longer name is cut before the last byte without splitting a double-byte character.
    virtual char* GetAt(char* buffer, int index);
    virtual std::string GetAt(int index);
    // Appends at the end, unsorted; 0.
    virtual int Add(const char* name);
    virtual int Add(const std::string& name);
    // 0, or -1 for an index out of range.
    virtual int RemoveAt(int index);
    virtual void Clear();

private:
    bool InRange(int index) const { return index >= 0 && static_cast<std::size_t>(index) < names_.size(); }

    std::vector<std::string> names_;
    std::string emptyName_;
};

// The data files (".MXD", or the extension given) in `folder` whose own test code is `code` and,
// when a trigger text is given, whose trigger-number text is that one; sorted by name. The
// wildcard alone would also take the files of longer codes ("A_B_0001_M000.MXD" for code "A").
std::vector<std::string> ListDataFilesOfCode(const std::string& folder, const std::string& code,
                                             const std::optional<std::string>& triggerText = std::nullopt,
                                             const char* ext = ".MXD");
