// The view-edit bar's graph combo in the real program window: opened by a press on its field,
// its list highlights the selected pane's kind, whichever pane a click selected.
#include <string>

#include "app/toolbars.h"
#include "platform/gui/combo_drop_down.h"
#include "platform/gui/controls.h"
#include "res/command_ids.h"
#include "road_fixture.h"

namespace {

class GraphComboFrame : public RoadTest {};

TEST_F(GraphComboFrame, ItsListOpensAtTheSelectedPanesKind) {
    ASSERT_TRUE(RecordFor("GCB", 800));
    CMultiView* multi = ShowMultiView();
    ASSERT_NE(multi, nullptr);
    ASSERT_EQ(multi->CountPanes(), 4);
    // Kinds from the list's top, middle and bottom: TY, FFT-2D, ｺﾋｰﾚﾝｽ, 相互相関.
    multi->SetSelectedIndex(2);
    Command(kCmdAnalysisCoherence);
    multi->SetSelectedIndex(3);
    Command(kCmdAnalysisCrossCorrelation);
    PaintNow();
    CComboBox& combo = frame->m_wndViewEditBar.graphCombo;
    for (int pane : {3, 0, 2, 1, 0}) {
        SCOPED_TRACE(pane);
        RECT r{};
        multi->GetPane(pane)->GetPaneRect(&r);
        const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        Deliver(WM_LBUTTONDOWN, centre, MK_LBUTTON);
        Deliver(WM_LBUTTONUP, centre);
        ASSERT_EQ(multi->GetSelectedIndex(), pane);
        const int kind = multi->GetPane(pane)->GetAnalysisType();
        const int shown = combo.GetCurSel();
        ASSERT_GE(shown, 0);
        EXPECT_EQ(static_cast<int>(combo.GetItemData(shown)), kind);
        const int highlighted = plat::DropDownAsUser(combo);
        ASSERT_GE(highlighted, 0);
        EXPECT_EQ(static_cast<int>(combo.GetItemData(highlighted)), kind) << combo.GetLBText(highlighted);
        EXPECT_EQ(combo.GetCurSel(), shown);
    }
}

}  // namespace
