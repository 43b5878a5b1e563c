// The spectrum settings record of the FFT-2D pane: a new pane's defaults (with the FFT-3D view's
// and the colour contour's, byte for byte), the 1821-byte round trip, the older 870- and
// 1525-byte layouts chosen by the version text, and the fields that older versions lacked.
#include "graph/core/spectrum_graph_settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "graph/spectrum/contour_settings.h"
#include "graph/spectrum/fft2d_graph.h"
#include "graph/spectrum/fft3d_settings.h"
#include "support/temp_dir.h"

namespace {

// Writes the bytes to a file and loads the record from it under the version text.
int LoadFrom(const std::string& bytes, const char* version, SpectrumGraphSettings* settings) {
    mvxtest::TempDir dir;
    const std::string path = dir.File("settings.bin");
    EXPECT_TRUE(mvxtest::WriteBytes(path, bytes));
    plat::File file;
    EXPECT_TRUE(file.Open(path, "rb"));
    return LoadSpectrumGraphSettings(&file, version, settings);
}

// Copies the value in as raw bytes, since the offsets of these records are mostly not aligned for
// T. The string must already be long enough: nothing checks that at plus the size of T stays
// within it.
template <class T>
void Put(std::string& bytes, std::size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// An 870-byte record of the oldest layout: axes of 32 bytes, cursors of 59 bytes, the FFT
// words at 710 and the synchronisation words at 742.
std::string Old870() {
    // Starting from zeros means that a field not written below loads as 0. The axes start at 8, 40
    // and 72, each with its position at +4, its end at +12 and its divisions at +28, so the
    // amplitude divisions land at 68.
    std::string b(870, '\0');
    Put<std::int32_t>(b, 8, 1);        // frequency axis: logarithmic
    Put<double>(b, 12, 1.0);           //   position
    Put<double>(b, 20, 1000.0);        //   end
    Put<std::int32_t>(b, 40 + 28, 7);  // amplitude axis divisions
    Put<double>(b, 72 + 4, 250.0);     // time axis position
    Put<std::int32_t>(b, 104, 1);      // gridOff
    std::memcpy(b.data() + 116, "trace", 5);
    Put<std::uint32_t>(b, 147, 0x123456u);                                           // plot colour
    // Each pick-up cursor gets its own position, so a wrong stride in the conversion shows at
    // once. Cursor 0 has its position at 226 and holds 100.0, cursor 7 has it at 639 and holds
    // 800.0. The eight cursors end at 179 + 8 * 59 = 651, where the frame cursor starts.
    for (int k = 0; k < 8; ++k) Put<double>(b, 179 + 59 * k + 47, 100.0 * (k + 1));  // pick-up positions
    std::memcpy(b.data() + 651 + 4, "FFT frame", 9);
    Put<std::int32_t>(b, 718, 5);    // channel
    Put<std::int32_t>(b, 722, 800);  // lines
    Put<std::int32_t>(b, 738, 66);   // overlap
    Put<std::int32_t>(b, 742, 1);    // tySyncOff
    Put<std::int32_t>(b, 746, 0);    // contourSyncOff
    Put<std::int32_t>(b, 750, 0);    // timeBarOff
    Put<double>(b, 754, 12.5);       // rangeStart
    Put<double>(b, 762, 99.5);       // rangeEnd
    std::memcpy(b.data() + 770 + 4, "Range", 5);
    // The range cursor covers 770 to 828, so these 41 bytes fill the record exactly to 870. The
    // non-zero filler makes them visible if a conversion should copy them.
    std::memset(b.data() + 829, 0x5A, 41);  // not carried over
    return b;
}

// A 1525-byte record: the current offsets up to 1013, the time range at 1150 and the range
// cursor at 1190.
std::string Old1525() {
    std::string b(1525, '\0');
    Put<std::int32_t>(b, 0, 3);   // words before the first axis are carried over
    Put<std::int32_t>(b, 52, 9);  // ... those of the other axes are not
    Put<double>(b, 60 + 4, 0.5);  // amplitude axis position
    // Cursors are 79 bytes apart here, the 59 bytes of the oldest layout followed by 20 reserved
    // ones. Cursor 2 starts at 429, so its position lies at 476 and its reserved bytes at 488 to
    // 507.
    Put<double>(b, 271 + 79 * 2 + 47, 440.0);
    std::memset(b.data() + 271 + 79 * 2 + 59, 0x77, 20);  // reserved bytes of a cursor
    Put<std::int32_t>(b, 994, 3200);
    Put<std::int32_t>(b, 1010, 25);  // overlap
    // Filler for the stretch between the FFT words and the time range, 1014 to 1149. The
    // conversion has to drop it, which the test sees as a zero in the reserved analysis bytes.
    std::memset(b.data() + 1014, 0x33, 136);
    Put<double>(b, 1154, 7.0);
    Put<double>(b, 1162, 8.0);
    std::memcpy(b.data() + 1190 + 4, "Range", 5);
    // The range cursor ends at 1190 + 59 = 1249, and 276 more bytes make up the 1525. They are
    // filled so that the test can tell dropped bytes from bytes that were zero all along.
    std::memset(b.data() + 1249, 0x44, 276);
    return b;
}

// The unary plus makes a copy of each field. The fields lie at unaligned offsets, and EXPECT_EQ
// takes its arguments by reference, so it has to bind to a temporary instead of to the member
// itself.
TEST(SpectrumGraphSettings, NewFft2DPaneDefaults) {
    CFft2DGraph graph(0, 0, nullptr);
    const SpectrumGraphSettings& s = graph.settings();
    EXPECT_EQ(+s.freqAxis.scale, 0);
    EXPECT_EQ(+s.freqAxis.end, 1000.0);
    EXPECT_EQ(+s.freqAxis.perDiv, 100.0);
    EXPECT_EQ(+s.ampAxis.end, 0.1);
    EXPECT_EQ(+s.ampAxis.perDiv, 0.01);
    EXPECT_EQ(+s.timeAxis.end, 1000.0);
    EXPECT_EQ(+s.timeAxis.divisions, 10);
    EXPECT_EQ(+s.tySyncOff, 0);
    EXPECT_EQ(+s.contourSyncOff, 1);
    EXPECT_EQ(+s.gridBehind, 1);
    EXPECT_EQ(+s.plotLine.colour, 0x0000FFu);
    EXPECT_EQ(+s.plotLine.width, 1);
    EXPECT_EQ(+s.plotLine.crossOff, 1);
    EXPECT_EQ(+s.colour3dOff, 1);
    const std::uint32_t colours[8] = {0x0000FF, 0x00FF00, 0xFF0000, 0x0080FF,
                                      0xFF00FF, 0xFFFF00, 0x800000, 0x008000};
    // Only the first two pick-up cursors start visible and with their cross; the other six are
    // hidden, yet already have their own colour and width.
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(+s.pickup[k].hidden, k < 2 ? 0 : 1);
        EXPECT_EQ(+s.pickup[k].crossOff, k < 2 ? 0 : 1);
        EXPECT_EQ(+s.pickup[k].colour, colours[k]);
        EXPECT_EQ(+s.pickup[k].width, 1);
    }
    EXPECT_STREQ(s.frameMarker.label, "FFT frame");
    EXPECT_EQ(+s.frameMarker.width, 2);
    EXPECT_STREQ(s.rangeMarker.label, "Range");
    EXPECT_EQ(+s.rangeMarker.colour, 0xFF0000u);
    EXPECT_EQ(+s.cursorAlwaysOff, 1);
    EXPECT_EQ(+s.reserved986, 1);
    EXPECT_EQ(+s.analysis.lines, 400);
    EXPECT_EQ(+s.analysis.window, 1);
    EXPECT_EQ(+s.analysis.overlap, 10);
    EXPECT_EQ(+s.analysis.windowParam, 100.0f);
    EXPECT_EQ(+s.analysis.inputChannel, 0);
    // Both averaging records start switched off but with usable values, a count of 2 and an
    // overlap of 10, the same overlap as the analysis itself.
    for (const SpectrumAveraging* a : {&s.liveAveraging, &s.rangeAveraging}) {
        EXPECT_EQ(+a->off, 1);
        EXPECT_EQ(+a->count, 2);
        EXPECT_EQ(+a->overlap, 10);
    }
    EXPECT_EQ(+s.timeBarOff, 1);
    EXPECT_EQ(+s.acOff, 1);
    EXPECT_EQ(+s.thinRatio, 2);
    EXPECT_EQ(+s.trackingSyncOff, 0);
    EXPECT_EQ(+s.autoScaleOff, 0);
    EXPECT_EQ(+s.cursorSyncOff, 1);
    EXPECT_EQ(+s.peakDetectOff, 1);
    EXPECT_EQ(+graph.options().singleFrame, 1);
    EXPECT_EQ(+graph.options().dbAdjustReadoutOff, 1);
    EXPECT_EQ(+graph.options().sensitivityReadoutOff, 1);
    // These two sizes are part of the file format or of the block exchange between panes, so a
    // field added to either struct has to be taken from its reserved bytes.
    EXPECT_EQ(graph.GetSettingsRecord().size(), 1821u);
    EXPECT_EQ(graph.GetOptionsBlock().size(), 140u);
}

// The record's bytes as runs "offset:hex" of bytes that are not zero, the zeros between them
// left out: a default record is mostly zero.
std::string NonZeroRuns(std::span<const BYTE> bytes) {
    std::string runs;
    // The loop header has no increment because both branches move i themselves: the zero branch by
    // one, the other through the inner loop, which stops on a zero or at the end.
    for (std::size_t i = 0; i < bytes.size();) {
        if (bytes[i] == 0) {
            ++i;
            continue;
        }
        // The longest text written here is a space, a 20-digit offset, a colon and the terminator,
        // 23 characters in all, so 32 are enough.
        char text[32];
        std::snprintf(text, sizeof text, "%s%zu:", runs.empty() ? "" : " ", i);
        runs += text;
        for (; i < bytes.size() && bytes[i] != 0; ++i) {
            std::snprintf(text, sizeof text, "%02x", bytes[i]);
            runs += text;
        }
    }
    return runs;
}

// These literals are the expected output of NonZeroRuns, joined by the compiler into one string.
// Each continued piece therefore begins with the space that separates two runs. An intended change
// of a default has to be made here too.
const char kFft2DRuns[] =
    "25:408f40 34:59400a 72:9a9999999999b93f7b14ae47e17a843f0a 129:408f40 138:59400a 168:01"
    " 180:01 219:ff 227:01 239:01 263:01 306:ff 314:01 386:ff 393:01 429:01 466:ff 472:01"
    " 484:01 508:01 543:ff80 551:01 563:01 587:01 622:ff 624:ff 630:01 642:01 666:01 702:ffff"
    " 709:01 721:01 745:01 782:80 788:01 800:01 824:01 860:80 867:01 879:01"
    " 907:464654206672616d65 938:ff 946:02 958:01 982:01 986:01 994:9001 998:01 1010:0a"
    " 1016:c842 1150:01 1162:02 1166:0a 1298:01 1310:02 1314:0a 1446:01 1490:52616e6765 1523:ff"
    " 1529:02 1541:01 1565:01 1569:01 1573:01 1577:02 1589:01 1741:01";

const char kFft2DOptionRuns[] = "0:01 4:01 8:01";

const char kFft3DRuns[] =
    "25:408f40 34:59400a 72:9a9999999999b93f7b14ae47e17a843f0a 129:88b340 137:407f400a 164:01"
    " 168:01 180:01 227:01 239:01 267:3f 306:ff 314:02 326:01 386:ff 393:02 405:01 466:ff"
    " 472:02 484:01 543:ff80 551:02 563:01 587:01 622:ff 624:ff 630:02 642:01 666:01 702:ffff"
    " 709:02 721:01 745:01 782:80 788:02 800:01 824:01 860:80 867:02 879:01"
    " 907:464654206672616d65 938:ff 946:02 958:01 986:01 994:9001 998:01 1010:5a 1016:c842"
    " 1150:01 1162:02 1166:0a 1298:01 1310:02 1314:0a 1490:52616e6765 1523:ff 1529:02 1541:01"
    " 1565:01 1569:01 1573:01 1577:02 1589:01 1741:01";

const char kContourRuns[] =
    "25:408f40 34:59400a 72:9a9999999999b93f7b14ae47e17a843f0a 129:88b340 137:407f400a 168:01"
    " 180:01 219:808080 227:01 239:01 263:01 267:3f 271:01 306:ff 314:02 326:01 350:01 386:ff"
    " 393:02 405:01 429:01 466:ff 472:02 484:01 508:01 543:ff80 551:02 563:01 587:01 622:ff"
    " 624:ff 630:02 642:01 666:01 702:ffff 709:02 721:01 745:01 782:80 788:02 800:01 824:01"
    " 860:80 867:02 879:01 907:464654206672616d65 938:ff 946:02 958:01 982:01 986:01 994:9001"
    " 998:01 1010:5a 1016:c842 1150:01 1162:02 1166:0a 1298:01 1310:02 1314:0a 1446:01"
    " 1490:52616e6765 1523:ff 1529:02 1541:01 1565:01 1569:01 1573:01 1577:02 1589:01 1741:01";

// What a new FFT-2D pane, FFT-3D view and colour contour hold before anything is changed: each
// record as it stood when the defaults were written out kind by kind.
TEST(SpectrumGraphSettings, DefaultRecordsStayByteForByte) {
    CFft2DGraph graph(0, 0, nullptr);
    SpectrumGraphSettings fft3d, contour;
    // The filler shows whether the two functions set the whole record: a byte they left alone
    // would stay 0x5A and appear in the runs. The FFT-2D record needs none, because the pane's
    // constructor has already filled it.
    std::memset(&fft3d, 0x5A, sizeof fft3d);
    std::memset(&contour, 0x5A, sizeof contour);
    SetFft3DDefaults(fft3d);
    SetContourDefaults(contour);
    // The span only refers to the record, so fft3d and contour have to outlive the table of cases
    // below.
    const auto bytes = [](const SpectrumGraphSettings& s) {
        return std::span<const BYTE>(reinterpret_cast<const BYTE*>(&s), sizeof s);
    };
    const struct {
        const char* kind;
        std::span<const BYTE> record;
        const char* runs;
    } cases[] = {
        {"FFT-2D", graph.GetSettingsRecord(), kFft2DRuns},
        {"FFT-2D options", graph.GetOptionsBlock(), kFft2DOptionRuns},
        {"FFT-3D", bytes(fft3d), kFft3DRuns},
        {"contour", bytes(contour), kContourRuns},
    };
    // The kind is added to the message because the runs alone do not tell which of the four blocks
    // differs.
    for (const auto& c : cases) EXPECT_EQ(NonZeroRuns(c.record), c.runs) << c.kind;
}

TEST(SpectrumGraphSettings, SavedBytesLoadBackUnderTheCurrentVersion) {
    CFft2DGraph graph(0, 0, nullptr);
    graph.settings().analysis.channel = 0x10003;
    graph.settings().rangeEnd = 42.5;
    // Index 71 of the block that starts at 1749 is byte 1820, the last of the record, so a save or
    // load that stops short loses it.
    graph.settings().reserved1749[71] = 0xAB;  // reserved bytes travel too
    mvxtest::TempDir dir;
    const std::string path = dir.File("pane.bin");
    {
        // The inner scope ends the life of the writing file before the path is read back, so that
        // the comparison does not depend on bytes still held in a buffer.
        plat::File file;
        ASSERT_TRUE(file.Open(path, "wb"));
        ASSERT_EQ(graph.SaveSettings(&file), 0);
    }
    const std::string saved = mvxtest::ReadBytes(path);
    ASSERT_EQ(saved.size(), 1821u);
    // The file is the record itself, with no header or length in front. The version text has to
    // reach the loader from elsewhere, as LoadSettings takes it as an argument.
    EXPECT_EQ(std::memcmp(saved.data(), &graph.settings(), 1821), 0);

    CFft2DGraph loaded(0, 1, nullptr);
    plat::File file;
    ASSERT_TRUE(file.Open(path, "rb"));
    ASSERT_EQ(loaded.LoadSettings(&file, "2.00a"), 0);
    EXPECT_EQ(std::memcmp(&loaded.settings(), &graph.settings(), 1821), 0);
    EXPECT_EQ(loaded.SaveSettings(nullptr), -1);
}

TEST(SpectrumGraphSettings, Layout870IsConvertedForOldAndBetaVersions) {
    // The last text has the byte 0x83 where the others have a letter. As an unsigned byte it sorts
    // after j, and 1.00j already chooses the 1525-byte layout, yet this text has to choose the
    // 870-byte one. A change to the version comparison must keep that case.
    for (const char* version : {"1.00i", "1.00a", "1.00\x83\xC0"}) {
        SCOPED_TRACE(version);
        SpectrumGraphSettings s;
        // The conversion has to set the fields checked below itself: one it skipped would still
        // hold 0xEE bytes, not a zero that looks right by chance.
        std::memset(&s, 0xEE, sizeof s);
        ASSERT_EQ(LoadFrom(Old870(), version, &s), 0);
        EXPECT_EQ(+s.freqAxis.lead[0], 0);
        EXPECT_EQ(+s.freqAxis.scale, 1);
        EXPECT_EQ(+s.freqAxis.end, 1000.0);
        EXPECT_EQ(+s.ampAxis.divisions, 7);
        EXPECT_EQ(+s.timeAxis.position, 250.0);
        EXPECT_EQ(+s.gridOff, 1);
        EXPECT_STREQ(s.plotLine.label, "trace");
        EXPECT_EQ(+s.plotLine.colour, 0x123456u);
        for (int k = 0; k < 8; ++k) EXPECT_EQ(+s.pickup[k].position, 100.0 * (k + 1));
        EXPECT_STREQ(s.frameMarker.label, "FFT frame");
        EXPECT_EQ(+s.analysis.channel, 5);
        EXPECT_EQ(+s.analysis.lines, 800);
        EXPECT_EQ(+s.tySyncOff, 1);
        EXPECT_EQ(+s.contourSyncOff, 0);
        EXPECT_EQ(+s.rangeStart, 12.5);
        EXPECT_EQ(+s.rangeEnd, 99.5);
        EXPECT_STREQ(s.rangeMarker.label, "Range");
        // The old layout has no place for the next two fields, so they get fixed values. The input
        // channel becomes -1, unlike the 0 of a new pane.
        EXPECT_EQ(+s.analysis.windowParam, 100.0f);
        EXPECT_EQ(+s.analysis.inputChannel, -1);
        // The old record has a single overlap, the 66 at 738, and both averaging records take it
        // over. Their switch and count get the defaults of a new pane.
        for (const SpectrumAveraging* a : {&s.liveAveraging, &s.rangeAveraging}) {
            EXPECT_EQ(+a->off, 1);
            EXPECT_EQ(+a->count, 2);
            EXPECT_EQ(+a->overlap, 66);
        }
        EXPECT_EQ(+s.reserved1749[0], 0);  // the 41 trailing bytes are not carried over
        // Old versions lack every later field.
        EXPECT_EQ(+s.acOff, 1);
        EXPECT_EQ(+s.thinRatio, 2);
        // An absent feature loads as switched off, which is not the same as a new pane's defaults:
        // there trackingSyncOff and autoScaleOff are 0.
        EXPECT_EQ(+s.trackingSyncOff, 1);
        EXPECT_EQ(+s.autoScaleOff, 1);
        EXPECT_EQ(+s.cursorSyncOff, 1);
        EXPECT_EQ(+s.peakDetectOff, 1);
    }
}

TEST(SpectrumGraphSettings, Layout1525IsConvertedFor100j) {
    SpectrumGraphSettings s;
    std::memset(&s, 0xEE, sizeof s);
    ASSERT_EQ(LoadFrom(Old1525(), "1.00j", &s), 0);
    // Only the first axis keeps its leading words, 3 here. The 9 stored before the amplitude axis
    // is dropped, and its lead reads 0.
    EXPECT_EQ(+s.freqAxis.lead[0], 3);
    EXPECT_EQ(+s.ampAxis.lead[0], 0);
    EXPECT_EQ(+s.ampAxis.position, 0.5);
    EXPECT_EQ(+s.pickup[2].position, 440.0);
    // The 0x77 bytes behind cursor 2 are not taken over, although the cursor has the same 79-byte
    // stride in the current record.
    EXPECT_EQ(+s.pickup[2].reserved[0], 0);
    EXPECT_EQ(+s.analysis.lines, 3200);
    EXPECT_EQ(+s.analysis.reserved[0], 0);
    EXPECT_EQ(+s.analysis.inputChannel, -1);
    EXPECT_EQ(+s.rangeStart, 7.0);
    EXPECT_EQ(+s.rangeEnd, 8.0);
    EXPECT_STREQ(s.rangeMarker.label, "Range");
    // The zeros here and in reserved1593 show that the filler was left behind and that the 0xEE of
    // the destination was cleared as well.
    EXPECT_EQ(+s.reserved1466[0], 0);
    EXPECT_EQ(+s.liveAveraging.overlap, 25);
    EXPECT_EQ(+s.rangeAveraging.overlap, 25);
    EXPECT_EQ(+s.reserved1593[0], 0);
}

// Which fields a version lacked: each threshold sets its own fields, a later text keeps them.
TEST(SpectrumGraphSettings, VersionFlagsByThreshold) {
    struct Case {
        const char* version;
        bool ac, tracking, autoScale, cursor, peak;
    };
    // A true means that the version lacked the field, so the loader overrides what was stored. The
    // pairs 1.01d and 1.01e, and 1.07w and 1.07x, sit directly on either side of a threshold; the
    // other thresholds are only enclosed between two rows. Every row uses the 1821-byte layout,
    // 1.00k included.
    const Case cases[] = {
        {"1.00k", true, true, true, true, true},      {"1.01d", true, true, true, true, true},
        {"1.01e", false, true, true, true, true},     {"1.01h", false, false, true, true, true},
        {"1.01s", false, false, false, true, true},   {"1.07w", false, false, false, false, true},
        {"1.07x", false, false, false, false, false}, {"2.00a", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        SpectrumGraphSettings stored;
        // All the off switches are stored as 0, so each 1 found after loading was set by the
        // loader.
        std::memset(&stored, 0, sizeof stored);
        stored.acOff = 0;
        // The 7 and the mode 1 below differ from what the loader puts in for old versions, 2 and
        // 0, so a kept value cannot be mistaken for a replaced one.
        stored.thinRatio = 7;
        stored.peakDetectMode = 1;
        SpectrumGraphSettings s;
        ASSERT_EQ(LoadFrom(std::string(reinterpret_cast<const char*>(&stored), sizeof stored), c.version, &s),
                  0);
        EXPECT_EQ(+s.acOff, c.ac ? 1 : 0);
        // The thinning ratio shares the threshold of acOff, as the peak mode shares that of
        // peakDetectOff: a version that lacks the switch gets both fields reset.
        EXPECT_EQ(+s.thinRatio, c.ac ? 2 : 7);
        EXPECT_EQ(+s.trackingSyncOff, c.tracking ? 1 : 0);
        EXPECT_EQ(+s.autoScaleOff, c.autoScale ? 1 : 0);
        EXPECT_EQ(+s.cursorSyncOff, c.cursor ? 1 : 0);
        EXPECT_EQ(+s.peakDetectOff, c.peak ? 1 : 0);
        EXPECT_EQ(+s.peakDetectMode, c.peak ? 0 : 1);
    }
}

TEST(SpectrumGraphSettings, ShortReadsFailAndOldLayoutsLeaveTheRecord) {
    SpectrumGraphSettings s;
    std::memset(&s, 0, sizeof s);
    s.analysis.lines = 1234;
    // One byte short of the layout is already a failure. Had the bytes been converted all the
    // same, the lines would read 0x01010101 and not 1234.
    EXPECT_EQ(LoadFrom(std::string(869, '\1'), "1.00a", &s), -1);
    EXPECT_EQ(+s.analysis.lines, 1234);  // not converted
    // A failed load still changes the record, so a caller that needs the old settings has to keep
    // its own copy.
    EXPECT_EQ(+s.peakDetectOff, 1);      // the version's fields still set
    EXPECT_EQ(LoadFrom(std::string(1524, '\1'), "1.00j", &s), -1);
    EXPECT_EQ(+s.analysis.lines, 1234);
    // For the current layout only the return value is checked. Whether the 100 bytes reach the
    // record is left open, so no caller should rely on it.
    EXPECT_EQ(LoadFrom(std::string(100, '\0'), "2.00a", &s), -1);
    EXPECT_EQ(LoadSpectrumGraphSettings(nullptr, "2.00a", &s), -1);
}

// The transform holds 32768 points: a stored resolution above 12800 lines would ask for more.
TEST(SpectrumGraphSettings, LoadedResolutionIsLimitedToTheTransform) {
    CFft2DGraph graph(0, 0, nullptr);
    graph.settings().analysis.lines = 25600;
    // The bytes go to the file straight from the struct, not through SaveSettings, so that the
    // 25600 is certain to be what the loader finds.
    const std::string bytes(reinterpret_cast<const char*>(&graph.settings()), sizeof graph.settings());
    mvxtest::TempDir dir;
    ASSERT_TRUE(mvxtest::WriteBytes(dir.File("s"), bytes));
    plat::File file;
    ASSERT_TRUE(file.Open(dir.File("s"), "rb"));
    CFft2DGraph loaded(0, 0, nullptr);
    ASSERT_EQ(loaded.LoadSettings(&file, "2.00a"), 0);
    // The load succeeds and lowers the value instead of refusing the file. At 2.56 points to a
    // line, 12800 lines use exactly 32768 points, while 25600 would need 65536.
    EXPECT_EQ(+loaded.settings().analysis.lines, 12800);
}

}  // namespace
