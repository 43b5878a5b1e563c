/*
 * Computes short-time spectra and draws them as level histories in a time panel, one frame in a
 * spectrum panel and a waterfall of frames. Compute fills list_ and then the averages; Draw calls
 * it when computed_ is 0, sizes the point buffer shared by the traces, and paints panel by panel
 * from the back to the front. busy_ is held while spectra are computed and while the guarded steps
 * read frames, and a step that cannot take it gives up. The cursors are inverted figures, so they
 * come after the contents beneath them. Setting changes and notices alter settings_ first and then
 * recompute or redraw.
 */
#include "graph/spectrum/fft3d_graph.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "data/util/number_text.h"
#include "graph/core/analysis_channel.h"
#include "graph/core/busy_guard.h"
#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/graph_frames.h"
#include "graph/core/kept_picture.h"
#include "graph/core/long_print_dlg.h"
#include "graph/core/notice_codes.h"
#include "graph/core/plot_axis.h"
#include "graph/core/plot_geometry.h"
#include "graph/spectrum/fft2d_axis.h"
#include "graph/spectrum/fft3d_settings.h"
#include "graph/spectrum/fft3d_waterfall.h"
#include "graph/spectrum/short_time_graph.h"
#include "graph/spectrum/spectrum_axis_marks.h"
#include "graph/spectrum/spectrum_trace.h"
#include "manager/data_manager.h"
#include "manager/view_types.h"
#include "platform/gdi_object.h"
#include "platform/gui/messages.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"

CFft3DGraph::CFft3DGraph(const char* name, BYTE flags, CWnd* hostView)
    : CViewGraph(name, kViewFft3D, kFamilySpectrum, 0, flags, hostView) {
    SetPaneType(kViewFft3D, 0);
    SetFft3DDefaults(settings_);
}

CViewGraph* CreateFft3DGraph(const char* name, int, BYTE flags, CWnd* hostView) {
    return new (std::nothrow) CFft3DGraph(name, flags, hostView);
}

// The span covers the live settings_, not a copy: bytes written through it change the view at
// once, without the limits of HoldFft3DSettings or a recomputation.
std::span<BYTE> CFft3DGraph::GetSettingsRecord() {
    return {reinterpret_cast<BYTE*>(&settings_), sizeof settings_};
}

int CFft3DGraph::LoadSettings(plat::File* file, const char* version, const ViewRecord&) {
    const int result = LoadSpectrumGraphSettings(file, version, &settings_);
    // The limits are applied even when loading failed, so whatever the record now holds is brought
    // into range before use. Clearing computed_ makes the next Draw compute from it.
    HoldFft3DSettings(settings_);
    computed_ = 0;
    return result;
}

int CFft3DGraph::SaveSettings(plat::File* file) {
    // The base class's part goes into the file first; if that fails, the spectrum settings are not
    // written after it.
    if (CViewGraph::SaveSettings(file) != 0) return -1;
    return SaveSpectrumGraphSettings(file, settings_);
}

// Rebuilds the spectrum list and the buffers sized by it. When busy_ is already held it returns
// with the old list untouched, which keeps a nested call from replacing frames that a drawing is
// reading.
void CFft3DGraph::Recalculate() {
    BusyGuard guard(busy_);
    if (!guard.Acquired()) return;
    CWaitCursor wait;
    // Runs with busy_ held, so if it sets off a drawing, the guarded steps there give up instead
    // of reading the list.
    plat::RepaintNow(GetHostView());
    // Without a dB reference the power list stays and nothing is displayed.
    if (ComputeShortTimeSpectra(settings_, 0, memoryLimit_, acFilter_, filtered_, list_) ==
        ShortTimeOutcome::kConverted)
        waterfallPoints_.assign(static_cast<std::size_t>(list_.Lines()) + 3, POINT{});
    // Raised whatever the outcome. The number is part of the waterfall picture's key, so a picture
    // made from the previous spectra no longer matches.
    ++listGeneration_;
    trackPoints_.assign(list_.DisplayFrames().size() + 1, POINT{});
}

void CFft3DGraph::Compute() {
    Recalculate();
    // The averages are taken from the spectrum list, so they follow Recalculate.
    averaging_.Update();
    computed_ = 1;
}

void CFft3DGraph::DrawPanelFrame(CDC* dc, const RECT& r) {
    const int saved = dc->SaveDC();
    CBrush back(GetGraphAppSettings().graphBackColor);
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    dc->SelectObject(&back);
    dc->SelectObject(&black);
    dc->Rectangle(r);
    dc->RestoreDC(saved);
}

