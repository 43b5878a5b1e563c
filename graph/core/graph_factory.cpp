#include "graph/core/graph_factory.h"

#include <new>

#include "graph/core/multi_view.h"
#include "graph/core/placeholder_graphs.h"
#include "graph/spectrum/fft2d_graph.h"
#include "graph/timeseries/bar_graph.h"
#include "graph/timeseries/main_ty_graph.h"
#include "graph/timeseries/ty_graph.h"
#include "manager/view_types.h"

namespace {

struct PaneKind {
    int analysisType;
    int family;
    SettingsLayout layout;
    int optionsLeadingOnes;
    const char* name;
};

// The built-in pane kinds: their settings families, record layouts and the class each stands for.
constexpr PaneKind kPaneKinds[] = {
    {kAnalysisTy, CViewGraph::kFamilyTy, {kTySettingsSize, 0}, 0, "CTyGraph"},
    {kAnalysisXy, CViewGraph::kFamilyTy, {kTySettingsSize, 0}, 0, "CXyGraph"},
    {kAnalysisFft2D, CViewGraph::kFamilySpectrum, {kFftSettingsSize, kFftOptionsSize}, 3, "CFft2DGraph"},
    {kAnalysisFftContour, CViewGraph::kFamilySpectrum, {kFftSettingsSize, 0}, 0, "CFftContourGraph"},
    {kAnalysisTransferFunction,
     CViewGraph::kFamilySpectrum,
     {kFftSettingsSize, kFftOptionsSize},
     3,
     "CTransferFunctionGraph"},
    {kAnalysisCoherence,
     CViewGraph::kFamilySpectrum,
     {kFftSettingsSize, kFftOptionsSize},
     3,
     "CCoherenceGraph"},
    {kAnalysisCrossSpectrum,
     CViewGraph::kFamilySpectrum,
     {kFftSettingsSize, kFftOptionsSize},
     3,
     "CCrossSpectrumGraph"},
    {kAnalysisAutoCorrelation,
     CViewGraph::kFamilyCorrelation,
     {kCorrSettingsSize, kCorrOptionsSize},
     1,
     "CAutoCorrelationGraph"},
    {kAnalysisCrossCorrelation,
     CViewGraph::kFamilyCorrelation,
     {kCorrSettingsSize, kCorrOptionsSize},
     1,
     "CCrossCorrelationGraph"},
    {kAnalysisCrTrack2D, CViewGraph::kFamilyTracking, {kTrackSettingsSize, 0}, 0, "CCrTrack2DGraph"},
    {kAnalysisCrTrackRpm, CViewGraph::kFamilyTracking, {kTrackSettingsSize, 0}, 0, "CCrTrackRpmGraph"},
    {kAnalysisCrTrackContour,
     CViewGraph::kFamilyTracking,
     {kTrackSettingsSize, 0},
     0,
     "CCrTrackContourGraph"},
    {kAnalysisCrTrackCampbell,
     CViewGraph::kFamilyTracking,
     {kTrackSettingsSize, 0},
     0,
     "CCrTrackCampbellGraph"},
    {kAnalysisCbTrack2D, CViewGraph::kFamilyTracking, {kTrackSettingsSize, 0}, 0, "CCbTrack2DGraph"},
    {kAnalysisCbTrackRpm, CViewGraph::kFamilyTracking, {kTrackSettingsSize, 0}, 0, "CCbTrackRpmGraph"},
    {kAnalysisCbTrackContour,
     CViewGraph::kFamilyTracking,
     {kTrackSettingsSize, 0},
     0,
     "CCbTrackContourGraph"},
    {kAnalysisCbTrackCampbell,
     CViewGraph::kFamilyTracking,
     {kTrackSettingsSize, 0},
     0,
     "CCbTrackCampbellGraph"},
    {kAnalysisFreqTrack2D, CViewGraph::kFamilyTracking, {kTrackSettingsSize, 0}, 0, "CFreqTrack2DGraph"},
    {kAnalysisFreqTrackRpm, CViewGraph::kFamilyTracking, {kTrackSettingsSize, 0}, 0, "CFreqTrackRpmGraph"},
    {kAnalysisFreqTrackContour,
     CViewGraph::kFamilyTracking,
     {kTrackSettingsSize, 0},
     0,
     "CFreqTrackContourGraph"},
};

// The pane kinds whose graphs are built; the table's other kinds get placeholders.
struct BuiltPane {
    int analysisType;
    CGraph2D* (*create)(int paneLayout, int panePosition, CWnd* hostView);
};
constexpr BuiltPane kBuiltPanes[] = {
    {kAnalysisTy, CreateTyGraph},
    {kAnalysisFft2D, CreateFft2DGraph},
};

std::unique_ptr<CGraph2D> NewPaneGraph(int analysisType, int paneLayout, int panePosition, CWnd* hostView) {
    for (const BuiltPane& built : kBuiltPanes) {
        if (built.analysisType == analysisType)
            return std::unique_ptr<CGraph2D>(built.create(paneLayout, panePosition, hostView));
    }
    for (const PaneKind& kind : kPaneKinds) {
        if (kind.analysisType != analysisType) continue;
        return std::unique_ptr<CGraph2D>(new (std::nothrow) CPlaceholderGraph2D(
            paneLayout, panePosition, analysisType, kind.family, hostView, kind.layout,
            kind.optionsLeadingOnes, kind.name));
    }
    return nullptr;
}

std::unique_ptr<CViewGraph> NewViewPlaceholder(const char* name, int viewType, int family, BYTE flags,
                                               CWnd* hostView, std::size_t settingsSize) {
    return std::unique_ptr<CViewGraph>(
        new (std::nothrow) CPlaceholderViewGraph(name, viewType, family, flags, hostView, {settingsSize, 0}));
}

}  // namespace

