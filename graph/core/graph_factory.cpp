#include "graph/core/graph_factory.h"

#include <new>

#include "graph/core/graph_family.h"
#include "graph/core/multi_view.h"
#include "graph/core/placeholder_graphs.h"
#include "manager/view_types.h"

namespace {

std::unique_ptr<CGraph2D> NewPaneGraph(int analysisType, int paneLayout, int panePosition, CWnd* hostView) {
    const GraphKindDescriptor* kind = GraphFamilies().FindPane(analysisType);
    if (!kind) return nullptr;
    if (kind->createPane)
        return std::unique_ptr<CGraph2D>(kind->createPane(paneLayout, panePosition, hostView));
    if (kind->createStandIn)
        return std::unique_ptr<CGraph2D>(
            kind->createStandIn(paneLayout, panePosition, analysisType, hostView));
    return std::unique_ptr<CGraph2D>(
        new (std::nothrow) CPlaceholderGraph2D(paneLayout, panePosition, analysisType, kind->family, hostView,
                                               kind->layout, kind->optionsLeadingOnes, kind->name));
}

}  // namespace

std::unique_ptr<CMultiView> NewMultiView(const char* name, int paneLayout, BYTE flags, CWnd* hostView) {
    return std::unique_ptr<CMultiView>(new (std::nothrow) CMultiView(name, paneLayout, flags, hostView));
}

std::unique_ptr<CViewGraph> NewViewGraph(int viewType, const char* name, int paneLayout, BYTE flags,
                                         CWnd* hostView) {
    if (viewType == kViewMulti) return NewMultiView(name, paneLayout, flags, hostView);
    const GraphKindDescriptor* kind = GraphFamilies().FindView(viewType);
    if (!kind) return nullptr;
    if (kind->createView)
        return std::unique_ptr<CViewGraph>(kind->createView(name, paneLayout, flags, hostView));
    return std::unique_ptr<CViewGraph>(new (std::nothrow) CPlaceholderViewGraph(
        name, viewType, kind->family, flags, hostView, kind->layout));
}

std::unique_ptr<CViewGraph> NewMainTyGraph(BYTE flags, CWnd* hostView) {
    return NewViewGraph(kViewMainTy, "", 0, flags, hostView);
}

std::unique_ptr<CViewGraph> NewBarGraph(BYTE flags, CWnd* hostView) {
    return NewViewGraph(kViewBarGraph, "", 0, flags, hostView);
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
    const GraphKindDescriptor* kind = GraphFamilies().FindPane(analysisType);
    return kind == nullptr || kind->IsBuilt();
}

bool IsViewKindBuilt(int viewType) {
    if (viewType == kViewMulti) return true;
    const GraphKindDescriptor* kind = GraphFamilies().FindView(viewType);
    return kind == nullptr || kind->IsBuilt();
}

std::unique_ptr<CViewGraph> CreateViewGraph(const ViewKindRegistry& kinds, int viewType, const char* name,
                                            int paneLayout, BYTE flags, CWnd* hostView) {
    if (viewType == kViewMulti || GraphFamilies().FindView(viewType))
        return NewViewGraph(viewType, name, paneLayout, flags, hostView);
    const ViewKindEntry* entry = kinds.Find(viewType);
    if (!entry || !entry->create) return nullptr;
    return std::unique_ptr<CViewGraph>(entry->create(name, flags, hostView));
}

std::unique_ptr<CGraph2D> CreateGraph2D(const GraphKindRegistry& kinds, int paneLayout, int panePosition,
                                        int analysisType, CWnd* hostView) {
    if (auto graph = NewPaneGraph(analysisType, paneLayout, panePosition, hostView)) return graph;
    if (GraphFamilies().FindPane(analysisType)) return nullptr;  // a family's kind, but not allocated
    const GraphKindEntry* entry = kinds.Find(analysisType);
    if (!entry || !entry->create) return nullptr;
    return std::unique_ptr<CGraph2D>(entry->create(paneLayout, panePosition, hostView));
}
