// The division lists of the settings pages: their texts and item data, the record-to-item
// lookup by the nearest integer, and the value-combo rule (an absent value selects the first
// item).
#include "graph/core/division_lists.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/gui/controls.h"

namespace {

// One row of the table: the list under test, its expected size and one expected item. The size is
// repeated on every row of a list, so adding or removing an item makes all rows of that list fail,
// not only the shifted ones.
struct ListCase {
    const char* list;
    std::span<const DivisionItem> (*get)();
    std::size_t count;
    int index;
    const char* text;
    std::int32_t data;
};

class DivisionListTable : public ::testing::TestWithParam<ListCase> {};

TEST_P(DivisionListTable, ItemHoldsItsTextAndData) {
    const ListCase& c = GetParam();
    const auto list = c.get();
    // The size is asserted before the indexing, because a span does not check its bounds; a list
    // that has become shorter ends the test here.
    ASSERT_EQ(list.size(), c.count) << c.list;
    EXPECT_EQ(list[c.index].text, c.text) << c.list << " " << c.index;
    EXPECT_EQ(list[c.index].data, c.data) << c.list << " " << c.index;
}

// The data are whole numbers in a fixed unit for each list: microseconds for time, so 800 s is
// 800000000; Hz for frequency; ten-thousandths for amplitude, so 0.0001 is 1 and 80000 is
// 800000000, which still fits 32 bits. A decade item holds only its exponent. The padding spaces
// belong to the texts and are compared too.
INSTANTIATE_TEST_SUITE_P(
    Lists, DivisionListTable,
    ::testing::Values(ListCase{"time", TimeDivisionList, 35, 0, "100 us", 100},
                      ListCase{"time", TimeDivisionList, 35, 3, "500 us", 500},
                      ListCase{"time", TimeDivisionList, 35, 5, "  1 ms", 1000},
                      ListCase{"time", TimeDivisionList, 35, 19, "800 ms", 800000},
                      ListCase{"time", TimeDivisionList, 35, 20, "  1 s ", 1000000},
                      ListCase{"time", TimeDivisionList, 35, 34, "800 s ", 800000000},
                      ListCase{"frequency", FrequencyDivisionList, 25, 0, "  1 Hz", 1},
                      ListCase{"frequency", FrequencyDivisionList, 25, 14, "800 Hz", 800},
                      ListCase{"frequency", FrequencyDivisionList, 25, 15, " 1k Hz", 1000},
                      ListCase{"frequency", FrequencyDivisionList, 25, 24, "80k Hz", 80000},
                      ListCase{"amplitude", AmplitudeDivisionList, 45, 0, "0.0001", 1},
                      ListCase{"amplitude", AmplitudeDivisionList, 45, 5, "0.001 ", 10},
                      ListCase{"amplitude", AmplitudeDivisionList, 45, 10, "0.01  ", 100},
                      ListCase{"amplitude", AmplitudeDivisionList, 45, 22, "4     ", 40000},
                      ListCase{"amplitude", AmplitudeDivisionList, 45, 44, "80000 ", 800000000},
                      ListCase{"order", OrderDivisionList, 10, 0, " 1 ord", 1},
                      ListCase{"order", OrderDivisionList, 10, 9, "80 ord", 80},
                      ListCase{"decade", DecadeDivisionList, 6, 0, "E1", 1},
                      ListCase{"decade", DecadeDivisionList, 6, 5, "E6", 6}));

// The unit number changes only the text's suffix: item 20 holds 10000 both as rpm (unit 0) and as
// Hz (unit 5). Units 2 and 5 both read Hz.
TEST(RotationDivisionList, CarriesTheUnitOfTheRotationAxis) {
    struct Case {
        int unit;
        int index;
        const char* text;
        std::int32_t data;
    };
    for (const Case& c :
         {Case{0, 0, "    1 rpm", 1}, Case{0, 15, " 1000 rpm", 1000}, Case{0, 20, "10000 rpm", 10000},
          Case{1, 7, "   40 km/h", 40}, Case{2, 13, "  500 Hz", 500}, Case{5, 20, "10000 Hz", 10000}}) {
        const auto list = RotationDivisionList(c.unit);
        ASSERT_EQ(list.size(), 21u);
        EXPECT_EQ(list[c.index].text, c.text) << c.unit << " " << c.index;
        EXPECT_EQ(list[c.index].data, c.data) << c.unit << " " << c.index;
    }
}

TEST(DivisionLookup, RecordValuesFindTheirItemByTheNearestInteger) {
    // ms against microseconds; amplitudes x 10000; float noise does not miss the item.
    EXPECT_EQ(FindDivisionItem(TimeDivisionList(), DivisionItemData(0.1, 1000.0)), 0);
    // 499.9999999 ms times 1000 is 499999.9999, which rounds to 500000, the item just before 800
    // ms at 19. Truncation would give 499999 and miss it.
    EXPECT_EQ(FindDivisionItem(TimeDivisionList(), DivisionItemData(499.9999999, 1000.0)), 18);
    // 0.00019999 times 10000 is 1.9999, rounded to 2, the second amplitude item.
    EXPECT_EQ(FindDivisionItem(AmplitudeDivisionList(), DivisionItemData(0.00019999, 10000.0)), 1);
    // After rounding, the match is exact: no item holds 3 Hz, and a neighbour is not taken in its
    // place.
    EXPECT_EQ(FindDivisionItem(FrequencyDivisionList(), DivisionItemData(3.0, 1.0)), -1);
    // A value no item can hold finds nothing instead of overflowing.
    EXPECT_EQ(FindDivisionItem(TimeDivisionList(), DivisionItemData(1e300, 1000.0)), -1);
    // NaN has no nearest integer, so it must be sorted out before any conversion to an integer.
    EXPECT_EQ(FindDivisionItem(TimeDivisionList(), DivisionItemData(std::nan(""), 1000.0)), -1);
}

// The steps share one combo and build on each other: each selection is the starting state of the
// next check, so their order matters.
TEST(DivisionLookup, ComboSelectsByItemDataAndFallsBackToTheFirstItem) {
    CWnd host;
    ASSERT_TRUE(host.Create("host", 0, RECT{0, 0, 200, 100}, nullptr));
    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST, RECT{0, 0, 100, 20}, &host, 1));
    FillDivisionCombo(combo, FrequencyDivisionList());
    ASSERT_EQ(combo.GetCount(), 25);
    EXPECT_EQ(combo.GetLBText(15), " 1k Hz");
    SelectItemByData(combo, 500);
    EXPECT_EQ(combo.GetCurSel(), 13);
    // The second argument is the answer for an empty selection. No item holds -7, so it cannot be
    // mistaken for item data.
    EXPECT_EQ(SelectedItemData(combo, -7), 500);
    // 3 is absent, so the selection moves from item 13 to item 0 instead of staying or being
    // cleared.
    SelectItemByData(combo, 3);
    EXPECT_EQ(combo.GetCurSel(), 0);
    // With the selection cleared the two readers differ: one returns the given -7, the other the
    // data of the first item, 1 for 1 Hz.
    combo.SetCurSel(-1);
    EXPECT_EQ(SelectedItemData(combo, -7), -7);
    EXPECT_EQ(SelectedOrFirstItemData(combo, -7), 1);
    // Negative data (the "Non" item of the channel lists) survive the item-data word.
    combo.ResetContent();
    // The cast through the signed pointer-sized type keeps all upper bits set, so the word reads
    // back as -1 and not as 4294967295 on 64-bit targets.
    combo.SetItemData(combo.AddString("Non"), static_cast<DWORD_PTR>(static_cast<std::intptr_t>(-1)));
    combo.SetItemData(combo.AddString("ch1"), 1);
    SelectItemByData(combo, -1);
    EXPECT_EQ(SelectedItemData(combo, 0), -1);
}

}  // namespace
