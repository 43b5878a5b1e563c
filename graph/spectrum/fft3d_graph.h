// CFft3DGraph: the view graph of view type 2, the waterfall of one channel's short-time
// spectra. The time panel on the left, the spectrum panel at the bottom and the waterfall box
// top right; the spectra are computed on the first draw after a change (the short-time list)
// and drawn back to front. Eight controls beside the axes (spins and lists, made on the first
// screen draw) scroll and scale the frequency, level and time axes; zoom and auto-scale change
// the same axis words. It owns its settings record (saved after the view record), the list,
// the controls and the work buffers. User-interface thread.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "dsp/butterworth_filter.h"
#include "graph/core/cursor_set.h"
#include "graph/core/graph_pane.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/host_messages.h"
#include "graph/core/plot_axis.h"
#include "graph/core/range_bar.h"
#include "graph/core/side_controls.h"
#include "graph/core/spectrum_graph_settings.h"
#include "graph/core/view_graph.h"
#include "graph/spectrum/short_time_spectrum_list.h"
#include "platform/gdi_object.h"

// The eight controls, in the order of their ids 5300, 5305, ... 5335.
enum Fft3DControl {
    kFft3DFreqSpin,
    kFft3DFreqType,
    kFft3DFreqStep,
    kFft3DAmpSpin,
    kFft3DAmpType,
    kFft3DAmpStep,
    kFft3DTimeSpin,
    kFft3DTimeStep,
    kFft3DControlCount
};
constexpr UINT kFft3DControlBaseId = 5300;
// The codes with which the host view relays the eight controls' notifications (1324 .. 1359).
std::vector<UINT> Fft3DControlCodes();

