/*
 * Fills two settings pages from borrowed records and writes the edited values back. On each page
 * Setup hands over the record, OnInitDialog loads the controls from it, OnCommand keeps dependent
 * controls in step, and Store copies the controls back. The Campbell page also keeps two vectors
 * beside its controls: orders_ mirrors the hidden-order list item by item, and highlights_ holds
 * the highlighted orders themselves. Both are refreshed when a range field loses focus, and Store
 * builds the record's order tables from them.
 */
#include "graph/tracking/tracking_campbell_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "graph/core/division_lists.h"
#include "platform/gui/controls.h"
#include "platform/gui/messages.h"

namespace {

void AddItem(CComboBox& combo, const std::string& text, std::intptr_t data) {
    combo.SetItemData(combo.AddString(text), static_cast<DWORD_PTR>(data));
}

// %g drops trailing zeros, so 2.0 reads "2" and 2.5 reads "2.5". The text is for display only;
// matching is done on the floats in orders_.
std::string FormatOrder(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// The entries in use of an order table; unused ones (all bits set) are not orders.
std::vector<float> UsedOrders(const float (&table)[kCampbellOrderTableSize], std::int32_t count) {
    std::vector<float> orders;
    // The clamp keeps a damaged count from reading past the table or running negative.
    const int n = std::clamp(count, 0, kCampbellOrderTableSize);
    // A float with all bits set is a NaN, and NaN >= 0 is false, so this one test drops unused
    // entries as well as negative ones.
    for (int i = 0; i < n; ++i)
        if (table[i] >= 0.0f) orders.push_back(table[i]);
    return orders;
}

// Every slot is first set to the unused pattern, so no old order survives behind a shorter list.
// Orders beyond the table size are dropped, and count is what was really copied: three orders give
// three values, count 3 and unused slots after them.
void WriteOrders(float (&table)[kCampbellOrderTableSize], std::int32_t& count,
                 const std::vector<float>& orders) {
    std::memset(table, 0xFF, sizeof table);
    const std::size_t n = std::min<std::size_t>(orders.size(), kCampbellOrderTableSize);
    std::copy_n(orders.begin(), n, table);
    count = static_cast<std::int32_t>(n);
}

}  // namespace

// ---- analysis graph page

void CTrackingAnalysisGraphPage::Setup(TrackGraphSettings* record, int graphKind, int, int) {
    // The page only borrows the record, which must outlive it. OnInitDialog and Store dereference
    // the pointer unchecked, so Setup has to run first.
    record_ = record;
    graphKind_ = graphKind;
}

// The count matters only with a smoothing type other than 0, so it is greyed for type 0. This
// reads the combo, not the record, and must therefore run after the type has been selected.
void CTrackingAnalysisGraphPage::FollowSmoothingType() {
    const CComboBox* type = Combo(kTrackSmoothingTypeCombo);
    EnableItem(kTrackSmoothingCountCombo, type && SelectedOrFirstItemData(*type, 0) != 0);
}

BOOL CTrackingAnalysisGraphPage::OnInitDialog() {
    CSettingsPage::OnInitDialog();
    if (CComboBox* c = Combo(kTrackSmoothingTypeCombo)) {
        c->ResetContent();
        AddItem(*c, "なし", 0);
        AddItem(*c, "ﾀｲﾌﾟ-1", 1);
        AddItem(*c, "ﾀｲﾌﾟ-2", 2);
        SelectItemByData(*c, record_->smoothingType);
    }
    if (CComboBox* c = Combo(kTrackSmoothingCountCombo)) {
        c->ResetContent();
        for (int n = 1; n <= 8; ++n) AddItem(*c, std::to_string(n), n);
        SelectItemByData(*c, record_->smoothingCount);
    }
    if (CComboBox* c = Combo(kTrackPeakWidthCombo)) {
        c->ResetContent();
        for (int n : {1, 3, 5, 7, 9}) AddItem(*c, std::to_string(n), n);
        SelectItemByData(*c, record_->orderPeakWidth);
    }
    // This relies on the constant-bandwidth kinds being numbered consecutively from the 3-D view
    // to the Campbell graph.
    const bool constantBandwidth =
        graphKind_ >= kGraphKindCbTrack3D && graphKind_ <= kAnalysisCbTrackCampbell;
    ShowItem(kTrackPeakWidthLabel, constantBandwidth);
    ShowItem(kTrackPeakWidthCombo, constantBandwidth);
    // Only the 3-D views and the rpm-track graphs smooth their result.
    const int group = TrackGroupOf(graphKind_);
    EnableItem(kTrackSmoothingTypeCombo, group == kTrackGroupView3D || group == kTrackGroupRpm);
    FollowSmoothingType();
    return TRUE;
}

BOOL CTrackingAnalysisGraphPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kTrackSmoothingTypeCombo && HIWORD(wParam) == CBN_SELCHANGE) {
        FollowSmoothingType();
        return TRUE;
    }
    return CSettingsPage::OnCommand(wParam, lParam);
}

