// The multi view: pane selection and drags as told to the host window, layout changes, and
// the settings carried when a pane changes its kind; the factories behind them.
#include "graph/core/multi_view.h"

#include <gtest/gtest.h>

#include "fake_host.h"
#include "graph/core/graph_factory.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/view_set.h"
#include "graph/tracking/track_graph_settings.h"
#include "manager/view_types.h"

namespace {

using graphtest::FakeHost;

std::span<BYTE> Settings(CGraph2D* pane) {
    return dynamic_cast<CGraphSettingsBlocks*>(pane)->GetSettingsRecord();
}

// The default multi view of a set, 800 x 600 in four rows of 150.
struct MultiFixture {
    MultiFixture() {
        set.SetHostView(&host);
        set.CreateDefaultViews();
        multi = dynamic_cast<CMultiView*>(set.GetView(6));
        set.SetRectAll(RECT{0, 0, 800, 600});
        set.SetCurrentView(6);
    }
    void Send(UINT code, WPARAM wParam, int x, int y) {
        DisplayNotice n;
        n.code = code;
        n.wParam = wParam;
        n.lParam = static_cast<LPARAM>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) | (x & 0xFFFF));
        set.ForwardMessage(n);
    }
    FakeHost host;
    CViewSet set;
    CMultiView* multi = nullptr;
};

TEST(MultiView, ClickSelectsThePaneUnderThePoint) {
    MultiFixture f;
    f.Send(kNoticeLeftDown, 0, 10, 320);  // pane 2
    EXPECT_EQ(f.multi->GetSelectedIndex(), 2);
    ASSERT_EQ(f.host.received.size(), 1u);
    EXPECT_EQ(f.host.received[0].message, kMsgPaneSelected);
    EXPECT_EQ(f.host.received[0].wParam, 2u);
    EXPECT_EQ(f.host.received[0].lParam, 0);
    f.host.received.clear();
    f.Send(kNoticeRightDown, 0, 10, 149);  // the last pixel row of pane 0 belongs to no pane
    EXPECT_EQ(f.multi->GetSelectedIndex(), 2);
    EXPECT_TRUE(f.host.received.empty());
    f.Send(0x469, 3u << 16, 0, 0);  // a side control of pane 3
    EXPECT_EQ(f.multi->GetSelectedIndex(), 3);
    f.Send(kNoticeLeftDown, 0, -5, -5);  // negative points outside every pane
    EXPECT_EQ(f.multi->GetSelectedIndex(), 3);
}

TEST(MultiView, DragsFromOnePaneToAnother) {
    for (bool shift : {false, true}) {
        SCOPED_TRACE(shift);
        MultiFixture f;
        f.Send(kNoticeLeftDown, 1, 10, 320);  // drag from pane 2
        EXPECT_TRUE(f.set.IsDragging());
        f.host.received.clear();
        std::unique_ptr<plat::ScopedKeyState> key;
        if (shift) key = std::make_unique<plat::ScopedKeyState>(VK_SHIFT);
        f.Send(kNoticeLeftUp, 0, 10, 10);  // dropped on pane 0
        ASSERT_EQ(f.host.received.size(), 3u);
        EXPECT_EQ(f.host.received[0].message, kMsgPaneSelected);
        EXPECT_EQ(f.host.received[0].wParam, 0u);
        EXPECT_EQ(f.host.received[0].lParam, 2);
        EXPECT_EQ(f.host.received[1].message, kMsgPaneDropped);
        EXPECT_EQ(f.host.received[1].drag.source, 2);
        EXPECT_EQ(f.host.received[1].drag.target, 0);
        EXPECT_EQ(f.host.received[1].drag.analysisType, shift ? kAnalysisFft2D : -1);
        EXPECT_EQ(f.host.received[2].message, kMsgPaneDragEnded);
        EXPECT_EQ(f.multi->GetDragRecord().source, -1);
        EXPECT_FALSE(f.set.IsDragging());
    }
    MultiFixture same;
    same.Send(kNoticeLeftDown, 1, 10, 320);
    same.host.received.clear();
    same.Send(kNoticeLeftUp, 0, 20, 330);  // the pane it started on: only the end
    ASSERT_EQ(same.host.received.size(), 1u);
    EXPECT_EQ(same.host.received[0].message, kMsgPaneDragEnded);
}

