// The cross-spectrum pane (analysis type 9, "ｸﾛｽｽﾍﾟｸﾄﾗﾑ": magnitude and phase of conj(A)·B)
// and its twin, the transfer-function pane (type 7, "FRF": gain and phase from the input, the
// second channel, to the response, the first). Both keep the spectrum panes' record; their plot
// area holds the magnitude plot, the phase plot (-180 .. 180 degrees) or both, the phase in the
// upper third. The frequency and magnitude axes are the kit's, with six side controls (X spin,
// type and scale; Y spin, type and scale): what they share with the coherence pane is
// CFrequencyPaneGraph's, what they share with the other cross-channel panes (notices,
// recalculation, range, zoom requests) CCrossChannelGraph's. The multi view owns the graphs.
// User-interface thread. Members by file: cross_spectrum_graph.cpp: record, plot geometry,
// draw order, invalidation; cross_spectrum_axes.cpp: axes, zoom floor, auto-scale, Y type combo;
// cross_spectrum_drawing.cpp: painters; cross_spectrum_pickups.cpp: level lines, pick-up table,
// info panel; cross_spectrum_csv.cpp: CSV and batch files; cross_spectrum_live.cpp: monitoring.
#pragma once

#include <string>
#include <vector>

#include "graph/core/analysis_channel.h"
#include "graph/core/plot_axis.h"
#include "graph/core/side_controls.h"
#include "graph/core/spectrum_graph_settings.h"
#include "graph/crosschannel/cross_spectrum_compute.h"
#include "graph/crosschannel/crosschannel_graph.h"

// A new pane's record and options block; the two kinds start alike.
void InitCrossSpectrumSettings(SpectrumGraphSettings* settings, SpectrumPaneOptions* options);
// The spectrum panes' loader; the cross spectrum (not the FRF) also reads amplitude kind 2 of a
// file not above "1.02h" as kind 5. A record read all zero becomes a new pane's.
int LoadCrossSpectrumSettings(plat::File* file, const char* version, SpectrumGraphSettings* settings,
                              bool transfer);

// The cells only these panes have.
struct CrossSpectrumCells {
    RECT phaseYMinLabel{}, phaseYMaxLabel{};
};

class CCrossSpectrumGraph : public CFrequencyPaneGraph {
public:
    // The phase plot's fixed scale, degrees.
    static constexpr PlotAxisRange kPhaseAxis{0, -180.0, 180.0, 90.0, 4};

    CCrossSpectrumGraph(int paneLayout, int panePosition, CWnd* hostView, bool transfer = false);

    int LoadSettings(plat::File* file, const char* version) override;
    // The display magnitude; the phase is PhaseValues().
    const CrossChannelResult& Result() const override { return computation_.display(); }
    double PointPosition(int i) const override { return i * computation_.display().step; }
    CComboBox* YTypeCombo() const { return side_.Combo(kYType); }
    const std::vector<float>& PhaseValues() const { return computation_.displayPhase(); }

    void Draw(CDC* dc, int live) override;
    // Live spectra: CopyMonitor takes the newest input under the data mutex, DrawMonitor
    // computes and draws after it (alone, it does both).
    void BeginMonitor() override;
    void EndMonitor() override;
    bool CopyMonitor(CDC* dc) override;
    void DrawMonitor(CDC* dc) override;
    void OnDataEvent(const DisplayNotice& notice) override;
    void Invalidate(int flags, int erase) override;

    CCrossSpectrumComputation& computation() { return computation_; }
    const CrossSpectrumCells& cells() const { return cells_; }
    bool IsTransfer() const { return computation_.transfer(); }

    // Geometry: the plots of the display mode (mode 2: the phase in the upper third, the
    // magnitude below it a quarter row lower), pixels to values, frequencies to lines.
    RECT GetMagnitudePlotRect();
    RECT GetPhasePlotRect();
    bool ShowsMagnitude() const { return settings_.graphType != 1; }
    bool ShowsPhase() const { return settings_.graphType == 1 || settings_.graphType == 2; }
    double PixelToXValue(int x);
    double PixelToYValue(int y);
    // The line i with i x df <= f < (i + 1) x df, held to the result's lines; -1 without one.
    int FrequencyToLine(double f) const;

