// The views (pages) of one workspace and the single entry point through which the frame and the
// host view reach the graphs: drawing, messages, display notices, rectangles, character cells
// and monitoring go to the current view or to every view. It keeps the view definitions from
// which the default views are built (CViewRecordList) and the registries of extra graph and view
// kinds, and it reads and writes the views section behind the condition part of the condition and
// template files.
// Owns its views; the host view is not owned. User-interface thread only; it locks nothing.
#pragma once

#include <memory>
#include <vector>

#include "graph/core/display_notice.h"
#include "graph/core/graph_kinds.h"
#include "graph/core/view_graph.h"
#include "graph/core/view_record.h"
#include "graph/core/view_record_list.h"
#include "manager/view_set_link.h"

class CMultiView;

class CViewSet : public CViewSetLink {
public:
    // With the seven default view records and no views.
    CViewSet();
    ~CViewSet() override;
    CViewSet(const CViewSet&) = delete;
    CViewSet& operator=(const CViewSet&) = delete;

    // From now on every LoadViews builds the default views instead of reading.
    virtual void SetRenewViews() { renewViews_ = true; }
    void DeleteAllViews() override;
    int GetViewCount() override { return static_cast<int>(views_.size()); }
    virtual int CountBuiltInViews();
    virtual void NextView();
    virtual void PrevView();
    virtual void SetCurrentView(int index);
    virtual int GetCurrentIndex() { return current_; }
    virtual CViewGraph* GetCurrentView() { return GetView(current_); }
    virtual CViewGraph* GetView(int index);
    // Gives the view its user value and id and appends it. Result 0.
    virtual int AddView(std::unique_ptr<CViewGraph> view);
    virtual int DeleteView(int index);
    virtual int DeleteCurrentView() { return DeleteView(current_); }
    virtual int CopyView(int index, const char* name);
    virtual int CopyCurrentView(const char* name) { return CopyView(current_, name); }
    // Takes the view unless the index is outside the list or the old view is fixed (0x40); the
    // caller keeps it then. Result 0.
    virtual int ReplaceView(std::unique_ptr<CViewGraph>& view, int index);
    virtual int ReplaceCurrentView(std::unique_ptr<CViewGraph>& view) { return ReplaceView(view, current_); }
    virtual bool IsDragging();
    virtual int FindViewByName(const char* name);
    // The first view of the type whose name matches (when given) and whose flags share a bit
    // with the mask (when not 0); -1 when none.
    virtual int FindView(int viewType, const char* name, BYTE mask);
    void CreateDefaultViews() override;
    std::unique_ptr<CKeptViews> SetViewsAside() override;
    void PutViewsBack(std::unique_ptr<CKeptViews> kept) override;
    int LoadViews(plat::File* file, const char* version) override;
    int SaveViews(plat::File* file) override;
    virtual void DrawCurrentView(CDC* dc, int flag);
    virtual void DrawCurrentMarkers(CDC* dc, int flag);
    virtual void InvalidateCurrentView(int flags, int erase);
    virtual int ForwardMessage(const DisplayNotice& notice);
    virtual void PostDataEvent(const DisplayNotice& notice);
    virtual void BroadcastNotice(const DisplayNotice& notice);
    // What the graph answers: a reply block's address for the notices that ask for one, else 0.
    virtual intptr_t SendNotice(const DisplayNotice& notice);
    virtual void SetRectAll(const RECT& rect);
    virtual void SetCharSizeAll(const SIZE& size);
    virtual void BeginMonitor();
    virtual void EndMonitor();
    // The current view's halves of a live tick (CViewGraph::CopyMonitor).
    virtual bool CopyMonitor(CDC* dc);
    virtual void DrawMonitor(CDC* dc);

    virtual void ClearGraphKinds();
    virtual int AddGraphKind(const GraphKindEntry& entry);
    virtual int RemoveGraphKind(int index);
    virtual int GetGraphKindCount() { return graphKinds_.Count(); }
    virtual int FindGraphKindIndex(int id) { return graphKinds_.FindIndex(id); }
    virtual const GraphKindEntry* FindGraphKind(int id) { return graphKinds_.Find(id); }
    virtual const GraphKindEntry* GetGraphKind(int index) { return graphKinds_.Get(index); }
    // The view kinds a view is built from beside the families' (CreateViewGraph).
    ViewKindRegistry& GetViewKinds() { return viewKinds_; }
    // The records the default views are built from.
    CViewRecordList& GetViewRecords() { return viewRecords_; }
    virtual void SetDefaultPaneType(int analysisType);

    CWnd* GetHostView() const { return hostView_; }
    // Returns the previous host view.
    CWnd* SetHostView(CWnd* view);

    // What the data manager asks of the views (by view index).
    int GetViewType(int view) override;
    int CountPanes(int view) override;
    int GetPaneAnalysisType(int view, int pane) override;
    bool GetPaneSpectrumSettings(int view, int pane, SpectrumAnalysisRecord* analysis,
                                 SpectrumAveraging* averaging) override;

private:
    std::vector<CMultiView*> MultiViews();
    // Views read so far are discarded and the defaults built; result -1.
    int FailLoad();

    CWnd* hostView_ = nullptr;
    std::vector<std::unique_ptr<CViewGraph>> views_;
    int current_ = 0;
    bool renewViews_ = false;
    int idCounter_ = 0;
    GraphKindRegistry graphKinds_;
    ViewKindRegistry viewKinds_;
    CViewRecordList viewRecords_;
    int defaultPaneType_ = 5;
};
