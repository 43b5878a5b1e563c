/*
 * Two constant tables, one of 3-D views and one of panes, drive the registration: each row becomes
 * a descriptor saying how the graph is created, how its slider counts and which settings it
 * carries to another graph. The settings hook, registered last, takes the record from the
 * request's blocks and installs a page set in the dialog. The pages edit private copies, and
 * Commit writes them over the caller's records, which must therefore outlive the page set. The
 * Campbell record is attached by a second call, after the page set is installed and before its
 * pages are added.
 */
#include "graph/tracking/tracking_family.h"

#include <memory>
#include <new>

#include "graph/core/graph_family.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/graph_settings_dlg.h"
#include "graph/core/long_print_dlg.h"
#include "graph/tracking/campbell_graph.h"
#include "graph/tracking/cr_track3d_graph.h"
#include "graph/tracking/freq_track3d_graph.h"
#include "graph/tracking/track3d_graph.h"
#include "graph/tracking/track_contour_graph.h"
#include "graph/tracking/track_graph_base.h"
#include "graph/tracking/track_graph_settings.h"
#include "graph/tracking/track_order_graph.h"
#include "graph/tracking/tracking_analysis_page.h"
#include "graph/tracking/tracking_campbell_pages.h"
#include "graph/tracking/tracking_display_pages.h"
#include "manager/view_types.h"

namespace {

// The tab of the analysis page, which the parameter command opens.
constexpr int kAnalysisTab = 3;

struct TrackView {
    int kind;
    int longPaperMode;
    // The order-tracking views keep their Z axis in the frame's bars, hold the slider's thumb and
    // cannot show a running monitor.
    bool orderTracking;
};
// The frequency view alone has orderTracking false, so its descriptor gets refreshAfterZSteps,
// holdsThumbTrack and notWhileMonitoring all false.
constexpr TrackView kViews[] = {
    {kViewCrTrack3D, kLongPrintCrTracking, true},
    {kViewCbTrack3D, kLongPrintCbTracking, true},
    {kViewFreqTrack3D, kLongPrintFreqTracking, false},
};

struct TrackPane {
    int kind;
    const char* comboText;
    // The 2D graphs count the frames of their range from its span.
    bool spanCount;
};
// A new row also needs its own createPane line in RegisterTrackingFamily, because the factories
// take the kind as a template argument. Its number must keep the variant in the tens digit.
constexpr TrackPane kPanes[] = {
    {kAnalysisCrTrack2D, "定比T 回転次数比", true},
    {kAnalysisCrTrackRpm, "定比T rpmﾄﾗｯｷﾝｸﾞ", false},
    {kAnalysisCrTrackContour, "定比T ｶﾗｰｺﾝﾀｰ", false},
    {kAnalysisCrTrackCampbell, "定比T ｷｬﾝﾍﾞﾙ", false},
    {kAnalysisCbTrack2D, "定幅T 回転次数比", true},
    {kAnalysisCbTrackRpm, "定幅T rpmﾄﾗｯｷﾝｸﾞ", false},
    {kAnalysisCbTrackContour, "定幅T ｶﾗｰｺﾝﾀｰ", false},
    {kAnalysisCbTrackCampbell, "定幅T ｷｬﾝﾍﾞﾙ", false},
    {kAnalysisFreqTrack2D, "周波数T 2D", true},
    {kAnalysisFreqTrackRpm, "周波数T rpmﾄﾗｯｷﾝｸﾞ", false},
    {kAnalysisFreqTrackContour, "周波数T ｶﾗｰｺﾝﾀｰ", false},
};

// The caller's records are held by plain pointer and the working copies are owned. The pages get
// pointers into the copies, so the copies are declared before the pages and are destroyed after
// them.
class TrackingSettingsPages : public SettingsFamilyPages {
public:
    // Dereferences the record to make the copy, so it must not be null; SetTrackingSettings tests
    // that first.
    TrackingSettingsPages(TrackGraphSettings* record, int graphKind, int monitoring, int parameterLock)
        : record_(record),
          copy_(std::make_unique<TrackGraphSettings>(*record)),
          graphKind_(graphKind),
          monitoring_(monitoring),
          parameterLock_(parameterLock) {}

