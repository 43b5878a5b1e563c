// The T-Y settings record: defaults, both file layouts, the flags forced by older versions and
// the repair of a time axis that cannot be drawn.
#include "graph/timeseries/ty_graph_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "graph/core/graph_factory.h"
#include "graph/timeseries/main_ty_graph.h"
#include "graph/timeseries/ty_fixture.h"
#include "support/fill_bytes.h"
#include "support/temp_dir.h"

namespace {

using tytest::V;

// Copies the object bytes of value to offset at. memcpy makes odd offsets such as 48 + 35 = 83
// legal, where a store through a cast pointer would be misaligned. The explicit template argument
// fixes how many bytes are written. There is no bounds check, so at + sizeof value must stay
// within the string.
template <typename T>
void Put(std::string& bytes, std::size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// An old-layout record with recognisable values in the fields it moves.
std::string OldRecord() {
    // Starts from zeros, so each byte that no Put touches reads as 0, among them the gaps between
    // the fields set here.
    std::string old(kOldTySettingsSize, '\0');
    Put<std::int32_t>(old, 0, 2);    // groupIndex
    Put<double>(old, 12, 1000.0);    // viewStart
    // Agrees with the other axis fields: 1000 + 10 divisions of 200 ms = 3000.
    Put<double>(old, 20, 3000.0);    // viewEnd
    Put<double>(old, 28, 200.0);     // msPerDiv
    Put<std::int32_t>(old, 36, 10);  // divisionCount
    Put<std::int32_t>(old, 40, 4);   // fftFrameCount
    Put<std::int32_t>(old, 44, 1);   // gridOff
    // The first cursor's block starts at 48, with its label at +4, its colour at +35 and its
    // position at +47. The copy of 5 bytes takes the label's terminating zero along.
    std::memcpy(old.data() + 48 + 4, "Cur1", 5);
    Put<COLORREF>(old, 48 + 35, RGB(1, 2, 3));
    Put<double>(old, 48 + 47, 123.5);
    // The second cursor's block lies 59 bytes after the first: 48 + 59 = 107, with the same
    // offsets inside it.
    std::memcpy(old.data() + 107 + 4, "Cur2", 5);
    Put<double>(old, 107 + 47, 456.5);
    Put<std::int32_t>(old, 170, 0);  // rangeBarOff
    Put<double>(old, 174, 10.0);     // rangeStart
    Put<double>(old, 182, 20.0);     // rangeEnd
    Put<std::int32_t>(old, 190, 0);  // tySyncOff
    Put<std::int32_t>(old, 194, 0);  // contourSyncOff
    return old;
}

// Runs the loader on bytes held in memory. The -2 for a file that did not open differs from the
// loader's own -1, so a failed setup cannot pass for a short read in ShortReadsFail.
int Read(const std::string& bytes, const char* version, TyGraphSettings& s) {
    plat::File file;
    if (!file.OpenMemory(bytes, "rb")) return -2;
    return ReadTySettings(&file, version, s);
}

// The record's memory image, reserved bytes included. The tests use it to compare whole records
// and also as the content of a file in the current layout, which works because that layout is the
// struct's own.
std::string Bytes(const TyGraphSettings& s) {
    return std::string(reinterpret_cast<const char*>(&s), sizeof s);
}

TEST(TyGraphSettings, DefaultsOfANewGraph) {
    const TyGraphSettings s = DefaultTySettings();
    EXPECT_EQ(V(s.viewStart), 0.0);
    // The end follows from the two values below: 10 divisions of 500 ms from 0.
    EXPECT_EQ(V(s.viewEnd), 5000.0);
    EXPECT_EQ(V(s.msPerDiv), 500.0);
    EXPECT_EQ(V(s.divisionCount), 10);
    EXPECT_STREQ(V(s.cursors[0].label), "Digital");
    EXPECT_STREQ(V(s.cursors[1].label), "Delta");
    // A COLORREF holds red in its low byte, so 0x0000FF is red and 0xFF0000 is blue.
    EXPECT_EQ(V(s.cursors[0].color), 0x0000FFu);
    EXPECT_EQ(V(s.cursors[1].color), 0xFF0000u);
    EXPECT_EQ(V(s.rangeBar.rangeBarOff), 1);
    EXPECT_EQ(V(s.trackingSyncOff), 0);
    // The additions already read the packed fields as values, so V is not needed here.
    EXPECT_EQ(s.fftSyncOff + s.tySyncOff + s.contourSyncOff + s.cursorSyncOff, 4);
    EXPECT_EQ(V(s.reserved2), 1);
    EXPECT_EQ(V(s.gridOff), 0);
}

TEST(TyGraphSettings, CurrentLayoutRoundTripsExceptTheLabelFlag) {
    TyGraphSettings s = DefaultTySettings();
    s.groupIndex = 3;
    s.viewStart = 250.0;
    s.markOff = 0;
    s.cursorLabelOff = 0;
    // A byte in the reserved area must come back too, since the comparison at the end covers the
    // whole record.
    s.reserved3[17] = 0x5A;
    mvxtest::TempDir dir;
    const std::string path = dir.File("ty.bin");
    {
        plat::File file;
        ASSERT_TRUE(file.Open(path, "wb"));
        ASSERT_EQ(WriteTySettings(&file, s), 0);
        // The current layout takes 534 bytes. The scope then ends, and the writing file object
        // with it, before the same path is opened for reading.
        EXPECT_EQ(file.Tell(), 534);
    }
    plat::File file;
    ASSERT_TRUE(file.Open(path, "rb"));
    TyGraphSettings back;
    ASSERT_EQ(ReadTySettings(&file, "2.00a", back), 0);
    EXPECT_EQ(V(back.cursorLabelOff), 1);  // forced by every load
    // Puts back the one field that the load changed, so that the byte comparison can cover all the
    // others. With 2.00a the load leaves markOff at the 0 that was written.
    back.cursorLabelOff = 0;
    EXPECT_EQ(Bytes(back), Bytes(s));
}

TEST(TyGraphSettings, OldLayoutIsConverted) {
    TyGraphSettings s;
    // Prefills the target with 0x77, so a field that the conversion forgets shows up as garbage
    // and not as a plausible 0.
    mvxtest::FillBytes(s, 0x77);
    ASSERT_EQ(Read(OldRecord(), "1.00i", s), 0);
    EXPECT_EQ(V(s.groupIndex), 2);
    EXPECT_EQ(V(s.viewStart), 1000.0);
    EXPECT_EQ(V(s.msPerDiv), 200.0);
    EXPECT_EQ(V(s.fftFrameCount), 4);
    EXPECT_EQ(V(s.gridOff), 1);
    EXPECT_STREQ(V(s.cursors[0].label), "Cur1");
    EXPECT_EQ(V(s.cursors[0].color), RGB(1, 2, 3));
    EXPECT_EQ(V(s.cursors[0].position), 123.5);
    EXPECT_STREQ(V(s.cursors[1].label), "Cur2");
    EXPECT_EQ(V(s.cursors[1].position), 456.5);
    // The conversion has to clear these bytes itself, as they held 0x77 before the read.
    for (const TyCursorSettings& c : s.cursors)
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.reserved), 20), std::string(20, '\0'));
    EXPECT_EQ(V(s.rangeBar.rangeBarOff), 0);
    EXPECT_EQ(V(s.rangeBar.rangeStart), 10.0);
    EXPECT_EQ(V(s.rangeBar.rangeEnd), 20.0);
    EXPECT_EQ(V(s.tySyncOff), 0);
    // 1.00i is older than every flag: all forced on.
    EXPECT_EQ(V(s.trackingSyncOff), 1);
    EXPECT_EQ(V(s.cursorSyncOff), 1);
    EXPECT_EQ(V(s.markOff), 1);
    EXPECT_EQ(V(s.cursorLabelOff), 1);
}

