// The view-edit bar's graph combo lists the pane kinds the graph families describe, in
// analysis-type order, and a family added later without further change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/mvx_main_frame.h"
#include "app_fixture.h"
#include "graph/dummy_family.h"
#include "manager/state_flags.h"
#include "manager/view_types.h"

namespace {

class GraphComboTest : public AppTest {
protected:
    GraphComboTest() {
        EXPECT_TRUE(app.InitInstance());
        frame = app.GetMainFrame();
    }
    ~GraphComboTest() override {
        if (frame != nullptr) frame->DestroyWindow();
        app.ExitInstance();
    }
    // The combo filled for the workspace's multi view with a condition open: its texts and data.
    std::vector<std::pair<std::string, int>> Filled() {
        app.dataManagers[0].SetStateFlags(kStateConditionOpen);
        // The views are made when a condition opens.
        if (app.viewSets[0].GetViewCount() == 0) app.viewSets[0].CreateDefaultViews();
        app.viewSets[0].SetCurrentView(app.viewSets[0].FindView(kViewMulti, nullptr, 0));
        frame->FillGraphCombo();
        CComboBox& combo = frame->m_wndViewEditBar.graphCombo;
        std::vector<std::pair<std::string, int>> items;
        for (int i = 0; i < combo.GetCount(); ++i)
            items.emplace_back(combo.GetLBText(i), static_cast<int>(combo.GetItemData(i)));
        return items;
    }

    CExtApp app;
    CMvxMainFrame* frame = nullptr;
};

TEST_F(GraphComboTest, ListsEveryFamilysPaneKindsAndAFamilyAddedLater) {
    ASSERT_NE(frame, nullptr);
    const std::vector<std::pair<std::string, int>> builtIn = {
        {"TY", 3},
        {"XY", 4},
        {"FFT-2D", 5},
        {"ｶﾗｰｺﾝﾀｰ", 6},
        {"FRF", 7},
        {"ｺﾋｰﾚﾝｽ", 8},
        {"ｸﾛｽｽﾍﾟｸﾄﾗﾑ", 9},
        {"自己相関", 10},
        {"相互相関", 11},
        {"定比T 回転次数比", 21},
        {"定比T rpmﾄﾗｯｷﾝｸﾞ", 22},
        {"定比T ｶﾗｰｺﾝﾀｰ", 23},
        {"定比T ｷｬﾝﾍﾞﾙ", 24},
        {"定幅T 回転次数比", 31},
        {"定幅T rpmﾄﾗｯｷﾝｸﾞ", 32},
        {"定幅T ｶﾗｰｺﾝﾀｰ", 33},
        {"定幅T ｷｬﾝﾍﾞﾙ", 34},
        {"周波数T 2D", 41},
        {"周波数T rpmﾄﾗｯｷﾝｸﾞ", 42},
        {"周波数T ｶﾗｰｺﾝﾀｰ", 43},
    };
    EXPECT_EQ(Filled(), builtIn);

    dummyfamily::ScopedDummyFamily family;
    std::vector<std::pair<std::string, int>> withDummy = builtIn;
    withDummy.emplace_back(dummyfamily::kComboText, dummyfamily::kKind);
    EXPECT_EQ(Filled(), withDummy);
}

}  // namespace
