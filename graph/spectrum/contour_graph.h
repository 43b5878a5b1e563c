// CFftContourGraph: the colour-contour pane of a multi view (analysis type 6). It shows how one
// channel's spectrum changes over the record: a frame slides along the channel, one spectrum
// per position (the short-time list), painted as colour cells with time across, frequency up
// and the level as a colour of the 208-colour scale beside the plot. Eight side controls scale
// and scroll the time, frequency and level axes; the menus zoom, zoom at a point and fit the
// axes to the data. The spectra are computed on the first draw after a change, never from live
// data. The multi view owns it; it reads the channel through the current data manager (graph
// context). User-interface thread.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "dsp/butterworth_filter.h"
#include "graph/core/contour_painter.h"
#include "graph/core/cursor_set.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/notice_codes.h"
#include "graph/core/plot_axis.h"
#include "graph/core/range_bar.h"
#include "graph/core/side_controls.h"
#include "graph/core/spectrum_graph_settings.h"
#include "graph/spectrum/short_time_spectrum_list.h"
#include "graph/spectrum/spectrum_pane.h"
#include "platform/gdi_object.h"

class CComboBox;

// The eight side controls, in their slot order; ids 5100 + 5 x slot + pane position.
enum ContourSideControl {
    kContourTimeStep,
    kContourTimeSpin,
    kContourFreqSpin,
    kContourFreqScale,
    kContourFreqStep,
    kContourLevelSpin,
    kContourLevelScale,
    kContourLevelStep,
    kContourSideCount
};
constexpr UINT kContourSideBaseId = 5100;

// A read-out row: a short line in the item's pen across `sample`, its text in `text`.
struct ContourReadoutRow {
    RECT sample{};
    RECT text{};
};

// Where everything of the pane goes, computed at every drawing.
struct ContourLayout {
    RECT controls[kContourSideCount]{};  // in the slot order
    RECT colourBar{};
    RECT timeMin{}, timeMax{}, freqMin{}, freqMax{}, levelMin{}, levelMax{};
    RECT markerRow{}, pickupColumn{}, title{}, rangeBar{};
    std::vector<ContourReadoutRow> markerRows, deltaRows, pickupRows;
    int pickupRowCount = 0;      // at most 8
    std::vector<RECT> infoRows;  // 7
};

