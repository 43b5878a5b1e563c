/*
 * Computes the short-time spectra, keeps a column map of them and paints that map through a cached
 * picture. Compute must have succeeded before Paint shows something, and the busy flag they share
 * keeps one from running inside the other. The frame and line searches work on the same display
 * frames as the map.
 */
#include "graph/spectrum/contour_frames.h"

#include "graph/core/busy_guard.h"
#include "graph/core/draw_util.h"
#include "graph/spectrum/short_time_graph.h"
#include "platform/gui/win_app.h"

void CContourFrames::Compute() {
    BusyGuard guard(busy_);
    if (!guard.Acquired()) return;
    CWaitCursor wait;
    // Cleared before the computation, so an outcome without spectra leaves nothing to paint.
    mapPositions_.clear();
    mapColumns_.clear();
    // Part of the picture key, so a picture of the earlier spectra no longer matches even if the
    // view is unchanged.
    ++generation_;
    // The contour's frames end one sample short of the record's end.
    switch (ComputeShortTimeSpectra(settings_, 1, memoryLimit_, acFilter_, filtered_, list_)) {
        case ShortTimeOutcome::kNoReference:
            list_.Clear();
            break;
        case ShortTimeOutcome::kConverted:
            BuildMap();
            break;
        case ShortTimeOutcome::kNoList:
            break;
    }
}

void CContourFrames::BuildMap() {
    const std::vector<SpectrumFrame>& frames = list_.DisplayFrames();
    mapPositions_.resize(frames.size());
    mapColumns_.resize(frames.size());
    for (std::size_t k = 0; k < frames.size(); ++k) {
        mapPositions_[k] = frames[k].time;
        mapColumns_[k] = frames[k].values;
    }
}

void CContourFrames::Paint(CDC* dc, const ContourView& view) {
    if (busy_ || mapColumns_.empty()) return;
    PictureKey key;
    // Whatever changes the look of the map has to be in this key; a new field of the view that is
    // left out would let an outdated picture be shown.
    key.Add(view.plot).Add(view.fillUnset).Add(view.unsetColour).Add(view.passOverEmpty).Add(generation_);
    for (const ContourScale& c : {view.horizontal, view.vertical, view.level})
        key.Add(c.scale).Add(c.start).Add(c.end).Add(c.decades);
    const RECT area = GrownByOne(view.plot);
    picture_.Paint(dc, area, key, {view.unsetColour}, [&](CDC* d) {
        BusyGuard guard(busy_);
        if (!guard.Acquired()) return false;
        const int saved = d->SaveDC();
        d->IntersectClipRect(area);
        ContourMap map;
        map.positions = mapPositions_.data();
        map.columns = mapColumns_.data();
        map.columnCount = static_cast<int>(mapColumns_.size());
        // The first frame's line count is taken for the whole map.
        map.rowCount = list_.DisplayFrames().front().count;
        map.rowSpacing = list_.LineSpacing();
        painter_.Paint(d, map, view);
        d->RestoreDC(saved);
        return true;
    });
}

int CContourFrames::FindFrame(double t) const {
    return CShortTimeSpectrumList::FindFrame(list_.DisplayFrames(), t, true);
}

int CContourFrames::FindLine(double f, int frame) const {
    const std::vector<SpectrumFrame>& frames = list_.DisplayFrames();
    if (frame < 0 || frame >= static_cast<int>(frames.size())) return -1;
    return CShortTimeSpectrumList::FindLine(f, list_.LineSpacing(), frames[frame].count);
}

// The index is not checked here, unlike in FindLine; the caller must pass an existing frame.
double CContourFrames::FrameTime(int index) const {
    return list_.DisplayFrames()[static_cast<std::size_t>(index)].time;
}

double CContourFrames::StepMs() const {
    return ShortTimeFrameStepMs(list_);
}