class CFft3DGraph : public CViewGraph,
                    public CGraphSettingsBlocks,
                    private CPlotAxisHost,
                    private CRangeBarHost,
                    private CPaneNotices {
public:
    CFft3DGraph(const char* name, BYTE flags, CWnd* hostView);
    ~CFft3DGraph() override;

    std::span<BYTE> GetSettingsRecord() override;
    int LoadSettings(plat::File* file, const char* version, const ViewRecord& record) override;
    int SaveSettings(plat::File* file) override;
    void Draw(CDC* dc, int live) override;
    // Flag 0 takes the cursors, pick-ups and marks off the screen (they are inverted figures);
    // in every case the controls go, and the next screen draw makes them again.
    void DrawMarkers(CDC* dc, int flag) override;
    // Bits: 1 the graph, 2 the three panels, 4 the label and flag strips, 64 the read-out rows,
    // 128 the information boxes, 256 the time-range bar.
    void Invalidate(int flags, int erase) override;
    bool IsDragging() override { return dragMarker_ >= 0 || dragPickup_ >= 0 || rangeBar_.IsDragging(); }
    int OnMessage(const DisplayNotice& notice) override;
    void OnDataEvent(const DisplayNotice& notice) override;
    intptr_t HandleNotice(const DisplayNotice& notice) override;
    void SetTimePosition(double time) override;
    double GetTimePosition() override { return settings_.timeAxis.position; }
    double GetTimeStep() override;
    void DrawDemoMark(CDC* dc) override;

    // The power and display lists of the current data, computed again.
    virtual void Recalculate();

    SpectrumGraphSettings& settings() { return settings_; }
    const CShortTimeSpectrumList& spectra() const { return list_; }
    bool computed() const { return computed_ != 0; }
    // Test access: the memory limit of the spectrum lists.
    void SetListMemoryLimit(std::uint64_t bytes) { memoryLimit_ = bytes; }

    // The layout of the three panels, the waterfall box, the label strips, the controls, the
    // information boxes and the title.
    struct Layout {
        RECT base, time, spectrum, waterfall, front, back;
        RECT freqLabels, ampLabels, timeLabels;
        RECT controls[kFft3DControlCount];
        RECT info[8];
        RECT title;
        // The side panel right of the spectrum panel: a row for each shown time cursor (line
        // sample, time), the difference row, the overall row (label, value, unit) and the
        // pick-up rows that fit (sample, frequency, "Hz", value, unit).
        RECT markerRows[2][2];
        int markerRowCount;
        RECT deltaRow[2];
        bool hasDeltaRow;
        RECT overallRow[3];
        RECT pickupRows[8][5];
        int pickupRowCount;
        RECT timeFlag, pickupFlag, timeBar;
    };
    Layout GetLayout();

    // Axis changes of the controls (the slot and a spin's step), the zoom notices (55 .. 65)
    // and auto-scale.
    void OnControl(int slot, int step);
    void ZoomToRect(const RECT& r);
    void ZoomBack();
    bool CanZoomBack() const;
    void HandleAxisZoom(UINT code);
    void ZoomAtPoint(UINT code, POINT p);
    void AutoScale();
    // Time <-> row of the time panel (time grows upwards), clamped to the panel and the axis.
    int TimeToPixel(double t);
    double PixelToTime(int y);
    CSideControls& controls() { return controls_; }
    int FrequencyToPixel(double f);
    double PixelToFrequency(int x);

    // Cursors (0 "FFT frame", 1 "Range"), pick-ups and the time-range bar; every figure but
    // the bar is inverted, so a second drawing at the same place removes it.
    void DrawTimeCursor(CDC* dc, int marker) { timeMarks_.DrawLine(dc, marker); }
    void DrawCursorFrame(CDC* dc, int marker);
    void DrawPickupCursor(CDC* dc, int k) { pickupMarks_.DrawLine(dc, k); }
    void DrawPickupLevelLine(CDC* dc, int k) { pickupMarks_.DrawCross(dc, k); }
    void DrawPickupTrack(CDC* dc, int k);
    void DrawTimeBar(CDC* dc);
    void DrawPlaybackCursor(CDC* dc, double t);
    void BuildMarks();
    void DrawTimeCursorMarks(CDC* dc) { timeMarks_.DrawTabs(dc); }
    void DrawPickupMarks(CDC* dc) { pickupMarks_.DrawTabs(dc); }
    // A hidden time cursor can still be taken.
    int HitTestTimeCursor(POINT p) { return timeMarks_.HitTestLine(p, true); }
    int HitTestPickupCursor(POINT p) { return pickupMarks_.HitTestLine(p); }
    int HitTestTimeCursorMarks(POINT p) const { return timeMarks_.HitTestTab(p); }
    int HitTestPickupMarks(POINT p) const { return pickupMarks_.HitTestTab(p); }
    int HitTestTimeBar(POINT p);
    void CopyMarkersToTimeBar();
    void CopyTimeBarToMarkers();
    const CCursorSet& timeMarks() const { return timeMarks_; }
    const CCursorSet& pickupMarks() const { return pickupMarks_; }
    // Every inverted figure once more: shown ones go, removed ones come back.
    void DrawOverlays(CDC* dc);
    void ToggleMarkers();
    void EraseInfoLines(CDC* dc);
    void DrawReadouts(CDC* dc);
    void RedrawSpectrumPanel(CDC* dc);
    // The read-out rows and the information boxes cleared and drawn again, with the title.
    void RedrawReadoutPanel(CDC* dc);

    // The frame of the display list at time t (rounded to the frames the fast display draws) and
    // of the power list (not rounded); the line of a pick-up at f in frame `frame` (or in the
    // range average while it is shown); -1 for none.
    int FindFrameIndex(double t) const;
    int FindRawFrameIndex(double t) const;
    int FindLineIndex(double f, int frame) const;
    // The spectrum the spectrum panel shows: the frame at the "FFT frame" cursor, or the range
    // average; false when there is none.
    bool ShownSpectrum(const float** values, int* count, double* overall) const;

    // Time-range averaging.
    void UpdateRangeAverage();
    void AverageFramesInRange(int mode);
    void ConvertRangeAverage();
    void SetRangeFromFrameCount(double start);
    void DetectPickupPeaks(int code);
    int perFrameMode() const { return perFrameMode_; }
    int averagedCount() const { return averagedCount_; }
    const std::vector<float>& rangeAverage() const { return rangeAverage_; }
    const std::vector<float>& displayAverage() const { return displayAverage_; }
    int dragMarker() const { return dragMarker_; }
    int dragPickup() const { return dragPickup_; }
    int dragTimeBar() const { return rangeBar_.dragPart(); }

    // Files: 0, or -1 with the error record set.
    int WritePickupCsv(const char* path, double from, double to);
    int WriteMatrixCsv(const char* path, double from, double to);
    int WriteAnalysisFile();
    void CombineAnalysisFiles(int mode);
    char* BuildCsvFileName(char* out, int code);

private:
    // The cursor sets of the time cursors (upright tabs beside the time labels) and the pick-ups
    // (tabs at the ends of the strip under the frequency labels).
    class MarkerHost : public CCursorSetHost {
    public:
        MarkerHost(CFft3DGraph& g, bool time) : g_(g), time_(time) {}
        int CursorCount() override { return time_ ? 2 : 8; }
        bool CursorShown(int cursor) override;
        double CursorPosition(int cursor) override;
        int CompareWithCursorRange(double position) override;
        void CursorRangeEnds(double* start, double* end) override;
        RECT CursorTabRow() override;
        SIZE CursorTabCell() override;
        bool CursorTabsUpright() override { return time_; }
        // The time cursors across the time panel, handles beside it; the pick-ups across the
        // spectrum panel, handles in the strip under it pointing up, level lines at the frame
        // cursor's spectrum.
        CursorLook CursorLookOf(int cursor) override;
        bool CursorToPixel(double position, int* pixel) override;
        RECT CursorPlot() override;
        CursorClip CursorLineClip() override { return CursorClip::kWithEdges; }
        CursorHandle CursorHandleShape() override { return time_ ? CursorHandle::kSide : CursorHandle::kUp; }
        int CursorCrossLines(int cursor, CursorCrossLine lines[2]) override;

    private:
        CFft3DGraph& g_;
        bool time_;
    };
    SettingsLine& Marker(int marker) { return marker == 0 ? settings_.frameMarker : settings_.rangeMarker; }
    bool TimeInsideAxis(double t) const;
    bool FrequencyInsideAxis(double f) const;
    RECT RangeBarRect() override;
    int RangeBarColumn(double t) override;
    bool RangeBarTime(int y, double* t) override;
    int RangeBarHandleHalfWidth() override { return charSize_.cy / 2; }
    bool RangeBarUpright() override { return true; }
    // The shared notices (fft3d_graph.cpp).
    void PaneApplySettings() override;
    void PaneRefresh(const DisplayNotice& notice) override;
    void PaneChannelDeleted(const DisplayNotice& notice) override;
    void PaneDataSwitched(const DisplayNotice& notice) override;
    void PaneViewChanged() override;
    void PaneTimePosition(double ms) override;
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
    const void* PaneRangeRecord() override;
    const void* PaneAveragingSettings(const DisplayNotice& notice) override;
    void PaneApplyAveraging(const DisplayNotice& notice) override;
    void PaneEndAveraging() override;
    intptr_t PaneAveragingBatch(const DisplayNotice& notice) override;
    void PaneCsvFileName(char* name, int exportKind) override;
    const char* PaneKindName() override;
    void PaneKeyDown(int key) override;
    // Unless monitoring: the data event, then the view drawn at once.
    void RedrawAfterDataEvent(const DisplayNotice& notice);
    // Notices 38 and 39: the strip print of the display frames (fft3d_print.cpp).
    intptr_t HandleLongPaperNotice(const DisplayNotice& notice);
    void OnMouse(const DisplayNotice& notice);
    void OnArrowKey(int key);
    // A time cursor (or the range through the bar) moved: figures, panel and read-outs again.
    void MoveTimeCursor(int marker, double t);
    void MoveTimeBar(int y);
    void MovePickup(int k, int line);
    void RepaintTimePanel(CDC* dc);
    void ApplyAveraging(const DisplayNotice& notice);
    void EndAveraging();
    // The drawn cursors that a drag moves, drawn into the waterfall while the cursors are not
    // kept there (cursorAlwaysOff 1).
    void DrawDragFrames(CDC* dc);

    PlotAxisRange PlotAxisOf(bool vertical) override;
    void SetPlotAxis(bool vertical, const PlotAxisRange& range) override;
    RECT PlotAxisRect() override;
    CPlotAxis& AxisOf(int slot) { return slot < kFft3DAmpSpin ? freqAxis_ : ampAxis_; }
    // The time axis to a division of the time list (item data in microseconds).
    void ApplyTimeItem(int data, bool keepStart);
    int TimeItemIndex() const;
    void ZoomTimeAxis(const RECT& r);

    void PrepareDraw(CDC* dc, const Layout& l);
    void CreateControls(const Layout& l);
    void FillStepCombo(int slot);
    // Every list selected from the settings; dB forces a linear level axis.
    void SyncControls();

    // The time panel's T-Y group (zyGraphKind not 0): every entry with data, analogue or digital.
    void DrawTyGroupTraces(CDC* dc, const Layout& l);
    void DrawTyAnalogTrace(CDC* dc, const RECT& a, const float* samples, std::int64_t count, double period,
                           double maximum, double minimum);
    void DrawTyDigitalTrace(CDC* dc, const RECT& a, const std::uint16_t* words, std::int64_t count,
                            double period, double maximum, double minimum, std::uint32_t mask);
    void DrawTimePanelGrid(CDC* dc, const Layout& l);
    void DrawSpectrumPanelGrid(CDC* dc, const Layout& l);
    void DrawWaterfallGrid(CDC* dc, const Layout& l);
    void DrawFrequencyLabels(CDC* dc, const Layout& l);
    void DrawLevelLabels(CDC* dc, const Layout& l);
    void DrawTimeLabels(CDC* dc, const Layout& l);
    void DrawInfoPanel(CDC* dc, const Layout& l);
    void DrawTitle(CDC* dc, const Layout& l);

    void DrawPanelFrame(CDC* dc, const RECT& r);
    void DrawWaterfallFrame(CDC* dc, const Layout& l);
    void DrawSpectrumPanelTrace(CDC* dc, const Layout& l);
    void DrawLevelHistories(CDC* dc, const Layout& l);
    // Settings that came in: held to what can be drawn, then computed again.
    void SettingsChanged();

    SpectrumGraphSettings settings_;
    CShortTimeSpectrumList list_;
    CButterworthFilter acFilter_;
    std::vector<float> filtered_;
    std::vector<POINT> pointBuffer_;
    std::vector<POINT> waterfallPoints_;
    std::int32_t computed_ = 0;
    // 1: the spectrum panel shows the frame under the "FFT frame" cursor; 0: a range average.
    std::int32_t perFrameMode_ = 1;
    std::int32_t averagedCount_ = 0;
    std::vector<float> rangeAverage_;
    double rangeAverageOverall_ = 0.0;
    std::vector<float> displayAverage_;
    double displayAverageOverall_ = 0.0;
    int dragMarker_ = -1;
    int dragPickup_ = -1;
    int keyMarker_ = -1;
    int keyPickup_ = -1;
    int dragFrames_ = 0;  // bits of the cursors drawn into the waterfall for a drag: 1, 2, 4 pick-up
    double playbackStart_ = 0.0;
    double playbackPos_ = 0.0;
    MarkerHost timeHost_{*this, true};
    MarkerHost pickupHost_{*this, false};
    CCursorSet timeMarks_{timeHost_};
    CCursorSet pickupMarks_{pickupHost_};
    CRangeBar rangeBar_{*this};
    std::vector<POINT> trackPoints_;
    std::int32_t busy_ = 0;
    std::uint64_t memoryLimit_ = ShortTimeSpectrumParams{}.memoryLimit;
    CPlotAxis freqAxis_{*this, false};
    CPlotAxis ampAxis_{*this, true};
    bool timeSaved_ = false;
    PlotAxisRange savedTime_{};
    CSideControls controls_{kFft3DControlBaseId, Fft3DControlCodes()};
    CFont controlFont_;
    bool fontCreated_ = false;
    RECT controlsRect_{};
    RECT plotRectCache_{};
};

CViewGraph* CreateFft3DGraph(const char* name, int paneLayout, BYTE flags, CWnd* hostView);
