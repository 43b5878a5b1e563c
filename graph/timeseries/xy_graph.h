// CXyGraph: the X-Y graph as a pane of a multi view (analysis type 4). It plots every analog
// pair of one X-Y group of the test condition, X channel against Y channel, over the pane's
// time range. Its settings are the T-Y record (xy_settings.h), so switching a pane between
// T-Y and X-Y carries the bytes. The multi view owns it. User-interface thread.
#pragma once

#include <span>

#include "data/condition/condition_records.h"
#include "graph/core/graph_2d.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/timeseries/ty_graph_settings.h"

class CXyGraph : public CGraph2D, public CGraphSettingsBlocks {
public:
    CXyGraph(int paneLayout, int panePosition, CWnd* hostView);

    // The pane less the side panel, the rows of the pairs' own X scales below and the cells of
    // their Y scales to the left, and the range bar's row when it shows; never inverted.
    RECT* GetPlotRect(RECT* rect) override;
    int LoadSettings(plat::File* file, const char* version) override;
    int SaveSettings(plat::File* file) override;
    void Draw(CDC* dc, int live) override;
    void Invalidate(int flags, int erase) override;
    void OnDataEvent(const DisplayNotice& notice) override;
    intptr_t HandleNotice(const DisplayNotice& notice) override;
    std::span<BYTE> GetSettingsRecord() override;

    // Shows group `index` (-1: checks the current one); a group past the last becomes the last
    // one, -1 when the condition has none.
    virtual void SelectGroup(int index);
    virtual void StepGroup(int step);

    TyGraphSettings& settings() { return settings_; }
    // Draws every drawable pair of the group from the recorded samples in the time range.
    void DrawPairs(CDC* dc);

private:
    XYGroup* Group();
    void DrawGrid(CDC* dc, const RECT& plot);
    void Relayout();

    TyGraphSettings settings_;
    RECT layoutPlotRect_{};
};

CGraph2D* CreateXyGraph(int paneLayout, int panePosition, CWnd* hostView);
