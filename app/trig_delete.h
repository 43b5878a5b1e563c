// The line another program leaves in "TrigDelete.txt" when it has deleted a record: what the
// frame's follower makes of it. Pure, any thread.
#pragma once

#include <string>
#include <string_view>

// The file name of the record the line names when the follower may act on it: a data file of
// the open test code, in the open data folder itself, that no longer exists. Empty otherwise
// (a line longer than a path is cut to one first).
std::string TrigDeleteRecordName(std::string line, std::string_view dataFolder, std::string_view testCode);