TEST(MultiView, PaneLayoutGrowsAndShrinks) {
    MultiFixture f;
    f.multi->SetPaneLayout(1);
    ASSERT_EQ(f.multi->CountPanes(), 2);
    EXPECT_EQ(f.multi->GetPaneCount(), 2);
    EXPECT_EQ(+f.multi->GetRecord()->paneType[2], -1);
    EXPECT_EQ(+f.multi->GetRecord()->paneType[3], -1);
    f.multi->SetPaneLayout(3);
    ASSERT_EQ(f.multi->CountPanes(), 4);
    EXPECT_EQ(f.multi->GetPane(2)->GetId(), 393216 | 4);
    EXPECT_EQ(f.multi->GetPane(3)->GetId(), 393216 | 5);
    EXPECT_EQ(f.multi->GetPane(3)->GetAnalysisType(), kAnalysisFft2D);
    EXPECT_EQ(f.multi->GetPane(3)->GetPaneLayout(), 3);

    f.set.SetDefaultPaneType(kAnalysisTy);
    f.multi->SetPaneLayout(0);
    f.multi->SetPaneLayout(6);
    EXPECT_EQ(f.multi->GetPane(1)->GetAnalysisType(), kAnalysisTy);
    f.set.SetDefaultPaneType(77);  // nothing creates it: FFT-2D panes instead
    f.multi->SetPaneLayout(0);
    f.multi->SetPaneLayout(2);
    EXPECT_EQ(f.multi->GetPane(2)->GetAnalysisType(), kAnalysisFft2D);

    f.multi->SetFlags(f.multi->GetFlags() | kViewFlagFixedLayout);
    f.multi->SetPaneLayout(0);
    EXPECT_EQ(f.multi->CountPanes(), 3);
    EXPECT_EQ(f.multi->GetPaneLayout(), 2);

    // A fifth pane is refused and stays with the caller.
    f.multi->SetFlags(0);
    f.multi->SetPaneLayout(3);
    std::unique_ptr<CGraph2D> fifth = NewTyGraph(3, 4, nullptr);
    EXPECT_EQ(f.multi->AddPane(fifth), -1);
    EXPECT_NE(fifth, nullptr);
}

TEST(MultiView, ChangingAPaneCarriesTheSharedSettings) {
    MultiFixture f;
    CMultiView& m = *f.multi;
    m.SetSelectedIndex(1);
    const int id = m.GetPane(1)->GetId();
    // An FFT-2D pane in dB on a linear amplitude axis becomes a transfer function: axis and
    // unit stay, density becomes PS.
    std::span<BYTE> fft = Settings(m.GetPane(1));
    WriteInt32At(fft, kFftAmplitudeUnit, 4);
    WriteInt32At(fft, kFftDensity, 1);
    WriteDoubleAt(fft, kFftAmplitudeAxis + kAxisEnd, 55.0);
    fft[1500] = 0x77;
    m.ChangeSelectedPaneType(kAnalysisTransferFunction);
    std::span<BYTE> tf = Settings(m.GetPane(1));
    EXPECT_EQ(m.GetPane(1)->GetAnalysisType(), kAnalysisTransferFunction);
    EXPECT_EQ(m.GetPane(1)->GetId(), id);
    EXPECT_EQ(ReadInt32At(tf, kFftAmplitudeUnit), 4);
    EXPECT_EQ(ReadInt32At(tf, kFftDensity), 0);
    EXPECT_EQ(ReadDoubleAt(tf, kFftAmplitudeAxis + kAxisEnd), 55.0);
    EXPECT_EQ(tf[1500], 0x77);
    EXPECT_EQ(m.GetSelectedIndex(), 1);

    // In rms the axis is reset and the unit becomes zero-to-peak.
    WriteInt32At(Settings(m.GetPane(1)), kFftAmplitudeUnit, 2);
    m.ChangePaneType(kAnalysisTransferFunction, 1);
    tf = Settings(m.GetPane(1));
    EXPECT_EQ(ReadInt32At(tf, kFftAmplitudeUnit), 1);
    EXPECT_EQ(ReadInt32At(tf, kFftAmplitudeAxis + kAxisScale), 0);
    EXPECT_EQ(ReadDoubleAt(tf, kFftAmplitudeAxis + kAxisPosition), 0.0);
    EXPECT_EQ(ReadDoubleAt(tf, kFftAmplitudeAxis + kAxisEnd), 1.0);
    EXPECT_EQ(ReadDoubleAt(tf, kFftAmplitudeAxis + kAxisDivision), 0.1);
    EXPECT_EQ(ReadInt32At(tf, kFftAmplitudeAxis + kAxisDivisionCount), 10);

    // T-Y into FFT-2D carries nothing: the new pane has its fresh record.
    Settings(m.GetPane(0))[3] = 9;
    m.ChangePaneType(kAnalysisFft2D, 0);
    EXPECT_EQ(Settings(m.GetPane(0))[3], 0);
    // An unknown kind or an index outside the panes changes nothing.
    CGraph2D* before = m.GetPane(2);
    m.ChangePaneType(12, 2);
    m.ChangePaneType(kAnalysisTy, 9);
    EXPECT_EQ(m.GetPane(2), before);

    // A Campbell pane from a tracking pane with a linear Y axis: the axis starts at 0 and
    // spans its divisions.
    m.ChangePaneType(kAnalysisCrTrack2D, 3);
    std::span<BYTE> track = Settings(m.GetPane(3));
    WriteDoubleAt(track, kTrackYAxis + kAxisPosition, 3.0);
    WriteDoubleAt(track, kTrackYAxis + kAxisDivision, 0.5);
    WriteInt32At(track, kTrackYAxis + kAxisDivisionCount, 8);
    m.ChangePaneType(kAnalysisCrTrackCampbell, 3);
    track = Settings(m.GetPane(3));
    EXPECT_EQ(ReadDoubleAt(track, kTrackYAxis + kAxisPosition), 0.0);
    EXPECT_EQ(ReadDoubleAt(track, kTrackYAxis + kAxisEnd), 4.0);
    m.ChangePaneType(kAnalysisCbTrack2D, 3);  // another tracking family carries nothing: its defaults
    EXPECT_EQ(ReadInt32At(Settings(m.GetPane(3)), kTrackYAxis + kAxisDivisionCount), 10);
}

