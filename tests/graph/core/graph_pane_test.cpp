// The pane base hands each shared notice code to its hook, with the parameters taken apart, and
// answers the queries with what the hooks return.
#include "graph/core/graph_pane.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gui/messages.h"

namespace {

// Stands in for a real pane: each action hook logs a word in calls and keeps the arguments it was
// given, while the query hooks return fixed, recognisable replies. The tests send notices through
// the base class and then read these members.
class RecordingPane : public CGraphPane {
public:
    RecordingPane() : CGraphPane(0, 0, 0, 0, nullptr) {}

    // Hook names in the order they were called; tests clear it when they need to see one notice
    // alone.
    std::vector<std::string> calls;
    double time = 0.0;
    PaneRangeSource source = PaneRangeSource::kTimeSeries;
    // Kept as an address and never read through, since the tests ask only whether the right
    // parameter was passed on.
    const void* record = nullptr;
    const RECT* zoomRect = nullptr;
    UINT step = 0;
    POINT point{};
    PaneExportKind exportKind;
    char* nameBuffer = nullptr;
    int nameKind = 0;
    int key = 0;
    int rangeRecord = 0;
    int averaging = 0;

    // Not one of the notice hooks: it is overridden together with DrawMarkers so that what the
    // base does by itself on a notice also shows in the log.
    void Invalidate(int flags, int erase) override {
        calls.push_back("invalidate " + std::to_string(flags) + " " + std::to_string(erase));
    }
    void DrawMarkers(CDC* dc, int flag) override {
        // Only the presence of a DC is logged, because a pane without a host window has none to
        // identify.
        calls.push_back(std::string("markers ") + (dc ? "dc" : "none") + " " + std::to_string(flag));
    }

protected:
    void PaneApplySettings() override { calls.push_back("settings"); }
    void PaneTimePosition(double ms) override {
        calls.push_back("time");
        time = ms;
    }
    void PaneSelected() override { calls.push_back("selected"); }
    void PaneFollowRange(PaneRangeSource s, const void* r) override {
        calls.push_back("follow");
        source = s;
        record = r;
    }
    void PaneRangeDragEnded(PaneRangeSource s, const void* r) override {
        calls.push_back("drag ended");
        source = s;
        record = r;
    }
    void PaneDataSwitched(const DisplayNotice&) override { calls.push_back("switched"); }
    void PaneRefresh(const DisplayNotice&) override { calls.push_back("refresh"); }
    void PaneChannelDeleted(const DisplayNotice&) override { calls.push_back("channel deleted"); }
    void PaneViewChanged() override { calls.push_back("view changed"); }
    void PaneToggleRangeBar() override { calls.push_back("range bar"); }
    void PanePauseOn() override { calls.push_back("pause on"); }
    void PanePauseOff() override { calls.push_back("pause off"); }
    // Answers with the address of a member, so the test can recognise exactly this pane's reply.
    const void* PaneRangeRecord() override { return &rangeRecord; }
    void PaneZoomToRect(const RECT* rect) override {
        calls.push_back("zoom");
        zoomRect = rect;
    }
    void PaneUndoZoom() override { calls.push_back("undo"); }
    bool PaneCanUndoZoom() override { return true; }
    void PaneStepScale(UINT code) override {
        calls.push_back("step");
        step = code;
    }
    // Stores the code in the same member as PaneStepScale but logs another word, so the log tells
    // which of the two hooks ran.
    void PaneStepZScale(UINT code) override {
        calls.push_back("step z");
        step = code;
    }
    void PaneZoomAt(UINT code, POINT p) override {
        calls.push_back("zoom at");
        step = code;
        point = p;
    }
    void PaneAutoscale() override { calls.push_back("autoscale"); }
    void PaneToggleCursorAlways() override { calls.push_back("cursor always"); }
    void PaneApplyAveraging(const DisplayNotice&) override { calls.push_back("averaging"); }
    void PaneEndAveraging() override { calls.push_back("averaging end"); }
    const void* PaneAveragingSettings(const DisplayNotice&) override { return &averaging; }
    // An arbitrary non-zero reply, different from the one PaneExport gives, so neither can be
    // mistaken for the default 0 or for the other.
    intptr_t PaneAveragingBatch(const DisplayNotice&) override { return 53; }
    intptr_t PaneExport(const DisplayNotice&, PaneExportKind kind) override {
        calls.push_back("export");
        exportKind = kind;
        return 31;
    }
    // Keeps the buffer's address and writes nothing into it, so the test can check that the
    // caller's own buffer arrives here.
    void PaneCsvFileName(char* name, int kind) override {
        calls.push_back("csv name");
        nameBuffer = name;
        nameKind = kind;
    }
    const char* PaneKindName() override { return "DUMMY"; }
    void PaneReplay(const DisplayNotice&) override { calls.push_back("replay"); }
    void PaneKeyDown(int k) override {
        calls.push_back("key");
        key = k;
    }
};

// Takes the pane as a CGraph2D, so each notice goes in through the public HandleNotice as it does
// for other graphs. Parameters that are left out are sent as zero.
intptr_t Send(CGraph2D& pane, UINT code, WPARAM wParam = 0, LPARAM lParam = 0) {
    DisplayNotice notice;
    notice.code = code;
    notice.wParam = wParam;
    notice.lParam = lParam;
    return pane.HandleNotice(notice);
}

// The table pairs a code with the full list of calls it must cause. Several codes may share a
// hook, as the two settings codes and the three replay codes do.
TEST(GraphPaneTest, EachSharedCodeReachesItsHook) {
    const struct {
        UINT code;
        std::vector<std::string> calls;
    } cases[] = {
        {kNoticeParametersChanged, {"settings"}},
        {kNoticeDisplayChanged, {"settings"}},
        {kNoticePaneSelected, {"selected"}},
        {kNoticeDataSwitched, {"switched"}},
        {kNoticeRefresh, {"refresh"}},
        {kNoticeVirtualChannelDeleted, {"channel deleted"}},
        {kNoticeViewChanged, {"view changed"}},
        // The base's own answers: a new layout, and the inverted figures off (no host, no DC).
        {kNoticePaneReplaced, {"view changed", "invalidate 1 1"}},
        {kNoticePaneReplacing, {"markers none 0"}},
        {kNoticeRangeBarToggle, {"range bar"}},
        {kNoticePauseOn, {"pause on"}},
        {kNoticePauseOff, {"pause off"}},
        {kNoticeZoomBack, {"undo"}},
        {kNoticeAutoscale, {"autoscale"}},
        {kNoticeCursorAlways, {"cursor always"}},
        {kNoticeAveragingApply, {"averaging"}},
        {kNoticeAveragingEnd, {"averaging end"}},
        {kNoticeReplayStart, {"replay"}},
        {kNoticeReplayEnd, {"replay"}},
        {kNoticeReplayAdvance, {"replay"}},
        // A code the panes do not share reaches no hook.
        {kNoticeCursorSync, {}},
        {kNoticeGroupSelected, {}},
    };
    for (const auto& c : cases) {
        // A fresh pane for each code keeps the log down to the calls of that one notice.
        RecordingPane pane;
        EXPECT_EQ(Send(pane, c.code), 0) << c.code;
        // Comparing whole lists catches an extra or misplaced call as well as a missing one, and
        // an empty list means that no hook may run.
        EXPECT_EQ(pane.calls, c.calls) << c.code;
    }
}

TEST(GraphPaneTest, HooksGetTheNoticesParametersTakenApart) {
    RecordingPane pane;
    double t = 1250.5;
    // The time travels as the address of a double, and the hook receives the value itself.
    Send(pane, kNoticeTimePosition, reinterpret_cast<WPARAM>(&t));
    EXPECT_EQ(pane.time, 1250.5);
    // A time notice without its time is passed over.
    pane.calls.clear();
    // With wParam zero there is no address to read the time from, so the hook must not be called.
    Send(pane, kNoticeTimePosition);
    EXPECT_TRUE(pane.calls.empty());

    // The tracking panes send their range in lParam, the others in wParam.
    int ty = 0, contour = 0, tracking = 0;
    // Both parameters carry different addresses, so reading the wrong one would show. A
    // time-series range has to come from wParam.
    Send(pane, kNoticeTyRangeMoved, reinterpret_cast<WPARAM>(&ty), reinterpret_cast<LPARAM>(&tracking));
    EXPECT_EQ(pane.source, PaneRangeSource::kTimeSeries);
    EXPECT_EQ(pane.record, &ty);
    Send(pane, kNoticeContourDragEnded, reinterpret_cast<WPARAM>(&contour));
    EXPECT_EQ(pane.source, PaneRangeSource::kContour);
    EXPECT_EQ(pane.record, &contour);
    // The same two addresses are sent again, but for a tracking range the one in lParam has to
    // win.
    Send(pane, kNoticeTrackingRange, reinterpret_cast<WPARAM>(&ty), reinterpret_cast<LPARAM>(&tracking));
    EXPECT_EQ(pane.source, PaneRangeSource::kTracking);
    EXPECT_EQ(pane.record, &tracking);
    Send(pane, kNoticeTrackingDragEnded, 0, reinterpret_cast<LPARAM>(&tracking));
    // The range hook stores the same members as the drag hook, so the last logged word is what
    // tells the end of a drag from a move.
    EXPECT_EQ(pane.calls.back(), "drag ended");
    EXPECT_EQ(pane.record, &tracking);

    RECT zoom{1, 2, 3, 4};
    Send(pane, kNoticeZoomToRect, reinterpret_cast<WPARAM>(&zoom));
    EXPECT_EQ(pane.zoomRect, &zoom);
    // A zoom without its rectangle still reaches the hook: some kinds redraw all the same.
    Send(pane, kNoticeZoomToRect);
    // The member still held the address of zoom from the previous notice, so null here proves that
    // the hook ran again.
    EXPECT_EQ(pane.zoomRect, nullptr);

    // One hook serves all four axis steps. It receives the notice code unchanged, which is how an
    // implementation can tell the axis and the direction.
    for (UINT code : {kNoticeTimeAxisIn, kNoticeTimeAxisOut, kNoticeValueAxisIn, kNoticeValueAxisOut}) {
        Send(pane, code);
        EXPECT_EQ(pane.calls.back(), "step");
        EXPECT_EQ(pane.step, code);
    }
    for (UINT code : {kNoticeZAxisIn, kNoticeZAxisOut}) {
        Send(pane, code);
        EXPECT_EQ(pane.calls.back(), "step z");
        EXPECT_EQ(pane.step, code);
    }
    // The point is packed into lParam with x in the low word and y in the high word. Both are
    // signed 16-bit values: 0xFFF6 is 65526 unsigned and must come out as -10, while the high word
    // gives 20.
    Send(pane, kNoticeZoomOutAt, 0, static_cast<LPARAM>((20u << 16) | 0xFFF6u));
    EXPECT_EQ(pane.step, kNoticeZoomOutAt);
    EXPECT_EQ(pane.point.x, -10);
    EXPECT_EQ(pane.point.y, 20);

    Send(pane, kKeyDown, VK_LEFT);
    EXPECT_EQ(pane.key, VK_LEFT);
}

// Six export codes share one hook, and the code is split into three flags: statistics or plain
// values, a range or everything, and batch or not. In this table no code sets range and batch
// together.
TEST(GraphPaneTest, ExportsAreTakenApartByWhatTheyAskFor) {
    const struct {
        UINT code;
        bool statistics, range, batch;
    } cases[] = {
        {kNoticeStatisticsAll, true, false, false},  {kNoticeStatisticsRange, true, true, false},
        {kNoticeStatisticsBatch, true, false, true}, {kNoticeCsvAll, false, false, false},
        {kNoticeCsvRange, false, true, false},       {kNoticeGroupCsvBatch, false, false, true},
    };
    for (const auto& c : cases) {
        RecordingPane pane;
        // The 31 returned by PaneExport must come back as the notice's reply.
        EXPECT_EQ(Send(pane, c.code), 31) << c.code;
        EXPECT_EQ(pane.exportKind.statistics, c.statistics) << c.code;
        EXPECT_EQ(pane.exportKind.range, c.range) << c.code;
        EXPECT_EQ(pane.exportKind.batch, c.batch) << c.code;
    }
}

TEST(GraphPaneTest, QueriesAnswerWithTheHooksReplies) {
    RecordingPane pane;
    // The record's address comes back as an integer, so the caller has to cast it to a pointer
    // again.
    EXPECT_EQ(Send(pane, kNoticeRangeGet), reinterpret_cast<intptr_t>(&pane.rangeRecord));
    // The hook's true is turned into the reply 1.
    EXPECT_EQ(Send(pane, kNoticeZoomQuery), 1);
    EXPECT_EQ(Send(pane, kNoticeAveragingQuery), reinterpret_cast<intptr_t>(&pane.averaging));
    EXPECT_EQ(Send(pane, kNoticeAveragingBatch), 53);

    // The initial text makes it visible that the kind name was written. The base copies it from
    // the string the hook returns, while the file-name notice below hands the buffer itself to the
    // hook, with lParam as the kind.
    char name[260] = "unchanged";
    Send(pane, kNoticeKindName, reinterpret_cast<WPARAM>(name));
    EXPECT_STREQ(name, "DUMMY");
    Send(pane, kNoticeCsvFileName, reinterpret_cast<WPARAM>(name), 34);
    EXPECT_EQ(pane.nameBuffer, name);
    EXPECT_EQ(pane.nameKind, 34);
    // Without a buffer neither name is written.
    pane.calls.clear();
    Send(pane, kNoticeCsvFileName, 0, 34);
    Send(pane, kNoticeKindName);
    EXPECT_TRUE(pane.calls.empty());
}

// A pane that answers nothing of its own: every shared code is passed over with the reply 0.
TEST(GraphPaneTest, DefaultHooksDoNothingAndAnswerZero) {
    // It overrides nothing and can still be constructed, so the base supplies a body for each hook
    // and a new pane kind needs to override only those it uses.
    class Bare : public CGraphPane {
    public:
        Bare() : CGraphPane(0, 0, 0, 0, nullptr) {}
    } pane;
    char name[8] = "kept";
    // RecordingPane gives a non-zero reply to each of these codes, so the zeros here come from the
    // default hooks.
    for (UINT code : {kNoticeRangeGet, kNoticeZoomQuery, kNoticeAveragingQuery, kNoticeAveragingBatch,
                      kNoticeStatisticsAll, kNoticeCsvRange})
        EXPECT_EQ(Send(pane, code), 0) << code;
    Send(pane, kNoticeKindName, reinterpret_cast<WPARAM>(name));
    // Without a kind name from the hook, the caller's buffer must keep its earlier text.
    EXPECT_STREQ(name, "kept");
}

}  // namespace
