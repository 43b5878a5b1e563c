// The line-style and line-width combos and the drop-down combo on a dialog template.
#include "controls/line_combo.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/drop_down_combo.h"
#include "platform/gui/dialog.h"
#include "platform/recording_dc.h"

namespace {

// The dialog id and the four item ids below must match between the template and the data exchange.
constexpr UINT kComboDlg = 9102;
constexpr int kStyleCombo = 1101;
constexpr int kWidthCombo = 1102;
constexpr int kDropCombo = 1103;
constexpr int kOtherEdit = 1104;

const DlgTemplate kTemplate{
    kComboDlg,
    "線",
    160,
    100,
    "ＭＳ Ｐゴシック",
    9,
    {{DlgItemKind::ComboBox, kStyleCombo, "", 10, 10, 80, 60, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED},
     {DlgItemKind::ComboBox, kWidthCombo, "", 10, 30, 80, 60, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED},
     {DlgItemKind::ComboBox, kDropCombo, "", 10, 50, 80, 60, CBS_DROPDOWNLIST},
     {DlgItemKind::Edit, kOtherEdit, "", 10, 70, 80, 12, WS_BORDER}}};

// Holds the three combos under test. They get their windows from the data exchange when the dialog
// opens, so the tests use them only inside RunComboDlg.
class ComboDlg : public CDialog {
public:
    ComboDlg() : CDialog(kComboDlg) {}
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, kStyleCombo, style);
        DDX_Control(pDX, kWidthCombo, width);
        DDX_Control(pDX, kDropCombo, drop);
    }
    CLineStyleCombo style;
    CLineWidthCombo width;
    CDropDownCombo drop;
};

// Opens the dialog and calls act while it is up. The responder must be in place before DoModal,
// which returns after act is done; the combos' windows are not to be used later than that.
void RunComboDlg(const std::function<void(ComboDlg&)>& act) {
    plat::RegisterDialogTemplates(&kTemplate, 1);
    plat::ScopedDialogResponder responder;
    responder.On(kComboDlg, [&](CDialog& d) { act(static_cast<ComboDlg&>(d)); });
    ComboDlg dlg;
    dlg.DoModal();
}

// The lines DrawItem draws for position `item` of a 90 x 15 item.
std::vector<CRecordingDC::Call> Draw(CLineCombo& combo, UINT item, UINT state,
                                     std::vector<std::string>* texts) {
    // The recording DC keeps the drawing calls, so the tests check pens, points and texts rather
    // than pixels.
    CRecordingDC dc;
    DRAWITEMSTRUCT draw;
    draw.itemID = item;
    draw.itemState = state;
    draw.hDC = &dc;
    draw.rcItem = RECT{0, 0, 90, 15};
    combo.DrawItem(&draw);
    std::vector<CRecordingDC::Call> lines;
    for (const auto& call : dc.calls()) {
        if (call.op == "Polyline") lines.push_back(call);
        // Texts are collected only for callers that pass a vector; null means they are not wanted.
        if (call.op == "TextOut" && texts) texts->push_back(call.text);
    }
    return lines;
}

TEST(LineCombos, SelectionsAbsentFromTheListKeepThePreviousOneAndAnEmptyOneReadsMinusOne) {
    RunComboDlg([](ComboDlg& dlg) {
        // The odd starting values 77 and 9 show whether a failed query writes to its output.
        int value = 77;
        LineComboItem item{9, "x"};
        EXPECT_EQ(dlg.style.GetSelectedValue(value), -1);  // nothing filled, nothing selected
        dlg.style.Init(true, 15);
        dlg.width.Init(true, 15);
        EXPECT_EQ(dlg.style.GetCount(), 5);
        EXPECT_EQ(dlg.width.GetCount(), 4);
        // Filling the list selects nothing, so the query still gives -1 until a style is selected.
        EXPECT_EQ(dlg.style.GetSelectedValue(value), -1);
        EXPECT_EQ(dlg.style.GetSelectedItem(item), -1);
        EXPECT_EQ(value, 77);
        EXPECT_EQ(item.value, 9);
        // Index -1 asks for the height of the selection field, which must take the height given to
        // Init like the list's items.
        EXPECT_EQ(dlg.style.GetItemHeight(-1), 15);

        dlg.style.SelectStyle(PS_DASH);
        // The return value is the position in the list and the output is the style. They differ
        // here: PS_DASH has the value 1 but stands at position 2.
        EXPECT_EQ(dlg.style.GetSelectedValue(value), 2);  // dash is the third entry
        EXPECT_EQ(value, PS_DASH);
        // Neither 5 nor -1 is a style in the list, so the dash stays selected instead of the
        // selection being cleared.
        dlg.style.SelectStyle(5);
        dlg.style.SelectStyle(-1);
        EXPECT_EQ(dlg.style.GetSelectedItem(item), 2);
        EXPECT_EQ(item.text, "破線");

        dlg.width.SelectWidth(4);
        // Width 3 is not offered, so it is not rounded to a neighbour; width 4 at position 2
        // stays.
        dlg.width.SelectWidth(3);
        EXPECT_EQ(dlg.width.GetSelectedValue(value), 2);
        EXPECT_EQ(value, 4);
    });
}

