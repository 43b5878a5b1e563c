// A fresh program folder for each application test: the program file lies in a temporary
// folder (so the settings file goes there), the user's configuration folder too, and the
// program's resources are registered.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/ext_classes.h"
#include "res/resources.h"
#include "support/temp_dir.h"

class AppTest : public ::testing::Test {
protected:
    AppTest() { RegisterProgramResources(); }

    std::string IniPath() const { return program.dir.File("marovex.ini"); }

    mvxtest::ProgramFolder program;
    mvxtest::ScopedEnv config{"XDG_CONFIG_HOME", program.dir.File("config")};
};