void CFft3DGraph::DrawWaterfallFrame(CDC* dc, const Layout& l) {
    const RECT& f = l.front;
    const RECT& k = l.back;
    const int saved = dc->SaveDC();
    CBrush back(GetGraphAppSettings().graphBackColor);
    // The null pen keeps the fill from outlining the hexagon; the edges follow one group at a time
    // in their own colours.
    CPen none(PS_NULL, 1, 0);
    dc->SelectObject(&back);
    dc->SelectObject(&none);
    // The hexagon spanned by the front and the back rectangle.
    const POINT hull[7] = {{f.left, f.bottom},  {f.left, f.top},     {k.left, k.top},   {k.right, k.top},
                           {k.right, k.bottom}, {f.right, f.bottom}, {f.left, f.bottom}};
    dc->Polygon(hull, 7);
    // The edges that meet at the back corner lie behind the spectra: grid colour.
    CPen grid(PS_SOLID, 1, GetGraphAppSettings().gridColor);
    dc->SelectObject(&grid);
    const POINT corner = {k.left, k.bottom};
    const POINT hidden[3][2] = {
        {corner, {k.left, k.top}}, {corner, {k.right, k.bottom}}, {corner, {f.left, f.bottom}}};
    for (const auto& e : hidden) dc->Polyline(e, 2);
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    dc->SelectObject(&black);
    // The black edges come after the grid-coloured ones, so black wins at the corners where both
    // meet.
    const POINT front[5] = {
        {f.left, f.top}, {f.right, f.top}, {f.right, f.bottom}, {f.left, f.bottom}, {f.left, f.top}};
    dc->Polyline(front, 5);
    const POINT top[4] = {{f.left, f.top}, {k.left, k.top}, {k.right, k.top}, {f.right, f.top}};
    dc->Polyline(top, 4);
    const POINT side[3] = {{k.right, k.top}, {k.right, k.bottom}, {f.right, f.bottom}};
    dc->Polyline(side, 3);
    // Restoring the DC deselects the local pens and brush before their destructors run; GDI does
    // not delete a pen or brush that is still selected.
    dc->RestoreDC(saved);
}

void CFft3DGraph::DrawWaterfallPicture(CDC* dc, const Layout& l) {
    const SpectrumGraphSettings& s = settings_;
    const GraphAppSettings& app = GetGraphAppSettings();
    PictureKey key;
    // The key must hold whatever the picture depends on. A new setting that changes the frame, the
    // rear grid or the spectra has to be added here, or the old picture will go on being shown
    // after the setting changes.
    key.Add(l.front).Add(l.back).Add(s.freqAxis).Add(s.ampAxis).Add(s.timeAxis).Add(s.plotLine);
    key.Add(s.colour3dOff)
        .Add(s.fast3dOff)
        .Add(s.thinRatio)
        .Add(s.gridOff)
        .Add(s.gridBehind)
        .Add(s.viewAngle);
    key.Add(app.graphBackColor).Add(app.gridColor).Add(listGeneration_);
    // The box's corners, and the frames' clips one pixel past them.
    const RECT area{std::min(l.front.left, l.back.left) - 1, std::min(l.front.top, l.back.top) - 1,
                    std::max(l.front.right, l.back.right) + 2, std::max(l.front.bottom, l.back.bottom) + 2};
    const std::vector<COLORREF> colours{app.graphBackColor, app.gridColor, RGB(0, 0, 0), s.plotLine.colour};
    waterfallPicture_.Paint(dc, area, key, colours, [&](CDC* d) {
        DrawWaterfallFrame(d, l);
        // With gridBehind 1 the grid belongs to the picture and the spectra cover it. With 0 Draw
        // puts it over the finished picture.
        if (s.gridOff == 0 && s.gridBehind == 1) furniture_.DrawWaterfallGrid(d, l);
        BusyGuard guard(busy_);
        // False reports an unfinished picture, both here and when the waterfall was broken off
        // part way.
        if (!guard.Acquired()) return false;
        WaterfallInput in;
        in.settings = &s;
        in.frames = &list_.DisplayFrames();
        in.lineSpacing = list_.LineSpacing();
        in.front = l.front;
        in.back = l.back;
        in.background = app.graphBackColor;
        bool brokenOff = false;
        DrawFft3DWaterfall(d, in, waterfallPoints_, &brokenOff);
        return !brokenOff;
    });
}