    // Must run before AddPages, which tests the copy and hands its address to the page; a later
    // call would free the copy under that page. A null record drops the copy, and the Campbell
    // page is then left out.
    void SetCampbell(CampbellSettings* record) {
        campbell_ = record;
        campbellCopy_ = record ? std::make_unique<CampbellSettings>(*record) : nullptr;
    }

    void AddPages(CGraphSettingsDlg& dialog) override {
        display_.Setup(copy_.get(), graphKind_, monitoring_);
        plot_.Setup(copy_.get(), graphKind_);
        cursor_.Setup(copy_.get(), graphKind_);
        analysis_.Setup(copy_.get(), graphKind_, monitoring_, parameterLock_);
        analysisGraph_.Setup(copy_.get(), graphKind_, monitoring_, parameterLock_);
        dialog.AddPage(&display_, "表示");
        dialog.AddPage(&plot_, "ﾌﾟﾛｯﾄ");
        dialog.AddPage(&cursor_, "ｶｰｿﾙ");
        // Fourth page added, index 3 counted from 0. kAnalysisTab relies on this place, so a page
        // inserted above would make the parameter command open the wrong tab.
        dialog.AddPage(&analysis_, "解析ﾊﾟﾗﾒｰﾀ");
        dialog.AddPage(&analysisGraph_, "解析ﾊﾟﾗﾒｰﾀ(2)");
        if (campbellCopy_) {
            campbellPage_.Setup(campbellCopy_.get(), monitoring_, parameterLock_);
            dialog.AddPage(&campbellPage_, "ｷｬﾝﾍﾞﾙ");
        }
    }
    // The amplitude unit chosen on the analysis page decides the scales the display offers.
    void AfterStore(CSettingsPage* page) override {
        // Display and analysis pages share copy_, so once the analysis page is stored the display
        // page can read the new unit from it.
        if (page == &analysis_) display_.RefreshAmplitudeAxis();
    }
    // Replaces the whole records, so anything written to them elsewhere while the pages were open
    // is lost. Until this call the caller's records stay as they were.
    void Commit() override {
        *record_ = *copy_;
        if (campbell_ && campbellCopy_) *campbell_ = *campbellCopy_;
    }

private:
    TrackGraphSettings* record_;
    std::unique_ptr<TrackGraphSettings> copy_;
    CampbellSettings* campbell_ = nullptr;
    // Null when the graph has no Campbell record; AddPages and Commit both test it.
    std::unique_ptr<CampbellSettings> campbellCopy_;
    int graphKind_;
    int monitoring_;
    int parameterLock_;
    CTrackingDisplayPage display_;
    CTrackingPlotPage plot_;
    CTrackingCursorPage cursor_;
    CTrackingAnalysisPage analysis_;
    CTrackingAnalysisGraphPage analysisGraph_;
    CTrackingCampbellPage campbellPage_;
};

// The pages know a 3-D view by its variant's 3-D graph kind.
int GraphKindOf(int kind) {
    switch (kind) {
        case kViewCrTrack3D:
        case kViewCbTrack3D:
        case kViewFreqTrack3D:
            return Track3DGraphKind(TrackVariantOf(kind));
        default:
            return kind;
    }
}

// Returns false before touching the dialog when the blocks hold no tracking record. Otherwise it
// installs the pages, opened on the analysis tab if the request asks for parameters and on the
// first tab if not.
bool SetUpTrackingPages(CGraphSettingsDlg& dialog, const GraphSettingsRequest& request) {
    TrackGraphSettings* record = RecordOf<TrackGraphSettings>(request.blocks);
    if (!record) return false;
    // The graph averaging over its range (first options word 0) keeps its analysis parameters.
    const std::span<BYTE> options = request.blocks->GetOptionsBlock();
    // The size test guards the 4-byte read: a missing or short options block leaves the parameters
    // unlocked. A first word of 0 gives lock 1, any other value gives 0.
    const int lock = options.size() >= 4 && ReadInt32At(options, 0) == 0 ? 1 : 0;
    const int kind = GraphKindOf(request.graphKind);
    SetTrackingSettings(dialog, record, kind, request.parameters ? kAnalysisTab : 0, request.monitoring,
                        lock);
    const std::span<BYTE> campbell = request.blocks->GetCampbellSettings();
    // Comes after SetTrackingSettings, since SetCampbellSettings looks for the installed page set.
    // The bytes are used as a CampbellSettings only when their size matches exactly.
    if (IsCampbellKind(kind) && campbell.size() == sizeof(CampbellSettings))
        SetCampbellSettings(dialog, reinterpret_cast<CampbellSettings*>(campbell.data()));
    return true;
}

// The tracking record a pane takes from another pane of its variant: a Campbell pane's Y axis is
// its own.
void FitTrackRecord(std::span<BYTE> record, int newKind, int oldKind) {
    // Read once, before a branch below can rewrite the axis. Any nonzero scale word counts as
    // logarithmic.
    const bool logY = ReadInt32At(record, kTrackYAxis + kAxisScale) != 0;
    if (IsCampbellKind(newKind)) {
        // A logarithmic axis from another pane is not converted for the Campbell pane but reset.
        if (logY) {
            ResetAxisAt(record, kTrackYAxis);
        } else {
            // A linear axis keeps its divisions but is moved to start at 0, and its end is
            // recomputed to agree: 8 divisions of 10 give 0 to 80.
            WriteDoubleAt(record, kTrackYAxis + kAxisPosition, 0.0);
            const double end = ReadInt32At(record, kTrackYAxis + kAxisDivisionCount) *
                               ReadDoubleAt(record, kTrackYAxis + kAxisDivision);
            WriteDoubleAt(record, kTrackYAxis + kAxisEnd, end);
        }
    } else if (IsCampbellKind(oldKind) && logY) {
        // The reverse direction: a logarithmic Y axis is not taken out of a Campbell pane. A
        // linear one passes unchanged, as does any axis between two panes that are not Campbell.
        ResetAxisAt(record, kTrackYAxis);
    }
}

// The analysis type is a template argument so that each kind gets a function of its own with just
// the three arguments createPane is given. The two templates below do the same for their panes.
template <int AnalysisType>
CGraph2D* NewTrackPaneOf(int paneLayout, int panePosition, CWnd* hostView) {
    return NewTrackOrderPane(paneLayout, panePosition, AnalysisType, hostView);
}

template <int AnalysisType>
CGraph2D* NewCampbellPaneOf(int paneLayout, int panePosition, CWnd* hostView) {
    return NewTrackCampbellPane(paneLayout, panePosition, AnalysisType, hostView);
}

template <int AnalysisType>
CGraph2D* NewContourRpmPaneOf(int paneLayout, int panePosition, CWnd* hostView) {
    return NewTrackContourRpmPane(paneLayout, panePosition, AnalysisType, hostView);
}

// The unnamed int is ignored. With nothrow a failed allocation gives null instead of an exception,
// so the caller must test the result; the two factories below behave alike.
CViewGraph* NewCbTrack3DView(const char* name, int, BYTE flags, CWnd* hostView) {
    return new (std::nothrow) CCbTrack3DGraph(name, flags, hostView);
}

CViewGraph* NewCrTrack3DView(const char* name, int, BYTE flags, CWnd* hostView) {
    return new (std::nothrow) CCrTrack3DGraph(name, flags, hostView);
}

CViewGraph* NewFreqTrack3DView(const char* name, int, BYTE flags, CWnd* hostView) {
    return new (std::nothrow) CFreqTrack3DGraph(name, flags, hostView);
}

}  // namespace

