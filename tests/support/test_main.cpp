#include <gtest/gtest.h>

#include "platform/clock.h"

int main(int argc, char** argv) {
    // The program runs in the "C" numeric locale and Japan's time zone; tests do the same.
    plat::SetRuntimeLocale();
    plat::SetTimeZone("JST-9");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
