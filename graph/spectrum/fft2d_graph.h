// CFft2DGraph: the spectrum pane of a multi view (analysis type 5). It shows the one-sided
// power spectrum, or power spectral density, of one channel: of one frame at a time position,
// averaged over a time range or over the analysis-result files of the data folder, or live
// while monitoring (the newest samples, the data manager's real-time spectrum or the stored
// trigger waveforms). The multi view owns it; it reads the channel through the current data
// manager (graph context). User-interface thread; the monitor routines run while the caller
// holds "dtAccessMutext".
//
// The pane holds the settings record and the options block and answers the notices; its
// components do the rest, each reached through its accessor:
//   analysis()      CFft2DAnalysis, fft2d_analysis.*: when and what is computed (recorded data,
//                   averaging, the live ticks), owning the computation CFft2DSpectrum
//                   (fft2d_spectrum.*);
//   cursors()       CFft2DCursors, fft2d_cursors.*: the kit's cursor set and range bar, the
//                   inverted overlays and the mouse;
//   axes()          CFft2DAxes, fft2d_axis.*: the kit's value axes, zoom and its undo, auto-scale;
//   scaleControls() CFft2DScaleControls, fft2d_scale_controls.*: the six side controls (the
//                   kit's CSideControls);
//   panel()         CFft2DPanel, fft2d_panel.h, fft2d_layout.cpp and fft2d_readouts.cpp: the
//                   cells of the pane and their texts (information lines, cursor read-out);
//   plot()          CFft2DPlot, fft2d_plot.*: background, grid and trace;
//   files()         CFft2DFiles, fft2d_export.*: CSV files, file names, analysis result;
//   and CFft2DCalFeed, fft2d_db_cal_link.*: the open dB-calibration dialog's feed.
// The pane's own members: fft2d_graph.cpp: construction, settings, notices and their hooks;
// fft2d_drawing.cpp: the draw, the live tick, the markers, the plot rectangle and invalidation.
#pragma once

#include <cstdint>
#include <span>

#include "graph/core/graph_settings_blocks.h"
#include "graph/core/host_messages.h"
#include "graph/core/notice_codes.h"
#include "graph/core/spectrum_graph_settings.h"
#include "graph/spectrum/fft2d_analysis.h"
#include "graph/spectrum/fft2d_axis.h"
#include "graph/spectrum/fft2d_cursors.h"
#include "graph/spectrum/fft2d_db_cal_link.h"
#include "graph/spectrum/fft2d_export.h"
#include "graph/spectrum/fft2d_panel.h"
#include "graph/spectrum/fft2d_plot.h"
#include "graph/spectrum/fft2d_scale_controls.h"
#include "graph/spectrum/fft2d_spectrum.h"
#include "graph/spectrum/spectrum_pane.h"

class CComboBox;

// Cursor moves exchanged with other graphs: cursor index[i] is at position[i] Hz, i < count.
// (CursorSyncRecord, graph/core/cursor_sync_record.h)

class CFft2DGraph : public CSpectrumPane, public CGraphSettingsBlocks {
public:
    static constexpr int kMonitorMaxLines = CFft2DSpectrum::kMonitorMaxLines;

    CFft2DGraph(int paneLayout, int panePosition, CWnd* hostView);
    ~CFft2DGraph() override;

    std::span<BYTE> GetSettingsRecord() override;
    std::span<BYTE> GetOptionsBlock() override;

    RECT* GetPlotRect(RECT* rect) override;
    bool IsDragging() override { return cursors_.IsDragging(); }
    int LoadSettings(plat::File* file, const char* version) override;
    int SaveSettings(plat::File* file) override;
    void Draw(CDC* dc, int live) override;
    void DrawMarkers(CDC* dc, int flag) override;
    void Invalidate(int flags, int erase) override;
    int OnMessage(const DisplayNotice& notice) override;
    void OnDataEvent(const DisplayNotice& notice) override { analysis_.OnDataEvent(notice); }
    intptr_t HandleNotice(const DisplayNotice& notice) override;
    // The time position is the time axis's start.
    void SetTimePosition(double time) override { settings_.timeAxis.position = time; }
    // The analysed frame's time; its step follows from the FFT settings.
    double GetTimePosition() override { return settings_.timeAxis.position; }
    void BeginMonitor() override;
    void EndMonitor() override;
    // A live tick: CopyMonitor takes the newest frame (or the real-time or trigger spectra)
    // under "dtAccessMutext"; DrawMonitor computes the spectrum and draws after it (alone, it
    // does both).
    bool CopyMonitor(CDC* dc) override;
    void DrawMonitor(CDC* dc) override;
    // First-draw work: the first result, the layout, the side controls on a screen, the tabs.
    void PrepareDraw(CDC* dc);

