// The tracking record as the panes save and load it: the bytes a new pane of each variant
// writes, the version rules of older files (also after a short read), all-zero records of earlier
// builds, the Campbell record behind it, the checked sizing fields, carrying the records when a
// pane changes its kind or a view is copied, the steps an export takes, and the not-available
// text.
#include "graph/tracking/track_graph_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graph/core/graph_factory.h"
#include "graph/core/multi_view.h"
#include "graph/core/view_set.h"
#include "graph/tracking/campbell_graph.h"
#include "graph/tracking/track_graph_base.h"
#include "manager/view_types.h"
#include "platform/file.h"
#include "platform/recording_dc.h"
#include "support/temp_dir.h"

namespace {

// Returns a copy of a record field. EXPECT_EQ binds its arguments by reference, and a reference
// must not bind to a field that may sit unaligned in a packed record, so the tests pass such
// fields through here.
template <class T>
T V(T packed) {
    return packed;
}

// The registry is static, so one instance serves all the panes made here and outlives them. The
// caller owns the returned pane.
std::unique_ptr<CGraph2D> NewPane(int type) {
    static GraphKindRegistry kinds;
    return CreateGraph2D(kinds, 1, 0, type, nullptr);
}

// Null when the pane is not a tracking graph. The pointer belongs to the pane and is valid only as
// long as the unique_ptr holds it.
CTrackGraphBase* Base(const std::unique_ptr<CGraph2D>& pane) {
    return dynamic_cast<CTrackGraphBase*>(pane.get());
}

// Copies the bytes out rather than casting a pointer, because record offsets such as 1113 are not
// aligned for their type. There is no bounds check, so the caller must first make sure that the
// buffer is long enough.
template <class T>
T At(const std::vector<BYTE>& bytes, std::size_t offset) {
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// Save, Write and Load work on one file at the same path. Save and Write open it with "wb" and so
// replace what was there; Load reads whatever the last of them left.
class TrackFile : public ::testing::Test {
protected:
    // The inner scope ends the writer's use of the file before ReadAll opens the same path, so the
    // bytes returned are what really reached the file.
    std::vector<BYTE> Save(CGraph2D* pane) {
        {
            plat::File file;
            EXPECT_TRUE(file.Open(path, "wb"));
            EXPECT_EQ(pane->SaveSettings(&file), 0);
            EXPECT_TRUE(file.Close());
        }
        return ReadAll();
    }
    // Returns void because ASSERT_TRUE needs that. A failed assertion leaves this helper only, and
    // the calling test goes on.
    void Write(const std::vector<BYTE>& bytes) {
        plat::File file;
        ASSERT_TRUE(file.Open(path, "wb"));
        ASSERT_TRUE(file.Write(bytes.data(), bytes.size()));
        ASSERT_TRUE(file.Close());
    }
    // Hands back the result of LoadSettings unjudged, since some tests expect -1. The version is
    // an argument and is not read from the file, so the same bytes can be loaded as if different
    // versions had written them.
    int Load(CGraph2D* pane, const char* version) {
        plat::File file;
        EXPECT_TRUE(file.Open(path, "rb"));
        return pane->LoadSettings(&file, version);
    }
    std::vector<BYTE> ReadAll() {
        plat::File file;
        EXPECT_TRUE(file.Open(path, "rb"));
        // The buffer exceeds the largest file written here, 2033 + 2228 = 4261 bytes. Cutting it
        // to the count read lets a test compare its size with the file's length.
        std::vector<BYTE> bytes(8192);
        bytes.resize(file.ReadSome(bytes.data(), bytes.size()));
        return bytes;
    }

    // Must stay declared before path, whose initializer calls it; members are initialized in
    // declaration order.
    mvxtest::TempDir dir;
    std::string path = dir.File("views.bin");
};

TEST_F(TrackFile, ANewPaneOfEachVariantSavesItsDefaults) {
    struct Case {
        int type;
        double xMaximum, xPerDivision;
        std::size_t size;
    };
    for (const Case& c :
         {Case{kAnalysisCrTrack2D, 10.0, 1.0, 2033}, Case{kAnalysisCbTrackRpm, 10.0, 1.0, 2033},
          Case{kAnalysisFreqTrackContour, 1000.0, 100.0, 2033},
          Case{kAnalysisCbTrackCampbell, 10.0, 1.0, 2033 + 2228}}) {
        SCOPED_TRACE(c.type);
        auto pane = NewPane(c.type);
        ASSERT_NE(Base(pane), nullptr);
        const std::vector<BYTE> bytes = Save(pane.get());
        // Has to be an ASSERT: the reads below use fixed offsets without a bounds check.
        ASSERT_EQ(bytes.size(), c.size);
        EXPECT_EQ(At<std::int32_t>(bytes, 1113), 90);
        EXPECT_EQ(At<std::int32_t>(bytes, 1333 + 12), 2);
        EXPECT_EQ(At<std::int32_t>(bytes, 1333 + 16), 10);
        EXPECT_EQ(At<std::uint32_t>(bytes, 180 + 35), 0x808080u);
        EXPECT_EQ(At<std::int32_t>(bytes, 263), 63);
        EXPECT_EQ(At<float>(bytes, 1325), 6.25f);
        EXPECT_EQ(At<std::int32_t>(bytes, 1097), 400);
        EXPECT_EQ(At<float>(bytes, 1117), 100.0f);
        // The axis records are 52 bytes apart, at 0, 52 and 104. Within each, the maximum lies at
        // 12 and the value per division at 20, which gives the offsets in the next lines.
        EXPECT_EQ(At<double>(bytes, 12), c.xMaximum);
        EXPECT_EQ(At<double>(bytes, 20), c.xPerDivision);
        EXPECT_EQ(At<double>(bytes, 52 + 12), 0.1);
        EXPECT_EQ(At<double>(bytes, 104 + 20), 500.0);
        EXPECT_EQ(At<std::int32_t>(bytes, 1061), -1);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()) + 899 + 4), "Frame");
        // Entries of 79 bytes start at 267 and hold a colour at 35, so the entry with index 7 has
        // its colour at 267 + 553 + 35 = 855.
        EXPECT_EQ(At<std::uint32_t>(bytes, 267 + 79 * 7 + 35), 0x008000u);
        EXPECT_EQ(At<std::int32_t>(bytes, 267 + 79 * 4), 1);  // cursor 5 hidden
        EXPECT_EQ(At<std::int32_t>(bytes, 1733), 1);
        // Read from the pane's options block in memory, not from the saved bytes.
        EXPECT_EQ(ReadInt32At(Base(pane)->GetOptionsBlock(), 0), 1);
    }
}

