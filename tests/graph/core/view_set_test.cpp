// The view set: default views, deleting, stepping, copying and replacing views, the kind
// registries, and the forwarding of notices to the current view.
#include "graph/core/view_set.h"

#include <gtest/gtest.h>

#include <cstring>

#include "graph/core/graph_factory.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/multi_view.h"
#include "manager/view_types.h"

namespace {

// Gives null when the view is of another kind, so tests check it before use. The set keeps
// ownership.
CMultiView* MultiAt(CViewSet& set, int index) {
    return dynamic_cast<CMultiView*>(set.GetView(index));
}

TEST(ViewSet, DefaultViewsInTableOrder) {
    CViewSet set;
    EXPECT_EQ(set.GetViewRecords().Count(), 7);
    EXPECT_EQ(set.GetViewCount(), 0);
    EXPECT_EQ(set.GetCurrentView(), nullptr);

    set.CreateDefaultViews();
    ASSERT_EQ(set.GetViewCount(), 7);
    // The expected order is that of the table, not of the type numbers: the multi view has type 3
    // but comes last, at index 6.
    const int types[] = {0, 1, 2, 4, 5, 6, 3};
    const char* names[] = {"ﾒｲﾝTY",       "ﾊﾞｰｸﾞﾗﾌ",       "FFT-3D", "定比ﾄﾗｯｷﾝｸﾞ",
                           "定幅ﾄﾗｯｷﾝｸﾞ", "周波数ﾄﾗｯｷﾝｸﾞ", "ﾏﾙﾁ"};
    char name[kViewNameSize];
    for (int i = 0; i < 7; ++i) {
        CViewGraph* view = set.GetView(i);
        EXPECT_EQ(view->GetViewType(), types[i]);
        EXPECT_STREQ(view->GetName(name), names[i]);
        // A view's id is a running number in the upper 16 bits, which leaves the lower 16 for the
        // panes inside it.
        EXPECT_EQ(view->GetId(), i * 65536);
        EXPECT_EQ(view->GetUserValue(), i);
    }
    EXPECT_EQ(set.GetCurrentIndex(), 0);
    EXPECT_EQ(set.CountBuiltInViews(), 7);

    CMultiView* multi = MultiAt(set, 6);
    ASSERT_NE(multi, nullptr);
    ASSERT_EQ(multi->CountPanes(), 4);
    const int paneTypes[] = {kAnalysisTy, kAnalysisFft2D, kAnalysisFft2D, kAnalysisFft2D};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(multi->GetPane(i)->GetAnalysisType(), paneTypes[i]);
        // 393216 is 6 * 65536, the id of the multi view, and the pane's position fills the low
        // bits: pane 1 has 393217.
        EXPECT_EQ(multi->GetPane(i)->GetId(), 393216 | i);
    }
    EXPECT_EQ(multi->GetSelectedIndex(), 0);

    // Ids keep growing: a rebuilt set does not reuse them.
    set.CreateDefaultViews();
    EXPECT_EQ(set.GetView(0)->GetId(), 7 * 65536);
}

// A set of user views (deletable) with the given flags.
void FillUserViews(CViewSet& set, std::initializer_list<BYTE> flags) {
    int i = 0;
    for (BYTE f : flags) {
        const std::string name = "v" + std::to_string(i++);
        set.AddView(CreateViewGraph(ViewKindRegistry{}, kViewFft3D, name.c_str(), 0, f, nullptr));
    }
}

TEST(ViewSet, DeletingViews) {
    CViewSet set;
    set.CreateDefaultViews();
    set.SetCurrentView(3);
    // A refused deletion returns 0, and so does an index out of range below. The result does not
    // tell whether a view went away; only the count does.
    EXPECT_EQ(set.DeleteView(3), 0);  // every default view has 0x02
    EXPECT_EQ(set.GetViewCount(), 7);
    EXPECT_EQ(set.DeleteView(99), 0);

    CViewSet users;
    FillUserViews(users, {0, 0, 0, 0});
    users.SetCurrentView(3);
    users.DeleteCurrentView();  // the last one, current: view 0 becomes current
    EXPECT_EQ(users.GetViewCount(), 3);
    EXPECT_EQ(users.GetCurrentIndex(), 0);

    CViewSet skip;
    FillUserViews(skip, {0, 0, kViewFlagSkip, 0});
    skip.SetCurrentView(1);
    // Deleting v1 leaves v0, v2 and v3, and index 1 is now v2. That view is to be skipped, so the
    // choice moves on to v3 at index 2.
    skip.DeleteCurrentView();  // the following view has 0x04: on to the one after it
    char name[kViewNameSize];
    EXPECT_STREQ(skip.GetCurrentView()->GetName(name), "v3");
    EXPECT_EQ(skip.GetCurrentIndex(), 2);

    CViewSet middle;
    FillUserViews(middle, {0, 0, 0});
    middle.SetCurrentView(2);
    // The index is not lowered to follow the view that was current. Here two views remain, index 2
    // lies past the end, and the set falls back to 0.
    middle.DeleteView(0);                    // a view before the current one: the index keeps its value
    EXPECT_EQ(middle.GetCurrentIndex(), 0);  // ... unless it lies beyond the new end
}