void CTrackingAnalysisGraphPage::Store() {
    // If a combo does not exist, the record's present value is handed back and the field stays
    // unchanged.
    auto data = [this](int id, std::int32_t fallback) {
        const CComboBox* combo = Combo(id);
        return combo ? static_cast<std::int32_t>(SelectedOrFirstItemData(*combo, fallback)) : fallback;
    };
    record_->orderPeakWidth = data(kTrackPeakWidthCombo, record_->orderPeakWidth);
    record_->smoothingType = data(kTrackSmoothingTypeCombo, record_->smoothingType);
    record_->smoothingCount = data(kTrackSmoothingCountCombo, record_->smoothingCount);
}

// ---- Campbell page

void CTrackingCampbellPage::Setup(CampbellSettings* record, int, int) {
    record_ = record;
}

// Returns a range that BuildOrderList can walk upwards: reversed limits are swapped, a negative
// step loses its sign and a zero step becomes 1. Entering 10, 2 and -2 gives 2 to 10 in steps of
// 2. The edits themselves are not altered.
CTrackingCampbellPage::Range CTrackingCampbellPage::ReadRange() const {
    Range range{static_cast<float>(EditNumber(kCampbellStartEdit)),
                static_cast<float>(EditNumber(kCampbellEndEdit)),
                static_cast<float>(EditNumber(kCampbellStepEdit))};
    if (range.start > range.end) std::swap(range.start, range.end);
    range.step = range.step == 0.0f ? 1.0f : std::fabs(range.step);
    return range;
}

// Rebuilds orders_ and the list box together so that index i means the same order in both; the
// selection code depends on this. Start 1, end 3 and step 0.5 give 1, 1.5, 2, 2.5 and 3. Resetting
// the list loses its selection, which callers must save beforehand.
void CTrackingCampbellPage::BuildOrderList() {
    const Range range = ReadRange();
    orders_.clear();
    CListBox* list = dynamic_cast<CListBox*>(GetDlgItem(kCampbellHiddenList));
    if (list) list->ResetContent();
    for (float v = range.start; v <= range.end && orders_.size() < kCampbellOrderListLimit; v += range.step) {
        orders_.push_back(v);
        if (list) list->SetItemData(list->AddString(FormatOrder(v)), static_cast<DWORD_PTR>(std::trunc(v)));
        // At 16777216, for example, adding 1 gives the same float again, and without this exit the
        // list would fill with copies up to the limit.
        if (v + range.step == v) break;  // a step too small for the float to move on
    }
}

// Filters only what is displayed; highlights_ itself keeps the orders outside the range.
void CTrackingCampbellPage::FillHighlightList(const Range& range) {
    CListBox* list = dynamic_cast<CListBox*>(GetDlgItem(kCampbellHighlightList));
    if (!list) return;
    list->ResetContent();
    for (float order : highlights_)
        if (order >= range.start && order <= range.end) list->AddString(FormatOrder(order));
}

BOOL CTrackingCampbellPage::OnInitDialog() {
    CSettingsPage::OnInitDialog();
    const CampbellSettings& r = *record_;
    if (CComboBox* c = Combo(kCampbellHighlightStepCombo)) {
        c->ResetContent();
        for (int n : {1, 2, 3, 6, 12, 24, 36}) AddItem(*c, std::to_string(n), n);
    }
    SetEditFormat(kCampbellStartEdit, "%g", r.firstOrder);
    SetEditFormat(kCampbellEndEdit, "%g", r.lastOrder);
    SetEditFormat(kCampbellStepEdit, "%g", r.orderLineStep);
    SetOffFlag(kCampbellAllDataCheck, r.orderLinesOnly);
    SetEditFormat(kCampbellMinLevelEdit, "%g", r.minLevel);
    // The list is computed from the edits, so the three range fields must be filled before this
    // call.
    BuildOrderList();
    if (CListBox* list = dynamic_cast<CListBox*>(GetDlgItem(kCampbellHiddenList))) {
        // The comparison is exact: a stored order is selected again only if stepping through the
        // range produces the identical float.
        for (float hidden : UsedOrders(r.hiddenOrders, r.hiddenOrderCount))
            for (std::size_t i = 0; i < orders_.size(); ++i)
                if (orders_[i] == hidden) list->SetSel(static_cast<int>(i), TRUE);
    }
    SetOffFlag(kCampbellHighlightCheck, r.highlightOff);
    highlights_ = UsedOrders(r.highlightOrders, r.highlightOrderCount);
    FillHighlightList(ReadRange());
    SetSwatchColor(kCampbellLineColor, r.orderLineColor);
    SetSwatchColor(kCampbellHighlightColor, r.highlightColor);
    SetSwatchColor(kCampbellCircleColor, r.circleColor);
    SetSwatchColor(kCampbellOverSizeColor, r.overSizeColor);
    FillLineCombos(kCampbellLineStyle, kCampbellLineWidth, r.orderLineStyle, r.orderLineWidth);
    FillLineCombos(kCampbellHighlightStyle, kCampbellHighlightWidth, r.highlightStyle, r.highlightWidth);
    // Hidden controls keep their contents and selection, so Store can still read them and carry
    // the order tables through.
    for (int id :
         {kCampbellHiddenGroup, kCampbellHiddenList, kCampbellShowAllButton, kCampbellHighlightGroup,
          kCampbellHighlightCheck, kCampbellHighlightList, kCampbellHighlightStepCombo, kCampbellAddButton,
          kCampbellDeleteButton, kCampbellHighlightColor, kCampbellHighlightStyle, kCampbellHighlightWidth})
        ShowItem(id, false);
    // Set last, so that OnCommand ignores focus changes of the range fields until both lists have
    // been built.
    initialised_ = true;
    return TRUE;
}

