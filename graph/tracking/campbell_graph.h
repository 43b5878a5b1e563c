// The Campbell diagrams: the steps of a run-up or run-down as circles at (rotation, order x
// rotation speed) whose radius grows with the amplitude, over straight order lines through the
// origin, with the two Z cursors "Frame" and "Range", the range bar and a side panel that scales
// the three axes. CCbTrackCampbellGraph ("定幅T ｷｬﾝﾍﾞﾙ", analysis type 34) analyses a loaded
// channel against a rotation channel; CCrTrackCampbellGraph ("定比T ｷｬﾝﾍﾞﾙ", 24) a
// resampled-data record. The twins run one class; the family of their variant picks the
// request's rows and the few texts that differ. User-interface thread; the multi view owns them.
//
// Members by file: campbell_graph.cpp: construction, the plot and the vertical auto scale;
// campbell_texts.cpp: layout, the painter's scene, axis labels and read-outs.
#pragma once

#include "graph/tracking/campbell_painter.h"
#include "graph/tracking/rotation_pane.h"

struct CampbellLayout {
    RECT yAnchor{}, zMinLabel{}, zMaxLabel{}, xMinLabel{}, xMaxLabel{}, yBottomLabel{}, yTopLabel{};
    RECT yCaption{}, orderStrip{};
};

class CTrackCampbellGraph : public CTrackCampbellBase<CRotationPane> {
public:
    CTrackCampbellGraph(int paneLayout, int panePosition, int analysisType, CWnd* hostView);

    const CampbellLayout& layout() const { return layout_; }
    // What the painter draws with: the highest order and the amplitude unit.
    CampbellScene Scene(CDC* dc);
    void LayoutPanel() override;

protected:
    void DrawCurve(CDC* dc) override;
    void DrawAxisLabels(CDC* dc) override;
    void DrawReadouts(CDC* dc, int flag) override;
    double VerticalAutoTop() override;

private:
    CampbellLayout layout_;
};

class CCbTrackCampbellGraph : public CTrackCampbellGraph {
public:
    CCbTrackCampbellGraph(int paneLayout, int panePosition, CWnd* hostView);
};

class CCrTrackCampbellGraph : public CTrackCampbellGraph {
public:
    CCrTrackCampbellGraph(int paneLayout, int panePosition, CWnd* hostView);
};

// The pane of analysis type 34 or 24.
CGraph2D* NewTrackCampbellPane(int paneLayout, int panePosition, int analysisType, CWnd* hostView);