TEST_F(TrackFile, OlderVersionsTurnOffWhatTheyDidNotHave) {
    struct Case {
        const char* version;
        std::int32_t autoScaleOff, cursorSyncOff, swapXZOff;
    };
    auto source = NewPane(kAnalysisCbTrack2D);
    TrackGraphSettings* s = Base(source)->GetSettings();
    // With all three flags saved as 0, a 1 after loading can only come from the version rules.
    s->autoScaleOff = 0;
    s->cursorSyncOff = 0;
    s->swapXZOff = 0;
    // Called for the file it leaves at path; each case below loads that file again under another
    // version.
    Save(source.get());
    // Versions come in pairs around a change: 1.01r and 1.01s for auto scale, 1.02g and 1.02h for
    // cursor sync. The swap flag is still forced to 1 at 1.06b and kept at 2.00a. An empty version
    // counts as older than all of these.
    for (const Case& c :
         {Case{"", 1, 1, 1}, Case{"1.01r", 1, 1, 1}, Case{"1.01s", 0, 1, 1}, Case{"1.02g", 0, 1, 1},
          Case{"1.02h", 0, 0, 1}, Case{"1.06b", 0, 0, 1}, Case{"2.00a", 0, 0, 0}}) {
        SCOPED_TRACE(c.version);
        auto pane = NewPane(kAnalysisCbTrack2D);
        ASSERT_EQ(Load(pane.get(), c.version), 0);
        const TrackGraphSettings* r = Base(pane)->GetSettings();
        EXPECT_EQ(V(r->autoScaleOff), c.autoScaleOff);
        EXPECT_EQ(V(r->cursorSyncOff), c.cursorSyncOff);
        EXPECT_EQ(V(r->swapXZOff), c.swapXZOff);
    }
    // A short read fails but the rules still apply.
    Write(std::vector<BYTE>(100, 0));
    auto pane = NewPane(kAnalysisCbTrack2D);
    // Cleared first, so the 1 expected below shows that the rule ran although the 100-byte file is
    // too short for the record.
    Base(pane)->GetSettings()->swapXZOff = 0;
    EXPECT_EQ(Load(pane.get(), "1.01r"), -1);
    EXPECT_EQ(V(Base(pane)->GetSettings()->swapXZOff), 1);
    EXPECT_EQ(V(Base(pane)->GetSettings()->autoScaleOff), 1);
}