// A stand-in for a registered kind: a bare pane of analysis type 50.
CGraph2D* CreateKind(int layout, int position, CWnd* host) {
    return new CGraph2D(layout, position, 50, CViewGraph::kFamilyNone, host);
}
bool g_copied = false;
bool CanCopy(CGraph2D*, CGraph2D* source) {
    return source->GetAnalysisType() == kAnalysisTy;
}
void Copy(CGraph2D*, CGraph2D*) {
    g_copied = true;
}

TEST(GraphFactory, BuiltInAndRegisteredKinds) {
    ViewKindRegistry views;
    auto main = CreateViewGraph(views, kViewMainTy, "abc", 0, 0, nullptr);
    char name[kViewNameSize];
    EXPECT_STREQ(main->GetName(name), "ﾒｲﾝTY");
    EXPECT_STREQ(CreateViewGraph(views, kViewBarGraph, "abc", 0, 0, nullptr)->GetName(name), "ﾊﾞｰｸﾞﾗﾌ");
    EXPECT_STREQ(CreateViewGraph(views, kViewFft3D, "abc", 0, 0, nullptr)->GetName(name), "abc");
    EXPECT_EQ(CreateViewGraph(views, kViewCbTrack3D, "t", 0, 0, nullptr)->GetFamily(),
              CViewGraph::kFamilyTracking);
    EXPECT_EQ(CreateViewGraph(views, 7, "x", 0, 0, nullptr), nullptr);

    GraphKindRegistry kinds;
    for (int type : {44, 12, 0, 50}) EXPECT_EQ(CreateGraph2D(kinds, 0, 0, type, nullptr), nullptr) << type;
    ASSERT_EQ(kinds.Add(GraphKindEntry{50, "fifty", CreateKind, Copy, CanCopy}), 0);
    FakeHost host;
    auto pane = CreateGraph2D(kinds, 6, 2, 50, &host);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetPaneLayout(), 6);
    EXPECT_EQ(pane->GetPanePosition(), 2);
    EXPECT_EQ(pane->GetHostView(), &host);
    EXPECT_EQ(CreateGraph2D(kinds, 0, 0, kAnalysisCoherence, nullptr)->GetFamily(),
              CViewGraph::kFamilySpectrum);

    // Changing a pane into a registered kind asks its canCopy first.
    MultiFixture f;
    f.set.AddGraphKind(GraphKindEntry{50, "fifty", CreateKind, Copy, CanCopy});
    f.multi->ChangePaneType(50, 1);  // from FFT-2D: not copied
    EXPECT_FALSE(g_copied);
    f.multi->ChangePaneType(50, 0);  // from T-Y
    EXPECT_TRUE(g_copied);
    EXPECT_EQ(f.multi->GetPane(0)->GetAnalysisType(), 50);
}

}  // namespace
