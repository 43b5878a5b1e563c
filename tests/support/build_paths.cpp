/*
 * Returns paths fixed at compile time; MVX_FIXTURE_DIR must be a string literal, since the slash
 * joins it by literal concatenation.
 */
#include "support/build_paths.h"

namespace mvxtest {

std::string FixturePath(std::string_view relative) {
    return std::string(MVX_FIXTURE_DIR "/").append(relative);
}

std::string ProgramPath() {
    return MVX_PROGRAM;
}

std::string RecordKillHelperPath() {
    return MVX_RECORD_KILL_HELPER;
}

std::string CopyNoticeHelperPath() {
    return MVX_COPY_NOTICE_HELPER;
}

}  // namespace mvxtest