TEST_F(TrackFile, RecordsRoundTripByteForByteAndAllZeroOnesGetTheDefaults) {
    std::vector<BYTE> pattern(kTrackSettingsSize);
    // Neighbouring bytes differ by 7 modulo 256, so a field that is skipped or shifted shows up in
    // the comparison. The record is also not all zero, which would bring in the defaults.
    for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<BYTE>(i * 7 + 1);
    Write(pattern);
    auto pane = NewPane(kAnalysisFreqTrack2D);
    ASSERT_EQ(Load(pane.get(), "2.00a"), 0);
    // Holds only for a version new enough that no rule rewrites a flag, hence 2.00a.
    EXPECT_EQ(Save(pane.get()), pattern);

    Write(std::vector<BYTE>(kTrackSettingsSize, 0));
    auto zeroed = NewPane(kAnalysisFreqTrack2D);
    ASSERT_EQ(Load(zeroed.get(), "2.00a"), 0);
    TrackGraphSettings defaults;
    InitTrackGraphSettings(defaults, TrackVariant::kFrequency);
    EXPECT_EQ(std::memcmp(Base(zeroed)->GetSettings(), &defaults, sizeof defaults), 0);
}

TEST_F(TrackFile, CampbellRecordRoundTripsAfterTheTrackingRecord) {
    std::vector<BYTE> bytes(kTrackSettingsSize + kCampbellSettingsSize);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<BYTE>(i * 13 + 5);
    Write(bytes);
    auto pane = NewPane(kAnalysisCrTrackCampbell);
    ASSERT_EQ(Load(pane.get(), "2.00a"), 0);
    EXPECT_EQ(Save(pane.get()), bytes);
    // A file that ends inside the Campbell record fails.
    Write(std::vector<BYTE>(bytes.begin(), bytes.end() - 1));
    // The file is one byte short, so the tracking record is complete and only the Campbell part
    // runs out; the whole load must still return -1.
    auto shortPane = NewPane(kAnalysisCrTrackCampbell);
    EXPECT_EQ(Load(shortPane.get(), "2.00a"), -1);
}

TEST(TrackSettings, SetSettingsCopiesTheWholeRecordIntoTheSameAddress) {
    auto a = NewPane(kAnalysisCrTrackRpm);
    auto b = NewPane(kAnalysisCrTrackRpm);
    // Taken before the copy, to show that pointers handed out earlier stay valid after
    // SetSettings.
    TrackGraphSettings* own = Base(b)->GetSettings();
    Base(a)->GetSettings()->reserved1737[295] = 0x7E;  // the record's last byte
    Base(a)->GetSettings()->analysisChannel = 12;
    Base(b)->SetSettings(Base(a)->GetSettings());
    EXPECT_EQ(Base(b)->GetSettings(), own);
    EXPECT_EQ(std::memcmp(own, Base(a)->GetSettings(), sizeof *own), 0);
    TrackDisplayOptions options;
    options.averagingOff = 0;
    Base(b)->SetDisplayOptions(&options);
    EXPECT_EQ(V(Base(b)->GetDisplayOptions()->averagingOff), 0);
}

