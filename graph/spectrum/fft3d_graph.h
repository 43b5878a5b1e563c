// CFft3DGraph: the view graph of view type 2, the waterfall of one channel's short-time
// spectra. The time panel on the left, the spectrum panel at the bottom and the waterfall box
// top right; the spectra are computed on the first draw after a change (the short-time list)
// and drawn back to front. It owns its settings record (saved after the view record), the list,
// the work buffers and its parts: the axes, the eight controls beside them, the cursors, the
// averaging, the read-outs, the furniture, the files and the answers to the shared notices.
// User-interface thread.
//
// Where its members live: fft3d_graph.cpp: settings, computation, the whole drawing, the panels'
// frames and traces, the view's own notices; fft3d_ty_traces.cpp: the time panel's T-Y group;
// fft3d_layout.cpp: GetLayout; fft3d_range.cpp: the frame searches; fft3d_readouts.cpp:
// Invalidate; fft3d_print.cpp: the long-paper notices; fft3d_controls.cpp: DrawMarkers and
// OnMessage. The parts: fft3d_axes.* (CFft3DAxes, CFft3DTimeAxis), fft3d_controls.*
// (CFft3DControls), fft3d_cursors.* and fft3d_input.cpp (CFft3DCursors and its cursor hosts),
// fft3d_averaging.h with fft3d_range.cpp (CFft3DAveraging), fft3d_readouts.* (CFft3DReadouts),
// fft3d_furniture.* (CFft3DFurniture), fft3d_files.* (CFft3DFiles), fft3d_notices.*
// (CFft3DNotices).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "dsp/butterworth_filter.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/kept_picture.h"
#include "graph/core/spectrum_graph_settings.h"
#include "graph/core/view_graph.h"
#include "graph/spectrum/fft3d_averaging.h"
#include "graph/spectrum/fft3d_axes.h"
#include "graph/spectrum/fft3d_controls.h"
#include "graph/spectrum/fft3d_cursors.h"
#include "graph/spectrum/fft3d_files.h"
#include "graph/spectrum/fft3d_furniture.h"
#include "graph/spectrum/fft3d_layout.h"
#include "graph/spectrum/fft3d_notices.h"
#include "graph/spectrum/fft3d_readouts.h"
#include "graph/spectrum/short_time_spectrum_list.h"

class CFft3DGraph : public CViewGraph, public CGraphSettingsBlocks {
public:
    using Layout = Fft3DLayout;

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
    bool IsDragging() override { return cursors_.IsDragging(); }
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
    // Test access: the waterfall's kept picture.
    const CKeptPicture& waterfallPicture() const { return waterfallPicture_; }
    Layout GetLayout();

    CFft3DAxes& axes() { return axes_; }
    CSideControls& controls() { return controls_.side(); }
    CFft3DCursors& cursors() { return cursors_; }
    CFft3DAveraging& averaging() { return averaging_; }
    CFft3DReadouts& readouts() { return readouts_; }
    CFft3DFiles& files() { return files_; }

    // Time <-> row of the time panel (time grows upwards), frequency <-> column of the spectrum
    // panel, clamped to the panel and the axis.
    int TimeToPixel(double t) { return axes_.time().ToPixel(t); }
    double PixelToTime(int y) { return axes_.time().FromPixel(y); }
    int FrequencyToPixel(double f) { return axes_.FrequencyToPixel(f); }
    double PixelToFrequency(int x) { return axes_.PixelToFrequency(x); }
    // The frame of the display list at time t (rounded to the frames the fast display draws) and
    // of the power list (not rounded).
    int FindFrameIndex(double t) const;
    int FindRawFrameIndex(double t) const;
    // The range takes the time cursors' positions.
    void CopyMarkersToTimeBar() { cursors_.CopyMarkersToTimeBar(); }

private:
    friend class CFft3DAxes;
    friend class CFft3DTimeAxis;
    friend class CFft3DControls;
    friend class CFft3DCursorHost;
    friend class CFft3DTimeCursorHost;
    friend class CFft3DPickupHost;
    friend class CFft3DCursors;
    friend class CFft3DAveraging;
    friend class CFft3DReadouts;
    friend class CFft3DFurniture;
    friend class CFft3DFiles;
    friend class CFft3DNotices;

    SettingsLine& Marker(int marker) { return marker == 0 ? settings_.frameMarker : settings_.rangeMarker; }
    // The lists and the range average computed, the record marked as computed.
    void Compute();
    // Settings that came in: held to what can be drawn, then computed again.
    void SettingsChanged();
    // Notices 38 and 39: the strip print of the display frames (fft3d_print.cpp).
    intptr_t HandleLongPaperNotice(const DisplayNotice& notice);

    void DrawPanelFrame(CDC* dc, const RECT& r);
    void DrawWaterfallFrame(CDC* dc, const Layout& l);
    // The box, its grid behind the spectra and the frames, put back as kept while nothing that
    // they show has changed.
    void DrawWaterfallPicture(CDC* dc, const Layout& l);
    void DrawSpectrumPanelTrace(CDC* dc, const Layout& l);
    void DrawLevelHistories(CDC* dc, const Layout& l);
    // The time panel's T-Y group (zyGraphKind not 0): every entry with data, analogue or digital.
    void DrawTyGroupTraces(CDC* dc, const Layout& l);
    void DrawTyAnalogTrace(CDC* dc, const RECT& a, const float* samples, std::int64_t count, double period,
                           double maximum, double minimum);
    void DrawTyDigitalTrace(CDC* dc, const RECT& a, const std::uint16_t* words, std::int64_t count,
                            double period, double maximum, double minimum, std::uint32_t mask);
    // A panel drawn again under its inverted figures (taken off first by the caller).
    void RepaintTimePanel(CDC* dc);
    void RedrawSpectrumPanel(CDC* dc);

    SpectrumGraphSettings settings_;
    CShortTimeSpectrumList list_;
    CButterworthFilter acFilter_;
    std::vector<float> filtered_;
    std::vector<POINT> pointBuffer_;
    std::vector<POINT> waterfallPoints_;
    std::vector<POINT> trackPoints_;
    std::int32_t computed_ = 0;
    std::uint32_t listGeneration_ = 0;  // counts the computations, for the kept waterfall
    CKeptPicture waterfallPicture_;
    std::int32_t busy_ = 0;
    std::uint64_t memoryLimit_ = ShortTimeSpectrumParams{}.memoryLimit;
    RECT plotRectCache_{};

    CFft3DAxes axes_{*this};
    CFft3DControls controls_{*this};
    CFft3DAveraging averaging_{*this};
    CFft3DCursors cursors_{*this};
    CFft3DReadouts readouts_{*this};
    CFft3DFurniture furniture_{*this};
    CFft3DFiles files_{*this};
    CFft3DNotices notices_{*this};
};

CViewGraph* CreateFft3DGraph(const char* name, int paneLayout, BYTE flags, CWnd* hostView);
