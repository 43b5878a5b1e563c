// The cross-spectrum and FRF panes: their record, the plot split and geometry, the draw order
// and the notices they answer differently from the other cross-channel panes.
#include "graph/crosschannel/cross_spectrum_graph.h"

#include <algorithm>
#include <cmath>

#include "data/files/version_text.h"
#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/notice_codes.h"
#include "graph/core/view_graph.h"
#include "graph/crosschannel/corr_settings.h"
#include "manager/view_types.h"
#include "platform/dc.h"
#include "platform/gui/wnd.h"

// The coherence defaults go in first, since the flag set after them overrides one of their fields.
// The loader below passes null options because it restores only the record.
void InitCrossSpectrumSettings(SpectrumGraphSettings* settings, SpectrumPaneOptions* options) {
    InitCoherenceSettings(settings, options);
    settings->trackingSyncOff = 0;  // these panes follow a tracking graph's range from the start
}

int LoadCrossSpectrumSettings(plat::File* file, const char* version, SpectrumGraphSettings* settings,
                              bool transfer) {
    const int result = LoadSpectrumGraphSettings(file, version, settings);
    // The placeholder panes of earlier builds saved their record all zero: such a pane starts
    // as a new one.
    const auto* bytes = reinterpret_cast<const unsigned char*>(settings);
    // Tested only after a successful load, and over every byte: a single nonzero byte keeps the
    // record as it was read.
    if (result == 0 && std::all_of(bytes, bytes + sizeof *settings, [](unsigned char b) { return b == 0; }))
        InitCrossSpectrumSettings(settings, nullptr);
    // Up to 1.02h the cross spectrum's rms kind was stored as 2.
    if (!transfer && version && settings && VersionUpTo(version, "1.02h") && settings->analysis.unit == 2)
        settings->analysis.unit = 5;
    // The loader's own code is returned, whether or not the record was replaced or its unit
    // converted.
    return result;
}

// settings_ belongs to the base class and so exists before computation_ receives it, but it gets
// its defaults only in the body. The kind is fixed here for the pane's lifetime; IsTransfer()
// reads it back from computation_.
CCrossSpectrumGraph::CCrossSpectrumGraph(int paneLayout, int panePosition, CWnd* hostView, bool transfer)
    : CFrequencyPaneGraph(paneLayout, panePosition,
                          transfer ? kAnalysisTransferFunction : kAnalysisCrossSpectrum, hostView, true),
      computation_(settings_, transfer) {
    InitCrossSpectrumSettings(&settings_, &options_);
}

int CCrossSpectrumGraph::LoadSettings(plat::File* file, const char* version) {
    return LoadCrossSpectrumSettings(file, version, &settings_, IsTransfer());
}

// ---- geometry

RECT CCrossSpectrumGraph::GetMagnitudePlotRect() {
    RECT p;
    GetPlotRect(&p);
    // Uses the same third as GetPhasePlotRect, so the two must change together. With a plot from
    // 10 to 310 and a row height of 16, the phase ends at 110 and the magnitude starts at 114.
    if (settings_.graphType == 2) p.top = p.top + (p.bottom - p.top) / 3 + charSize_.cy / 4;
    return p;
}

RECT CCrossSpectrumGraph::GetPhasePlotRect() {
    RECT p;
    GetPlotRect(&p);
    if (settings_.graphType == 2) p.bottom = p.top + (p.bottom - p.top) / 3;
    return p;
}

double CCrossSpectrumGraph::PixelToXValue(int x) {
    // Preset with the axis position, which is returned if the conversion stores nothing;
    // PixelToYValue does the same.
    double v = settings_.freqAxis.position;
    xAxis_.PixelToValue(x, &v);
    return v;
}

double CCrossSpectrumGraph::PixelToYValue(int y) {
    double v = settings_.ampAxis.position;
    yAxis_.PixelToValue(y, &v);
    return v;
}

int CCrossSpectrumGraph::FrequencyToLine(double f) const {
    const CrossChannelResult& r = computation_.display();
    // Written as a negation so that a step that is not a number is refused too.
    if (r.count < 1 || !(r.step > 0.0)) return -1;
    const double line = std::floor(f / r.step);
    if (!(line >= 0.0)) return 0;  // below line 1, or not a number
    // Compared as a double before the cast, so a huge quotient never reaches the conversion to
    // int.
    return line >= r.count - 1 ? r.count - 1 : static_cast<int>(line);
}

