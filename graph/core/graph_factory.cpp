#include "graph/core/graph_factory.h"

#include <new>

#include "graph/core/graph_family.h"
#include "graph/core/multi_view.h"
#include "manager/view_types.h"

namespace {

std::unique_ptr<CGraph2D> NewPaneGraph(int analysisType, int paneLayout, int panePosition, CWnd* hostView) {
    const GraphKindDescriptor* kind = GraphFamilies().FindPane(analysisType);
    if (!kind || !kind->createPane) return nullptr;
    return std::unique_ptr<CGraph2D>(kind->createPane(paneLayout, panePosition, hostView));
}

}  // namespace

std::unique_ptr<CMultiView> NewMultiView(const char* name, int paneLayout, BYTE flags, CWnd* hostView) {
    return std::unique_ptr<CMultiView>(new (std::nothrow) CMultiView(name, paneLayout, flags, hostView));
}

std::unique_ptr<CViewGraph> NewViewGraph(int viewType, const char* name, int paneLayout, BYTE flags,
                                         CWnd* hostView) {
    if (viewType == kViewMulti) return NewMultiView(name, paneLayout, flags, hostView);
    const GraphKindDescriptor* kind = GraphFamilies().FindView(viewType);
    if (!kind || !kind->createView) return nullptr;
    return std::unique_ptr<CViewGraph>(kind->createView(name, paneLayout, flags, hostView));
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
