// Path joins, splits and folder creation on program texts (CP932).
//
// Joins insert "/"; splitting accepts "\" and "/" and a leading drive ("C:"), so paths written
// on other systems still split. Scans skip the second byte of a double-byte character.
// Results go into the caller's buffer of MAX_PATH (260) bytes; a result that would not fit
// (terminator included) is refused and leaves an empty text. Pure, any thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/win_types.h"

struct PathParts {
    std::string drive;   // "C:" or empty
    std::string folder;  // up to and including the last separator, or empty
    std::string name;    // up to the last "." behind the folder
    std::string ext;     // from that "." on, or empty
};

PathParts SplitPath(std::string_view path);
// Drive (its first character and ":"), folder (with "/" appended when it ends in no
// separator), name, extension (with "." put in front when it lacks one).
std::string MakePath(std::string_view drive, std::string_view folder, std::string_view name,
                     std::string_view ext);

// out = folder + name and extension of file (its drive and folder dropped); an empty folder
// gives file unchanged.
char* JoinPath(char* out, std::string_view folder, std::string_view file);
// out = folder + name without its drive and folder + ext: name is a title, and its dots stay
// ("v1.2_0001_M000" keeps them). An empty folder gives name followed by ext as they stand.
char* JoinPathExt(char* out, std::string_view folder, std::string_view name, std::string_view ext);
// The same joins without the 260-byte limit: what the path is even where it does not fit a
// buffer, to name it in an error.
std::string JoinedPath(std::string_view folder, std::string_view file);
std::string JoinedPathExt(std::string_view folder, std::string_view name, std::string_view ext);
// As JoinPathExt with the folder given as drive text followed by folder text.
char* JoinSplitPathExt(char* out, std::string_view drive, std::string_view folder, std::string_view name,
                       std::string_view ext);
// Drive and folder without the trailing separator ("C:" for a file in a drive's root, "/" for
// one in the root folder, empty for a bare name).
char* GetFolderOfPath(char* out, std::string_view path);
std::string FolderOfPath(std::string_view path);
// Name and extension.
char* GetFileNameOfPath(char* out, std::string_view path);
// Name alone.
void GetFileTitleOfPath(char* out, std::string_view path);
// Creates the folder and every missing folder above it: 0 on success or when it exists, -1
// when a part of the path cannot be made, the path names a file, or it has 260 bytes or more.
// The caller reports the failure with the path.
int MakeFolderTree(std::string_view path);
// Shortens a path for display to at most n bytes, keeping the drive (or first folder) and as
// many trailing parts as fit behind ".../": the path buffer, changed in place.
char* AbbreviatePath(char* path, int n);

// Copies text with its terminator into a MAX_PATH buffer; false (and an empty out) when it
// does not fit.
bool CopyToPathBuffer(char* out, std::string_view text);
