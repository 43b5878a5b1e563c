// The folder chooser's title and preselection, and the clipboard reader.
#include "controls/folder_browser.h"

#include <gtest/gtest.h>

#include "controls/clipboard_reader.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/image_dc.h"
#include "platform/message_box.h"

namespace {

TEST(FolderBrowser, PreselectsTheFolderWithoutItsTrailingSeparatorUnderTheDefaultTitle) {
    std::vector<plat::CommonDialogRequest> seen;
    bool choose = true;
    // Each request is copied before a path is filled in, so seen holds what the browser asked for
    // and not the answer.
    plat::ScopedCommonDialogResponder responder([&](plat::CommonDialogRequest& request) {
        seen.push_back(request);
        // The path is set even when the answer is a cancel, which lets the second call show that a
        // cancelled choice does not reach result.
        request.paths = {"/data/new"};
        return choose;
    });
    std::string result = "unchanged";
    CFolderBrowser browser;
    browser.result = &result;
    browser.initialFolder = "/data/old/";
    EXPECT_TRUE(browser.Browse());
    EXPECT_EQ(result, "/data/new");
    // The second folder uses backslashes, as either separator has to be cut from the end.
    browser.initialFolder = "D:\\data\\old\\";
    browser.title = "データフォルダ選択";
    choose = false;
    result = "unchanged";
    EXPECT_FALSE(browser.Browse());
    EXPECT_EQ(result, "unchanged");
    browser.initialFolder = std::string(260, 'a');  // more than the chooser takes
    browser.Browse();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].kind, plat::CommonDialogKind::kFolder);
    EXPECT_EQ(seen[0].title, "フォルダを選択してください");
    EXPECT_EQ(seen[0].initialFolder, "/data/old");
    EXPECT_EQ(seen[1].title, "データフォルダ選択");
    EXPECT_EQ(seen[1].initialFolder, "D:\\data\\old");
    // A folder that is too long is dropped rather than cut short, and the chooser still opens,
    // without a preselection.
    EXPECT_EQ(seen[2].initialFolder, "");
}

TEST(ClipboardReader, AnEmptyTextIsReadAClipboardWithoutTextFailsWithItsMessage) {
    plat::ScopedMessageBoxResponder boxes;
    ASSERT_TRUE(plat::SetClipboardText(""));
    std::string out = "old";
    EXPECT_TRUE(ReadClipboardText(out, true));
    // An empty text counts as success and replaces the old content, so callers must go by the
    // return value and not by whether out is empty.
    EXPECT_EQ(out, "");
    ASSERT_TRUE(plat::SetClipboardText("ch1\t電圧"));
    EXPECT_TRUE(ReadClipboardText(out, true));
    EXPECT_EQ(out, "ch1\t電圧");
    EXPECT_TRUE(boxes.boxes().empty());

    CImageDC picture(2, 2);
    // Putting a picture on the clipboard replaces the text set before, so there is no text to
    // read.
    ASSERT_TRUE(plat::SetClipboardPicture(&picture, ""));
    out = "old";
    // The second argument decides whether a failure shows a message; the result is false either
    // way.
    EXPECT_FALSE(ReadClipboardText(out, false));
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_FALSE(ReadClipboardText(out, true));
    // A failed read leaves the caller's string as it was.
    EXPECT_EQ(out, "old");
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "クリップボードからの取得に失敗しました");
    EXPECT_EQ(boxes.boxes()[0].caption, "Marovex LX Pelo");
    // The mask picks the icon bits out of the style, so the other bits are not checked.
    EXPECT_EQ(boxes.boxes()[0].style & MB_ICONMASK, MB_ICONEXCLAMATION);
}

}  // namespace