TEST(ViewSet, SteppingAndChoosingTheCurrentView) {
    CViewSet set;
    set.NextView();  // no views: nothing
    EXPECT_EQ(set.GetCurrentIndex(), 0);
    FillUserViews(set, {0, kViewFlagSkip, 0, kViewFlagSkip});
    set.NextView();
    EXPECT_EQ(set.GetCurrentIndex(), 2);  // view 1 is skipped
    set.NextView();
    EXPECT_EQ(set.GetCurrentIndex(), 0);  // wraps over view 3
    // Stepping back from 0 wraps to view 3, which is skipped as well, and ends at view 2.
    set.PrevView();
    EXPECT_EQ(set.GetCurrentIndex(), 2);
    // A chosen index is clamped to the range, unlike a step: it neither wraps nor avoids views
    // with the skip flag.
    set.SetCurrentView(-5);
    EXPECT_EQ(set.GetCurrentIndex(), 0);
    set.SetCurrentView(99);
    EXPECT_EQ(set.GetCurrentIndex(), 3);  // the last view, 0x04 or not

    CViewSet allSkipped;
    FillUserViews(allSkipped, {kViewFlagSkip, kViewFlagSkip});
    // Both views are skipped, so a search without a limit would never end. Two steps lead from 0
    // over 1 back to 0.
    allSkipped.NextView();  // bounded: stops after as many steps as views
    EXPECT_EQ(allSkipped.GetCurrentIndex(), 0);

    CViewSet single;
    FillUserViews(single, {0});
    single.PrevView();
    EXPECT_EQ(single.GetCurrentIndex(), 0);
}

TEST(ViewSet, CopyingAMultiViewCarriesItsPanes) {
    CViewSet set;
    set.AddView(NewMultiView("m", 1, 0, nullptr));
    CMultiView* source = MultiAt(set, 0);
    std::unique_ptr<CGraph2D> ty = NewTyGraph(1, 0, nullptr);
    std::unique_ptr<CGraph2D> fft = NewFft2DGraph(1, 1, nullptr);
    // The blocks are taken and filled while the test still owns the panes, since AddPane takes the
    // pointers over.
    auto* tyBlocks = dynamic_cast<CGraphSettingsBlocks*>(ty.get());
    auto* fftBlocks = dynamic_cast<CGraphSettingsBlocks*>(fft.get());
    tyBlocks->GetSettingsRecord()[10] = 0x5A;
    fftBlocks->GetSettingsRecord()[1000] = 0x33;
    // Byte 139 is the last of the 140 option bytes, so a copy that is one byte short is noticed.
    fftBlocks->GetOptionsBlock()[139] = 0x44;
    source->AddPane(ty);
    source->AddPane(fft);
    source->SetSelectedIndex(1);

    EXPECT_EQ(set.CopyView(0, "copy"), 0);
    ASSERT_EQ(set.GetViewCount(), 2);
    CMultiView* copy = MultiAt(set, 1);
    ASSERT_NE(copy, nullptr);
    char name[kViewNameSize];
    EXPECT_STREQ(copy->GetName(name), "copy");
    // The copy has no flags set, which is what allows DeleteView to remove it further down.
    EXPECT_EQ(copy->GetFlags(), 0);
    ASSERT_EQ(copy->CountPanes(), 2);
    EXPECT_EQ(copy->GetSelectedIndex(), 1);
    for (int i = 0; i < 2; ++i) {
        // Comparing whole blocks covers the three marked bytes and also everything that the copy
        // should have left at the same value.
        auto* a = dynamic_cast<CGraphSettingsBlocks*>(source->GetPane(i));
        auto* b = dynamic_cast<CGraphSettingsBlocks*>(copy->GetPane(i));
        EXPECT_EQ(copy->GetPane(i)->GetAnalysisType(), source->GetPane(i)->GetAnalysisType());
        EXPECT_TRUE(std::ranges::equal(a->GetSettingsRecord(), b->GetSettingsRecord()));
        EXPECT_TRUE(std::ranges::equal(a->GetOptionsBlock(), b->GetOptionsBlock()));
    }
    // The pane's id is built from the copy's own view id, 1 * 65536, and not from that of the
    // source view, which is 0.
    EXPECT_EQ(copy->GetPane(0)->GetId(), 65536 | 0);
    set.DeleteView(1);  // a copy can be deleted
    EXPECT_EQ(set.GetViewCount(), 1);

    // An FFT-3D copy carries its record; a main T-Y copy starts from its defaults.
    set.CreateDefaultViews();
    auto* fft3d = dynamic_cast<CGraphSettingsBlocks*>(set.GetView(2));
    fft3d->GetSettingsRecord()[5] = 7;
    set.CopyView(2, "fft");
    EXPECT_EQ(dynamic_cast<CGraphSettingsBlocks*>(set.GetView(7))->GetSettingsRecord()[5], 7);
    dynamic_cast<CGraphSettingsBlocks*>(set.GetView(0))->GetSettingsRecord()[5] = 7;
    set.CopyView(0, "abc");
    // For the main T-Y view the name passed in is ignored too: the copy has the default name, not
    // "abc", and byte 5 is 0 although the source holds 7.
    EXPECT_STREQ(set.GetView(8)->GetName(name), "ﾒｲﾝTY");
    EXPECT_EQ(dynamic_cast<CGraphSettingsBlocks*>(set.GetView(8))->GetSettingsRecord()[5], 0);
    // An index without a view adds nothing, so the count stays at seven default views and two
    // copies.
    set.CopyView(42, "none");
    EXPECT_EQ(set.GetViewCount(), 9);
}

