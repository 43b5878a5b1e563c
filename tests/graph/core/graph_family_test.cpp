// A family plugs in through its descriptors alone: the dummy family of the tests appears in the
// factory, opens its own page in the graph settings dialog, and leaves nothing behind.
#include "graph/core/graph_family.h"

#include <gtest/gtest.h>

#include "graph/core/graph_factory.h"
#include "graph/core/graph_settings_cmd.h"
#include "graph/core/multi_view.h"
#include "graph/core/view_set.h"
#include "graph/dummy_family.h"
#include "manager/data_file_manager.h"
#include "manager/state_flags.h"
#include "manager/view_types.h"
#include "platform/gui/dialog.h"
#include "settings_fixture.h"

namespace {

using namespace dummyfamily;

// The inner block bounds the registration: the family object adds the kind and its destructor
// takes it out, so the lookups after the block must fail. The pane is declared after the family
// and is therefore destroyed first.
TEST(GraphFamilies, ARegisteredFamilysPaneIsBuiltByTheFactoryAndGoesWithItsRegistration) {
    {
        ScopedDummyFamily family;
        const std::unique_ptr<CGraph2D> pane = CreateGraph2D(GraphKindRegistry{}, 1, 1, kKind, nullptr);
        auto* dummy = dynamic_cast<DummyGraph*>(pane.get());
        ASSERT_NE(dummy, nullptr);
        EXPECT_EQ(dummy->GetAnalysisType(), kKind);
        EXPECT_EQ(dummy->GetFamily(), kSettingsFamily);
        EXPECT_EQ(dummy->GetPanePosition(), 1);
        // Listed among the pane kinds in analysis-type order, after the tracking kinds.
        const std::vector<const GraphKindDescriptor*> kinds = GraphFamilies().PaneKinds();
        // Calling front or back on an empty vector is undefined, so an empty list ends the test
        // here.
        ASSERT_FALSE(kinds.empty());
        EXPECT_EQ(kinds.back()->kind, kKind);
        EXPECT_EQ(kinds.front()->kind, kAnalysisTy);
    }
    EXPECT_EQ(GraphFamilies().FindPane(kKind), nullptr);
    // With the descriptor gone, the factory answers null for the same arguments that built a pane
    // above.
    EXPECT_EQ(CreateGraph2D(GraphKindRegistry{}, 1, 1, kKind, nullptr), nullptr);
}

TEST(GraphFamilies, AKindOrSettingsFamilyIsRegisteredOnce) {
    // A registry local to the test keeps these entries out of the shared one behind
    // GraphFamilies().
    GraphFamilyRegistry registry;
    GraphKindDescriptor pane;
    pane.kind = kAnalysisTy;
    // The copy keeps the same kind number and differs in the view flag alone, which is enough for
    // the registry to treat it as another kind.
    GraphKindDescriptor view = pane;
    view.view = true;
    EXPECT_EQ(registry.Add(pane), 0);
    EXPECT_EQ(registry.Add(pane), -1);
    // A view type and an analysis type of the same number are different kinds.
    EXPECT_EQ(registry.Add(view), 0);
    EXPECT_EQ(registry.AddSettingsFamily({1, nullptr}), 0);
    EXPECT_EQ(registry.AddSettingsFamily({1, nullptr}), -1);
    // Each lookup must return the entry of its own sort, although both share the number.
    EXPECT_FALSE(registry.FindPane(kAnalysisTy)->view);
    EXPECT_TRUE(registry.FindView(kAnalysisTy)->view);
}

// The kind's carry rule alone decides what a pane of it takes over: nothing without one; with one,
// a copy takes the record as it is and a change of kind takes it through the rule's fit.
TEST(GraphFamilies, AKindsCarryRuleDecidesWhatItsPanesTakeOver) {
    for (const bool rule : {false, true}) {
        // The callback adjusts the family's descriptor. In the first round it leaves it alone, so
        // the kind has no carry rule.
        ScopedDummyFamily family([rule](GraphKindDescriptor& d) {
            if (!rule) return;
            // Eight bytes cover the two 32-bit integers the test uses: the value at offset 0 and
            // the mark of the fit at offset 4.
            d.carry.recordSize = 8;
            d.carry.fit = [](std::span<BYTE> record, int newKind, int oldKind) {
                // The fit leaves the first integer alone and writes both kinds into the second, so
                // the record itself shows whether the fit has run.
                WriteInt32At(record, 4, newKind * 100 + oldKind);
            };
        });
        DummyGraph source(1, 0, nullptr);
        WriteInt32At(source.record, 0, 7);
        DummyGraph copy(1, 1, nullptr);
        CopyPaneSettings(&copy, &source, GraphKindRegistry{});
        EXPECT_EQ(ReadInt32At(copy.record, 0), rule ? 7 : 0);
        // A plain copy does not go through the fit, so the second integer stays 0 even when the
        // rule exists.
        EXPECT_EQ(ReadInt32At(copy.record, 4), 0);
        DummyGraph changed(1, 2, nullptr);
        CarryPaneSettings(&changed, &source, GraphKindRegistry{});
        EXPECT_EQ(ReadInt32At(changed.record, 0), rule ? 7 : 0);
        // Carrying goes through the fit even though both panes are of the same kind here, hence
        // kKind in both places of the sum.
        EXPECT_EQ(ReadInt32At(changed.record, 4), rule ? kKind * 100 + kKind : 0);
    }
}

// Opens the settings dialog on a dummy pane placed inside the default multi view. The tests write
// the pane's record, run the command and read the record back.
class DummySettings : public ::testing::Test {
protected:
    void SetUp() override {
        settingstest::RegisterSettingsResources();
        dm.SetStateFlags(kStateConditionOpen);
        ASSERT_TRUE(host.Create("host", 0, RECT{0, 0, 1000, 700}, nullptr));
        // The order matters: the host window exists before the views receive it, the default views
        // exist before one is looked up, and the pane is changed to the dummy kind before it is
        // fetched and cast.
        views.SetHostView(&host);
        views.CreateDefaultViews();
        views.SetCurrentView(views.FindView(kViewMulti, nullptr, 0));
        multi = dynamic_cast<CMultiView*>(views.GetCurrentView());
        ASSERT_NE(multi, nullptr);
        multi->ChangePaneType(kKind, 0);
        multi->SetSelectedIndex(0);
        dummy = dynamic_cast<DummyGraph*>(multi->GetPane(0));
        ASSERT_NE(dummy, nullptr);
    }

