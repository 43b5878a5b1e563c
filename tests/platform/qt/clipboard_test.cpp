/*
 * Checks that clipboard text comes back unchanged and that a picture put there afterwards takes
 * its place, so that reading text then fails.
 */
#include "platform/gui/clipboard.h"

#include <gtest/gtest.h>

#include "platform/gui/image_dc.h"

namespace {
TEST(ClipboardTest, TextRoundTripsAsCp932AndPicturesReplaceIt) {
    EXPECT_TRUE(plat::ClipboardAvailable());
    ASSERT_TRUE(plat::SetClipboardText("ch1\t電圧\r\n"));
    std::string text;
    ASSERT_TRUE(plat::GetClipboardText(&text));
    EXPECT_EQ(text, "ch1\t電圧\r\n");
    CImageDC picture(4, 4);
    ASSERT_TRUE(plat::SetClipboardPicture(&picture, "<svg/>"));
    EXPECT_FALSE(plat::GetClipboardText(&text));
}
}  // namespace
