/*
 * Runs command lines as real programs, appends to a log file in a temporary folder, and looks up,
 * activates and moves windows by title. The window test reaches no real desktop: its calls go
 * through plat::SetWindowServices to a fake that records them. The working directory and the
 * installed window services are process-wide, so the tests that change them put them back for
 * those that follow.
 */
#include "data/util/system_and_windows.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>

#include "platform/file.h"
#include "platform/window_services.h"
#include "support/temp_dir.h"

namespace {

using Args = std::vector<std::string>;

TEST(SystemAndWindows, CommandLinesSplitWithoutAShell) {
    EXPECT_EQ(SplitCommandLine("prog a  b"), (Args{"prog", "a", "b"}));
    EXPECT_EQ(SplitCommandLine("\"C:\\Program Files\\x.exe\" \"\" -t"),
              (Args{"C:\\Program Files\\x.exe", "", "-t"}));
    EXPECT_EQ(SplitCommandLine("  "), Args{});

    mvxtest::TempDir dir;
    std::string odd = dir.path() + "/a b;echo $HOME";
    EXPECT_EQ(RunProgram("touch \"" + odd + "\"", 5, 1), 0);
    EXPECT_TRUE(plat::FileExists(odd));  // one argument, never run by a shell
    EXPECT_EQ(RunProgram(dir.path() + "/no-such-program", 5, 1), -1);
    EXPECT_EQ(RunProgram("", 5, 0), -1);
    EXPECT_EQ(RunProgram("true", 5, 0), 0);
}

TEST(SystemAndWindows, AppendLogWritesToTheCurrentFolder) {
    mvxtest::TempDir dir;
    char previous[4096];
    // The log goes to the current folder, so the test steps into the temporary one and returns
    // before it compares the content.
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    EXPECT_EQ(AppendLog("%s=%d\n", "order", 3), 0);
    EXPECT_EQ(AppendLog("%s", std::string(3000, 'x').c_str()), 0);  // bounded to 1023 bytes
    std::string log = mvxtest::ReadBytes(dir.path() + "/Log.txt");
    ASSERT_EQ(chdir(previous), 0);
    // "order=3\n" becomes 9 bytes with its CR LF; the second call adds no line end, so the file
    // ends after 1023 "x".
    EXPECT_EQ(log, "order=3\r\n" + std::string(1023, 'x'));  // a text file: CR LF line ends
    EXPECT_GT(GetFreePhysicalMemory(), 0u);
}

class FakeWindows : public plat::WindowServices {
public:
    std::map<HWND, std::string> titles;
    std::map<HWND, RECT> rects;
    std::vector<HWND> order;
    HWND foreground = nullptr;
    RECT moved{};
    bool repainted = false;

    std::vector<HWND> EnumTopLevelWindows() override { return order; }
    std::string GetWindowTitle(HWND w) override { return titles[w]; }
    bool SetForegroundWindow(HWND w) override {
        foreground = w;
        return true;
    }
    bool GetNormalRect(HWND w, RECT* r) override {
        // Looked up first, because rects[w] would add a zero rectangle for an unknown window and
        // report success.
        if (!rects.count(w)) return false;
        *r = rects[w];
        return true;
    }
    bool MoveWindow(HWND w, int x, int y, int width, int height, bool repaint) override {
        moved = {x, y, x + width, y + height};
        repainted = repaint;
        return true;
    }
};

// The fake uses handles only as map keys and never dereferences them, so small integers will do.
HWND Handle(std::uintptr_t n) {
    return reinterpret_cast<HWND>(n);
}

TEST(SystemAndWindows, TopLevelWindowsByTitle) {
    EXPECT_EQ(FindWindowByTitle("x"), 0);  // no window services: no windows
    FakeWindows fake;
    fake.order = {Handle(1), Handle(2), Handle(3)};
    fake.titles = {{Handle(1), "Editor"}, {Handle(2), "TrigDisp - 1"}, {Handle(3), "TrigDisp - 2"}};
    fake.rects[Handle(2)] = {100, 50, 400, 250};
    plat::WindowServices* previous = plat::SetWindowServices(&fake);

    EXPECT_EQ(FindWindowByTitle("TrigDisp"), 1);
    EXPECT_EQ(FindWindowByTitle("trigdisp"), 0);  // case counts
    // Longer than either title: the search text has to occur in the title, not the other way
    // round.
    EXPECT_EQ(FindWindowByTitle("TrigDisp - 10"), 0);
    ActivateWindowByTitle("TrigDisp");
    EXPECT_EQ(fake.foreground, Handle(2));  // the first match
    ActivateWindowByTitle("None");
    EXPECT_EQ(fake.foreground, Handle(2));

    // {100, 50, 400, 250} shifted by (-20, 30) has its corner at (80, 80) and keeps its size of
    // 300 x 200.
    MoveWindowBy(Handle(2), -20, 30);
    EXPECT_EQ(fake.moved.left, 80);
    EXPECT_EQ(fake.moved.top, 80);
    EXPECT_EQ(fake.moved.right - fake.moved.left, 300);
    EXPECT_EQ(fake.moved.bottom - fake.moved.top, 200);
    EXPECT_TRUE(fake.repainted);
    // The fake is a local object, so it must be uninstalled before it goes out of scope.
    plat::SetWindowServices(previous);
}

}  // namespace
