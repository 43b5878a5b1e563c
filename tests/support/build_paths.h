// Where a test finds what lies outside its program: the fixtures of the source folder and the
// programs built beside it. Those folders differ from clone to clone, so only build_paths.cpp
// is compiled with them: every other test source compiles alike in each clone, and a fresh
// clone takes it from the compiler cache.
#pragma once

#include <string>
#include <string_view>

namespace mvxtest {

// tests/fixtures/<relative>
std::string FixturePath(std::string_view relative);
// The program itself, the helper the crash test of recording starts and the one that posts the
// program window as another copy would; empty when the build has none.
std::string ProgramPath();
std::string RecordKillHelperPath();
std::string CopyNoticeHelperPath();

}  // namespace mvxtest