void CFft3DGraph::DrawSpectrumPanelTrace(CDC* dc, const Layout& l) {
    BusyGuard guard(busy_);
    if (!guard.Acquired()) return;
    const std::vector<SpectrumFrame>& frames = list_.DisplayFrames();
    // With the fast display on (fast3dOff 0) the search is given the thinning ratio, otherwise 1.
    // A negative result leaves the panel with its frame and grid alone.
    const int k = CShortTimeSpectrumList::FindFrame(frames, settings_.frameMarker.position, false,
                                                    settings_.fast3dOff == 0 ? settings_.thinRatio : 1);
    if (k < 0) return;
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(GrownByOne(l.spectrum));
    DrawSpectrumLines(dc, l.spectrum, settings_, frames[k].values, frames[k].count, list_.LineSpacing(),
                      pointBuffer_);
    dc->RestoreDC(saved);
}

// Draws level against time, with time running up the panel and level growing leftwards from the
// right edge: one curve for each pick-up not hidden, then the overall level.
void CFft3DGraph::DrawLevelHistories(CDC* dc, const Layout& l) {
    BusyGuard guard(busy_);
    if (!guard.Acquired()) return;
    const std::vector<SpectrumFrame>& frames = list_.DisplayFrames();
    if (frames.empty()) return;
    const RECT& a = l.time;
    const int height = std::abs(a.bottom - a.top), width = std::abs(a.right - a.left);
    const AxisScale time = MakeAxisScale(settings_.timeAxis.position, settings_.timeAxis.end, height);
    const AxisScale level = MakeAxisScale(settings_.ampAxis.position, settings_.ampAxis.end, width);
    // A logarithmic level axis places each value by its decades from the axis start, unclamped;
    // a value without a finite logarithm sits on the baseline (the right edge).
    const bool logLevel = settings_.ampAxis.scale != 0;
    const AxisOffsetMap logMap = MakeAxisOffsetMap(ToPlotAxis(settings_.ampAxis), width);
    if (!time.valid || !(logLevel ? logMap.scale.valid : level.valid)) return;
    // Linear levels are measured from zero, and the axis start's offset q0 is taken off again when
    // the point is placed. On an axis from 20 to 100 over 400 pixels q0 is 100 and q1 500; a level
    // of 60 gives q 300 and lies 200 pixels left of the baseline, while 10 gives 50 and is held at
    // 100, on the baseline.
    const AxisScale fromZero{0.0, level.perPixel, true};
    int q0 = 0, q1 = 0;
    if (!logLevel && (!ScaleToOffset(fromZero, settings_.ampAxis.position, &q0) ||
                      !ScaleToOffset(fromZero, settings_.ampAxis.end, &q1)))
        return;
    const int sy = a.bottom - a.top < 0 ? -1 : 1;
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(GrownByOne(a));
    dc->SetBkMode(TRANSPARENT);
    auto history = [&](int line, const SettingsLine& pen) {
        if (pen.hidden == 1) return;
        std::vector<POINT>& pts = pointBuffer_;
        std::size_t n = 0;
        // Stops at the buffer's capacity, so a very long list loses its last frames rather than
        // running past the end.
        for (std::size_t i = 0; i < frames.size() && n < pts.size(); ++i) {
            // Frames the fast display leaves out are skipped here too, which keeps the curves in
            // step with the waterfall.
            if (!Fft3DFrameShown(settings_, frames[i], static_cast<int>(i))) continue;
            int dy = 0, q = 0;
            ScaleToOffset(AxisScale{0.0, time.perPixel, true},
                          std::abs(frames[i].time - settings_.timeAxis.position), &dy);
            // A negative `line` stands for the frame's overall level, which has no line of its
            // own.
            const double v = line < 0 ? frames[i].overall : frames[i].values[line];
            if (logLevel) {
                if (!logMap.Offset(v, &q)) q = 0;
            } else {
                ScaleToOffset(fromZero, v, &q);
                q = std::clamp(q, std::min(q0, q1), std::max(q0, q1));
            }
            // sy follows the direction of y, so later times lie higher both on the screen and on a
            // page whose y runs upwards.
            pts[n++] = POINT{ClampCoordinate(a.right + 1 - q + q0), ClampCoordinate(a.bottom + 1 - sy * dy)};
        }
        if (n < 1) return;
        CPen p(pen.style, pen.width, pen.colour);
        dc->SelectObject(&p);
        dc->Polyline(pts.data(), static_cast<int>(n));
    };
    // The line index is found with the first frame's count and then used on the others, so all
    // frames must have the same number of lines.
    const int count = frames.front().count;
    for (int k = 0; k < 8; ++k) {
        const int line =
            CShortTimeSpectrumList::FindLine(settings_.pickup[k].position, list_.LineSpacing(), count);
        if (line > 0) history(line, settings_.pickup[k]);  // line 0 has no history
    }
    // Drawn last, so the overall level lies over the pick-ups' curves.
    history(-1, settings_.plotLine);
    dc->RestoreDC(saved);
}

