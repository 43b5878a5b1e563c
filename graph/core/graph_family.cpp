/*
 * Keeps the graph families' descriptors in two vectors searched front to back, and works out from
 * them what a view is showing. A query about the shown graph goes from the view, or a multi view's
 * selected pane, to its kind number, then to the descriptor, and for display groups on to that
 * graph's settings record. Lookups return pointers into the vectors, so registration has to be
 * over before a result is kept: a later Add may move the elements, and Clear destroys them.
 */
#include "graph/core/graph_family.h"

#include <algorithm>

#include "graph/core/graph_settings_blocks.h"
#include "graph/core/multi_view.h"
#include "manager/view_types.h"

int GraphFamilyRegistry::Add(const GraphKindDescriptor& descriptor) {
    // A view type and an analysis type may share a number, so the key is the pair; a repeat leaves
    // the first entry in place.
    if (Find(descriptor.kind, descriptor.view)) return -1;
    kinds_.push_back(descriptor);
    return 0;
}

int GraphFamilyRegistry::AddSettingsFamily(const SettingsFamilyDescriptor& descriptor) {
    if (FindSettingsFamily(descriptor.family)) return -1;
    settings_.push_back(descriptor);
    return 0;
}

void GraphFamilyRegistry::Clear() {
    kinds_.clear();
    settings_.clear();
}

const GraphKindDescriptor* GraphFamilyRegistry::Find(int kind, bool view) const {
    for (const GraphKindDescriptor& d : kinds_) {
        if (d.kind == kind && d.view == view) return &d;
    }
    return nullptr;
}

const SettingsFamilyDescriptor* GraphFamilyRegistry::FindSettingsFamily(int family) const {
    for (const SettingsFamilyDescriptor& d : settings_) {
        if (d.family == family) return &d;
    }
    return nullptr;
}

std::vector<const GraphKindDescriptor*> GraphFamilyRegistry::PaneKinds() const {
    std::vector<const GraphKindDescriptor*> panes;
    for (const GraphKindDescriptor& d : kinds_) {
        if (!d.view) panes.push_back(&d);
    }
    std::stable_sort(
        panes.begin(), panes.end(),
        [](const GraphKindDescriptor* a, const GraphKindDescriptor* b) { return a->kind < b->kind; });
    return panes;
}

GraphFamilyRegistry& GraphFamilies() {
    static GraphFamilyRegistry registry;
    return registry;
}

namespace {

CGraph2D* SelectedPane(CViewGraph* view) {
    auto* multi = dynamic_cast<CMultiView*>(view);
    return multi != nullptr ? multi->GetSelectedPane() : nullptr;
}

}  // namespace

const GraphKindDescriptor* FindShownKind(CViewGraph* view) {
    if (view == nullptr) return nullptr;
    if (view->GetViewType() != kViewMulti) return GraphFamilies().FindView(view->GetViewType());
    CGraph2D* pane = SelectedPane(view);
    return pane != nullptr ? GraphFamilies().FindPane(pane->GetAnalysisType()) : nullptr;
}

ShownGroup FindShownGroup(CViewGraph* view) {
    ShownGroup shown;
    const GraphKindDescriptor* kind = FindShownKind(view);
    if (kind == nullptr || kind->displayGroup == DisplayGroupKind::kNone) return shown;
    // The record is the shown graph's own: the view's, or its selected pane's.
    auto* blocks = kind->view ? dynamic_cast<CGraphSettingsBlocks*>(view)
                              : dynamic_cast<CGraphSettingsBlocks*>(SelectedPane(view));
    // A null pane or a graph without settings blocks casts to null and ends here too, so a caller
    // gets either the defaults or a kind together with its index.
    if (blocks == nullptr || blocks->GetSettingsRecord().size() < sizeof(std::int32_t)) return shown;
    shown.kind = kind->displayGroup;
    shown.group = ReadInt32At(blocks->GetSettingsRecord(), 0);
    return shown;
}
