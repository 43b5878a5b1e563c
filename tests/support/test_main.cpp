#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "support/build_paths.h"

int main(int argc, char** argv) {
    // The program runs in the "C" numeric locale and Japan's time zone; tests do the same.
    plat::SetRuntimeLocale();
    plat::SetTimeZone("JST-9");
    // The offscreen platform's screen is the smallest the program is made for, 1024 x 768, so a
    // window or dialog that would not fit shows in the tests as it would on such a screen.
    if (const char* platform = std::getenv("QT_QPA_PLATFORM");
        platform && std::strcmp(platform, "offscreen") == 0) {
        const std::string withScreen =
            "offscreen:configfile=" + mvxtest::FixturePath("platform/offscreen_1024x768.json");
        setenv("QT_QPA_PLATFORM", withScreen.c_str(), 1);
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