// Each flag has its own last version that forces it. In this table trackingSyncOff is forced up to
// 1.01d, cursorSyncOff up to 1.01h and markOff up to 1.02h, while the current layout begins with
// 1.00j. The last case shows that layout and flags are decided separately: old layout, nothing
// forced.
TEST(TyGraphSettings, VersionChoosesLayoutAndForcedFlags) {
    struct Case {
        const char* version;
        bool oldLayout;
        int trackingSyncOff, cursorSyncOff, markOff;
    };
    const Case cases[] = {
        {"1.00i", true, 1, 1, 1},  {"1.00j", false, 1, 1, 1},       {"1.01d", false, 1, 1, 1},
        {"1.01h", false, 0, 1, 1}, {"1.02h", false, 0, 0, 1},       {"1.02n", false, 0, 0, 0},
        {"2.00a", false, 0, 0, 0}, {"2.00\x83\xC0", true, 0, 0, 0},  // a beta release, whatever its digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        TyGraphSettings written = DefaultTySettings();
        // The file holds 0 in all three flags, so a 1 after the load can only have been forced by
        // the version.
        written.trackingSyncOff = written.cursorSyncOff = written.markOff = 0;
        // The 300 extra bytes carry the old record past 534 bytes. If the wrong layout were
        // chosen, the read would still succeed and the wrong values would show it, instead of a
        // short read.
        const std::string bytes = c.oldLayout ? OldRecord() + std::string(300, '\0') : Bytes(written);
        TyGraphSettings s;
        ASSERT_EQ(Read(bytes, c.version, s), 0);
        // Tells which layout was read: OldRecord has 200 ms per division, the default record 500.
        EXPECT_EQ(V(s.msPerDiv), c.oldLayout ? 200.0 : 500.0);
        EXPECT_EQ(V(s.trackingSyncOff), c.trackingSyncOff);
        EXPECT_EQ(V(s.cursorSyncOff), c.cursorSyncOff);
        EXPECT_EQ(V(s.markOff), c.markOff);
        EXPECT_EQ(V(s.cursorLabelOff), 1);
    }
}

