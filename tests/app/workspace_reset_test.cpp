// The workspace reset, the "dB校正" view and the realtime sample buffers sized from the panes'
// settings records.
#include "app/workspace_reset.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/ext_classes.h"
#include "graph/core/graph_factory.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/multi_view.h"
#include "graph/core/pane_sample_need.h"
#include "graph/core/view_set.h"
#include "manager/view_types.h"

namespace {

// Conditions 7 and 8 mark workspaces 0 and 1; a negative FindCondition result means that the mark
// is gone. With workspace 1 selected, -1 clears workspace 1 and leaves workspace 0 alone.
TEST(WorkspaceReset, TheCurrentWorkspaceInsideABatchIsWorkspaceOne) {
    CExtApp app;
    app.analysisManagers[0]->NewCondition(7);
    app.analysisManagers[1]->NewCondition(8);
    app.SelectWorkspace(1);
    EXPECT_EQ(app.ResetWorkspaceBlock(-1), 0);
    EXPECT_GE(app.analysisManagers[0]->FindCondition(7), 0);
    EXPECT_LT(app.analysisManagers[1]->FindCondition(8), 0);
    app.SelectWorkspace(0);
    // The first reset removed condition 8, so it is made again to show that resetting workspace 0
    // by number spares workspace 1.
    app.analysisManagers[1]->NewCondition(8);
    app.ResetWorkspaceBlock(0);
    EXPECT_LT(app.analysisManagers[0]->FindCondition(7), 0);
    EXPECT_GE(app.analysisManagers[1]->FindCondition(8), 0);
    app.ResetWorkspaceBlock(1);
    EXPECT_LT(app.analysisManagers[1]->FindCondition(8), 0);
}

// The new view goes to the end of the set, so its index equals the old view count, and
// m_cursorViewIndex[0] remembers it for the stop. Layouts 3 and 7 both give four panes and layout
// 0 gives one. ResetSelection deletes the view and sets the index back to -1.
TEST(WorkspaceReset, TheDbCalibrationViewComesOnceWithAtMostFourReadOutPanesAndGoesAtTheStop) {
    for (const int layout : {3, 7, 0}) {
        SCOPED_TRACE(layout);
        CExtApp app;
        app.dBadjustViewSplit = layout;
        CViewSet& views = app.viewSets[0];
        const int before = views.GetViewCount();
        app.ShowDbCalibration();
        app.ShowDbCalibration();  // a second start adds nothing
        ASSERT_EQ(views.GetViewCount(), before + 1);
        EXPECT_EQ(app.m_cursorViewIndex[0], before);
        EXPECT_EQ(views.GetCurrentIndex(), before);
        auto* view = dynamic_cast<CMultiView*>(views.GetView(before));
        ASSERT_NE(view, nullptr);
        char name[64] = {};
        EXPECT_STREQ(view->GetName(name), "dB校正");
        EXPECT_EQ(view->GetFlags(), 0x61);
        EXPECT_EQ(view->CountPanes(), layout == 0 ? 1 : 4);
        for (int p = 0; p < view->CountPanes(); ++p) {
            EXPECT_EQ(view->GetPane(p)->GetAnalysisType(), kAnalysisFft2D);
            auto* blocks = dynamic_cast<CGraphSettingsBlocks*>(view->GetPane(p));
            ASSERT_NE(blocks, nullptr);
            EXPECT_EQ(ReadInt32At(blocks->GetOptionsBlock(), 4), 0);
        }
        app.ResetSelection();
        EXPECT_EQ(views.GetViewCount(), before);
        EXPECT_EQ(app.m_cursorViewIndex[0], -1);
    }
}

// The calibration view was the last one, so once it is deleted the remembered index equals the
// view count and points past the end. The stop must then delete no other view, and it leaves the
// index as it was instead of setting -1.
TEST(WorkspaceReset, AStopAfterTheViewWasDeletedLeavesTheIndexAndDeletesNothing) {
    CExtApp app;
    CViewSet& views = app.viewSets[0];
    app.ShowDbCalibration();
    const int index = app.m_cursorViewIndex[0];
    views.DeleteView(index);
    const int count = views.GetViewCount();
    app.ResetSelection();
    EXPECT_EQ(views.GetViewCount(), count);
    EXPECT_EQ(app.m_cursorViewIndex[0], index);
}

// A data manager whose channel records and data channels the test states.
class BufferManager : public CLxDataManager {
public:
    // Channel ids run from 1 while record and data channel indexes run from 0. The wave count of 5
    // and the capture-off flag of 0 are starting values that ClearRealtimeBuffers must visibly
    // change.
    BufferManager() {
        for (int k = 0; k < 3; ++k) {
            ChanData data;
            data.chanIndex = k + 1;
            data.fileIndex = 0;
            data.dChanIndex = k;
            data.wave.count = 5;
            records.push_back(std::move(data));
        }
        channels[1].signal = 1;  // ch2 is digital
        SetWaveCaptureOff(0);
    }
    int GetChanDataCount() override { return static_cast<int>(records.size()); }
    ChanData* GetChanData(int index) override {
        return index >= 0 && index < GetChanDataCount() ? &records[static_cast<std::size_t>(index)] : nullptr;
    }
    // Takes a channel id and returns a record index: id 3 gives 2, and an unknown id gives -1, for
    // which GetChanData returns null.
    int FindChanData(int id) override {
        for (int i = 0; i < GetChanDataCount(); ++i)
            if (records[static_cast<std::size_t>(i)].chanIndex == id) return i;
        return -1;
    }
    DataChannel* GetDataChannel(int header, int channel) override {
        return header == 0 && channel >= 0 && channel < 3 ? &channels[channel] : nullptr;
    }
    std::vector<ChanData> records;
    DataChannel channels[3];
};

// A pane whose settings record asks `count` samples (lines for a spectrum) of `first`/`second`.
void AddPane(CMultiView& view, int type, int first, int second, int amount, int averagingOff, int basis) {
    std::unique_ptr<CGraph2D> pane = CreateGraph2D(GraphKindRegistry(), 3, view.CountPanes(), type, nullptr);
    ASSERT_NE(pane, nullptr);
    // A pane without a settings record yields an empty span, takes no writes and is still added,
    // so the remaining arguments have no effect on it.
    auto* blocks = dynamic_cast<CGraphSettingsBlocks*>(pane.get());
    const std::span<BYTE> record = blocks != nullptr ? blocks->GetSettingsRecord() : std::span<BYTE>();
    if (record.empty()) {
    } else if (type == kAnalysisAutoCorrelation || type == kAnalysisCrossCorrelation) {
        // The two record layouts keep the same fields at different offsets. Offsets such as 883
        // are not multiples of four, so the values go through WriteInt32At and not through an int
        // pointer.
        WriteInt32At(record, 883, first);
        WriteInt32At(record, 887, second);
        WriteInt32At(record, 891, amount);
        WriteInt32At(record, 1027, averagingOff);
        WriteInt32At(record, 1031, basis);
    } else {
        WriteInt32At(record, 990, first);
        WriteInt32At(record, 994, amount);
        WriteInt32At(record, 1018, second);
        WriteInt32At(record, 1150, averagingOff);
        WriteInt32At(record, 1154, basis);
    }
    view.AddPane(pane);
}

// A spectrum needs 2.56 samples per line: 1600 lines make 4096 samples, 6400 make 16384 and 12800
// make 32768. Channel 1 ends at 32768 because the coherence pane in the second view names it as
// its second channel, which outweighs the 16384 from the first view.
TEST(RealtimeBuffers, EachAnalogChannelGetsTheLargestCountItsPanesAskForAndNoMore) {
    BufferManager manager;
    manager.records[0].keepWaves = 3;  // kept as it is
    CViewSet views;
    std::unique_ptr<CMultiView> view = NewMultiView("v", 3, 0, nullptr);
    AddPane(*view, kAnalysisFft2D, 1, 3, 1600, 0, 1);   // 4096 samples of ch1 (its second channel unread)
    AddPane(*view, kAnalysisFft2D, 1, 0, 6400, 0, 1);   // 16384 samples of ch1
    AddPane(*view, kAnalysisFft2D, 2, 0, 1600, 0, 1);   // ch2 is digital: none
    AddPane(*view, kAnalysisFft2D, 3, 0, 12800, 1, 1);  // no averaging: none
    views.AddView(std::move(view));
    std::unique_ptr<CMultiView> second = NewMultiView("w", 3, 0, nullptr);
    AddPane(*second, kAnalysisCrossCorrelation, 2, 3, 8192, 0, 1);  // ch3 from the second channel
    AddPane(*second, kAnalysisCoherence, 3, 1, 12800, 0, 1);        // 32768 at most
    AddPane(*second, kAnalysisAutoCorrelation, 3, 0, 4096, 0, 0);   // overlapping frames: none
    views.AddView(std::move(second));

    ClearRealtimeBuffers(manager);
    EXPECT_EQ(manager.GetWaveCaptureOff(), 1);
    for (const ChanData& data : manager.records) {
        EXPECT_EQ(data.wave.count, 0);
        EXPECT_EQ(data.wave.number, -1);
        EXPECT_EQ(data.keepWaves, 0);
    }
    // ClearRealtimeBuffers has just zeroed this. Setting 3 again shows that sizing leaves a larger
    // count alone, while channel 3 is raised from 0 to 1 and the digital channel 2 stays at 0.
    manager.records[0].keepWaves = 3;
    SizeRealtimeBuffers(views, manager);
    EXPECT_EQ(manager.records[0].requiredLength, 32768);
    EXPECT_EQ(manager.records[1].requiredLength, 0);
    EXPECT_EQ(manager.records[2].requiredLength, 32768);
    EXPECT_EQ(manager.records[0].keepWaves, 3);
    EXPECT_EQ(manager.records[1].keepWaves, 0);
    EXPECT_EQ(manager.records[2].keepWaves, 1);  // a waveform count, never a sample count
    EXPECT_EQ(manager.GetWaveCaptureOff(), 0);
}

TEST(RealtimeBuffers,
     TwoSpectrumPanesOnOneChannelNeedTheLargerCountAndPanesThatNeedNothingLeaveTheCaptureOff) {
    BufferManager manager;
    CViewSet views;
    std::unique_ptr<CMultiView> view = NewMultiView("v", 3, 0, nullptr);
    AddPane(*view, kAnalysisFft2D, 1, 0, 1600, 0, 1);
    AddPane(*view, kAnalysisFft2D, 1, 0, 6400, 0, 1);
    AddPane(*view, kAnalysisFft2D, 2, 0, 1600, 0, 1);
    views.AddView(std::move(view));
    ClearRealtimeBuffers(manager);
    SizeRealtimeBuffers(views, manager);
    // The larger of 4096 and 16384 wins; the counts are not added up.
    EXPECT_EQ(manager.records[0].requiredLength, 16384);
    EXPECT_EQ(manager.records[1].requiredLength, 0);

    CViewSet idle;
    std::unique_ptr<CMultiView> other = NewMultiView("v", 3, 0, nullptr);
    AddPane(*other, kAnalysisFft2D, 2, 0, 1600, 0, 1);
    AddPane(*other, kAnalysisTy, 1, 0, 0, 0, 0);
    idle.AddView(std::move(other));
    // Clearing turns the capture off, and sizing turns it on again only if some pane needs
    // samples. A digital channel and a T-Y pane need none, so the flag stays at 1.
    ClearRealtimeBuffers(manager);
    SizeRealtimeBuffers(idle, manager);
    EXPECT_EQ(manager.GetWaveCaptureOff(), 1);
}

TEST(RealtimeBuffers, RecordsOfAnotherSizeAskNothing) {
    // The fields that AddPane writes start at offsets 883 and 990, far beyond these 100 bytes, so
    // both readers must refuse the record by returning false.
    std::vector<BYTE> shortRecord(100);
    PaneSampleNeed need;
    EXPECT_FALSE(ReadSpectrumPaneNeed(shortRecord, &need));
    EXPECT_FALSE(ReadCorrelationPaneNeed(shortRecord, &need));
}

}  // namespace