CFft3DGraph::~CFft3DGraph() {
    controls_.side().DestroyAll();
}

// Draws the whole view. A nonzero `live` leaves out the spectra, the cursors, their marks and the
// time bar, keeping frames, grids, labels and read-outs.
void CFft3DGraph::Draw(CDC* dc, int live) {
    if (!dc) return;
    if (computed_ == 0) Compute();
    const Layout l = GetLayout();
    controls_.Prepare(dc, l);
    cursors_.BuildMarks();
    RECT plot;
    GetPlotRect(&plot);
    if (!IsSameRect(plot, plotRectCache_)) {
        plotRectCache_ = plot;
        // The buffer serves the spectrum trace and the level histories in turn. It is resized only
        // when the plot rectangle changes; a spectrum panel 600 pixels wide gives 4 * 600 + 100 =
        // 2500 points.
        const std::size_t capacity =
            static_cast<std::size_t>(std::max(0, 4 * std::abs(l.spectrum.right - l.spectrum.left))) + 100;
        pointBuffer_.assign(capacity, POINT{});
    }
    controls_.Place(dc, l, plot);
    const bool grid = settings_.gridOff == 0;
    // The handles and marks outside the panels are inverted figures: a whole drawing starts
    // from clean strips, so it always leaves one of each.
    if (GetDcKind(dc) == DC_KIND_SCREEN) {
        const COLORREF window = GetSysColor(COLOR_WINDOW);
        dc->FillSolidRect(GrownByOne(l.timeFlag), window);
        dc->FillSolidRect(GrownByOne(l.pickupFlag), window);
        // Wide cursor pens reach a pixel or two past the panels' fills.
        for (const RECT& r : {l.time, l.spectrum, l.front}) {
            dc->FillSolidRect(RECT{r.left - 2, r.bottom, r.right + 3, r.bottom + 3}, window);
            dc->FillSolidRect(RECT{r.right, r.top - 2, r.right + 3, r.bottom + 3}, window);
        }
        for (const RECT& r : {l.time, l.spectrum})
            dc->FillSolidRect(RECT{r.left - 2, r.top - 2, r.right + 3, r.top}, window);
    }
    DrawPanelFrame(dc, l.time);
    if (grid) furniture_.DrawTimePanelGrid(dc, l);
    if (!live) {
        if (settings_.freqAxis.lead[0] == 0)
            DrawLevelHistories(dc, l);
        else
            DrawTyGroupTraces(dc, l);
        // Inverted after the histories. Anything painted over them later would spoil the second
        // inversion that is meant to remove them.
        for (int marker = 0; marker < 2; ++marker) cursors_.DrawTimeCursor(dc, marker);
    }
    DrawPanelFrame(dc, l.spectrum);
    if (grid) furniture_.DrawSpectrumPanelGrid(dc, l);
    if (!live) {
        DrawSpectrumPanelTrace(dc, l);
        for (int k = 0; k < 8; ++k) {
            cursors_.DrawPickupCursor(dc, k);
            cursors_.DrawPickupLevelLine(dc, k);
        }
    }
    if (live) {
        DrawWaterfallFrame(dc, l);
        if (grid && settings_.gridBehind == 1) furniture_.DrawWaterfallGrid(dc, l);
    } else {
        DrawWaterfallPicture(dc, l);
    }
    if (grid && settings_.gridBehind == 0) furniture_.DrawWaterfallGrid(dc, l);
    // Follows the front grid for the same reason: the frames and tracks must invert the finished
    // waterfall.
    if (!live && settings_.cursorAlwaysOff == 0) cursors_.DrawWaterfallFigures(dc);
    DrawDemoMark(dc);
    furniture_.DrawFrequencyLabels(dc, l);
    furniture_.DrawLevelLabels(dc, l);
    furniture_.DrawTimeLabels(dc, l);
    if (!live) {
        cursors_.DrawTimeCursorMarks(dc);
        cursors_.DrawPickupMarks(dc);
        cursors_.DrawTimeBar(dc);
    }
    readouts_.Redraw(dc);
}