// Carries the selection over a rebuild: the selected values are collected while orders_ still
// matches the old list, then looked up in the new one. Indexes could not be kept, because order 4
// may move from item 3 to item 1.
void CTrackingCampbellPage::OnRangeKillFocus() {
    std::vector<float> kept;
    CListBox* list = dynamic_cast<CListBox*>(GetDlgItem(kCampbellHiddenList));
    if (list)
        for (std::size_t i = 0; i < orders_.size(); ++i)
            if (list->GetSel(static_cast<int>(i)) > 0) kept.push_back(orders_[i]);
    BuildOrderList();
    if (list)
        for (float order : kept) {
            const auto found = std::find(orders_.begin(), orders_.end(), order);
            if (found != orders_.end()) list->SetSel(static_cast<int>(found - orders_.begin()), TRUE);
        }
    const Range range = ReadRange();
    // This removes the orders for good, not just from view. With highlights 1, 5 and 12, narrowing
    // the range to 1 to 10 drops 12, and widening it later does not bring it back.
    std::erase_if(highlights_, [&](float order) { return order < range.start || order > range.end; });
    FillHighlightList(range);
}

BOOL CTrackingCampbellPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    // Notification codes are shared between control types, so the control id has to be checked
    // along with the code.
    if (initialised_ && HIWORD(wParam) == EN_KILLFOCUS &&
        (id == kCampbellStartEdit || id == kCampbellEndEdit || id == kCampbellStepEdit)) {
        OnRangeKillFocus();
        return TRUE;
    }
    if (HIWORD(wParam) == CBN_SELCHANGE && (id == kCampbellLineStyle || id == kCampbellHighlightStyle)) {
        FollowLineStyle(id, id == kCampbellLineStyle ? kCampbellLineWidth : kCampbellHighlightWidth, true);
        return TRUE;
    }
    return CSettingsPage::OnCommand(wParam, lParam);
}

void CTrackingCampbellPage::Store() {
    CampbellSettings& r = *record_;
    r.firstOrder = static_cast<float>(EditNumber(kCampbellStartEdit));
    r.lastOrder = static_cast<float>(EditNumber(kCampbellEndEdit));
    const float step = static_cast<float>(EditNumber(kCampbellStepEdit));
    r.orderLineStep = step > 0.0f ? step : 1.0f;
    r.orderLinesOnly = OffFlag(kCampbellAllDataCheck);
    r.minLevel = EditNumber(kCampbellMinLevelEdit);
    std::vector<float> hidden;
    // GetSel answers a negative value on error, hence the test for greater than 0 rather than for
    // non-zero.
    if (const CListBox* list = dynamic_cast<const CListBox*>(GetDlgItem(kCampbellHiddenList)))
        for (std::size_t i = 0; i < orders_.size(); ++i)
            if (list->GetSel(static_cast<int>(i)) > 0) hidden.push_back(orders_[i]);
    WriteOrders(r.hiddenOrders, r.hiddenOrderCount, hidden);
    r.highlightOff = OffFlag(kCampbellHighlightCheck);
    WriteOrders(r.highlightOrders, r.highlightOrderCount, highlights_);
    r.orderLineColor = SwatchColor(kCampbellLineColor, r.orderLineColor);
    r.orderLineStyle = SelectedLineStyle(kCampbellLineStyle);
    r.orderLineWidth = SelectedLineWidth(kCampbellLineWidth);
    r.highlightColor = SwatchColor(kCampbellHighlightColor, r.highlightColor);
    r.highlightStyle = SelectedLineStyle(kCampbellHighlightStyle);
    r.highlightWidth = SelectedLineWidth(kCampbellHighlightWidth);
    r.circleColor = SwatchColor(kCampbellCircleColor, r.circleColor);
    r.overSizeColor = SwatchColor(kCampbellOverSizeColor, r.overSizeColor);
}
