// The FFT-3D view's read-out panel beside the spectrum panel: the two time cursors' times, their
// difference and its frequency, the overall level and each shown pick-up's frequency and level;
// the information boxes and the title; their clearing and the invalidation of the view's parts
// by flag bits.
#include "graph/spectrum/fft3d_readouts.h"

#include <cmath>
#include <string>
#include <vector>

#include "data/util/number_text.h"
#include "graph/core/cursor_sample.h"
#include "graph/core/graph_context.h"
#include "graph/core/number_format.h"
#include "graph/core/readout_panel.h"
#include "graph/spectrum/fft3d_graph.h"
#include "graph/spectrum/fft3d_label_scope.h"
#include "graph/spectrum/fft3d_waterfall.h"
#include "graph/spectrum/spectrum_info_texts.h"
#include "manager/data_manager.h"
#include "manager/state_flags.h"
#include "platform/gui/wnd.h"

void CFft3DReadouts::DrawReadouts(CDC* dc) {
    const SpectrumGraphSettings& s = g_.settings_;
    const CFft3DAveraging& averaging = g_.averaging_;
    CDataManager* dm = GetGraphDataManager();
    if (!dm || (dm->GetStateFlags() & kStateConditionOpen) == 0) return;
    const int index = dm->FindChanData(s.analysis.channel);
    ChanData* data = index >= 0 ? dm->GetChanData(index) : nullptr;
    const ChanInfo* info = data ? dm->GetChanInfo(data->chanInfoIndex) : nullptr;
    if (!info) return;
    const int frame = g_.FindFrameIndex(s.frameMarker.position);
    // Only per-frame mode needs a frame at the marker. While averaging, the index may be -1,
    // because FindLineIndex does not look at it then.
    if (averaging.perFrameMode() == 1 && frame < 0) return;
    const Fft3DLayout l = g_.GetLayout();
    Fft3DLabelScope scope(dc, g_.charSize_.cy, {});
    if (GetDcKind(dc) == DC_KIND_SCREEN) {
        // The texts of the cursor rows change length as the cursors move: their cells first.
        const COLORREF window = GetSysColor(COLOR_WINDOW);
        for (int row = 0; row < l.markerRowCount; ++row) dc->FillSolidRect(l.markerRows[row][1], window);
        if (l.hasDeltaRow)
            for (const RECT& r : l.deltaRow) dc->FillSolidRect(r, window);
    }
    const int ch = g_.charSize_.cy;
    auto sample = [&](const RECT& cell, const SettingsLine& line) {
        DrawCursorSample(dc, cell, CursorLook{line.colour, line.style, line.width}, ch);
    };
    int row = 0;
    // The row advances only for a cursor that is shown, so the rows fill without gaps: with the
    // first cursor hidden, the second takes row 0.
    for (int marker = 0; marker < 2 && row < l.markerRowCount; ++marker) {
        const SettingsLine& m = g_.Marker(marker);
        if (m.hidden != 0) continue;
        sample(l.markerRows[row][0], m);
        DrawFittedLabel(dc, l.markerRows[row][1], FormatText("%.3fms", double{m.position}), 21);
        ++row;
    }
    // Two filled rows mean that both cursors are shown; a difference needs both.
    if (row == 2 && l.hasDeltaRow) {
        DrawCellLabel(dc, l.deltaRow[0], "⊿T", TA_LEFT);
        // The difference is in milliseconds, so 1000 / dt is in Hz: 20 ms gives 50.00Hz. Cursors
        // at the same time give 0 instead of a division by zero.
        const double dt = std::fabs(double{s.rangeMarker.position} - s.frameMarker.position);
        const double f = dt == 0.0 ? 0.0 : 1000.0 / dt;
        DrawFittedLabel(dc, l.deltaRow[1], FormatText("%.3fms : %.2f%s", dt, f, "Hz"), 21);
    }
    const std::string unit = s.analysis.unit == 4 ? "dB" : info->unit;
    const float* values = nullptr;
    int count = 0;
    double overall = 0.0;
    // Without a spectrum the outputs keep their starting values and the levels below are drawn as
    // a dash; the rows themselves stay.
    const bool shown = averaging.ShownSpectrum(&values, &count, &overall);
    DrawCellLabel(dc, l.overallRow[0], "OA", TA_LEFT);
    DrawFittedLabel(dc, l.overallRow[1], shown ? FormatReading(overall, info->decimalPoint) : "-", 8);
    DrawFittedLabel(dc, l.overallRow[2], unit, 6);
    // While monitoring, the panel ends with the overall level and the pick-up rows are not drawn.
    if ((dm->GetStateFlags() & kStateMonitoring) != 0) return;
    row = 0;
    for (int k = 0; k < 8 && row < l.pickupRowCount; ++k) {
        const SettingsLine& p = s.pickup[k];
        // Only the value 1 hides a pick-up, whereas any non-zero value hides a time cursor above.
        if (p.hidden == 1) continue;
        const RECT* cell = l.pickupRows[row++];
        sample(cell[0], p);
        DrawFittedLabel(dc, cell[1], FormatText("%8.3f", double{p.position}), 8, TA_RIGHT);
        DrawCellLabel(dc, cell[2], "Hz", TA_LEFT);
        // While averaging, this index is taken from the power average but the values come from the
        // converted one, which can be empty although the first is not. Hence the tests of both
        // shown and count before values is read.
        const int line = averaging.FindLineIndex(p.position, frame);
        const std::string value =
            line < 0 || !shown || line >= count ? "-" : FormatReading(values[line], info->decimalPoint);
        DrawFittedLabel(dc, cell[3], value, 8, TA_RIGHT);
        DrawFittedLabel(dc, cell[4], unit, 6);
    }
}