    // Declared first, so the kind is registered before the views are built and stays registered
    // until they are destroyed.
    ScopedDummyFamily family;
    CDataFileManager dm;
    CWnd host;
    CViewSet views;
    // Both pointers refer to objects reached through the view set and are not deleted by the
    // fixture.
    CMultiView* multi = nullptr;
    DummyGraph* dummy = nullptr;
};

TEST_F(DummySettings, BothCommandsOpenTheFamilysPageAndOkStoresIntoTheRecord) {
    WriteInt32At(dummy->record, 0, 7);
    std::string shown;
    std::string caption;
    plat::ScopedDialogResponder responder;
    // The responder plays the user: it runs when the dialog opens, notes the value shown, types 42
    // and presses OK. The same answer serves both commands.
    responder.On(kGraphSettingsDlgId, [&](CDialog& dlg) {
        auto& settings = static_cast<CGraphSettingsDlg&>(dlg);
        ASSERT_NE(settings.GetPage(0), nullptr);
        // The family supplies a single page, so index 1 has none.
        EXPECT_EQ(settings.GetPage(1), nullptr);
        EXPECT_EQ(settings.GetFamily(), kSettingsFamily);
        shown = settings.GetPage(0)->GetDlgItemText(kValueEdit);
        settings.GetPage(0)->SetDlgItemText(kValueEdit, "42");
        plat::PressDialogButton(dlg, IDOK);
    });
    EXPECT_EQ(RunGraphSettings(views, &dm, &host, true), IDOK);
    EXPECT_EQ(shown, "7");
    EXPECT_EQ(ReadInt32At(dummy->record, 0), 42);
    EXPECT_EQ(RunGraphSettings(views, &dm, &host, false), IDOK);
    // The second dialog starts from what the first one stored, so it shows 42 where the first
    // showed 7.
    EXPECT_EQ(shown, "42");
}

// The edit is made in the page's control and then cancelled, so the 7 in the record must survive.
TEST_F(DummySettings, CancelLeavesTheRecordAsItWas) {
    WriteInt32At(dummy->record, 0, 7);
    plat::ScopedDialogResponder responder;
    responder.On(kGraphSettingsDlgId, [&](CDialog& dlg) {
        static_cast<CGraphSettingsDlg&>(dlg).GetPage(0)->SetDlgItemText(kValueEdit, "42");
        plat::PressDialogButton(dlg, IDCANCEL);
    });
    EXPECT_EQ(RunGraphSettings(views, &dm, &host, false), IDCANCEL);
    EXPECT_EQ(ReadInt32At(dummy->record, 0), 7);
}

}  // namespace
