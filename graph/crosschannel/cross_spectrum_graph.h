// The cross-spectrum pane (analysis type 9, "ｸﾛｽｽﾍﾟｸﾄﾗﾑ": magnitude and phase of conj(A)·B)
// and its twin, the transfer-function pane (type 7, "FRF": gain and phase from the input, the
// second channel, to the response, the first). Both keep the spectrum panes' record; their plot
// area holds the magnitude plot, the phase plot (-180 .. 180 degrees) or both, the phase in the
// upper third. The frequency and magnitude axes are the kit's, with six side controls (X spin,
// type and scale; Y spin, type and scale): what they share with the coherence pane is
// CFrequencyPaneGraph's, what they share with the other cross-channel panes (notices,
// recalculation, range, zoom requests) CCrossChannelGraph's. The multi view
// owns the graphs. User-interface thread.
#pragma once

#include <vector>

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
    CCrossSpectrumGraph(int paneLayout, int panePosition, CWnd* hostView, bool transfer = false);

    int LoadSettings(plat::File* file, const char* version) override;
    // The display magnitude; the phase is PhaseValues().
    const CrossChannelResult& Result() const override { return computation_.display(); }
    double PointPosition(int i) const override { return i * computation_.display().step; }
    CComboBox* YTypeCombo() const { return side_.Combo(kYType); }
    const std::vector<float>& PhaseValues() const { return computation_.displayPhase(); }

    void Draw(CDC* dc, int live) override;
    void Invalidate(int flags, int erase) override;
    intptr_t HandleNotice(const DisplayNotice& notice) override;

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
    void DrawSpectrumTitle(CDC* dc);

protected:
    const char* Title() const override { return IsTransfer() ? "FRF" : "ｸﾛｽｽﾍﾟｸﾄﾗﾑ"; }
    const char* KindTag() const override { return IsTransfer() ? "FRF" : "CRS"; }
    void ComputeFrame(double t) override { computation_.ComputeFrame(t); }
    void ComputeAveraged(int kind, double from, double to) override {
        computation_.ComputeAveraged(kind, from, to);
    }
    int FrameSamples() const override { return computation_.FrameSize(); }
    void LayoutInfoCells(const RECT& pane, const RECT& plot) override;
    // The information panel comes with the read-outs; until then its cells stay empty.
    std::vector<InfoText> InfoLineTexts(bool) override { return {}; }
    void ZoomYToRect(const RECT& rect) override;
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

    CCrossSpectrumComputation computation_;
    CrossSpectrumCells cells_;
};

class CTransferFunctionGraph : public CCrossSpectrumGraph {
public:
    CTransferFunctionGraph(int paneLayout, int panePosition, CWnd* hostView)
        : CCrossSpectrumGraph(paneLayout, panePosition, hostView, true) {}
};

// The factory's constructors.
CGraph2D* CreateCrossSpectrumGraph(int paneLayout, int panePosition, CWnd* hostView);
CGraph2D* CreateTransferFunctionGraph(int paneLayout, int panePosition, CWnd* hostView);
