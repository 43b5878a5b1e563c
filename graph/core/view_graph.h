// The base of the graphs that fill a whole view (main T-Y, bar graph, FFT-3D, tracking 3D, the
// multi view). It holds the view's definition record, its rectangle and character cell, its id
// and error record; the view set owns it and drives it through these operations. Geometry is
// in the host window's device units. User-interface thread only.
#pragma once

#include "graph/core/display_notice.h"
#include "graph/core/view_record.h"
#include "platform/file.h"
#include "platform/win_types.h"

class CDC;
class CWnd;

class CViewGraph {
public:
    // Settings families of the graph settings dialog.
    enum : int {
        kFamilyNone = -1,
        kFamilyTy = 0,
        kFamilySpectrum = 1,
        kFamilyTracking = 2,
        kFamilyCorrelation = 3
    };

    CViewGraph(const char* name, int viewType, int family, int paneLayout, BYTE flags, CWnd* hostView);
    virtual ~CViewGraph() = default;
    CViewGraph(const CViewGraph&) = delete;
    CViewGraph& operator=(const CViewGraph&) = delete;

    virtual RECT* GetRect(RECT* rect);
    virtual void SetRect(const RECT& rect) { rect_ = rect; }
    virtual RECT* GetPaneRect(RECT* rect) { return GetRect(rect); }
    // The rectangle less the margins of a whole-view graph.
    virtual RECT* GetPlotRect(RECT* rect);
    virtual SIZE* GetCharSize(SIZE* size);
    virtual void SetCharSize(const SIZE& size) { charSize_ = size; }
    virtual int GetId() { return id_; }
    virtual void SetId(int id) { id_ = id; }
    // Copies the name with its terminator (61 bytes at most).
    virtual char* GetName(char* buffer);
    virtual int GetViewType() { return record_.viewType; }
    virtual int GetPaneLayout() { return record_.paneLayout; }
    virtual BYTE GetFlags() { return record_.flags; }
    virtual int GetUserValue() { return record_.userValue; }
    virtual int GetPaneCount() { return record_.paneCount; }
    virtual int GetPaneType(int index);
    virtual void SetName(const char* name) { SetViewRecordName(record_, name); }
    virtual void SetViewType(int viewType);
    virtual void SetPaneLayout(int code);
    virtual void SetFlags(BYTE flags) { record_.flags = flags; }
    virtual void SetUserValue(int value) { record_.userValue = value; }
    virtual void SetPaneCount(int count) { record_.paneCount = count; }
    virtual void SetPaneType(int analysisType, int index);
    virtual void SetRecord(const ViewRecord& record) { record_ = record; }
    virtual ViewRecord* GetRecord() { return &record_; }
    virtual int GetFamily() { return family_; }
    virtual void SetFamily(int family) { family_ = family; }
    virtual void ReleaseGraphs() {}
    virtual bool IsDragging() { return false; }
    // The record before the settings was read by the view set and comes in `record`.
    virtual int LoadSettings(plat::File* file, const char* version, const ViewRecord& record) { return 0; }
    // Writes the 222-byte record; derived graphs write their own settings after it.
    virtual int SaveSettings(plat::File* file);
    // `live` is 1 while the data manager monitors.
    // The passes of a draw and what Draw, DrawMarkers and DrawMonitor may draw are those of the
    // 2D graphs (graph_2d.h), over the whole view.
    virtual void Draw(CDC* dc, int live) {}
    virtual void DrawMarkers(CDC* dc, int flag) {}
    virtual void Invalidate(int flags, int erase) {}
    virtual int OnMessage(const DisplayNotice& notice) { return 0; }
    virtual void OnDataEvent(const DisplayNotice& notice) {}
    virtual intptr_t HandleNoticeAll(const DisplayNotice& notice) { return HandleNotice(notice); }
    virtual intptr_t HandleNotice(const DisplayNotice& notice) { return 0; }
    virtual void SetTimePosition(double time) {}
    // What the frame's time slider follows (ms): the time the graph shows and how far one of its
    // steps moves; 0 and 1.0 for a graph without them.
    virtual double GetTimePosition() { return 0.0; }
    virtual double GetTimeStep() { return 1.0; }
    // The analysis range the graph's steps run over and its frame count; false without one.
    virtual bool GetAnalysisRange(double* start, double* end, int* frameCount) { return false; }
    virtual void SpareDoubleHook(double value) {}
    virtual void BeginMonitor() {}
    virtual void EndMonitor() {}
    // A live tick in two halves: CopyMonitor runs while the frame holds "dtAccessMutext" and
    // copies out of the rings what the next DrawMonitor draws, which then runs without the lock.
    // False (the default) for a graph that reads the data while it draws: the frame then draws
    // it under the lock. DrawMonitor alone (under the lock) still does both.
    virtual bool CopyMonitor(CDC* dc) { return false; }
    virtual void DrawMonitor(CDC* dc) {}
    // The edition's grey "DEMO" mark at the plot's top right; restores every DC setting.
    virtual void DrawDemoMark(CDC* dc);
    virtual void ClearError();
    virtual GraphErrorRecord* GetError() { return &error_; }

    // Draws the graph at once on a DC of the host window (outside the paint cycle), with the
    // monitoring state as the live flag. Nothing without a host window.
    void RedrawNow();
    // The title line: one cell right of and a quarter row below the top-left corner, 20 cells
    // wide, one row high.
    RECT* GetTitleRect(RECT* rect);
    CWnd* GetHostView() const { return hostView_; }

protected:
    ViewRecord record_;
    int family_;
    CWnd* hostView_;
    RECT rect_{};
    SIZE charSize_{};
    int id_ = 0;
    GraphErrorRecord error_;
};