// The cells are appended in the order in which InfoLineTexts returns its texts: label and name for
// each of two channels, then seven rows, eleven in all. A row added here needs its text there at
// the same place.
void CCrossSpectrumGraph::LayoutInfoCells(const RECT& pane, const RECT& plot) {
    const int cw = charSize_.cx, ch = charSize_.cy;
    const int q = pane.left;
    // The name's width in characters; InfoLineTexts repeats this choice and must agree with it.
    const int k = settings_.graphType == 2 && GetPaneLayout() == 3 ? 10 : 12;
    int y = plot.top + ch;
    for (int channel = 0; channel < 2; ++channel) {
        layout_.infoCells.push_back(RECT{q + cw, y, q + 5 * cw, y + ch});
        // At half width the name goes on its own line below the label, one character further in.
        if (IsHalfWidth()) {
            y += ch;
            layout_.infoCells.push_back(RECT{q + 2 * cw, y, q + (2 + k) * cw, y + ch});
        } else {
            layout_.infoCells.push_back(RECT{q + 5 * cw, y, q + (5 + k) * cw, y + ch});
        }
        y += ch;
    }
    auto row = [&] {
        layout_.infoCells.push_back(RECT{q + cw, y, q + 9 * cw, y + ch});
        y += ch;
    };
    row();
    row();
    // The last row() has already moved y one row down, so this adds only half a row of space: with
    // a row height of 15, y = 100 becomes 107.
    y = static_cast<int>(std::trunc(y - ch + 1.5 * ch));
    for (int i = 0; i < 5; ++i) row();

    // The Y labels of each plot shown: 10 cells ending 4 pixels left of it.
    auto labels = [&](const RECT& p, RECT* top, RECT* bottom) {
        const int right = p.left - 4;
        *top = RECT{right - 10 * cw, p.top, right, p.top + ch};
        *bottom = RECT{right - 10 * cw, p.bottom - ch, right, p.bottom};
    };
    labels(GetMagnitudePlotRect(), &layout_.yMaxLabel, &layout_.yMinLabel);
    labels(GetPhasePlotRect(), &cells_.phaseYMaxLabel, &cells_.phaseYMinLabel);
    // Takes its top from the range cells in layout_, which must be laid out before; without them
    // the table stays empty.
    LayoutPickupTable();
}

// ---- drawing order

void CCrossSpectrumGraph::Draw(CDC* dc, int live) {
    if (!dc) return;
    RECT plot;
    // When this fails only the plot's interior is skipped; labels, read-outs, title and frames are
    // still drawn.
    if (BeginDraw(dc, &plot)) {
        const RECT magnitude = GetMagnitudePlotRect(), phase = GetPhasePlotRect();
        if (ShowsMagnitude()) painter_.FillPlot(dc, magnitude);
        if (ShowsPhase()) painter_.FillPlot(dc, phase);
        // The inverted pick-up marks and flags are drawn once on a clean row.
        if (GetDcKind(dc) == DC_KIND_SCREEN) {
            // Saved and put back because a solid fill can leave its own colour as the background
            // of later text.
            const COLORREF back = dc->GetBkColor();
            dc->FillSolidRect(layout_.cursorRow, GetSysColor(COLOR_WINDOW));
            dc->SetBkColor(back);
        }
        if (settings_.gridOff == 0) DrawSpectrumGrid(dc);
        // A live draw leaves out traces and cursors here, and the tabs and range bar below;
        // DrawMonitor paints the live traces itself.
        if (live == 0) {
            DrawTraces(dc);
            for (int k = 0; k < 8; ++k) {
                cursors().DrawLine(dc, k);
                cursors().DrawCross(dc, k);
            }
        }
        DrawDemoMark(dc);
    }
    painter_.DrawXLabels(dc);
    DrawSpectrumYLabels(dc);
    if (live == 0) {
        cursors().DrawTabs(dc);
        overlays_.DrawRangeBar(dc);
    }
    readouts_.DrawReadouts(dc, live);
    readouts_.DrawInfoLine(dc, live);
    DrawSpectrumTitle(dc);
    // The frames come last because the traces may paint one pixel beyond their plots.
    DrawPaneFrame(dc);
    DrawPlotFrame(dc);
}

void CCrossSpectrumGraph::DrawTraces(CDC* dc) {
    if (ShowsMagnitude()) {
        // The scope ends the clip with its block. IntersectClipRect can only narrow a clip, so if
        // the magnitude's were still in force, the phase trace in its separate plot would be cut
        // away.
        DcScope clip(dc);
        dc->IntersectClipRect(GrownByOne(GetMagnitudePlotRect()));
        DrawMagnitudeTrace(dc);
    }
    if (ShowsPhase()) {
        DcScope clip(dc);
        dc->IntersectClipRect(GrownByOne(GetPhasePlotRect()));
        DrawPhaseTrace(dc);
    }
}

void CCrossSpectrumGraph::Invalidate(int flags, int erase) {
    CCrossChannelGraph::Invalidate(flags, erase);
    CWnd* host = GetHostView();
    // The base call above has run in any case. The two phase labels are known only to this class,
    // so they are invalidated here, when either bit of the mask (0x10 or 0x04) is set.
    if (!host || (flags & 0x014) == 0) return;
    for (const RECT& r : {cells_.phaseYMinLabel, cells_.phaseYMaxLabel}) {
        const RECT grown = GrownByOne(r);
        host->InvalidateRect(&grown, erase);
    }
}

CGraph2D* CreateCrossSpectrumGraph(int paneLayout, int panePosition, CWnd* hostView) {
    return new CCrossSpectrumGraph(paneLayout, panePosition, hostView, false);
}

CGraph2D* CreateTransferFunctionGraph(int paneLayout, int panePosition, CWnd* hostView) {
    return new CTransferFunctionGraph(paneLayout, panePosition, hostView);
}
