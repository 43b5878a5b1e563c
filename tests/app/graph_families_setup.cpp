// The application tests that build views without an application object find the program's
// graph families registered all the same.
#include "graph/graph_families.h"

namespace {

const bool g_registered = [] {
    RegisterGraphFamilies();
    return true;
}();

}  // namespace
