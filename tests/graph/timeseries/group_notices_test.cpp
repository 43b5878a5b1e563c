// The data notices the T-Y and X-Y panes answer alike through their group host: which group a
// select notice names, what a step, a new condition, new parameters, switched data and the
// pause do, and that the other family's select notice and unrelated notices are left alone.
#include "graph/timeseries/group_notices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/core/display_notice.h"
#include "manager/state_flags.h"
#include "ty_fixture.h"

namespace {

// Writes the calls down as text in their order, so that a row of the table can expect an exact
// sequence, or none. ShownGroup is fixed at 4, the number that decides the rows about a pane of
// this or another group.
class RecordingPane : public CGroupPaneHost {
public:
    int ShownGroup() const override { return 4; }
    void SelectGroup(int index) override { calls.push_back("select " + std::to_string(index)); }
    void StepGroup(int step) override { calls.push_back("step " + std::to_string(step)); }
    void RefillGroupLists() override { calls.push_back("refill"); }
    void GroupDisplayChanged() override { calls.push_back("display"); }
    void SetLivePaused(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }

    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST(GroupNotices, EachNoticeAndWhatThePaneDoes) {
    // AnswerGroupDataNotice is not handed this manager, yet the paired rows with and without
    // monitoring differ only in its flags.
    tytest::TyDataManager dm;
    const struct {
        const char* what;
        UINT code;
        WPARAM wParam;
        // For the select notices, 0 applies wParam whatever the pane shows, while 1 applies it
        // only if it equals the shown group: with 4 shown, wParam 2 is passed over and 4 is
        // selected.
        LPARAM lParam;
        bool monitoring;
        // Kept apart from the calls, because a notice can be answered without any effect: the
        // family's select for group 7 with lParam 1 returns true and calls nothing.
        bool answered;
        Calls calls;
    } cases[] = {
        {"the frame's group", kNoticeGroupSelected, 2, 0, false, true, {"select 2"}},
        {"a pane of another group", kNoticeGroupSelected, 2, 1, false, true, {}},
        {"a pane of this group", kNoticeGroupSelected, 4, 1, false, true, {"select 4"}},
        {"the family's select", kNoticeSelectXy, 7, 0, false, true, {"select 7"}},
        {"the family's select, another group", kNoticeSelectXy, 7, 1, false, true, {}},
        {"the other family's select", kNoticeSelectTy, 7, 0, false, false, {}},
        {"a step", kNoticeGroupStep, static_cast<WPARAM>(-1), 0, false, true, {"step -1"}},
        {"a new condition", kNoticeConditionChanged, 0, 0, true, true, {"select -1", "refill"}},
        {"new parameters", kNoticeParametersChanged, 0, 0, false, true, {"select -1", "display"}},
        {"a new display", kNoticeDisplayChanged, 0, 0, true, true, {"select -1", "display"}},
        {"switched data", kNoticeDataSwitched, 0, 0, false, true, {"select -1"}},
        {"switched data while monitoring", kNoticeDataSwitched, 0, 0, true, true, {}},
        {"a refresh", kNoticeRefresh, 0, 0, false, true, {"select -1"}},
        {"a refresh while monitoring", kNoticeRefresh, 0, 0, true, true, {}},
        {"the pause", kNoticePauseOn, 0, 0, true, true, {"pause"}},
        {"the pause's end", kNoticePauseOff, 0, 0, true, true, {"resume"}},
        {"a time position", kNoticeTimePosition, 0, 0, false, false, {}},
    };
    for (const auto& c : cases) {
        // The flags are set anew for each row, so monitoring does not carry over to the next one.
        dm.SetStateFlags(kStateConditionOpen | kStateDataOpen | (c.monitoring ? kStateMonitoring : 0));
        RecordingPane pane;
        const bool answered =
            AnswerGroupDataNotice(pane, DisplayNotice{nullptr, c.code, c.wParam, c.lParam}, kNoticeSelectXy);
        EXPECT_EQ(answered, c.answered) << c.what;
        EXPECT_EQ(pane.calls, c.calls) << c.what;
    }
}

}  // namespace