class CFftContourGraph : public CSpectrumPane,
                         public CGraphSettingsBlocks,
                         private CPlotAxisHost,
                         private CCursorSetHost,
                         private CRangeBarHost {
public:
    CFftContourGraph(int paneLayout, int panePosition, CWnd* hostView);
    ~CFftContourGraph() override;

    std::span<BYTE> GetSettingsRecord() override;

    RECT* GetPlotRect(RECT* rect) override;
    bool IsDragging() override {
        return markerSet_.dragCursor() >= 0 || dragTimeBar_ >= 0 || pickupSet_.dragCursor() >= 0;
    }
    int LoadSettings(plat::File* file, const char* version) override;
    int SaveSettings(plat::File* file) override;
    void Draw(CDC* dc, int live) override;
    void DrawMarkers(CDC* dc, int skip) override;
    void Invalidate(int flags, int erase) override;
    int OnMessage(const DisplayNotice& notice) override;
    void OnDataEvent(const DisplayNotice& notice) override;
    intptr_t HandleNotice(const DisplayNotice& notice) override;
    // The time axis starts on a whole division at or toward zero from t.
    void SetTimePosition(double t) override;
    double GetTimePosition() override { return settings_.timeAxis.position; }
    // One frame step in ms.
    double GetTimeStep() override;

    // The spectra of the channel computed again: the power list and the display list.
    virtual void Recalculate();
    void PrepareDraw(CDC* dc);

    // The frame at or after t (the last for a later t), -1 without frames; the line at or below f.
    int FindFrameIndex(double t) const;
    int FindLineIndex(double f, int frame) const;

    // Axis conversions over the plot (6.123's rounding).
    int TimeToPixel(double t);
    double PixelToTime(int x);
    int CompareTimeToAxis(double t) const;
    int FrequencyToPixel(double f);
    double PixelToFrequency(int y);

    // Axis changes; the caller synchronises the combos.
    void HandleAxisZoom(int code);
    int ZoomToRect(const RECT& rect);
    void ZoomBack();
    void ZoomAtPoint(int code, POINT point);
    void AutoScale();
    bool CanZoomBack() const { return timeZoomSaved_ || freqAxis_.CanUndo(); }

    // The painting and the cells around the plot.
    void DrawContour(CDC* dc);
    void LayoutPane();
    void DrawGrid(CDC* dc);
    void DrawColourBar(CDC* dc);
    void DrawTimeLabels(CDC* dc);
    void DrawFrequencyLabels(CDC* dc);
    void DrawLevelLabels(CDC* dc);
    void DrawReadouts(CDC* dc, int monitoring);
    void DrawInfoPanel(CDC* dc);
    void DrawTitle(CDC* dc);
    // The seven texts of the information panel; empty without the channel.
    std::vector<std::string> InfoTexts();
    // The rectangles Invalidate(flags) invalidates in the host window.
    std::vector<RECT> InvalidationRects(int flags);

    // The time markers (0 the frame marker, 1 the range marker), the time-range bar and the
    // pick-ups, all drawn inverted so that a second drawing removes them (the bar is drawn
    // plainly); labels for those off their axis or exactly on its ends.
    void DrawMarkerFlag(CDC* dc, int marker) {
        if (dc) markerSet_.DrawHandle(dc, marker);
    }
    void DrawMarkerLine(CDC* dc, int marker) {
        if (dc) markerSet_.DrawLineOnly(dc, marker);
    }
    void DrawPickupFlag(CDC* dc, int pickup) {
        if (dc) pickupSet_.DrawHandle(dc, pickup);
    }
    void DrawPickupLine(CDC* dc, int pickup) {
        if (dc) pickupSet_.DrawLineOnly(dc, pickup);
    }
    void BuildMarkerLabels() { markerSet_.BuildOffscaleTabs(); }
    void BuildPickupLabels() { pickupSet_.BuildOffscaleTabs(); }
    void DrawMarkerLabels(CDC* dc) { DrawLabels(dc, markerSet_); }
    void DrawPickupLabels(CDC* dc) { DrawLabels(dc, pickupSet_); }
    void DrawTimeBar(CDC* dc);
    // The inverting playback cursor at time t (ms); a second call at t removes it.
    void DrawPlaybackCursor(CDC* dc, double t);
    // -1 when nothing is hit.
    int HitTestMarkerFlag(POINT point) { return markerSet_.HitTestHandle(point); }
    int HitTestMarkerLine(POINT point) { return markerSet_.HitTestLineBand(point); }
    int HitTestMarkerLabel(POINT point) const { return markerSet_.HitTestTab(point); }
    int HitTestPickupFlag(POINT point) { return pickupSet_.HitTestHandle(point); }
    int HitTestPickupLine(POINT point) { return pickupSet_.HitTestLineBand(point); }
    int HitTestPickupLabel(POINT point) const { return pickupSet_.HitTestTab(point); }
    // 0 near the range start, 1 near its end (the start wins), 2 between them.
    int HitTestTimeBar(POINT point);
    void CopyMarkersToTimeBar();
    void CopyTimeBarToMarkers();
    // The record announcing marker 0, 1 or both (2); none for a negative part.
    void PrepareMarkerSync(int which);
    // The named time markers moved to the frames at or after the record's times.
    void ApplyMarkerSync(const CursorSyncRecord& sync);
    const std::vector<OffscaleTab>& markerLabelsBefore() const { return markerSet_.leftTabs(); }
    const std::vector<OffscaleTab>& markerLabelsAfter() const { return markerSet_.rightTabs(); }
    const std::vector<OffscaleTab>& pickupLabelsBelow() const { return pickupSet_.leftTabs(); }
    const std::vector<OffscaleTab>& pickupLabelsAbove() const { return pickupSet_.rightTabs(); }
    const CursorSyncRecord& markerSync() const { return markerSync_; }
    int keyMarker() const { return markerSet_.keyCursor(); }
    int keyPickup() const { return pickupSet_.keyCursor(); }

    // The CSV files of the spectra of [t0, t1] (either order): 0, or -1 with the error set.
    int WritePickupCsv(const char* path, double t0, double t1);
    int WriteMatrixCsv(const char* path, double t0, double t1);
    // The default file name of an export code, without a folder.
    char* BuildCsvFileName(char* out, int code);

    // The side controls.
    void CreateControls();
    void MoveControls();
    void DestroyControls();
    void SyncTimeStepCombo();
    void FillFrequencyStepCombo();
    void SyncFrequencyScaleCombo();
    void SyncFrequencyStepCombo();
    void FillLevelStepCombo();
    void SyncLevelScaleCombo();
    void SyncLevelStepCombo();
    void SyncAllCombos();
    CComboBox* Combo(int slot) const { return side_.Combo(slot); }
    CWnd* Control(int slot) const;

    SpectrumGraphSettings& settings() { return settings_; }
    const ContourLayout& layout() const { return layout_; }
    const CShortTimeSpectrumList& spectra() const { return list_; }
    bool computed() const { return computed_ != 0; }
    void SetComputed(bool computed) { computed_ = computed ? 1 : 0; }
    // Marks a computation or painting as running, so another keeps out.
    void SetBusy(bool busy) { busy_ = busy ? 1 : 0; }
    // Test access: the memory limit of the spectrum lists.
    void SetListMemoryLimit(std::uint64_t bytes) { memoryLimit_ = bytes; }

private:
    // The shared notices (contour_graph.cpp).
    void PaneApplySettings() override;
    void PaneTimePosition(double ms) override;
    void PaneSelected() override;
    void PaneChannelDeleted(const DisplayNotice& notice) override;
    void PaneDataSwitched(const DisplayNotice& notice) override;
    void PaneRefresh(const DisplayNotice& notice) override;
    void PaneViewChanged() override;
    SpectrumGraphSettings& SpectrumSettings() override { return settings_; }
    void PaneZoomToRect(const RECT* rect) override;
    void PaneUndoZoom() override;
    bool PaneCanUndoZoom() override;
    void PaneStepScale(UINT code) override;
    void PaneStepZScale(UINT code) override;
    void PaneZoomAt(UINT code, POINT point) override;
    void PaneAutoscale() override;
    void PaneToggleRangeBar() override;
    void PaneToggleCursorAlways() override;
    void PaneReplay(const DisplayNotice& notice) override;
    intptr_t PaneExport(const DisplayNotice& notice, PaneExportKind kind) override;
    void PaneCsvFileName(char* name, int exportKind) override;
    const char* PaneKindName() override;
    void PaneKeyDown(int key) override;
    template <class Change>
    void ChangeShown(Change change);

    void OnSideControl(int slot, int delta);
    // The apply-settings sequence of notices 7 and 8.
    void ApplySettings();
    // Notices that change the axes: markers off, info lines erased, the change, a redraw.
    void ToggleMarkers();
    // Everything drawn inverted over the map, and the bar, once more.
    void DrawOverlays(CDC* dc);
    void EraseInfoLines();
    // Mouse and keys.
    void OnButtonDown(POINT point);
    void OnMouseMove(POINT point);
    void OnButtonUp();
    void OnKey(int key);
    // The lines shown between press and release when the lines are off: the frame marker's
    // (part 0), the range marker's (1) or both (2).
    void DrawPressedLines(CDC* dc, int part);
    // The bar part moved to the point with the markers, redrawn on the host window.
    void DragTimeBarTo(int part, POINT point);
    // The moved markers shown again (labels, bar, read-outs) after their flags and lines.
    void ShowMovedMarkers(CDC* dc);
    // A cursor set's labels, inverted.
    void DrawLabels(CDC* dc, CCursorSet& set);
    // The host messages of a move of marker 0, marker 1 or the whole bar (2): 0x409 for the
    // frame marker alone, then 0x40B and 0x42B.
    void AnnounceMarkers(int which);
    intptr_t ExportCsv(const DisplayNotice& notice, bool matrix, bool range, bool recalculate);
    SettingsLine& Marker(int marker) { return marker == 0 ? settings_.frameMarker : settings_.rangeMarker; }
    double FrameTime(int index) const;
    void RedrawAfter();
    void SendHostMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // The map of the display frames the painter reads, rebuilt after every computation.
    void BuildMap();
    ContourView MakeView();
    // The time combo's item for the axis's division, 0 when none matches.
    int TimeStepIndex() const;
    void ApplyTimeStep(int index, double position);
    bool TimeOf(int x, double* t);

    // The frequency and level axes of the kit: horizontal = the frequency axis, vertical = the
    // level scale (their scale lists are the Hz and the value lists).
    PlotAxisRange PlotAxisOf(bool vertical) override;
    void SetPlotAxis(bool vertical, const PlotAxisRange& range) override;
    RECT PlotAxisRect() override;

    // The two time markers as the kit's cursor set; the time-range bar as its range bar. The
    // markers snap onto the display frames; their lines show while one is dragged or when the
    // lines are on; a move is announced (AnnounceMarkers) and copied to the bar.
    int CursorCount() override { return 2; }
    bool CursorShown(int cursor) override { return Marker(cursor).hidden == 0; }
    double CursorPosition(int cursor) override { return Marker(cursor).position; }
    int CompareWithCursorRange(double position) override { return CompareTimeToAxis(position); }
    void CursorRangeEnds(double* start, double* end) override;
    RECT CursorTabRow() override { return layout_.markerRow; }
    SIZE CursorTabCell() override { return charSize_; }
    CursorLook CursorLookOf(int cursor) override;
    bool CursorToPixel(double position, int* pixel) override;
    bool PixelToCursor(int pixel, double* position) override;
    RECT CursorPlot() override;
    bool CursorLinesShown() override {
        return settings_.cursorAlwaysOff == 0 || markerSet_.dragCursor() >= 0;
    }
    bool SnapCursorPosition(int cursor, double wanted, bool sync, double* snapped) override;
    void SetCursorPosition(int cursor, double position) override { Marker(cursor).position = position; }
    bool CursorKeyTarget(int cursor, int key, double* target) override;
    void DrawCursorTabs(CDC* dc, CCursorSet& set) override { DrawLabels(dc, set); }
    void CursorsMoved() override { CopyMarkersToTimeBar(); }
    void ShowCursorReadouts(CDC* dc, const std::vector<int>& moved) override;
    CWnd* CursorView(bool sync) override;
    void AnnounceCursorMove(int cursor, CCursorSet&) override { AnnounceMarkers(cursor); }
    // The eight pick-ups on the frequency axis, upright beside the map: dragged freely, stepped
    // onto the lines by the keys, announced to no one.
    class PickupHost : public CCursorSetHost {
    public:
        explicit PickupHost(CFftContourGraph& g) : g_(g) {}
        int CursorCount() override { return 8; }
        bool CursorShown(int cursor) override { return g_.settings_.pickup[cursor].hidden == 0; }
        double CursorPosition(int cursor) override { return g_.settings_.pickup[cursor].position; }
        int CompareWithCursorRange(double position) override { return g_.freqAxis_.Compare(position); }
        void CursorRangeEnds(double* start, double* end) override;
        RECT CursorTabRow() override { return g_.layout_.pickupColumn; }
        SIZE CursorTabCell() override { return g_.charSize_; }
        bool CursorTabsUpright() override { return true; }
        CursorLook CursorLookOf(int cursor) override;
        bool CursorToPixel(double position, int* pixel) override;
        bool PixelToCursor(int pixel, double* position) override;
        RECT CursorPlot() override { return g_.CursorPlot(); }
        bool CursorLinesShown() override {
            return g_.settings_.cursorAlwaysOff == 0 || g_.pickupSet_.dragCursor() >= 0;
        }
        void SetCursorPosition(int cursor, double position) override {
            g_.settings_.pickup[cursor].position = position;
        }
        bool CursorKeyTarget(int cursor, int key, double* target) override;
        void DrawCursorTabs(CDC* dc, CCursorSet& set) override { g_.DrawLabels(dc, set); }
        void ShowCursorReadouts(CDC* dc, const std::vector<int>& moved) override;
        CWnd* CursorView(bool) override { return g_.hostView_; }
        void AnnounceCursorMove(int, CCursorSet&) override {}

    private:
        CFftContourGraph& g_;
    };
    RECT RangeBarRect() override { return layout_.rangeBar; }
    int RangeBarColumn(double t) override;
    int RangeBarHitColumn(double t) override;
    bool RangeBarTime(int x, double* t) override { return TimeOf(x, t); }
    int RangeBarHandleHalfWidth() override { return charSize_.cx; }

    SpectrumGraphSettings settings_{};
    CShortTimeSpectrumList list_;
    CButterworthFilter acFilter_;
    std::vector<float> filtered_;
    std::vector<double> mapPositions_;
    std::vector<const float*> mapColumns_;
    CContourPainter painter_;
    std::int32_t computed_ = 0;
    std::int32_t busy_ = 0;
    std::uint64_t memoryLimit_ = ShortTimeSpectrumParams{}.memoryLimit;
    std::int32_t dragTimeBar_ = -1;
    RECT lastPlotRect_{};
    ContourLayout layout_;
    CSideControls side_;
    CFont controlFont_;
    bool fontCreated_ = false;
    bool timeZoomSaved_ = false;
    SpectrumAxis savedTimeAxis_{};
    CPlotAxis freqAxis_{*this, false};
    CPlotAxis levelAxis_{*this, true};
    CCursorSet markerSet_{*this};
    PickupHost pickupHost_{*this};
    CCursorSet pickupSet_{pickupHost_};
    CRangeBar timeBar_{*this};
    CursorSyncRecord markerSync_ = MakeCursorSyncRecord(0, -1, 0.0);
    std::int32_t playbackStart_ = 0, playbackPos_ = 0;
};

CGraph2D* CreateFftContourGraph(int paneLayout, int panePosition, CWnd* hostView);
