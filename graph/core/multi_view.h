// The view graph of view type 3: up to four pane graphs laid out by the pane layout, one of
// them selected and marked with the red selection frame. Everything the view set sends to a
// view goes on to the panes. Pane selection and pane drags are told to the host window with
// messages sent synchronously. Owns its panes. User-interface thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graph/core/graph_2d.h"
#include "graph/core/graph_kinds.h"
#include "graph/core/host_messages.h"
#include "graph/core/notice_codes.h"
#include "graph/core/view_graph.h"

// Its address is sent to the host window, so the layout is fixed.
struct PaneDragRecord {
    std::int32_t source = -1;
    std::int32_t target = -1;
    std::int32_t analysisType = -1;  // the source's type when Shift was held at the drop
};
static_assert(sizeof(PaneDragRecord) == 12);

constexpr int kMaxPanes = 4;

class CMultiView : public CViewGraph {
public:
    CMultiView(const char* name, int paneLayout, BYTE flags, CWnd* hostView);
    ~CMultiView() override;

    void SetRect(const RECT& rect) override;
    void SetCharSize(const SIZE& size) override;
    void SetPaneLayout(int code) override;
    void ReleaseGraphs() override;
    bool IsDragging() override;
    int LoadSettings(plat::File* file, const char* version, const ViewRecord& record) override;
    int SaveSettings(plat::File* file) override;
    void Draw(CDC* dc, int live) override;
    void DrawMarkers(CDC* dc, int flag) override;
    void Invalidate(int flags, int erase) override;
    int OnMessage(const DisplayNotice& notice) override;
    void OnDataEvent(const DisplayNotice& notice) override;
    intptr_t HandleNoticeAll(const DisplayNotice& notice) override;
    intptr_t HandleNotice(const DisplayNotice& notice) override;
    void SetTimePosition(double time) override;
    void SpareDoubleHook(double value) override;
    void BeginMonitor() override;
    void EndMonitor() override;
    // Panes that cannot copy are drawn at once, under the lock; the others after it.
    bool CopyMonitor(CDC* dc) override;
    void DrawMonitor(CDC* dc) override;

    virtual int CountPanes() { return static_cast<int>(panes_.size()); }
    virtual void SelectNextPane();
    virtual void SelectPrevPane();
    // The previous index, or -1 (and no change) for an index outside the panes.
    virtual int SetSelectedIndex(int index);
    virtual int GetSelectedIndex() { return selected_; }
    virtual CGraph2D* GetSelectedPane();
    virtual CGraph2D* GetPane(int index);
    // -1 when four panes exist; the caller then keeps the pane.
    virtual int AddPane(std::unique_ptr<CGraph2D>& pane);
    virtual int DeletePane(int index);
    virtual int DeleteSelectedPane() { return DeletePane(selected_); }
    // Replaces a pane by a new graph of the analysis type, carrying the settings both share.
    virtual int ChangePaneType(int analysisType, int index);
    virtual int ChangeSelectedPaneType(int analysisType) { return ChangePaneType(analysisType, selected_); }
    // Selects a pane, moves the selection frame and tells the host window.
    virtual void SelectPane(int index);
    virtual void ClearGraphKinds() { graphKinds_.Clear(); }
    virtual int AddGraphKind(const GraphKindEntry& entry) { return graphKinds_.Add(entry); }
    virtual int RemoveGraphKind(int index) { return graphKinds_.Remove(index); }
    virtual void SetGraphKinds(const GraphKindRegistry& kinds) { graphKinds_ = kinds; }
    virtual void SetDefaultPaneType(int analysisType) { defaultPaneType_ = analysisType; }

    const GraphKindRegistry& GetGraphKinds() const { return graphKinds_; }
    const PaneDragRecord& GetDragRecord() const { return drag_; }

private:
    // The pane under a point (right and bottom edges excluded), -1 for none.
    int PaneAt(POINT point);
    void EndDrag();

    std::vector<std::unique_ptr<CGraph2D>> panes_;
    std::vector<bool> drawnUnderLock_;  // of the tick being drawn
    int selected_ = 0;
    int paneCounter_ = 0;
    PaneDragRecord drag_;
    GraphKindRegistry graphKinds_;
    int defaultPaneType_ = 5;
};

// What ChangePaneType carries from an old pane of one analysis type into a new one of another.
void CarryPaneSettings(CGraph2D* newPane, CGraph2D* oldPane, const GraphKindRegistry& kinds);
// What CopyView carries from a source pane into its copy of the same analysis type.
void CopyPaneSettings(CGraph2D* copy, CGraph2D* source, const GraphKindRegistry& kinds);