TEST(TyGraphSettings, ShortReadsFail) {
    TyGraphSettings s;
    // One byte less than the 534 of a full record.
    EXPECT_EQ(Read(std::string(533, '\0'), "2.00a", s), -1);
    EXPECT_EQ(Read(std::string(297, '\0'), "1.00a", s), -1);
    EXPECT_EQ(ReadTySettings(nullptr, "2.00a", s), -1);
    EXPECT_EQ(WriteTySettings(nullptr, s), -1);
}

TEST(TyGraphSettings, UndrawableTimeAxisGetsDefaults) {
    // NaN needs its own case because each ordered comparison with it is false: a test for ms <= 0
    // would let it through.
    for (auto [divisions, ms] : {std::pair{0, 500.0}, std::pair{-3, 500.0}, std::pair{10, 0.0},
                                 std::pair{10, -1.0}, std::pair{10, std::nan("")}}) {
        TyGraphSettings s = DefaultTySettings();
        s.divisionCount = divisions;
        s.msPerDiv = ms;
        s.viewStart = 1000.0;
        s.viewEnd = 1000.0;
        // Bytes makes its copy before the read begins, so s can be source and target at once.
        ASSERT_EQ(Read(Bytes(s), "2.00a", s), 0);
        EXPECT_EQ(V(s.divisionCount), 10);
        EXPECT_EQ(V(s.msPerDiv), 500.0);
        // The start is kept and the end is computed again from the default axis: 1000 + 10 * 500 =
        // 6000.
        EXPECT_EQ(V(s.viewEnd), 6000.0);
    }
    TyGraphSettings fine = DefaultTySettings();
    // An end that does not match divisions times ms per division (0 + 5000 here) is no reason for
    // a repair: the function returns false and leaves it alone.
    fine.viewEnd = 1234.0;
    EXPECT_FALSE(RepairTyTimeAxis(fine));
    EXPECT_EQ(V(fine.viewEnd), 1234.0);
}

TEST(TyGraphSettings, MainViewWritesItsRecordBeforeTheSettings) {
    mvxtest::TempDir dir;
    const std::string path = dir.File("view.bin");
    auto view = NewMainTyGraph(0, nullptr);
    ASSERT_NE(dynamic_cast<CMainTyGraph*>(view.get()), nullptr);
    {
        plat::File file;
        ASSERT_TRUE(file.Open(path, "wb"));
        ASSERT_EQ(view->SaveSettings(&file), 0);
        // The view's own record takes the first 222 bytes and the settings the 534 after them.
        EXPECT_EQ(file.Tell(), 222 + 534);
    }
    plat::File file;
    ASSERT_TRUE(file.Open(path, "rb"));
    // LoadSettings reads the settings from the file's current position and gets the view record as
    // an argument, so the caller has to move past the first 222 bytes.
    ASSERT_TRUE(file.Seek(222));
    ViewRecord record{};
    auto copy = NewMainTyGraph(0, nullptr);
    EXPECT_EQ(copy->LoadSettings(&file, "2.00a", record), 0);
    EXPECT_EQ(V(static_cast<CMainTyGraph*>(copy.get())->settings().viewEnd), 5000.0);
}

}  // namespace
