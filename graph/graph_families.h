// The graph families of this program, registered with graph/core once at start-up (tests and
// benchmarks that build graphs call it too). User-interface thread.
#pragma once

// Fills the program's graph-family registry; a second call adds nothing.
void RegisterGraphFamilies();
