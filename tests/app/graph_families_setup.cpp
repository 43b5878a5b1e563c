// The application tests that build views without an application object find the program's
// graph families registered all the same, and one view kind without a graph.
#include "fake_view_graph.h"
#include "graph/core/graph_family.h"
#include "graph/graph_families.h"

namespace {

const bool g_registered = [] {
    RegisterGraphFamilies();
    GraphKindDescriptor notBuilt;
    notBuilt.kind = kViewNotBuilt;
    notBuilt.view = true;
    notBuilt.name = "CNotBuiltView";
    GraphFamilies().Add(notBuilt);
    return true;
}();

}  // namespace
