// Names of data files and resampled-data files: test code "_" trigger number "_" kind letter
// and sequence number, extension (TEST_0012_M001.MXD). A test code may itself hold "_": the
// parsers take the fields from the end of the name, and look only at the name part of a path.
// Out buffers are the caller's MAX_PATH (260) bytes. Pure, any thread.
#pragma once

#include <string>
#include <string_view>

// digits 5 gives a five-digit trigger number, any other value four digits. A name that would
// not fit 260 bytes leaves an empty text.
char* BuildDataFileName(char* out, std::string_view testCode, int triggerNo, int subNo, int kind, int digits);
void GetTestCodeOfDataFile(char* out, std::string_view path);
char* GetTriggerNoTextOfDataFile(char* out, std::string_view path);
int GetTriggerNoOfDataFile(std::string_view path);
// 5 when the trigger number has five digits, else 4.
int GetTriggerNoDigits(std::string_view path);
// The kind letter, or a blank.
char GetKindLetterOfDataFile(std::string_view path);
void GetSubNoTextOfDataFile(char* out, std::string_view path);
int GetSubNoOfDataFile(std::string_view path);

// The file name of the record that the first line of "TrigDelete.txt" (another copy's notice of
// a deleted record) names, when that line is a path in `dataFolder` of a record of `testCode`,
// both compared whole; else an empty text. Only the name is taken from the line, so what the
// caller does with it stays in the folder. Lines are read up to 260 bytes.
std::string TrigDeleteRecordName(std::string_view line, std::string_view dataFolder,
                                 std::string_view testCode);

// A test code names files and folders, so it may hold none of backslash / : * ? " < > |, nor
// "." (extensions) or "_" (the field separator of data-file names). The first such character, or 0
// when there is none; the trail byte of a double-byte character is never taken for one.
char FindRefusedTestCodeChar(std::string_view code);
// The refusal of a code holding `c`: 試験コードに "c" が含まれています。計測できません
std::string RefusedTestCodeMessage(char c);
