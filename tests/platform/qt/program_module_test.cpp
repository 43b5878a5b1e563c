#include "platform/qt/program_module.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/qt/audio_output.h"
#include "platform/qt/print_support.h"
#include "support/temp_dir.h"

namespace {

// The build puts the modules beside the program; one that is missing or is no module of ours
// is refused with its path.
TEST(ProgramModuleTest, TheProgramsModulesLoadAndOthersAreRefusedWithTheirPath) {
    EXPECT_NE(plat::gui_detail::LoadProgramModule(plat::kAudioModuleName, plat::kAudioModuleEntry), nullptr);
    EXPECT_NE(plat::gui_detail::LoadProgramModule(plat::gui_detail::kPrintModuleName,
                                                  plat::gui_detail::kPrintModuleEntry),
              nullptr);
    mvxtest::TempDir dir;
    const std::string text = dir.File("text.so");
    ASSERT_TRUE(mvxtest::WriteBytes(text, "not a module"));
    for (const std::string& path : {dir.File("missing.so"), text}) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_EQ(plat::gui_detail::LoadModule(path, plat::kAudioModuleEntry, &error), nullptr);
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
}

}  // namespace
