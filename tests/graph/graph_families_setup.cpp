// The graph tests run with the program's families registered, as the program has them from
// start-up.
#include "graph/graph_families.h"

namespace {

const bool g_registered = [] {
    RegisterGraphFamilies();
    return true;
}();

}  // namespace