void CFft3DGraph::DrawDemoMark(CDC* dc) {
    const Layout l = GetLayout();
    DrawDemoText(dc, l.back);
}

void CFft3DGraph::SetTimePosition(double t) {
    StartTimeAxisAt(settings_.timeAxis, t);
}

double CFft3DGraph::GetTimeStep() {
    return ShortTimeFrameStepMs(list_);
}

void CFft3DGraph::OnDataEvent(const DisplayNotice& notice) {
    double t = 0.0;
    // `t` is used only when the event handler returns true; otherwise the time axis stays where it
    // is.
    if (ShortTimeDataEvent(notice, settings_.analysis.channel, computed_, &t)) SetTimePosition(t);
}

void CFft3DGraph::SettingsChanged() {
    HoldFft3DSettings(settings_);
    // Derives the divisions and the end from the start and perDiv. A linear axis from 20 with 5
    // per division ends at 70. On a logarithmic one perDiv counts decades: from 10 with 3 it gets
    // 3 divisions and ends at 10000, and with 2.5 it gets 2 divisions and ends near 3162.
    for (SpectrumAxis* axis : {&settings_.freqAxis, &settings_.ampAxis}) {
        const double position = axis->position, perDiv = axis->perDiv;
        if (axis->scale == 0) {
            axis->divisions = 10;
            axis->end = position + 10 * perDiv;
        } else {
            axis->divisions = static_cast<std::int32_t>(std::trunc(perDiv));
            axis->end = position * std::pow(10.0, perDiv);
        }
    }
    // Comes before the scaling so that AutoScale works with spectra computed from the new
    // settings.
    Compute();
    if (settings_.autoScaleOff == 0) {
        // Once: later changes keep the scales the user set.
        axes_.AutoScale();
        settings_.autoScaleOff = 1;
    } else {
        SetTimePosition(settings_.timeAxis.position);
    }
    controls_.FillStepCombo(kFft3DFreqStep);
    controls_.FillStepCombo(kFft3DAmpStep);
    controls_.Sync();
    cursors_.BuildMarks();
}

intptr_t CFft3DGraph::HandleNotice(const DisplayNotice& notice) {
    switch (notice.code) {
        case kNoticeLongPaperPrint:
        case kNoticeBatchLongPaperPrint:
            return HandleLongPaperNotice(notice);
        case kNoticeFast3D:
            // The spectra are not recomputed. The flag is part of the waterfall picture's key, so
            // the redraw does not reuse the picture of the other mode.
            settings_.fast3dOff = settings_.fast3dOff == 0 ? 1 : 0;
            RedrawNow();
            return 0;
        case kNoticePeakByOrder:
        case kNoticePeakByFrequency:
            // In per-frame mode the peaks come from the frame at the marker; without one the
            // notice ends here and the pick-ups stay as they are.
            if (averaging_.perFrameMode() == 1 && FindFrameIndex(settings_.frameMarker.position) < 0)
                return 0;
            averaging_.DetectPickupPeaks(static_cast<int>(notice.code));
            // The marks are rebuilt before the redraw, as the detection can have moved the
            // pick-ups.
            cursors_.BuildMarks();
            RedrawNow();
            return 0;
        default:
            return notices_.AnswerPaneNotice(notice);
    }
}

// Repaints the panel without its cursors and wipes those shown. The caller takes the inverted
// figures off first and draws them again afterwards, or the next inversion would leave remnants.
void CFft3DGraph::RepaintTimePanel(CDC* dc) {
    const Layout l = GetLayout();
    DrawPanelFrame(dc, l.time);
    if (settings_.gridOff == 0) furniture_.DrawTimePanelGrid(dc, l);
    if (settings_.freqAxis.lead[0] == 0)
        DrawLevelHistories(dc, l);
    else
        DrawTyGroupTraces(dc, l);
}

// Like RepaintTimePanel, this leaves the pick-up cursors and level lines to the caller. During
// monitoring the panel gets just its frame and grid.
void CFft3DGraph::RedrawSpectrumPanel(CDC* dc) {
    const Layout l = GetLayout();
    DrawPanelFrame(dc, l.spectrum);
    if (settings_.gridOff == 0) furniture_.DrawSpectrumPanelGrid(dc, l);
    if (!IsGraphMonitoring()) DrawSpectrumPanelTrace(dc, l);
}