    // Painters (cross_spectrum_drawing.cpp).
    void DrawSpectrumGrid(CDC* dc);
    void DrawPlotFrame(CDC* dc) override;
    void DrawSpectrumYLabels(CDC* dc);
    void DrawMagnitudeTrace(CDC* dc);
    void DrawPhaseTrace(CDC* dc);
    // Both traces of the display mode, each clipped to its plot.
    void DrawTraces(CDC* dc);
    void DrawSpectrumTitle(CDC* dc);
    // A pick-up's level lines: at its line's magnitude and phase, in each plot that holds them.
    int CursorLevelLines(int cursor, CursorCrossLine lines[2]) override;

protected:
    const char* Title() const override { return IsTransfer() ? "FRF" : "ｸﾛｽｽﾍﾟｸﾄﾗﾑ"; }
    const char* KindTag() const override { return IsTransfer() ? "FRF" : "CRS"; }
    void ComputeFrame(double t) override { computation_.ComputeFrame(t); }
    void ComputeAveraged(int kind, double from, double to) override {
        computation_.ComputeAveraged(kind, from, to);
    }
    void CombineAnalysisFiles(int mode) override { computation_.CombineBatch(mode); }
    // The CSV files (cross_spectrum_csv.cpp): the peak list or every line with the phase, 0 or
    // -1 with the error record set (a missing channel: no file; a failed write: the target
    // unchanged).
    int WriteCsv(const char* path, bool pickup) override;
    // The cross spectrum is named after channel B, the FRF after its response.
    int CsvNameChannel() const override;
    // The spectra of one frame at t, or the count 0 without one.
    int WriteBatchFile(const std::string& path, double t) override;
    int FrameSamples() const override { return computation_.FrameSize(); }
    // The channels (both must exist, each with its data channel) and the analysis lines.
    bool CsvConditionHead(int code, std::string* head) override;
    void LayoutInfoCells(const RECT& pane, const RECT& plot) override;
    std::vector<InfoText> InfoLineTexts(bool monitoring) override;
    // A range stored end first shows its end with the unit on the first line.
    std::string HalfWidthRangeStart(double start, double end) const override;
    // The pick-up table: frequency, then the magnitude and the phase of the plots shown.
    bool DrawOwnCursorTable(CDC* dc, int decimals) override;
    // A zoom of a logarithmic magnitude axis starts no lower than its floor.
    double PlotAxisZoomLow(bool vertical, double low) override;
    void AutoScaleAxes() override;
    void SyncScaleCombos() override;
    void PreparePane() override;
    void NormaliseAxes() override;
    PlotAxisRange PlotAxisOf(bool vertical) override;
    // The magnitude axis spans the magnitude plot; the X axis is the same on both plots.
    RECT PlotAxisRect() override { return GetMagnitudePlotRect(); }

private:
    // One trace of values over the lines, four points a pixel column, into the point buffer.
    void DrawLineTrace(CDC* dc, const RECT& plot, const std::vector<float>& values, bool phase);
    // The Y type combo shows the axis type; disabled (and the axis linear) with dB values.
    void SyncYTypeCombo();
    // The pick-up table's cells after the range read-outs (cross_spectrum_pickups.cpp).
    void LayoutPickupTable();

    CCrossSpectrumComputation computation_;
    CrossSpectrumCells cells_;
    bool monitorCopied_ = false;
    bool monitorFresh_ = false;
};

class CTransferFunctionGraph : public CCrossSpectrumGraph {
public:
    CTransferFunctionGraph(int paneLayout, int panePosition, CWnd* hostView)
        : CCrossSpectrumGraph(paneLayout, panePosition, hostView, true) {}
};

// The factory's constructors.
CGraph2D* CreateCrossSpectrumGraph(int paneLayout, int panePosition, CWnd* hostView);
CGraph2D* CreateTransferFunctionGraph(int paneLayout, int panePosition, CWnd* hostView);
