// The last two pages of the tracking family: "解析ﾊﾟﾗﾒｰﾀ(2)" (smoothing of the tracking result and
// the order peak width, on the TrackGraphSettings working copy) and, for the Campbell graphs,
// "ｷｬﾝﾍﾞﾙ" (order lines, circle colours, minimum level, hidden and highlighted orders on the
// CampbellSettings working copy; the order tables are kept by the page but not shown).
// User-interface thread only.
#pragma once

#include <vector>

#include "graph/core/settings_page.h"
#include "graph/tracking/track_graph_settings.h"
#include "graph/tracking/tracking_display_pages.h"

constexpr int kTrackSmoothingTypeCombo = 1788;
constexpr int kTrackSmoothingCountCombo = 1789;
constexpr int kTrackPeakWidthCombo = 1790;
constexpr int kTrackPeakWidthLabel = 2640;

constexpr int kCampbellStartEdit = 1044;
constexpr int kCampbellEndEdit = 1045;
constexpr int kCampbellStepEdit = 1046;
constexpr int kCampbellLineColor = 1875;
constexpr int kCampbellLineStyle = 1876;
constexpr int kCampbellLineWidth = 1877;
constexpr int kCampbellCircleColor = 1881;
constexpr int kCampbellOverSizeColor = 1882;
constexpr int kCampbellMinLevelEdit = 1048;
constexpr int kCampbellAllDataCheck = 1868;
constexpr int kCampbellHiddenGroup = 1871;
constexpr int kCampbellHiddenList = 1069;
constexpr int kCampbellShowAllButton = 1070;
constexpr int kCampbellHighlightGroup = 1873;
constexpr int kCampbellHighlightCheck = 1872;
constexpr int kCampbellHighlightList = 1075;
constexpr int kCampbellHighlightStepCombo = 1874;
constexpr int kCampbellAddButton = 1071;
constexpr int kCampbellDeleteButton = 1072;
constexpr int kCampbellHighlightColor = 1880;
constexpr int kCampbellHighlightStyle = 1878;
constexpr int kCampbellHighlightWidth = 1879;

// More order lines than this are not listed: a tiny step over a wide range would never end.
inline constexpr int kCampbellOrderListLimit = 4096;

class CTrackingAnalysisGraphPage : public CSettingsPage {
public:
    CTrackingAnalysisGraphPage() : CSettingsPage(kTrackAnalysisGraphPageId) {}
    void Setup(TrackGraphSettings* record, int graphKind, int monitoring, int parameterLock);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void Store() override;

private:
    void FollowSmoothingType();

    TrackGraphSettings* record_ = nullptr;
    int graphKind_ = kAnalysisCbTrack2D;
};

class CTrackingCampbellPage : public CSettingsPage {
public:
    CTrackingCampbellPage() : CSettingsPage(kTrackCampbellPageId) {}
    void Setup(CampbellSettings* record, int monitoring, int parameterLock);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void Store() override;

    // The orders listed in the hidden-order list, in list order.
    const std::vector<float>& GetListedOrders() const { return orders_; }
    const std::vector<float>& GetHighlightedOrders() const { return highlights_; }

private:
    struct Range {
        float start, end, step;
    };
    Range ReadRange() const;
    void BuildOrderList();
    void FillHighlightList(const Range& range);
    void OnRangeKillFocus();

    CampbellSettings* record_ = nullptr;
    std::vector<float> orders_;      // the value of each item of the hidden-order list
    std::vector<float> highlights_;  // the highlighted orders while the page runs
    bool initialised_ = false;
};
