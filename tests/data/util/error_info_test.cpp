#include "data/util/error_info.h"

#include <gtest/gtest.h>

#include "data/util/error_codes.h"
#include "platform/message_box.h"

namespace {

std::string Hex(const std::string& s) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string Text(int code) {
    char buffer[260];
    return GetErrorText(buffer, code);
}

TEST(ErrorText, MatchesAnIndependentConversion) {
    // Expected bytes from python3's cp932 codec.
    EXPECT_EQ(Hex(Text(kErrorDataFileRead)),
              "8366815b835e837483408343838b82cc93c78d9e82dd82c98eb8947382b582dc82b582bd");
    EXPECT_EQ(Hex(Text(kErrorMemoryAlt)),
              "83818382838a82cc8a6d95db82c98eb8947382b582dc82b582bd81424d61726f766578204c582050656c6f2082f08d"
              "c48b4e93"
              "ae82b582c482ad82be82b382a2");
    EXPECT_EQ(Text(kErrorMemory), Text(kErrorMemoryAlt));
    EXPECT_EQ(Hex(Text(kErrorCommunication)), "92ca904d83478389815b");
}

TEST(ErrorText, SharedTextsAndCodesWithoutText) {
    EXPECT_EQ(Text(kErrorBadSelectedChannel), Text(kErrorMatrixBadChannel));
    EXPECT_EQ(Text(kErrorCsvWrite), Text(kErrorMatrixCsvWrite));
    EXPECT_EQ(Text(kErrorBadChannel), Text(kErrorBadDbChannel));
    EXPECT_EQ(Text(kErrorBadChannel), Text(kErrorBadEuChannel));
    EXPECT_EQ(Text(kErrorBadAnalysisChannel), Text(kErrorBadTrackingChannel));
    EXPECT_FALSE(Text(kErrorBadSelectedChannel).empty());
    for (int code : {0x00, 0x0A, 0x0F, 0x36, 0xFF, 0x103, 0x163, 0x184, 0x197, -1, 0x7FFFFFFF})
        EXPECT_EQ(Text(code), "") << code;
    // A batch analysis that gives no values for a file has a text of its own.
    EXPECT_EQ(Text(kErrorNoAnalysisResult), "解析結果がありません");
}

TEST(ErrorMessage, DetailOnItsOwnLineInBrackets) {
    plat::ScopedMessageBoxResponder responder;
    ShowErrorMessage(nullptr, ErrorInfo{kErrorDataFileRead, "C:\\data\\T_0001_M001.MXD"});
    ShowErrorMessageV(nullptr, kErrorCommunication, "");
    ShowErrorMessageV(nullptr, 0x0A, "x");                        // no text: only the detail line
    ShowErrorMessage(nullptr, ErrorInfo{kErrorNone, "ignored"});  // no error, no box
    ASSERT_EQ(responder.boxes().size(), 3u);
    EXPECT_EQ(responder.boxes()[0].text, Text(kErrorDataFileRead) + "\n[ C:\\data\\T_0001_M001.MXD ]");
    EXPECT_EQ(responder.boxes()[0].caption, "Marovex LX Pelo");
    EXPECT_EQ(responder.boxes()[0].style, MB_ICONSTOP | MB_OK);
    EXPECT_EQ(responder.boxes()[1].text, Text(kErrorCommunication));
    EXPECT_EQ(responder.boxes()[2].text, "\n[ x ]");
}

// A path longer than a box shows keeps its end, the file's name, behind "…" (CP932 0x81 0x63);
// one that fits is shown whole.
TEST(ErrorMessage, ADetailTooLongIsCutAtItsFront) {
    EXPECT_EQ(Hex("…"), "8163");
    const std::string name = "/表_0001_M000.MXD";
    const std::string fits = "/" + std::string(kErrorDetailBytes - 1 - name.size(), 'd') + name;
    ASSERT_EQ(fits.size(), static_cast<std::size_t>(kErrorDetailBytes));
    EXPECT_EQ(ComposeErrorMessage(kErrorDataFileRead, fits), Text(kErrorDataFileRead) + "\n[ " + fits + " ]");
    const std::string deep = "/x" + fits;
    const std::string kept = "…" + deep.substr(deep.size() - (kErrorDetailBytes - 2));
    ASSERT_EQ(kept.size(), static_cast<std::size_t>(kErrorDetailBytes));
    EXPECT_EQ(ComposeErrorMessage(ErrorInfo{kErrorDataFileRead, deep}),
              Text(kErrorDataFileRead) + "\n[ " + kept + " ]");
}

// A record refused because its file is there already says so, with the file; any other error
// of the same code keeps the code's own text.
TEST(ErrorMessage, AnExistingFileIsNamedAsSuch) {
    plat::ScopedMessageBoxResponder responder;
    ErrorInfo taken{kErrorTriggerNumberOverflow, "/d/T_0001_M000.MXD"};
    taken.fileExists = true;
    ShowErrorMessage(nullptr, taken);
    ShowErrorMessage(nullptr, ErrorInfo{kErrorTriggerNumberOverflow, "/d/T_0000_M000.MXD"});
    ASSERT_EQ(responder.boxes().size(), 2u);
    EXPECT_EQ(responder.boxes()[0].text, "データファイルが既に存在します\n[ /d/T_0001_M000.MXD ]");
    EXPECT_EQ(responder.boxes()[0].style, MB_ICONSTOP | MB_OK);
    EXPECT_EQ(responder.boxes()[1].text, "トリガ番号がオーバーフローしました\n[ /d/T_0000_M000.MXD ]");
    EXPECT_EQ(ComposeErrorMessage(taken), responder.boxes()[0].text);
}

}  // namespace