    // The settings record and the options block, as saved and shared with the settings dialog.
    SpectrumGraphSettings& settings() { return settings_; }
    SpectrumPaneOptions& options() { return options_; }  // singleFrame and the two read-out switches
    // The result set, replaced by every computation.
    const Fft2DResult& ResultSet() const { return analysis_.spectrum().ResultSet(); }
    // Whether the next draw computes the result first.
    void SetComputed(bool computed) { analysis_.SetComputed(computed ? 1 : 0); }

    CFft2DAnalysis& analysis() { return analysis_; }
    CFft2DCursors& cursors() { return cursors_; }
    CFft2DAxes& axes() { return axes_; }
    CFft2DScaleControls& scaleControls() { return scaleControls_; }
    CFft2DPanel& panel() { return panel_; }
    CFft2DPlot& plot() { return plot_; }
    CFft2DFiles& files() { return files_; }

private:
    // The shared notices (fft2d_graph.cpp).
    void PaneApplySettings() override;
    void PaneTimePosition(double ms) override;
    void PaneSelected() override { analysis_.SendTimePosition(); }
    void PaneFollowRange(PaneRangeSource source, const void* record) override;
    void PaneDataSwitched(const DisplayNotice& notice) override;
    void PaneRefresh(const DisplayNotice& notice) override;
    void PaneChannelDeleted(const DisplayNotice& notice) override;
    void PaneViewChanged() override { scaleControls_.Forget(); }
    SpectrumGraphSettings& SpectrumSettings() override { return settings_; }
    void PaneToggleRangeBar() override;
    void PanePauseOn() override { analysis_.SetPaused(true); }
    void PanePauseOff() override;
    void PaneApplyAveraging(const DisplayNotice& notice) override;
    void PaneEndAveraging() override;
    const void* PaneAveragingSettings(const DisplayNotice& notice) override;
    intptr_t PaneAveragingBatch(const DisplayNotice& notice) override;
    void PaneZoomToRect(const RECT* rect) override;
    void PaneUndoZoom() override;
    bool PaneCanUndoZoom() override { return axes_.CanUndoZoom(false) || axes_.CanUndoZoom(true); }
    void PaneStepScale(UINT code) override;
    void PaneAutoscale() override;
    intptr_t PaneExport(const DisplayNotice& notice, PaneExportKind kind) override;
    void PaneCsvFileName(char* name, int exportKind) override { files_.BuildCsvFileName(name, exportKind); }
    const char* PaneKindName() override { return "FFT-2D"; }
    void PaneKeyDown(int key) override { cursors_.StepByKey(key); }
    // The overlays (cursors, tabs, range bar) and the read-outs off, the change made, and the
    // pane drawn anew.
    template <class Change>
    void RedrawCleared(Change change);
    // The overlays off and the pane drawn anew.
    void RedrawWithoutOverlays();

    SpectrumGraphSettings settings_{};
    // Word-aligned behind the packed record, so callers may read its words in place.
    alignas(std::int32_t) SpectrumPaneOptions options_{};
    // The last CopyMonitor's outcome is waiting for the DrawMonitor after it.
    bool monitorCopied_ = false;
    CFft2DAnalysis analysis_{*this, settings_};
    CFft2DCursors cursors_{*this};
    CFft2DAxes axes_{*this};
    CFft2DScaleControls scaleControls_{*this};
    CFft2DCalFeed calFeed_{*this};
    CFft2DPanel panel_{*this, calFeed_};
    CFft2DPlot plot_{*this};
    CFft2DFiles files_{*this};
};

// The factory's constructor of the FFT-2D pane.
CGraph2D* CreateFft2DGraph(int paneLayout, int panePosition, CWnd* hostView);
