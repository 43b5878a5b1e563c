#include "graph/tracking/tracking_family.h"

#include "graph/core/graph_family.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/long_print_dlg.h"
#include "manager/view_types.h"

namespace {

// The tracking panes' display options (first word 1: follow the time position) are not saved;
// a Campbell pane saves its CampbellSettings after the tracking settings.
constexpr SettingsLayout kTrackLayout{kTrackSettingsSize, kTrackOptionsSize, false, 0};
constexpr SettingsLayout kCampbellLayout{kTrackSettingsSize, kTrackOptionsSize, false, kCampbellSettingsSize};

struct TrackView {
    int kind;
    int longPaperMode;
    // The order-tracking views keep their Z axis in the frame's bars, hold the slider's thumb and
    // cannot show a running monitor.
    bool orderTracking;
};
constexpr TrackView kViews[] = {
    {kViewCrTrack3D, kLongPrintCrTracking, true},
    {kViewCbTrack3D, kLongPrintCbTracking, true},
    {kViewFreqTrack3D, kLongPrintFreqTracking, false},
};

struct TrackPane {
    int kind;
    const char* name;
    const char* comboText;
    bool campbell;
    // The 2D graphs count the frames of their range from its span.
    bool spanCount;
};
constexpr TrackPane kPanes[] = {
    {kAnalysisCrTrack2D, "CCrTrack2DGraph", "定比T 回転次数比", false, true},
    {kAnalysisCrTrackRpm, "CCrTrackRpmGraph", "定比T rpmﾄﾗｯｷﾝｸﾞ", false, false},
    {kAnalysisCrTrackContour, "CCrTrackContourGraph", "定比T ｶﾗｰｺﾝﾀｰ", false, false},
    {kAnalysisCrTrackCampbell, "CCrTrackCampbellGraph", "定比T ｷｬﾝﾍﾞﾙ", true, false},
    {kAnalysisCbTrack2D, "CCbTrack2DGraph", "定幅T 回転次数比", false, true},
    {kAnalysisCbTrackRpm, "CCbTrackRpmGraph", "定幅T rpmﾄﾗｯｷﾝｸﾞ", false, false},
    {kAnalysisCbTrackContour, "CCbTrackContourGraph", "定幅T ｶﾗｰｺﾝﾀｰ", false, false},
    {kAnalysisCbTrackCampbell, "CCbTrackCampbellGraph", "定幅T ｷｬﾝﾍﾞﾙ", true, false},
    {kAnalysisFreqTrack2D, "CFreqTrack2DGraph", "周波数T 2D", false, true},
    {kAnalysisFreqTrackRpm, "CFreqTrackRpmGraph", "周波数T rpmﾄﾗｯｷﾝｸﾞ", false, false},
    {kAnalysisFreqTrackContour, "CFreqTrackContourGraph", "周波数T ｶﾗｰｺﾝﾀｰ", false, false},
};

}  // namespace

void RegisterTrackingFamily(GraphFamilyRegistry& registry) {
    for (const TrackView& view : kViews) {
        GraphKindDescriptor d;
        d.kind = view.kind;
        d.view = true;
        d.name = "CTrack3DGraph";
        d.family = CViewGraph::kFamilyTracking;
        d.layout = {kTrackSettingsSize, 0};
        d.longPaperMode = view.longPaperMode;
        d.slider = {SliderStep::kGraph, SliderRange::kGraphCount};
        d.enableKey = view.kind;
        d.refreshAfterZSteps = view.orderTracking;
        d.holdsThumbTrack = view.orderTracking;
        d.notWhileMonitoring = view.orderTracking;
        registry.Add(d);
    }
    for (const TrackPane& pane : kPanes) {
        GraphKindDescriptor d;
        d.kind = pane.kind;
        d.name = pane.name;
        d.comboText = pane.comboText;
        d.family = CViewGraph::kFamilyTracking;
        d.layout = pane.campbell ? kCampbellLayout : kTrackLayout;
        d.optionsLeadingOnes = 1;
        d.slider = {SliderStep::kGraph, pane.spanCount ? SliderRange::kSpanCount : SliderRange::kGraphCount};
        d.enableKey = 100 + pane.kind;
        registry.Add(d);
    }
}