// The text is a string literal from the table, so the caller may keep the pointer and must not
// free it.
const char* TrackKindTitle(int analysisType) {
    for (const TrackPane& pane : kPanes)
        if (pane.kind == analysisType) return pane.comboText;
    return "";
}

void SetTrackingSettings(CGraphSettingsDlg& dialog, TrackGraphSettings* record, int graphKind, int initialTab,
                         int monitoring, int parameterLock) {
    if (!record) return;
    // The dialog takes ownership of the page set, while the record stays the caller's.
    dialog.SetFamilyPages(
        CViewGraph::kFamilyTracking, initialTab,
        std::make_unique<TrackingSettingsPages>(record, graphKind, monitoring, parameterLock));
}

void SetCampbellSettings(CGraphSettingsDlg& dialog, CampbellSettings* record) {
    // The cast gives null when the dialog has no pages or those of another family, and the call
    // then does nothing.
    if (auto* pages = dynamic_cast<TrackingSettingsPages*>(dialog.GetFamilyPages()))
        pages->SetCampbell(record);
}

void RegisterTrackingFamily(GraphFamilyRegistry& registry) {
    RegisterTrackingSettingsTemplates();
    for (const TrackView& view : kViews) {
        GraphKindDescriptor d;
        d.kind = view.kind;
        d.view = true;
        d.family = CViewGraph::kFamilyTracking;
        // The last branch takes every view kind not named before it, so a further row in kViews
        // needs its own case here.
        d.createView = view.kind == kViewCrTrack3D   ? NewCrTrack3DView
                       : view.kind == kViewCbTrack3D ? NewCbTrack3DView
                                                     : NewFreqTrack3DView;
        d.longPaperMode = view.longPaperMode;
        d.slider = {SliderStep::kGraph, SliderRange::kGraphCount};
        d.refreshAfterZSteps = view.orderTracking;
        d.holdsThumbTrack = view.orderTracking;
        d.notWhileMonitoring = view.orderTracking;
        d.carry = {kTrackSettingsSize};
        registry.Add(d);
    }
    for (const TrackPane& pane : kPanes) {
        GraphKindDescriptor d;
        d.kind = pane.kind;
        d.comboText = pane.comboText;
        d.family = CViewGraph::kFamilyTracking;
        // The kinds differ, so at most one of these tests assigns a factory to a row.
        if (pane.kind == kAnalysisCbTrack2D) d.createPane = NewTrackPaneOf<kAnalysisCbTrack2D>;
        if (pane.kind == kAnalysisCrTrack2D) d.createPane = NewTrackPaneOf<kAnalysisCrTrack2D>;
        if (pane.kind == kAnalysisCbTrackCampbell) d.createPane = NewCampbellPaneOf<kAnalysisCbTrackCampbell>;
        if (pane.kind == kAnalysisCrTrackCampbell) d.createPane = NewCampbellPaneOf<kAnalysisCrTrackCampbell>;
        if (pane.kind == kAnalysisFreqTrack2D) d.createPane = NewTrackPaneOf<kAnalysisFreqTrack2D>;
        if (pane.kind == kAnalysisCbTrackContour) d.createPane = NewContourRpmPaneOf<kAnalysisCbTrackContour>;
        if (pane.kind == kAnalysisCbTrackRpm) d.createPane = NewContourRpmPaneOf<kAnalysisCbTrackRpm>;
        if (pane.kind == kAnalysisCrTrackContour) d.createPane = NewContourRpmPaneOf<kAnalysisCrTrackContour>;
        if (pane.kind == kAnalysisCrTrackRpm) d.createPane = NewContourRpmPaneOf<kAnalysisCrTrackRpm>;
        if (pane.kind == kAnalysisFreqTrackContour)
            d.createPane = NewContourRpmPaneOf<kAnalysisFreqTrackContour>;
        if (pane.kind == kAnalysisFreqTrackRpm) d.createPane = NewContourRpmPaneOf<kAnalysisFreqTrackRpm>;
        d.slider = {SliderStep::kGraph, pane.spanCount ? SliderRange::kSpanCount : SliderRange::kGraphCount};
        // Panes carry within their variant (type / 10); the frequency variant keeps its Y axis.
        const int variant = pane.kind / 10;
        d.carry = {kTrackSettingsSize, kTrackOptionsSize, true, variant, IsCampbellKind(pane.kind)};
        // The frequency rows include no Campbell kind, so their records need no fitting of the Y
        // axis.
        if (variant != kAnalysisFreqTrack2D / 10) d.carry.fit = FitTrackRecord;
        registry.Add(d);
    }
    // Uses the same family number as the descriptors and SetFamilyPages; the three must agree for
    // the dialog to find its pages.
    registry.AddSettingsFamily({CViewGraph::kFamilyTracking, SetUpTrackingPages});
}