// Does nothing on a DC that is not a screen. The time cursor rows are not cleared here, because
// DrawReadouts clears them itself before it draws.
void CFft3DReadouts::EraseInfoLines(CDC* dc) {
    if (!dc || GetDcKind(dc) != DC_KIND_SCREEN) return;
    const Fft3DLayout l = g_.GetLayout();
    // The fills run inside a saved state, so the caller gets the DC back as it was.
    const int saved = dc->SaveDC();
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    for (const RECT& r : l.overallRow) dc->FillSolidRect(r, window);
    for (int row = 0; row < l.pickupRowCount; ++row)
        for (const RECT& r : l.pickupRows[row]) dc->FillSolidRect(r, window);
    for (const RECT& r : l.info) dc->FillSolidRect(r, window);
    dc->RestoreDC(saved);
}

void CFft3DReadouts::DrawInfoPanel(CDC* dc, const Fft3DLayout& l) {
    const SpectrumGraphSettings& s = g_.settings_;
    Fft3DLabelScope scope(dc, g_.charSize_.cy, {});
    if (GetDcKind(dc) == DC_KIND_SCREEN) {
        // Cleared before the channel is looked up, so that a view whose channel is gone shows
        // empty boxes and not the texts of the last one.
        for (const RECT& r : l.info) dc->FillSolidRect(r, GetSysColor(COLOR_WINDOW));
    }
    CDataManager* dm = GetGraphDataManager();
    if (!dm) return;
    const int index = dm->FindChanData(s.analysis.channel);
    if (index < 0) return;
    ChanData* data = dm->GetChanData(index);
    ChanInfo* info = data ? dm->GetChanInfo(data->chanInfoIndex) : nullptr;
    if (!info) return;
    std::string texts[8];
    SpectrumInfoTexts(s, *info, dm->GetDataChannel(data->fileIndex, data->dChanIndex),
                      (dm->GetStateFlags() & 0x8) != 0, 17, texts);
    const SpectrumAveraging& range = s.rangeAveraging;
    const int overlap = s.analysis.overlap;
    // The last two boxes depend on the averaging. With it off they show that and the overlap; with
    // it on, the mode and then the overlap joined to the number of averaged spectra, so 50 % and
    // 12 frames read 50%n12. For direction 1, the result files, no overlap is added.
    if (g_.averaging_.perFrameMode() == 1) {
        texts[6] = "Avg.OFF";
        texts[7] = FormatText("%d%%", overlap);
    } else {
        texts[6] = AveragingModeText(range.mode);
        if (range.direction != 1) texts[7] = FormatText("%d%%", overlap);
        texts[7] += FormatText("n%d", g_.averaging_.averagedCount());
    }
    for (int k = 0; k < 8; ++k) DrawFittedLabel(dc, l.info[k], texts[k], k == 0 ? 20 : 8);
}