TEST(ViewSet, ReplacingAView) {
    CViewSet set;
    set.CreateDefaultViews();
    std::unique_ptr<CViewGraph> replacement = NewBarGraph(0, nullptr);
    // The pointer is passed by reference and is emptied only when the set accepts the view. After
    // a refusal the caller still owns the replacement and can use it again, as the second call
    // does.
    set.ReplaceView(replacement, 0);  // the default views are fixed (0x40)
    EXPECT_NE(replacement, nullptr);
    FillUserViews(set, {0});
    // The id has to be read before the call, because the pointer is null once the view has been
    // taken.
    const int id = replacement->GetId();
    set.ReplaceView(replacement, 7);
    EXPECT_EQ(replacement, nullptr);
    EXPECT_EQ(set.GetView(7)->GetViewType(), kViewBarGraph);
    // AddView is where a view gets its running id. A view put in by ReplaceView keeps the id it
    // had, so the old view's id is gone from the set.
    EXPECT_EQ(set.GetView(7)->GetId(), id);  // not passed through AddView
}

// A stand-in for a registered kind: a bare pane of analysis type 50.
CGraph2D* CreateKind50(int layout, int position, CWnd* host) {
    return new CGraph2D(layout, position, 50, CViewGraph::kFamilyNone, host);
}

TEST(ViewSet, KindRegistriesReachEveryMultiView) {
    CViewSet set;
    set.CreateDefaultViews();
    // The second multi view is made before any kind is registered, so its entries can only arrive
    // by being passed on from the set.
    set.CopyView(6, "second multi");
    // Only the registration is tested: no pane of either kind is created, so both entries can
    // share one creating function.
    GraphKindEntry entry{50, "fifty", CreateKind50, nullptr, nullptr};
    EXPECT_EQ(set.AddGraphKind(entry), 0);
    GraphKindEntry other{51, "fifty-one", CreateKind50, nullptr, nullptr};
    EXPECT_EQ(set.AddGraphKind(other), 0);
    entry.name = "again";
    // The id decides what counts as a duplicate, not the name. The rejected entry must not touch
    // the stored one either, which is why the loop below still expects "fifty".
    EXPECT_EQ(set.AddGraphKind(entry), -1);  // duplicate id, in the set and in the copies
    for (int view : {6, 7}) {
        const GraphKindRegistry& kinds = MultiAt(set, view)->GetGraphKinds();
        ASSERT_EQ(kinds.Count(), 2);
        EXPECT_EQ(kinds.Get(0)->name, "fifty");
    }
    EXPECT_EQ(set.FindGraphKindIndex(51), 1);
    // The argument is an index, not an id. Removing index 0 takes out kind 50, and 51 moves down
    // to index 0 in the set and in the multi views alike.
    EXPECT_EQ(set.RemoveGraphKind(0), 0);
    EXPECT_EQ(set.RemoveGraphKind(5), -1);
    EXPECT_EQ(set.GetGraphKind(0)->id, 51);
    EXPECT_EQ(MultiAt(set, 7)->GetGraphKinds().Get(0)->id, 51);
    set.ClearGraphKinds();
    EXPECT_EQ(MultiAt(set, 6)->GetGraphKinds().Count(), 0);

    CViewRecordList& viewRecords = set.GetViewRecords();
    // View records are told apart by their type: the name is new here, but the main T-Y type is
    // already in the table.
    EXPECT_EQ(viewRecords.Add(MakeViewRecord("again", kViewMainTy, 0, 0)), -1);
    EXPECT_EQ(viewRecords.Add(MakeViewRecord("new", 9, 0, 0)), 0);
    // The seven default records take 0 to 6, so the new one is at 7, and index 8 in the next
    // removal is the first one out of range.
    EXPECT_EQ(viewRecords.FindIndexByType(9), 7);
    EXPECT_EQ(viewRecords.Remove(8), -1);
    std::vector<ViewRecord> records{MakeViewRecord("only", kViewBarGraph, 0, 0)};
    // Set replaces the whole list, the default records included, so one record is left and not
    // nine.
    viewRecords.Set(records);
    EXPECT_EQ(viewRecords.Count(), 1);
}

