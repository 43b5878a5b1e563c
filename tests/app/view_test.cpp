/*
 * Checks how CMvxView::OnDraw prepares a device context before it asks the current view to draw,
 * and what it puts back afterwards. ProbeView, owned by view set 0, copies the modes, font,
 * rectangle and cell size into the fixture's DrawSeen from inside Draw, because OnDraw restores
 * the context before it returns. The tests pass recording contexts of the screen, metafile and
 * printer kinds and compare the copy after the call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/mvx_view.h"
#include "app_fixture.h"
#include "manager/state_flags.h"
#include "platform/recording_dc.h"

namespace {

// What the host view had set up when the view set asked its current view to draw.
struct DrawSeen {
    int calls = 0;
    // Starting at -1 keeps "never drawn" apart from a draw that reports 0.
    int live = -1;
    int workspace = -1;
    int mapMode = 0;
    int bkMode = 0;
    LOGFONT font{};
    RECT rect{};
    SIZE cell{};
};

class ProbeView : public CViewGraph {
public:
    explicit ProbeView(DrawSeen* seen) : CViewGraph("probe", 0, 0, 0, 0, nullptr), seen_(seen) {}
    void Draw(CDC* dc, int live) override {
        ++seen_->calls;
        seen_->live = live;
        seen_->workspace = GetMvxApp()->workspaceIndex;
        seen_->mapMode = dc->GetMapMode();
        seen_->bkMode = dc->GetBkMode();
        seen_->font = dc->GetCurrentFont();
        // The rectangle and cell size come from the view itself, where the host must have stored
        // them before calling Draw.
        GetRect(&seen_->rect);
        GetCharSize(&seen_->cell);
    }

private:
    DrawSeen* seen_;
};

class HostViewDrawTest : public AppTest {
protected:
    HostViewDrawTest() {
        app.viewSets[0].AddView(std::make_unique<ProbeView>(&seen));
        app.dataManagers[0].SetStateFlags(kStateConditionOpen);
    }

    CExtApp app;
    CMvxView view;
    DrawSeen seen;
};

TEST_F(HostViewDrawTest, NothingOpenDrawsNothing) {
    app.dataManagers[0].SetStateFlags(0);
    CRecordingDC dc;
    view.OnDraw(&dc);
    EXPECT_EQ(seen.calls, 0);
    EXPECT_TRUE(dc.calls().empty());
}

TEST_F(HostViewDrawTest, ScreenAndPictureDrawInPixelsOverTheClientAreaAndRestoreTheDc) {
    RECT client{};
    view.GetClientRect(&client);
    for (int kind : {DC_KIND_SCREEN, DC_KIND_METAFILE}) {
        SCOPED_TRACE(kind);
        CRecordingDC dc(kind);
        const LOGFONT fontBefore = dc.GetCurrentFont();
        view.OnDraw(&dc);
        EXPECT_EQ(seen.mapMode, MM_TEXT);
        // The metafile is drawn TRANSPARENT and the screen OPAQUE, yet the context reads OPAQUE
        // after both, so the mode has been put back.
        EXPECT_EQ(seen.bkMode, kind == DC_KIND_METAFILE ? TRANSPARENT : OPAQUE);
        EXPECT_EQ(seen.rect.left, client.left);
        EXPECT_EQ(seen.rect.right, client.right);
        EXPECT_EQ(seen.rect.bottom, client.bottom);
        EXPECT_EQ(seen.cell.cx, 6);
        EXPECT_EQ(seen.cell.cy, 12);
        EXPECT_EQ(seen.font.lfHeight, 12);
        EXPECT_EQ(seen.font.lfPitchAndFamily & 3, FIXED_PITCH);
        EXPECT_EQ(std::string(seen.font.lfFaceName), "ＭＳ ゴシック");
        EXPECT_EQ(dc.GetBkMode(), OPAQUE);
        EXPECT_EQ(std::string(dc.GetCurrentFont().lfFaceName), fontBefore.lfFaceName);
    }
}

TEST_F(HostViewDrawTest, PrinterDrawsInTenthsOfMillimetresInsideTheMargins) {
    // 2100 x 2970 dots at 254 dpi: a 210 x 297 mm page.
    CRecordingDC dc(DC_KIND_PRINTER, 2100, 2970, 254);
    view.OnDraw(&dc);
    // y runs down the page, as in the print jobs: 0.1 mm is one device dot at 254 dpi.
    EXPECT_EQ(seen.mapMode, MM_ANISOTROPIC);
    // One unit is 0.1 mm: left and top 100 are 10 mm margins, while right 2100 - 200 = 1900 and
    // bottom 2970 - 200 = 2770 leave 20 mm.
    EXPECT_EQ(seen.rect.left, 100);
    EXPECT_EQ(seen.rect.top, 100);
    EXPECT_EQ(seen.rect.right, 1900);
    EXPECT_EQ(seen.rect.bottom, 2770);
    EXPECT_EQ(seen.cell.cx, 12);
    EXPECT_EQ(seen.cell.cy, 24);
    EXPECT_EQ(seen.font.lfHeight, 24);
    EXPECT_EQ(seen.bkMode, OPAQUE);
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
}

// Workspace 1 is selected but has nothing open, so the draw must go by the state of workspace 0.
// The selection switches to 0 for the call, and both the index and currentViewSet must be back on
// 1 afterwards.
TEST_F(HostViewDrawTest, WorkspaceOneCurrentDrawsWorkspaceZeroAndKeepsOneSelected) {
    app.dataManagers[0].SetStateFlags(kStateConditionOpen | kStateMonitoring);
    app.dataManagers[1].SetStateFlags(0);
    app.SelectWorkspace(1);
    CRecordingDC dc;
    view.OnDraw(&dc);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.workspace, 0);
    EXPECT_EQ(seen.live, 1);
    EXPECT_EQ(app.workspaceIndex, 1);
    EXPECT_EQ(app.currentViewSet, &app.viewSets[1]);
}

}  // namespace
