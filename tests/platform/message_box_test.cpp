/*
 * Checks who answers a message box: a scoped responder, an installed MessageBoxService, or, with
 * neither, a fallback that writes to standard error and takes the default button. Responders nest,
 * and they record the boxes they answer. The tests undo what they install, by scope or by hand, so
 * that the next one starts clear.
 */
#include "platform/message_box.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageBox, DefaultButtons) {
    // Without an MB_DEFBUTTON flag the first button is the default; icon flags change nothing.
    // MB_DEFBUTTON2 means No for Yes/No, but Cancel for OK/Cancel.
    struct Case {
        UINT style;
        int answer;
    } cases[] = {{MB_OK, IDOK},
                 {MB_OK | MB_ICONSTOP, IDOK},
                 {MB_YESNO | MB_ICONQUESTION, IDYES},
                 {MB_YESNO | MB_DEFBUTTON2, IDNO},
                 {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
                 {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
                 {MB_RETRYCANCEL, IDRETRY}};
    for (const Case& c : cases) EXPECT_EQ(plat::DefaultButton(c.style), c.answer) << c.style;
}

TEST(MessageBox, ResponderAnswersAndRecords) {
    // Pushed answers go first and the function is asked once they are used up: the first Yes/No
    // box gets IDYES, the second IDNO.
    plat::ScopedMessageBoxResponder responder([](const plat::ScopedMessageBoxResponder::Box& box) {
        return (box.style & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
    });
    responder.Push(IDYES);
    EXPECT_EQ(plat::MessageBox(nullptr, "終了しますか？", "Marovex LX Pelo", MB_YESNO), IDYES);
    EXPECT_EQ(plat::MessageBox(nullptr, "again", "Marovex LX Pelo", MB_YESNO), IDNO);
    {
        plat::ScopedMessageBoxResponder inner;  // the innermost one answers
        // With no function and no pushed answer the default button is returned. This box does not
        // count among the outer responder's two.
        EXPECT_EQ(plat::MessageBox(nullptr, "x", "t", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
        EXPECT_EQ(inner.boxes().size(), 1u);
    }
    ASSERT_EQ(responder.boxes().size(), 2u);
    EXPECT_EQ(responder.boxes()[0].text, "終了しますか？");
    EXPECT_EQ(responder.boxes()[0].caption, "Marovex LX Pelo");
    EXPECT_EQ(responder.boxes()[1].style, MB_YESNO);
}

TEST(MessageBox, WithoutGuiWritesToStandardError) {
    testing::internal::CaptureStderr();
    int answer = plat::MessageBox(nullptr, "ファイルを開けません", "Marovex LX Pelo", MB_OK | MB_ICONSTOP);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(err, reinterpret_cast<const char*>(u8"Marovex LX Pelo: ファイルを開けません\n"));
}

struct FakeService : plat::MessageBoxService {
    int Show(HWND, std::string_view text, std::string_view, UINT) override {
        // Copied because a string_view does not own its text, which may end with the call.
        last = std::string(text);
        return IDNO;
    }
    std::string last;
};

TEST(MessageBox, InstalledServiceShowsBoxes) {
    FakeService service;
    plat::MessageBoxService* old = plat::SetMessageBoxService(&service);
    EXPECT_EQ(plat::MessageBox(nullptr, "q", "t", MB_YESNO), IDNO);
    EXPECT_EQ(service.last, "q");
    // The service is a local object, so the former one must be put back before it goes out of
    // scope.
    plat::SetMessageBoxService(old);
}

}  // namespace
