/*
 * Checks how the data manager builds running spectra from the panes of a view set, feeds them
 * sample blocks and removes them again. Each test fills a fake view set with pane settings and
 * gives the manager a hand-built data block. CreateRealtimeSpectra then fills realtimeSpectra, and
 * each channel's spectrumIndices name the entries its samples go to. The view set and the channels
 * have to be in place before the spectra are created.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "fake_app_services.h"
#include "fake_view_set.h"
#include "manager/lx_data_manager.h"
#include "manager/view_types.h"
#include "monitor_fixture.h"

namespace {

using mvxtest::MonitorChannel;

// Both records are zeroed before the arguments go in, so panes built from the same arguments have
// equal settings and a test changes only the field it is about.
struct Pane {
    int analysisType = kAnalysisFft2D;
    SpectrumAnalysisRecord analysis;
    SpectrumAveraging averaging;
    Pane(int channel, int lines, int off = 0) {
        std::memset(&analysis, 0, sizeof analysis);
        std::memset(&averaging, 0, sizeof averaging);
        analysis.channel = channel;
        analysis.lines = lines;
        averaging.off = off;
        averaging.mode = 1;
        averaging.count = 4;
    }
};

// A view set of multi views and one view of another type.
class PaneViewSet : public mvxtest::FakeViewSet {
public:
    std::vector<std::vector<Pane>> views;
    // Counts one view beyond the list: with two entries in views, view 2 exists, is of type
    // kViewMainTy and has no panes.
    int GetViewCount() override { return static_cast<int>(views.size()) + 1; }
    int GetViewType(int view) override {
        return view < static_cast<int>(views.size()) ? kViewMulti : kViewMainTy;
    }
    int CountPanes(int view) override {
        return view < static_cast<int>(views.size()) ? static_cast<int>(views[view].size()) : 0;
    }
    int GetPaneAnalysisType(int view, int pane) override { return views[view][pane].analysisType; }
    // Indexes without a check, so it may be asked only for panes that CountPanes reports.
    bool GetPaneSpectrumSettings(int view, int pane, SpectrumAnalysisRecord* a,
                                 SpectrumAveraging* b) override {
        *a = views[view][pane].analysis;
        *b = views[view][pane].averaging;
        return true;
    }
};

class SpectraManager : public CLxDataManager {
public:
    using CDataFileManager::realtimeSpectra;
    using CDataFileManager::spectraOff;
};

TEST(RealtimeSpectra, PanesWithEqualSettingsShareOneSpectrum) {
    PaneViewSet views;
    SpectraManager dm;
    dm.SetViewSet(&views);
    MonitorChannel a, b, digital;
    a.id = 0;
    b.id = 1;
    digital.id = 2;
    digital.signal = 1;
    mvxtest::BuildMonitorBlock(dm, {a, b, digital});

    Pane t2d(0, 100);
    t2d.analysisType = kAnalysisTy;  // not an FFT pane
    Pane direction(0, 100);
    direction.averaging.direction = 1;
    // Of these nine panes three spectra come out: Pane(0, 100) of both views shares entry 0,
    // Pane(0, 200) gets 1 and Pane(1, 100) gets 2. The TY pane, the one with averaging off,
    // digital channel 2, unknown channel 9 and the pane differing only in direction add no entry.
    views.views = {{Pane(0, 100), t2d, Pane(0, 100, 1)},
                   {Pane(0, 100), Pane(0, 200), Pane(1, 100), Pane(2, 100), Pane(9, 100), direction}};
    dm.CreateRealtimeSpectra();
    ASSERT_EQ(dm.realtimeSpectra.size(), 3u);
    EXPECT_EQ(dm.spectraOff, 0);
    EXPECT_EQ(dm.GetChanData(0)->spectrumIndices, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(dm.GetChanData(1)->spectrumIndices, (std::vector<std::int32_t>{2}));
    EXPECT_TRUE(dm.GetChanData(2)->spectrumIndices.empty());
    EXPECT_EQ(dm.FindRealtimeSpectrum(&views.views[1][1].analysis, &views.views[1][1].averaging), 1);
    EXPECT_EQ(dm.FindRealtimeSpectrum(&views.views[0][2].analysis, &views.views[0][2].averaging), -1);
    EXPECT_EQ(dm.FindRealtimeSpectrum(nullptr, &views.views[0][0].averaging), -1);

    // Fed with the converted samples of the part asked for, never past the block.
    std::vector<std::uint16_t> words = {1, 2, 3, 0xFFFE, 5};
    SampleBlock block{words.data(), 5};
    // The range is half open: 1 to 4 feeds words 1, 2 and 3, and 4 to 99 is cut at the block's
    // five words and feeds only word 4. 0xFFFE is read as signed, so the frame holds 2, 3, -2, 5.
    dm.FeedRealtimeSpectra(&block, 0, 1, 4);
    dm.FeedRealtimeSpectra(&block, 0, 4, 99);
    const SpectrumEntry& frame = dm.realtimeSpectra[0]->frame;
    ASSERT_EQ(frame.count, 4);
    EXPECT_EQ((std::vector<float>(frame.values, frame.values + 4)), (std::vector<float>{2, 3, -2, 5}));
    EXPECT_EQ(dm.realtimeSpectra[1]->frame.count, 4);
    // Entry 2 belongs to channel 1, so the samples of channel 0 must not reach it.
    EXPECT_EQ(dm.realtimeSpectra[2]->frame.count, 0);

    dm.ResetRealtimeSpectra();
    EXPECT_EQ(dm.realtimeSpectra[0]->frame.count, 0);

    // The channel's indices have to go together with the entries, or they would point into an
    // empty list. The reference `frame` must not be used from here on.
    dm.DeleteRealtimeSpectra();
    EXPECT_EQ(dm.spectraOff, 1);
    EXPECT_TRUE(dm.realtimeSpectra.empty());
    EXPECT_TRUE(dm.GetChanData(0)->spectrumIndices.empty());
    dm.FeedRealtimeSpectra(&block, 0, 0, -1);  // nothing left to feed
}

// A block of several thousand samples (fed in stretches) gives what the samples one by one give.
TEST(RealtimeSpectra, LongBlocksFeedEverySampleOnce) {
    PaneViewSet views;
    SpectraManager dm;
    dm.SetViewSet(&views);
    MonitorChannel a;
    mvxtest::BuildMonitorBlock(dm, {a});
    views.views = {{Pane(0, 100)}};
    dm.CreateRealtimeSpectra();
    ASSERT_EQ(dm.realtimeSpectra.size(), 1u);
    std::vector<std::uint16_t> words(5000);
    // The remainder runs from 0 to 2000, so the samples lie between -1000 and 1000, stored as
    // 16-bit two's complement: i = 0 gives -1000, stored as 64536, and i = 1 gives 1916 - 1000 =
    // 916.
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<std::uint16_t>(static_cast<std::int16_t>((i * 7919) % 2001) - 1000);
    SampleBlock block{words.data(), static_cast<std::int32_t>(words.size())};
    dm.FeedRealtimeSpectra(&block, 0, 3, 4100);

    CRealtimeSpectrum one;
    // The reference needs the same settings and the fixture's default rate of 1000 Hz. The default
    // input conversion is factor 1 and offset 0, so the signed word is already the converted
    // sample.
    one.Setup(views.views[0][0].analysis, views.views[0][0].averaging, 1000.0);
    for (int i = 3; i < 4100; ++i) one.PushSample(static_cast<float>(static_cast<std::int16_t>(words[i])));
    const CRealtimeSpectrum& fed = *dm.realtimeSpectra[0];
    EXPECT_EQ(fed.averagedFrames, 4);
    EXPECT_EQ(fed.frame.count, one.frame.count);
    // Must stop the test on a mismatch, because std::equal below reads one.result.count values
    // from both results.
    ASSERT_EQ(fed.result.count, one.result.count);
    EXPECT_TRUE(std::equal(one.result.values, one.result.values + one.result.count, fed.result.values));
}

TEST(RealtimeSpectra, MonitorPreparationBuildsAndReleasesBoth) {
    PaneViewSet views;
    views.views = {{Pane(0, 100)}};
    FakeAppServices app;
    app.rtXYbufFlag = 1;
    // Starts at 1 so that the reset to 0 by the preparation can be seen.
    app.commentWritten = 1;
    SpectraManager dm;
    dm.SetViewSet(&views);
    dm.SetAppServices(&app);
    mvxtest::BuildMonitorBlock(dm, {MonitorChannel{}});
    // X-Y buffers are created only while a condition is open.
    dm.SetStateFlags(kStateConditionOpen);
    XYGroup group;
    group.numOfXYChan = 1;
    dm.AddXYGroup(group);

    // The qualified name calls the base class's version directly, bypassing any override in
    // CLxDataManager.
    EXPECT_EQ(dm.CDataFileManager::PrepareMonitor(0), 0);
    EXPECT_EQ(dm.realtimeSpectra.size(), 1u);
    EXPECT_EQ(dm.CountRtXYBuffers(0), 1);
    EXPECT_EQ(app.commentWritten.load(), 0);
    EXPECT_EQ(dm.CDataFileManager::ReleaseMonitor(), 0);
    EXPECT_TRUE(dm.realtimeSpectra.empty());
    EXPECT_EQ(dm.CountRtXYBuffers(0), 0);

    app.rtXYbufFlag = 0;  // X-Y buffers only when the setting asks for them
    // Preparing again after the release shows that the flag is read at each preparation, not once.
    dm.CDataFileManager::PrepareMonitor(0);
    EXPECT_EQ(dm.CountRtXYBuffers(0), 0);
    dm.CDataFileManager::ReleaseMonitor();
}

}  // namespace
