// The two factories through which every graph is created: a view graph from a view type and a
// pane graph from an analysis type. The families' descriptors answer first; other keys are looked
// up in the given registry; a key that nothing answers, or a failed allocation, gives null.
// User-interface thread.
#pragma once

#include <memory>

#include "graph/core/graph_2d.h"
#include "graph/core/graph_kinds.h"
#include "graph/core/view_graph.h"

class CMultiView;

// The pane layout is used only by the multi view; the main T-Y and bar graphs keep their own
// fixed names.
std::unique_ptr<CViewGraph> CreateViewGraph(const ViewKindRegistry& kinds, int viewType, const char* name,
                                            int paneLayout, BYTE flags, CWnd* hostView);
std::unique_ptr<CGraph2D> CreateGraph2D(const GraphKindRegistry& kinds, int paneLayout, int panePosition,
                                        int analysisType, CWnd* hostView);

// A graph of a view type from its family's descriptor; null for an unknown type or a failed
// allocation.
std::unique_ptr<CViewGraph> NewViewGraph(int viewType, const char* name, int paneLayout, BYTE flags,
                                         CWnd* hostView);
// Kinds the frame and the multi view build graphs of their own from, through their families.
std::unique_ptr<CViewGraph> NewMainTyGraph(BYTE flags, CWnd* hostView);
std::unique_ptr<CViewGraph> NewBarGraph(BYTE flags, CWnd* hostView);
std::unique_ptr<CMultiView> NewMultiView(const char* name, int paneLayout, BYTE flags, CWnd* hostView);
std::unique_ptr<CGraph2D> NewTyGraph(int paneLayout, int panePosition, CWnd* hostView);
std::unique_ptr<CGraph2D> NewFft2DGraph(int paneLayout, int panePosition, CWnd* hostView);

// The name the view set gives a default view of a view type 4, 5 or 6 it adds to an older file.
const char* DefaultTrackViewName(int viewType);
