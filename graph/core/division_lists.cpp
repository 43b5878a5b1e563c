/*
 * Generates the division tables from one stepping rule, with a text formatter for each unit, and
 * carries values between records and combos through the item data. A list is built on the first
 * call for it and then kept unchanged, so the spans handed out stay valid. DivisionItemData turns
 * a record value into the integer the items carry, and FindDivisionItem or SelectItemByData looks
 * that integer up; the two Selected functions read the choice back. The texts are for display and
 * are not parsed here.
 */
#include "graph/core/division_lists.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/gui/controls.h"

void FillPlotScaleCombo(CComboBox& combo, PlotScaleList list) {
    combo.ResetContent();
    for (int i = 0; i < ScaleItemCount(list); ++i)
        combo.SetItemData(combo.AddString(ScaleItemText(list, i)), ScaleItemData(list, i));
}

namespace {

constexpr std::int32_t kSteps[5] = {1, 2, 4, 5, 8};

// Entry i: 10^(i div 5) x unit x (1, 2, 4, 5, 8)[i mod 5].
std::int32_t SequenceValue(int i, std::int32_t unit) {
    std::int32_t decade = 1;
    for (int d = 0; d < i / 5; ++d) decade *= 10;
    // With unit 100, i = 7 gives decade 10 and step 4, so 4000, which TimeText shows as "  4 ms".
    // The longest lists end at 800,000,000 (i = 34 with unit 100, i = 44 with unit 1); three items
    // more would pass the 32-bit range.
    return decade * unit * kSteps[i % 5];
}

std::vector<DivisionItem> MakeList(int count, std::int32_t unit, std::string (*text)(std::int32_t)) {
    std::vector<DivisionItem> list;
    for (int i = 0; i < count; ++i) {
        const std::int32_t data = SequenceValue(i, unit);
        list.push_back({text(data), data});
    }
    return list;
}

// The whole-number division drops nothing for the listed values: from 1000 us on they are
// multiples of 1000, from 1000000 us on multiples of 1000000.
std::string TimeText(std::int32_t us) {
    char text[16];
    if (us < 1000)
        std::snprintf(text, sizeof text, "%3d us", us);
    else if (us < 1000000)
        std::snprintf(text, sizeof text, "%3d ms", us / 1000);
    else
        std::snprintf(text, sizeof text, "%3d s ", us / 1000000);
    return text;
}

std::string FrequencyText(std::int32_t hz) {
    char text[16];
    if (hz < 1000)
        std::snprintf(text, sizeof text, "%3d Hz", hz);
    else
        std::snprintf(text, sizeof text, "%2dk Hz", hz / 1000);
    return text;
}

std::string AmplitudeText(std::int32_t data) {
    char value[16];
    // %g writes both ends of the list without an exponent: 1 gives 0.0001 and 800000000 gives
    // 80000.
    std::snprintf(value, sizeof value, "%g", data * 0.0001);
    char text[16];
    std::snprintf(text, sizeof text, "%-6s", value);
    return text;
}

std::string OrderText(std::int32_t orders) {
    char text[16];
    std::snprintf(text, sizeof text, "%2d ord", orders);
    return text;
}

std::string DecadeText(std::int32_t decades) {
    char text[16];
    std::snprintf(text, sizeof text, "E%d", decades);
    return text;
}

std::vector<DivisionItem> MakeRotationList(const char* unit) {
    std::vector<DivisionItem> list;
    for (int i = 0; i < 21; ++i) {
        const std::int32_t data = SequenceValue(i, 1);
        char text[24];
        std::snprintf(text, sizeof text, "%5d %s", data, unit);
        list.push_back({text, data});
    }
    return list;
}

}  // namespace

std::span<const DivisionItem> TimeDivisionList() {
    static const std::vector<DivisionItem> list = MakeList(35, 100, TimeText);
    return list;
}

std::span<const DivisionItem> FrequencyDivisionList() {
    static const std::vector<DivisionItem> list = MakeList(25, 1, FrequencyText);
    return list;
}

std::span<const DivisionItem> AmplitudeDivisionList() {
    static const std::vector<DivisionItem> list = MakeList(45, 1, AmplitudeText);
    return list;
}

std::span<const DivisionItem> DecadeDivisionList() {
    static const std::vector<DivisionItem> list = [] {
        std::vector<DivisionItem> items;
        for (std::int32_t d = 1; d <= 6; ++d) items.push_back({DecadeText(d), d});
        return items;
    }();
    return list;
}

std::span<const DivisionItem> OrderDivisionList() {
    static const std::vector<DivisionItem> list = MakeList(10, 1, OrderText);
    return list;
}

const char* RotationUnitText(int rotationUnit) {
    return rotationUnit == 0 ? "rpm" : rotationUnit == 1 ? "km/h" : "Hz";
}

std::span<const DivisionItem> RotationDivisionList(int rotationUnit) {
    // All three lists are built on the first call, whichever unit is asked for.
    static const std::vector<DivisionItem> rpm = MakeRotationList(RotationUnitText(0));
    static const std::vector<DivisionItem> kmh = MakeRotationList(RotationUnitText(1));
    static const std::vector<DivisionItem> hz = MakeRotationList(RotationUnitText(2));
    return rotationUnit == 0 ? rpm : rotationUnit == 1 ? kmh : hz;
}

std::int32_t DivisionItemData(double value, double scale) {
    // INT32_MIN can serve as "no item" because the division lists hold positive data only.
    const double scaled = value * scale;
    // A value no item can carry finds none.
    if (!std::isfinite(scaled) || std::fabs(scaled) > 2.0e9) return INT32_MIN;
    // Rounds, because a product such as 0.0007 x 10000 may land a hair below 7 and truncation
    // would then miss the item. The limit above keeps the result within 32 bits.
    return static_cast<std::int32_t>(std::lround(scaled));
}

int FindDivisionItem(std::span<const DivisionItem> list, std::int32_t data) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].data == data) return static_cast<int>(i);
    }
    return -1;
}

void FillDivisionCombo(CComboBox& combo, std::span<const DivisionItem> list) {
    combo.ResetContent();
    for (const DivisionItem& item : list) {
        const int at = combo.AddString(item.text);
        // Going through intptr_t keeps the sign, so a data of -1 is read back as -1 by the
        // functions below.
        combo.SetItemData(at, static_cast<DWORD_PTR>(static_cast<std::intptr_t>(item.data)));
    }
}

int SelectItemByData(CComboBox& combo, std::intptr_t data) {
    const int count = combo.GetCount();
    for (int i = 0; i < count; ++i) {
        if (static_cast<std::intptr_t>(combo.GetItemData(i)) == data) return combo.SetCurSel(i);
    }
    // The fallback moves the selection itself, so reading the combo later gives the first item's
    // data and not the one asked for.
    return count > 0 ? combo.SetCurSel(0) : -1;
}

std::intptr_t SelectedItemData(const CComboBox& combo, std::intptr_t fallback) {
    const int selected = combo.GetCurSel();
    // The missing selection stays visible to the caller, unlike in SelectedOrFirstItemData: the
    // FFT page stores it as channel -1.
    return selected < 0 ? fallback : static_cast<std::intptr_t>(combo.GetItemData(selected));
}

std::intptr_t SelectedOrFirstItemData(const CComboBox& combo, std::intptr_t fallback) {
    const int selected = combo.GetCurSel();
    if (selected >= 0) return static_cast<std::intptr_t>(combo.GetItemData(selected));
    return combo.GetCount() > 0 ? static_cast<std::intptr_t>(combo.GetItemData(0)) : fallback;
}