TEST(TrackSettings, SizingFieldsReachTheGraphsOnlyWhenUsable) {
    TrackGraphSettings good;
    InitTrackGraphSettings(good, TrackVariant::kConstantBandwidth);
    // A negative step is usable: its magnitude, 2.5, is passed on and the result stays true,
    // unlike a step of 0, which is replaced by 1.
    good.rangeStep = -2.5;
    TrackSizing sizing;
    EXPECT_TRUE(ReadTrackSizing(good, TrackVariant::kConstantBandwidth, &sizing));
    EXPECT_EQ(sizing.rangeStep, 2.5);
    EXPECT_EQ(sizing.fftLines, 400);

    struct Case {
        const char* what;
        void (*spoil)(TrackGraphSettings&);
        bool (*replaced)(const TrackSizing&);
    };
    // Each entry spoils one field and names the value that must take its place. NaN needs its own
    // case because ordered comparisons with it are false, so a check for values of zero or below
    // would let it pass.
    const Case cases[] = {
        {"resolution 3", [](TrackGraphSettings& s) { s.orderResolution = 3; },
         [](const TrackSizing& z) { return z.orderResolution == 1; }},
        {"lines 0", [](TrackGraphSettings& s) { s.fftLines = 0; },
         [](const TrackSizing& z) { return z.fftLines == 400; }},
        {"divisions 0", [](TrackGraphSettings& s) { s.zAxis.divisions = 0; },
         [](const TrackSizing& z) { return z.zDivisions == 10; }},
        {"per division -1", [](TrackGraphSettings& s) { s.xAxis.perDivision = -1.0; },
         [](const TrackSizing& z) { return z.xPerDivision == 1.0; }},
        {"pulses NaN", [](TrackGraphSettings& s) { s.rotationSource.pulsesPerRev = std::nan(""); },
         [](const TrackSizing& z) { return z.pulsesPerRev == 1.0; }},
        {"step 0", [](TrackGraphSettings& s) { s.rangeStep = 0.0; },
         [](const TrackSizing& z) { return z.rangeStep == 1.0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case keeps an earlier spoiled field from causing the false result.
        TrackGraphSettings s = good;
        c.spoil(s);
        EXPECT_FALSE(ReadTrackSizing(s, TrackVariant::kConstantBandwidth, &sizing));
        EXPECT_TRUE(c.replaced(sizing));
    }
}

TEST(TrackSettings, PaneTypeChangeAndViewCopyCarryTheRecords) {
    CViewSet views;
    views.CreateDefaultViews();
    auto* view = dynamic_cast<CMultiView*>(views.GetView(6));
    ASSERT_NE(view, nullptr);
    ASSERT_GE(view->CountPanes(), 1);
    view->ChangePaneType(kAnalysisCrTrack2D, 0);
    auto* first = dynamic_cast<CTrackGraphBase*>(view->GetPane(0));
    ASSERT_NE(first, nullptr);
    first->GetSettings()->analysisChannel = 33;
    first->GetDisplayOptions()->averagingOff = 0;
    // The pane object is replaced, so first must not be used from here on; the new pane is fetched
    // again. Both kinds are of the same variant, and the tracking record and the display options
    // carry over.
    view->ChangePaneType(kAnalysisCrTrackCampbell, 0);
    auto* campbell = dynamic_cast<CTrackCampbellGraph*>(view->GetPane(0));
    ASSERT_NE(campbell, nullptr);
    EXPECT_EQ(V(campbell->GetSettings()->analysisChannel), 33);
    EXPECT_EQ(V(campbell->GetDisplayOptions()->averagingOff), 0);
    campbell->GetCampbell()->minLevel = 0.5;
    // The other variant's Campbell pane takes the Campbell record only.
    view->ChangePaneType(kAnalysisCbTrackCampbell, 0);
    auto* other = dynamic_cast<CTrackCampbellGraph*>(view->GetPane(0));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(V(other->GetCampbell()->minLevel), 0.5);
    // The 33 set earlier stayed behind with the old variant; -1 is the value of a pane that was
    // given no channel.
    EXPECT_EQ(V(other->GetSettings()->analysisChannel), -1);

    other->GetSettings()->fftLines = 1600;
    views.CopyView(6, "copy");
    // The copy is appended, so it is the last view.
    auto* copied = dynamic_cast<CMultiView*>(views.GetView(views.GetViewCount() - 1));
    ASSERT_NE(copied, nullptr);
    auto* pane = dynamic_cast<CTrackCampbellGraph*>(copied->GetPane(0));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(V(pane->GetSettings()->fftLines), 1600);
    EXPECT_EQ(V(pane->GetCampbell()->minLevel), 0.5);
}

// An export takes the steps within half a step of its ends, in either order and for a falling
// step; equal ends take every step.
TEST(TrackSettings, AnExportRangeTakesTheStepsWithinHalfAStepOfItsEnds) {
    TrackGraphSettings s;
    InitTrackGraphSettings(s, TrackVariant::kConstantBandwidth);
    // With ends 1000 and 2000 and a step of 100, the range runs from 950 to 2050, ends included:
    // 950.0 is taken and 949.9 is not. A step of 0 leaves no margin, so 999.9 falls outside while
    // 1000.0 is taken.
    const struct {
        double from, to, step, rotation;
        bool taken;
    } cases[] = {
        {1000, 2000, 100, 999.4, true},   {1000, 2000, 100, 2000.6, true},   {1000, 2000, 100, 950.0, true},
        {1000, 2000, 100, 949.9, false},  {1000, 2000, 100, 2050.1, false},  {2000, 1000, 100, 999.4, true},
        {2000, 1000, -100, 2050.0, true}, {2000, 1000, -100, 2050.1, false}, {1500, 1500, 100, 10.0, true},
        {1000, 2000, 0, 999.9, false},    {1000, 2000, 0, 1000.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.to << " " << c.step << " " << c.rotation);
        s.rangeStep = c.step;
        EXPECT_EQ(MakeTrackExportRange(s, c.from, c.to).Contains(c.rotation), c.taken);
    }
}

TEST(TrackSettings, NotAvailableTextIsCentredInThePlotAndKeepsAPrintersBackground) {
    for (int kind : {DC_KIND_SCREEN, DC_KIND_PRINTER}) {
        SCOPED_TRACE(kind);
        auto pane = NewPane(kAnalysisCbTrackCampbell);
        pane->SetRect(RECT{0, 0, 600, 400});
        CRecordingDC dc(kind);
        // An unlikely colour set beforehand, so that the check after drawing notices a background
        // left changed.
        dc.SetBkColor(RGB(1, 2, 3));
        Base(pane)->DrawNotAvailable(&dc);
        bool drawn = false;
        for (const auto& call : dc.calls()) {
            if (call.text != kTrackNotAvailableText) continue;
            drawn = true;
            RECT plot;
            pane->GetPlotRect(&plot);
            ASSERT_FALSE(call.points.empty());
            // A centred text starts left of the plot's middle, so its first point must lie between
            // the left edge and the centre.
            EXPECT_GT(call.points[0].x, plot.left);
            EXPECT_LT(call.points[0].x, (plot.left + plot.right) / 2);
            EXPECT_GT(call.points[0].y, plot.top);
            EXPECT_LT(call.points[0].y, plot.bottom);
        }
        // Without this check the test would pass when the text is not drawn at all, since the loop
        // skips other calls.
        EXPECT_TRUE(drawn);
        EXPECT_EQ(dc.GetBkColor(), RGB(1, 2, 3));
    }
}

}  // namespace