TEST(LineCombos, ItemsShowTheirSampleAndNameOrTheSampleAcrossTheItem) {
    RunComboDlg([](ComboDlg& dlg) {
        dlg.style.Init(true, 15);
        // The width combo is filled without names and the style combo with them, to compare both
        // layouts.
        dlg.width.Init(false, 15);
        std::vector<std::string> texts;
        std::vector<CRecordingDC::Call> lines = Draw(dlg.style, 1, 0, &texts);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].penStyle, PS_DOT);
        EXPECT_EQ(lines[0].pen.lopnColor, RGB(0, 0, 0));
        EXPECT_EQ(lines[0].points.front().x, 0);
        // Beside a name the sample takes the first third of the item, 90 / 3 = 30 pixels.
        EXPECT_EQ(lines[0].points.back().x, 30);
        // The line lies at half the item's height in whole pixels: 15 / 2 = 7.
        EXPECT_EQ(lines[0].points.front().y, 7);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0], "点線");

        texts.clear();
        lines = Draw(dlg.width, 3, ODS_SELECTED, &texts);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].penWidth, 6);
        // A selected item draws its sample in white instead of black, to stand out on the
        // selection's background.
        EXPECT_EQ(lines[0].pen.lopnColor, RGB(255, 255, 255));
        EXPECT_EQ(lines[0].points.back().x, 90);  // no name: across the item
        EXPECT_TRUE(texts.empty());

        // The list can be filled again in place; from now on the same combo draws names.
        dlg.width.FillItems(true);
        lines = Draw(dlg.width, 3, 0, nullptr);
        ASSERT_EQ(lines.size(), 1u);
        // Beside a name the sample ends one pen width earlier, at 24 for the 6-pixel pen, which
        // keeps the thick line's end off the name.
        EXPECT_EQ(lines[0].points.back().x, 30 - 6);
        // An empty selection field, or a position past the table, draws the background alone.
        EXPECT_TRUE(Draw(dlg.width, 0xFFFFFFFFu, 0, nullptr).empty());
        EXPECT_TRUE(Draw(dlg.style, 7, 0, nullptr).empty());
    });
}

TEST(DropDownCombo, ItsListGrowsOnTheFirstFocusOnly) {
    RunComboDlg([](ComboDlg& dlg) {
        // The height is read before any focus, since the first focus changes it.
        const int dropped = dlg.drop.GetDroppedHeight();
        RECT box{};
        dlg.drop.GetWindowRect(&box);
        dlg.drop.SendMessage(WM_SETFOCUS);
        EXPECT_EQ(dlg.drop.GetDroppedHeight(), dropped + 100);
        // The resized flag remembers that the list has grown; without it each focus would add
        // another 100 pixels.
        EXPECT_EQ(dlg.drop.resized, 1);
        dlg.drop.SendMessage(WM_SETFOCUS);
        EXPECT_EQ(dlg.drop.GetDroppedHeight(), dropped + 100);
        RECT after{};
        dlg.drop.GetWindowRect(&after);
        EXPECT_EQ(after.bottom - after.top, box.bottom - box.top);  // the field keeps its size
    });
}

}  // namespace
