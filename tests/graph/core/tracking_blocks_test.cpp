/*
 * Checks the raw byte records that tracking and Campbell panes keep: their defaults, their sizes,
 * and what is written to a file and read back. Panes come from the graph factory and are reached
 * through the settings-block interface, where single words are read and written by byte offset.
 * The file tests put records one after another without separators, so panes must be loaded in the
 * order and with the types they were saved with.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graph/core/graph_factory.h"
#include "graph/core/graph_settings_blocks.h"
#include "manager/view_types.h"
#include "platform/file.h"
#include "support/temp_dir.h"

namespace {

// Copies the bytes out because the span promises no alignment for a float. The caller must make
// sure that offset + 4 lies within the span.
float FloatAt(std::span<const BYTE> bytes, std::size_t offset) {
    float value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// Returns null for a pane without settings blocks. The pane keeps ownership, so the pointer is
// good only as long as the pane.
CGraphSettingsBlocks* Blocks(const std::unique_ptr<CGraph2D>& pane) {
    return dynamic_cast<CGraphSettingsBlocks*>(pane.get());
}

// One registry without any added kinds serves every call, so only the factory's own types can be
// created here.
std::unique_ptr<CGraph2D> NewPane(int type) {
    static GraphKindRegistry kinds;
    return CreateGraph2D(kinds, 1, 0, type, nullptr);
}

TEST(TrackingBlocks, ANewCampbellRecordHoldsItsDefaults) {
    // The filler makes a word that the initialiser forgot read as 0x5A5A5A5A, not as a plausible
    // zero.
    std::vector<BYTE> record(kCampbellSettingsSize, 0x5A);
    InitCampbellSettings(record);
    EXPECT_EQ(FloatAt(record, 0), 1.0f);
    EXPECT_EQ(FloatAt(record, 4), 10.0f);
    EXPECT_EQ(FloatAt(record, 8), 1.0f);
    struct Word {
        std::size_t at;
        std::int32_t value;
    };
    for (Word w :
         {Word{12, 1}, Word{16, 0}, Word{20, 0}, Word{24, -1}, Word{1040, -1}, Word{1044, 0}, Word{1048, 1},
          Word{1052, -1}, Word{2068, -1}, Word{2072, 0}, Word{2080, 0}, Word{2084, 1}, Word{2088, 0},
          Word{2092, 0}, Word{2096, 1}, Word{2100, 0}, Word{2104, 0}, Word{2224, 0}}) {
        SCOPED_TRACE(w.at);
        EXPECT_EQ(ReadInt32At(record, w.at), w.value);
    }
}

TEST(TrackingBlocks, TrackingPanesKeepDisplayOptionsAndCampbellPanesTheirOwnRecord) {
    const std::unique_ptr<CGraph2D> track = NewPane(kAnalysisCbTrack2D);
    const std::unique_ptr<CGraph2D> campbell = NewPane(kAnalysisCbTrackCampbell);
    ASSERT_NE(Blocks(track), nullptr);
    ASSERT_NE(Blocks(campbell), nullptr);
    for (CGraphSettingsBlocks* blocks : {Blocks(track), Blocks(campbell)}) {
        EXPECT_EQ(blocks->GetSettingsRecord().size(), kTrackSettingsSize);
        ASSERT_EQ(blocks->GetOptionsBlock().size(), kTrackOptionsSize);
        EXPECT_EQ(ReadInt32At(blocks->GetOptionsBlock(), 0), 1);  // follows the time position
    }
    // A plain tracking pane answers with an empty span, so callers have to test the size before
    // they read an offset.
    EXPECT_TRUE(Blocks(track)->GetCampbellSettings().empty());
    ASSERT_EQ(Blocks(campbell)->GetCampbellSettings().size(), kCampbellSettingsSize);
    EXPECT_EQ(FloatAt(Blocks(campbell)->GetCampbellSettings(), 4), 10.0f);
}

TEST(TrackingBlocks, ACampbellPaneSavesItsRecordAfterTheTrackingSettingsAndNotTheOptions) {
    mvxtest::TempDir dir;
    const std::string path = dir.File("views.bin");
    const std::unique_ptr<CGraph2D> campbell = NewPane(kAnalysisCrTrackCampbell);
    const std::unique_ptr<CGraph2D> track = NewPane(kAnalysisCrTrack2D);
    WriteInt32At(Blocks(campbell)->GetSettingsRecord(), 0, 11);
    // A new Campbell record has 1 in this word, so the 0 read back can only come from the file.
    WriteInt32At(Blocks(campbell)->GetCampbellSettings(), 12, 0);
    WriteInt32At(Blocks(track)->GetSettingsRecord(), 0, 22);
    {
        plat::File file;
        ASSERT_TRUE(file.Open(path, "wb"));
        ASSERT_EQ(campbell->SaveSettings(&file), 0);
        ASSERT_EQ(track->SaveSettings(&file), 0);
        ASSERT_TRUE(file.Close());
    }
    plat::File file;
    ASSERT_TRUE(file.Open(path, "rb"));
    const std::unique_ptr<CGraph2D> campbellBack = NewPane(kAnalysisCrTrackCampbell);
    const std::unique_ptr<CGraph2D> trackBack = NewPane(kAnalysisCrTrack2D);
    ASSERT_EQ(campbellBack->LoadSettings(&file, "2.00a"), 0);
    // The second load starts where the first one stopped. If the Campbell pane had saved its
    // options too, this pane would begin at the wrong byte and not find its 22.
    ASSERT_EQ(trackBack->LoadSettings(&file, "2.00a"), 0);
    EXPECT_EQ(ReadInt32At(Blocks(campbellBack)->GetSettingsRecord(), 0), 11);
    EXPECT_EQ(ReadInt32At(Blocks(campbellBack)->GetCampbellSettings(), 12), 0);
    EXPECT_EQ(ReadInt32At(Blocks(trackBack)->GetSettingsRecord(), 0), 22);
    BYTE more = 0;
    EXPECT_FALSE(file.Read(&more, 1));  // nothing else was written
}

TEST(TrackingBlocks, OldCampbellRecordsHadWholeNumberOrders) {
    mvxtest::TempDir dir;
    const std::string path = dir.File("old.bin");
    std::vector<BYTE> bytes(kTrackSettingsSize + kCampbellSettingsSize, 0);
    // The order is stored as the integer 20 and has to come back as 20.0f. Its bits taken
    // unchanged as a float would give about 2.8e-44, so the loader must convert the number for
    // this version.
    WriteInt32At(std::span<BYTE>(bytes).subspan(kTrackSettingsSize), 4, 20);  // the last order line
    {
        plat::File file;
        ASSERT_TRUE(file.Open(path, "wb"));
        ASSERT_TRUE(file.Write(bytes.data(), bytes.size()));
        ASSERT_TRUE(file.Close());
    }
    plat::File file;
    ASSERT_TRUE(file.Open(path, "rb"));
    const std::unique_ptr<CGraph2D> campbell = NewPane(kAnalysisCbTrackCampbell);
    ASSERT_EQ(campbell->LoadSettings(&file, "1.01j"), 0);
    EXPECT_EQ(FloatAt(Blocks(campbell)->GetCampbellSettings(), 4), 20.0f);
}

}  // namespace