// A view that counts what reaches it.
class CountingView : public CViewGraph {
public:
    CountingView() : CViewGraph("count", 9, kFamilyNone, 0, 0, nullptr) {}
    intptr_t HandleNotice(const DisplayNotice& n) override {
        ++notices;
        return static_cast<intptr_t>(n.code) * 2;
    }
    void OnDataEvent(const DisplayNotice&) override { ++events; }
    int OnMessage(const DisplayNotice&) override {
        ++messages;
        return 0;
    }
    void BeginMonitor() override { ++monitors; }
    int notices = 0, events = 0, messages = 0, monitors = 0;
};

TEST(ViewSet, NoticesGoToTheCurrentViewAndEventsToEveryView) {
    CViewSet set;
    DisplayNotice notice;
    notice.code = 21;
    EXPECT_EQ(set.SendNotice(notice), 0);  // no views
    auto first = std::make_unique<CountingView>();
    auto second = std::make_unique<CountingView>();
    // Taken before the move, since the set owns the views from then on. The pointers stay usable
    // while the set is alive and the views are not deleted.
    CountingView* a = first.get();
    CountingView* b = second.get();
    set.AddView(std::move(first));
    set.AddView(std::move(second));
    set.SetCurrentView(1);
    // Code 21 comes back as 42, so SendNotice hands the current view's result through to the
    // caller.
    EXPECT_EQ(set.SendNotice(notice), 42);
    set.BroadcastNotice(notice);
    set.ForwardMessage(notice);
    set.PostDataEvent(notice);
    set.BeginMonitor();
    EXPECT_EQ(a->notices, 0);
    // One notice comes from SendNotice and one from BroadcastNotice. In spite of its name the
    // latter reaches the current view only, as the first view's count of 0 shows.
    EXPECT_EQ(b->notices, 2);
    // The sum shows that a forwarded message is delivered once, but not to which of the two views.
    EXPECT_EQ(a->messages + b->messages, 1);
    EXPECT_EQ(a->events + b->events, 2);
    EXPECT_EQ(a->monitors + b->monitors, 2);
}

TEST(ViewSet, SpectrumPanesHandTheirAnalysisRecords) {
    CViewSet set;
    set.CreateDefaultViews();
    EXPECT_EQ(set.GetViewType(6), kViewMulti);
    EXPECT_EQ(set.CountPanes(6), 4);
    // A view that is not a multi view reports 0 panes, and the type of a pane past the last one is
    // -1, so both questions can be asked of any view in the set without checking its kind first.
    EXPECT_EQ(set.CountPanes(0), 0);
    EXPECT_EQ(set.GetPaneAnalysisType(6, 1), kAnalysisFft2D);
    EXPECT_EQ(set.GetPaneAnalysisType(6, 4), -1);
    std::span<BYTE> record =
        dynamic_cast<CGraphSettingsBlocks*>(MultiAt(set, 6)->GetPane(1))->GetSettingsRecord();
    // The values are written into the pane's own record, so they appear in the result only if the
    // settings are read from the pane at the time of the call and not from a copy made earlier.
    WriteInt32At(record, kFftAmplitudeUnit, 4);  // the analysis record's unit
    WriteInt32At(record, 1162, 16);              // the averaging count
    // Both records start at zero, so the 4 and the 16 must have been filled in by the call.
    SpectrumAnalysisRecord analysis{};
    SpectrumAveraging averaging{};
    ASSERT_TRUE(set.GetPaneSpectrumSettings(6, 1, &analysis, &averaging));
    EXPECT_EQ(analysis.unit, 4);
    EXPECT_EQ(averaging.count, 16);
    EXPECT_FALSE(set.GetPaneSpectrumSettings(6, 0, &analysis, &averaging));  // a T-Y pane
    // View 0 is no multi view and has no pane 0, which gives false just as a pane of the wrong
    // type does.
    EXPECT_FALSE(set.GetPaneSpectrumSettings(0, 0, &analysis, &averaging));
}

}  // namespace