void CFft3DReadouts::DrawTitle(CDC* dc, const Fft3DLayout& l) {
    Fft3DLabelScope scope(dc, g_.charSize_.cy, {});
    DrawFittedLabel(dc, l.title, g_.settings_.analysis.density == 1 ? "FFT-3D(PSD" : "FFT-3D", 20);
}

void CFft3DReadouts::Redraw(CDC* dc) {
    const Fft3DLayout l = g_.GetLayout();
    // Erasing comes first because DrawReadouts can return early, without a channel or a frame for
    // example; its overall and pick-up rows are then blank and not out of date.
    EraseInfoLines(dc);
    DrawReadouts(dc);
    DrawInfoPanel(dc, l);
    DrawTitle(dc, l);
}

// Marks the parts named by the bits of flags for repainting: the bits combine, and each one adds
// its rectangles to one list that is passed to the host at the end. Bits not tested here have no
// effect, and without a host view nothing happens.
void CFft3DGraph::Invalidate(int flags, int erase) {
    CWnd* host = GetHostView();
    if (!host) return;
    const Fft3DLayout l = GetLayout();
    // InvalidateRect leaves out a rectangle's right column and bottom row. One pixel more on each
    // brings in frame lines drawn on those edges.
    auto grown = [](RECT r) {
        ++r.right;
        ++r.bottom;
        return r;
    };
    // The time panel and its labels reach up to the highest top they can have (the back
    // rectangle at 90 degrees).
    const int sy = charSize_.cy < 0 ? -1 : 1;
    // At 90 degrees the back rectangle starts at the waterfall's top and has the front one's
    // height: a top of 10 and a height of 100 put its bottom at 110, and with sy = 1 the limit is
    // 109.
    const int highest = Fft3DBackRect(l.waterfall, l.front, 90).bottom - sy;
    // Only the top is replaced, so an area drawn at a steeper angle before the change is repainted
    // too.
    auto fromHighest = [&](RECT r) {
        r.top = highest;
        return grown(r);
    };
    std::vector<RECT> rects;
    if (flags & 1) rects.push_back(rect_);
    if (flags & 2) {
        rects.push_back(fromHighest(l.time));
        rects.push_back(grown(l.spectrum));
        rects.push_back(grown(l.waterfall));
    }
    if (flags & 4) {
        for (const RECT& r : {l.freqLabels, l.ampLabels, l.pickupFlag}) rects.push_back(grown(r));
        rects.push_back(fromHighest(l.timeLabels));
        rects.push_back(fromHighest(l.timeFlag));
    }
    if (flags & 64) {
        for (int row = 0; row < l.markerRowCount; ++row)
            for (const RECT& r : l.markerRows[row]) rects.push_back(r);
        for (const RECT& r : l.overallRow) rects.push_back(r);
        // Only the rows the layout counts are taken; entries past pickupRowCount are not read.
        for (int row = 0; row < l.pickupRowCount; ++row)
            for (const RECT& r : l.pickupRows[row]) rects.push_back(r);
    }
    if (flags & 128)
        for (const RECT& r : l.info) rects.push_back(r);
    if (flags & 256) rects.push_back(grown(l.timeBar));
    for (const RECT& r : rects) host->InvalidateRect(&r, erase);
}