std::unique_ptr<CViewGraph> NewMainTyGraph(BYTE flags, CWnd* hostView) {
    return std::unique_ptr<CViewGraph>(new (std::nothrow) CMainTyGraph(flags, hostView));
}

std::unique_ptr<CViewGraph> NewBarGraph(BYTE flags, CWnd* hostView) {
    return std::unique_ptr<CViewGraph>(new (std::nothrow) CBarGraph(flags, hostView));
}

std::unique_ptr<CMultiView> NewMultiView(const char* name, int paneLayout, BYTE flags, CWnd* hostView) {
    return std::unique_ptr<CMultiView>(new (std::nothrow) CMultiView(name, paneLayout, flags, hostView));
}

std::unique_ptr<CGraph2D> NewTyGraph(int paneLayout, int panePosition, CWnd* hostView) {
    return NewPaneGraph(kAnalysisTy, paneLayout, panePosition, hostView);
}

std::unique_ptr<CGraph2D> NewFft2DGraph(int paneLayout, int panePosition, CWnd* hostView) {
    return NewPaneGraph(kAnalysisFft2D, paneLayout, panePosition, hostView);
}

const char* DefaultTrackViewName(int viewType) {
    switch (viewType) {
        case kViewCrTrack3D:
            return "定比ﾄﾗｯｷﾝｸﾞ";
        case kViewCbTrack3D:
            return "定幅ﾄﾗｯｷﾝｸﾞ";
        case kViewFreqTrack3D:
            return "周波数ﾄﾗｯｷﾝｸﾞ";
        default:
            return "";
    }
}

bool IsPaneKindBuilt(int analysisType) {
    for (const BuiltPane& built : kBuiltPanes) {
        if (built.analysisType == analysisType) return true;
    }
    for (const PaneKind& kind : kPaneKinds) {
        if (kind.analysisType == analysisType) return false;
    }
    return true;
}

bool IsViewKindBuilt(int viewType) {
    return viewType != kViewFft3D && viewType != kViewCrTrack3D && viewType != kViewCbTrack3D &&
           viewType != kViewFreqTrack3D;
}

std::unique_ptr<CViewGraph> CreateViewGraph(const ViewKindRegistry& kinds, int viewType, const char* name,
                                            int paneLayout, BYTE flags, CWnd* hostView) {
    switch (viewType) {
        case kViewMainTy:
            return NewMainTyGraph(flags, hostView);
        case kViewBarGraph:
            return NewBarGraph(flags, hostView);
        case kViewFft3D:
            return NewViewPlaceholder(name, kViewFft3D, CViewGraph::kFamilySpectrum, flags, hostView,
                                      kFftSettingsSize);
        case kViewMulti:
            return NewMultiView(name, paneLayout, flags, hostView);
        case kViewCrTrack3D:
        case kViewCbTrack3D:
        case kViewFreqTrack3D:
            return NewViewPlaceholder(name, viewType, CViewGraph::kFamilyTracking, flags, hostView,
                                      kTrackSettingsSize);
        default:
            break;
    }
    const ViewKindEntry* entry = kinds.Find(viewType);
    if (!entry || !entry->create) return nullptr;
    return std::unique_ptr<CViewGraph>(entry->create(name, flags, hostView));
}

std::unique_ptr<CGraph2D> CreateGraph2D(const GraphKindRegistry& kinds, int paneLayout, int panePosition,
                                        int analysisType, CWnd* hostView) {
    if (auto graph = NewPaneGraph(analysisType, paneLayout, panePosition, hostView)) return graph;
    for (const PaneKind& kind : kPaneKinds) {
        if (kind.analysisType == analysisType) return nullptr;  // built in, but not allocated
    }
    const GraphKindEntry* entry = kinds.Find(analysisType);
    if (!entry || !entry->create) return nullptr;
    return std::unique_ptr<CGraph2D>(entry->create(paneLayout, panePosition, hostView));
}
