// CFft3DGraph: the view graph of view type 2, the waterfall of one channel's short-time
// spectra. The time panel on the left, the spectrum panel at the bottom and the waterfall box
// top right; the spectra are computed on the first draw after a change (the short-time list)
// and drawn back to front. Eight controls beside the axes (spins and lists, made on the first
// screen draw) scroll and scale the frequency, level and time axes; zoom and auto-scale change
// the same axis words. It owns its settings record (saved after the view record), the list,
// the controls and the work buffers. User-interface thread.
#pragma once

#include <span>
#include <vector>

#include "dsp/butterworth_filter.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/host_messages.h"
#include "graph/core/plot_axis.h"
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

class CFft3DGraph : public CViewGraph, public CGraphSettingsBlocks, private CPlotAxisHost {
public:
    CFft3DGraph(const char* name, BYTE flags, CWnd* hostView);
    ~CFft3DGraph() override;

    std::span<BYTE> GetSettingsRecord() override;
    int LoadSettings(plat::File* file, const char* version, const ViewRecord& record) override;
    int SaveSettings(plat::File* file) override;
    void Draw(CDC* dc, int live) override;
    // Takes the controls off the screen; the next screen draw makes them again.
    void DrawMarkers(CDC* dc, int flag) override;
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

private:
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
