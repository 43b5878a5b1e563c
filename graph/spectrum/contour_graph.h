// CFftContourGraph: the colour-contour pane of a multi view (analysis type 6). It shows how one
// channel's spectrum changes over the record: a frame slides along the channel, one spectrum
// per position (the short-time list), painted as colour cells with time across, frequency up
// and the level as a colour of the 208-colour scale beside the plot. Eight side controls scale
// and scroll the time, frequency and level axes; the menus zoom, zoom at a point and fit the
// axes to the data. The spectra are computed on the first draw after a change, never from live
// data. The multi view owns it; it reads the channel through the current data manager (graph
// context). User-interface thread.
//
// The pane is its components, each owned here with a reference back to the pane:
//   frames (CContourFrames, contour_frames.cpp): the spectra, the map and its painting;
//   axes (CContourAxes, contour_axes.cpp; its time axis CContourTimeAxis, contour_time_axis.cpp):
//     conversions, zooms and their undo, steps, the fit to the data;
//   controls (CContourControls, contour_controls.cpp): the side controls;
//   cells (CContourCells, contour_cells.cpp): layout, grid, colour bar, labels, read-outs, panel;
//   markers, pickups (CContourMarkers, CContourPickups on CContourCursorHost; contour_markers.cpp,
//     contour_pickups.cpp, contour_cursor_host.cpp): the two kit cursor sets;
//   timeBar (CContourTimeBar, contour_time_bar.cpp): the range bar and its drag;
//   pointer (CContourPointer, contour_pointer.cpp): mouse and keys over the inverted figures;
//   playback (CContourPlayback, contour_playback.cpp): the kit's playback marker;
//   export (CContourExport, contour_export.cpp): the CSV files.
// The pane's own members: contour_graph.cpp holds the settings record, the drawing and the
// notices; contour_overlays.cpp the inverted figures drawn as a whole.
#pragma once

#include <cstdint>
#include <span>

#include "graph/core/graph_settings_blocks.h"
#include "graph/core/notice_codes.h"
#include "graph/core/spectrum_graph_settings.h"
#include "graph/spectrum/contour_axes.h"
#include "graph/spectrum/contour_cells.h"
#include "graph/spectrum/contour_controls.h"
#include "graph/spectrum/contour_export.h"
#include "graph/spectrum/contour_frames.h"
#include "graph/spectrum/contour_markers.h"
#include "graph/spectrum/contour_pickups.h"
#include "graph/spectrum/contour_playback.h"
#include "graph/spectrum/contour_pointer.h"
#include "graph/spectrum/contour_time_bar.h"
#include "graph/spectrum/spectrum_pane.h"

class CComboBox;

class CFftContourGraph : public CSpectrumPane, public CGraphSettingsBlocks {
public:
    CFftContourGraph(int paneLayout, int panePosition, CWnd* hostView);
    ~CFftContourGraph() override;

    std::span<BYTE> GetSettingsRecord() override;

    RECT* GetPlotRect(RECT* rect) override;
    bool IsDragging() override;
    int LoadSettings(plat::File* file, const char* version) override;
    int SaveSettings(plat::File* file) override;
    void Draw(CDC* dc, int live) override;
    void DrawMarkers(CDC* dc, int skip) override;
    void Invalidate(int flags, int erase) override;
    int OnMessage(const DisplayNotice& notice) override;
    void OnDataEvent(const DisplayNotice& notice) override;
    intptr_t HandleNotice(const DisplayNotice& notice) override;
    // The time axis starts on a whole division at or toward zero from t.
    void SetTimePosition(double t) override { axes_.time().StartAt(t); }
    double GetTimePosition() override { return settings_.timeAxis.position; }
    // One frame step in ms.
    double GetTimeStep() override { return frames_.StepMs(); }

    // The spectra of the channel computed again: the power list and the display list.
    virtual void Recalculate() { frames_.Compute(); }
    // The frame at or after t (the last for a later t), -1 without frames.
    int FindFrameIndex(double t) const { return frames_.FindFrame(t); }
    int TimeToPixel(double t) { return axes_.time().ToPixel(t); }
    double PixelToTime(int x) { return axes_.time().PixelToTime(x); }
    int FrequencyToPixel(double f) { return axes_.FrequencyToPixel(f); }
    CComboBox* Combo(int slot) const { return controls_.Combo(slot); }
    // The labels of the time markers before the time axis or on its start.
    const std::vector<OffscaleTab>& markerLabelsBefore() const { return markers_.cursors().leftTabs(); }

    SpectrumGraphSettings& settings() { return settings_; }
    const ContourLayout& layout() const { return cells_.layout(); }
    const CShortTimeSpectrumList& spectra() const { return frames_.list(); }
    CContourFrames& frames() { return frames_; }
    CContourAxes& axes() { return axes_; }
    CContourCells& cells() { return cells_; }
    CContourMarkers& markers() { return markers_; }
    CContourPickups& pickups() { return pickups_; }
    CContourTimeBar& timeBar() { return timeBar_; }
    CContourPlayback& playback() { return playback_; }

    // Everything drawn inverted over the map, and the bar, once more; on the host window while
    // not monitoring (ToggleMarkers).
    void DrawOverlays(CDC* dc);
    void ToggleMarkers();

private:
    // The shared notices (contour_graph.cpp).
    void PaneApplySettings() override;
    void PaneTimePosition(double ms) override;
    void PaneSelected() override { markers_.AnnounceTimes(true); }
    void PaneChannelDeleted(const DisplayNotice& notice) override;
    void PaneDataSwitched(const DisplayNotice& notice) override;
    void PaneRefresh(const DisplayNotice& notice) override { PaneDataSwitched(notice); }
    void PaneViewChanged() override { lastPlotRect_ = RECT{}; }
    SpectrumGraphSettings& SpectrumSettings() override { return settings_; }
    void PaneZoomToRect(const RECT* rect) override;
    void PaneUndoZoom() override;
    bool PaneCanUndoZoom() override { return axes_.CanUndoZoom(); }
    void PaneStepScale(UINT code) override;
    void PaneStepZScale(UINT code) override { PaneStepScale(code); }
    void PaneZoomAt(UINT code, POINT point) override;
    void PaneAutoscale() override;
    void PaneToggleRangeBar() override;
    void PaneToggleCursorAlways() override;
    void PaneReplay(const DisplayNotice& notice) override { playback_.OnReplay(notice); }
    intptr_t PaneExport(const DisplayNotice& notice, PaneExportKind kind) override;
    void PaneCsvFileName(char* name, int exportKind) override { export_.BuildCsvFileName(name, exportKind); }
    const char* PaneKindName() override { return "FFT-Contour"; }
    void PaneKeyDown(int key) override { pointer_.OnKey(key); }
    // The axis- and data-changing notices: markers off, info lines erased, the change, a redraw.
    template <class Change>
    void ChangeShown(Change change);
    // The font, the spectra when changed, the layout, the controls and the labels before a drawing.
    void PrepareDraw(CDC* dc);

    SpectrumGraphSettings settings_{};
    std::int32_t computed_ = 0;
    RECT lastPlotRect_{};
    CContourFrames frames_{settings_};
    CContourAxes axes_{*this};
    CContourCells cells_{*this};
    CContourControls controls_{*this};
    CContourMarkers markers_{*this};
    CContourPickups pickups_{*this};
    CContourTimeBar timeBar_{*this};
    CContourPointer pointer_{*this};
    CContourPlayback playback_{*this};
    CContourExport export_{*this};
};

CGraph2D* CreateFftContourGraph(int paneLayout, int panePosition, CWnd* hostView);
