// The colour-contour pane's axes: time across (ms, always linear), frequency up (Hz, linear or
// logarithmic) and the level as colour; their conversions, the eight side controls, the zooms
// and the fit to the data.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graph/core/division_lists.h"
#include "graph/core/draw_util.h"
#include "graph/core/plot_geometry.h"
#include "graph/spectrum/contour_graph.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"

namespace {

PlotAxisRange ToRange(const SpectrumAxis& a) {
    return PlotAxisRange{a.scale, a.position, a.end, a.perDiv, a.divisions};
}

void FromRange(const PlotAxisRange& r, SpectrumAxis& a) {
    a.scale = r.scale;
    a.position = r.start;
    a.end = r.end;
    a.perDiv = r.perDiv;
    a.divisions = r.divisions;
}

// The first time item of at least `wanted` microseconds; -1 for none.
int TimeItemAtLeast(double wanted) {
    const auto list = TimeDivisionList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].data >= wanted) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

PlotAxisRange CFftContourGraph::PlotAxisOf(bool vertical) {
    return ToRange(vertical ? settings_.ampAxis : settings_.freqAxis);
}

void CFftContourGraph::SetPlotAxis(bool vertical, const PlotAxisRange& range) {
    FromRange(range, vertical ? settings_.ampAxis : settings_.freqAxis);
}

RECT CFftContourGraph::PlotAxisRect() {
    RECT plot;
    return *GetPlotRect(&plot);
}

int CFftContourGraph::TimeToPixel(double t) {
    RECT p;
    GetPlotRect(&p);
    int offset = 0;
    ValueToOffset(t, settings_.timeAxis.position, settings_.timeAxis.end, std::abs(p.right - p.left),
                  &offset);
    return ClampCoordinate(p.left + offset);
}

bool CFftContourGraph::TimeOf(int x, double* t) {
    RECT p;
    GetPlotRect(&p);
    const double start = settings_.timeAxis.position, end = settings_.timeAxis.end;
    if (!OffsetToValue(static_cast<double>(x) - p.left, p.right - p.left, start, end, t)) return false;
    *t = ClampToAxis(*t, start, end);
    return true;
}

double CFftContourGraph::PixelToTime(int x) {
    double t = settings_.timeAxis.position;
    TimeOf(x, &t);
    return t;
}

int CFftContourGraph::CompareTimeToAxis(double t) const {
    return CompareToRangeD(settings_.timeAxis.position, settings_.timeAxis.end, t);
}

int CFftContourGraph::FrequencyToPixel(double f) {
    RECT p;
    GetPlotRect(&p);
    int offset = 0;
    AxisValueToOffset(ToRange(settings_.freqAxis), f, p.bottom - p.top, &offset);
    return ClampCoordinate(p.bottom - offset);
}

double CFftContourGraph::PixelToFrequency(int y) {
    RECT p;
    GetPlotRect(&p);
    double f = settings_.freqAxis.position;
    AxisOffsetToValue(ToRange(settings_.freqAxis), static_cast<double>(p.bottom) - y, p.bottom - p.top, &f);
    return f;
}

// The controls.

CWnd* CFftContourGraph::Control(int slot) const {
    if (CComboBox* combo = side_.Combo(slot)) return combo;
    return side_.Spin(slot);
}

void CFftContourGraph::CreateControls() {
    CWnd* host = GetHostView();
    if (!host || !host->GetSafeHwnd()) return;
    const int position = GetPanePosition();
    const RECT* r = layout_.controls;
    auto scaleItems = [](CComboBox& combo) {
        combo.SetItemData(combo.AddString("ﾘﾆｱ"), 0);
        combo.SetItemData(combo.AddString("ﾛｸﾞ"), 1);
    };
    auto spin = [&](int slot, DWORD style) { side_.CreateUpwardSpin(slot, host, r[slot], style, position); };
    spin(kContourTimeSpin, UDS_HORZ);
    if (side_.CreateCombo(kContourTimeStep, host, r[kContourTimeStep], &controlFont_, position)) {
        FillDivisionCombo(*side_.Combo(kContourTimeStep), TimeDivisionList());
        SyncTimeStepCombo();
    }
    spin(kContourFreqSpin, 0);
    if (side_.CreateCombo(kContourFreqScale, host, r[kContourFreqScale], &controlFont_, position)) {
        scaleItems(*side_.Combo(kContourFreqScale));
        SyncFrequencyScaleCombo();
    }
    if (side_.CreateCombo(kContourFreqStep, host, r[kContourFreqStep], &controlFont_, position)) {
        FillFrequencyStepCombo();
        SyncFrequencyStepCombo();
    }
    spin(kContourLevelSpin, 0);
    if (side_.CreateCombo(kContourLevelScale, host, r[kContourLevelScale], &controlFont_, position)) {
        scaleItems(*side_.Combo(kContourLevelScale));
        SyncLevelScaleCombo();
    }
    if (side_.CreateCombo(kContourLevelStep, host, r[kContourLevelStep], &controlFont_, position)) {
        FillLevelStepCombo();
        SyncLevelStepCombo();
    }
}

void CFftContourGraph::MoveControls() {
    side_.Place({std::begin(layout_.controls), std::end(layout_.controls)});
}

void CFftContourGraph::DestroyControls() {
    side_.DestroyAll();
}

void CFftContourGraph::FillFrequencyStepCombo() {
    if (CComboBox* combo = side_.Combo(kContourFreqStep)) FillPlotScaleCombo(*combo, freqAxis_.ScaleList());
}

void CFftContourGraph::FillLevelStepCombo() {
    if (CComboBox* combo = side_.Combo(kContourLevelStep)) FillPlotScaleCombo(*combo, levelAxis_.ScaleList());
}

int CFftContourGraph::TimeStepIndex() const {
    const int found =
        FindDivisionItem(TimeDivisionList(), DivisionItemData(settings_.timeAxis.perDiv, 1000.0));
    return found < 0 ? 0 : found;
}

void CFftContourGraph::SyncTimeStepCombo() {
    if (CComboBox* combo = side_.Combo(kContourTimeStep))
        SelectItemByData(*combo, DivisionItemData(settings_.timeAxis.perDiv, 1000.0));
}

void CFftContourGraph::SyncFrequencyScaleCombo() {
    if (CComboBox* combo = side_.Combo(kContourFreqScale))
        combo->SetCurSel(settings_.freqAxis.scale != 0 ? 1 : 0);
}

void CFftContourGraph::SyncFrequencyStepCombo() {
    if (CComboBox* combo = side_.Combo(kContourFreqStep))
        SelectItemByData(*combo, static_cast<std::intptr_t>(freqAxis_.StepItemData()));
}

void CFftContourGraph::SyncLevelScaleCombo() {
    // dB levels are shown on a linear scale only.
    const bool choosable = levelAxis_.ApplyDb(settings_.analysis.unit == 4);
    CComboBox* combo = side_.Combo(kContourLevelScale);
    if (!combo) return;
    combo->SetCurSel(settings_.ampAxis.scale != 0 ? 1 : 0);
    combo->EnableWindow(choosable ? TRUE : FALSE);
}

void CFftContourGraph::SyncLevelStepCombo() {
    if (CComboBox* combo = side_.Combo(kContourLevelStep))
        SelectItemByData(*combo, static_cast<std::intptr_t>(levelAxis_.StepItemData()));
}

void CFftContourGraph::SyncAllCombos() {
    SyncTimeStepCombo();
    FillFrequencyStepCombo();
    SyncFrequencyStepCombo();
    SyncFrequencyScaleCombo();
    SyncLevelScaleCombo();
    FillLevelStepCombo();
    SyncLevelStepCombo();
}

void CFftContourGraph::ApplyTimeStep(int index, double position) {
    const auto list = TimeDivisionList();
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    settings_.timeAxis.perDiv = list[index].data * 0.001;
    SetTimePosition(position);
}

void CFftContourGraph::OnSideControl(int slot, int delta) {
    ToggleMarkers();
    SpectrumAxis& time = settings_.timeAxis;
    auto selection = [&](int s) {
        CComboBox* combo = side_.Combo(s);
        return combo ? combo->GetCurSel() : -1;
    };
    switch (slot) {
        case kContourTimeStep: {
            CComboBox* combo = side_.Combo(slot);
            const int sel = selection(slot);
            if (sel >= 0) {
                time.perDiv = static_cast<double>(combo->GetItemData(sel)) * 0.001;
                SetTimePosition(time.position);
            }
            BuildMarkerLabels();
            break;
        }
        case kContourTimeSpin: {
            const double step = delta < 1 ? time.perDiv : -time.perDiv;
            time.position = time.position + step;
            time.end = time.end + step;
            BuildMarkerLabels();
            break;
        }
        case kContourFreqSpin:
        case kContourLevelSpin:
            (slot == kContourFreqSpin ? freqAxis_ : levelAxis_).Shift(delta >= 1);
            if (slot == kContourFreqSpin) BuildPickupLabels();
            break;
        case kContourFreqScale:
        case kContourLevelScale: {
            const bool freq = slot == kContourFreqScale;
            const int sel = selection(slot);
            (freq ? freqAxis_ : levelAxis_).SetScaleType(sel);
            if (freq) {
                FillFrequencyStepCombo();
                SyncFrequencyStepCombo();
                BuildPickupLabels();
            } else {
                FillLevelStepCombo();
                SyncLevelStepCombo();
            }
            break;
        }
        case kContourFreqStep:
        case kContourLevelStep: {
            CComboBox* combo = side_.Combo(slot);
            const int sel = selection(slot);
            if (sel >= 0)
                (slot == kContourFreqStep ? freqAxis_ : levelAxis_)
                    .ApplyScaleItem(static_cast<int>(combo->GetItemData(sel)));
            if (slot == kContourFreqStep) BuildPickupLabels();
            break;
        }
        default:
            return;
    }
    RedrawNow();
}

// Zooms.

void CFftContourGraph::HandleAxisZoom(int code) {
    const int step =
        code == kNoticeTimeAxisIn || code == kNoticeValueAxisIn || code == kNoticeZAxisIn ? -1 : 1;
    switch (code) {
        case kNoticeTimeAxisIn:
        case kNoticeTimeAxisOut: {
            const int last = static_cast<int>(TimeDivisionList().size()) - 1;
            ApplyTimeStep(std::clamp(TimeStepIndex() + step, 0, last), settings_.timeAxis.position);
            break;
        }
        case kNoticeValueAxisIn:
        case kNoticeValueAxisOut:
            freqAxis_.StepScaleItem(-1, step);
            break;
        case kNoticeZAxisIn:
        case kNoticeZAxisOut:
            levelAxis_.StepScaleItem(-1, step);
            break;
        default:
            break;
    }
}

int CFftContourGraph::ZoomToRect(const RECT& rect) {
    timeZoomSaved_ = false;
    freqAxis_.ClearUndo();
    RECT plot;
    GetPlotRect(&plot);
    const RECT r{std::max(std::min(rect.left, rect.right), plot.left),
                 std::max(std::min(rect.top, rect.bottom), plot.top),
                 std::min(std::max(rect.left, rect.right), plot.right),
                 std::min(std::max(rect.top, rect.bottom), plot.bottom)};
    if (r.left >= r.right || r.top >= r.bottom) return -1;

    SpectrumAxis& time = settings_.timeAxis;
    double t0 = 0.0, t1 = 0.0;
    if (time.divisions >= 1 && TimeOf(r.left, &t0) && TimeOf(r.right, &t1)) {
        const int item = TimeItemAtLeast(std::trunc((t1 - t0) / time.divisions * 1000.0 + 0.5));
        if (item >= 0) {
            savedTimeAxis_ = time;
            timeZoomSaved_ = true;
            const double perDiv = TimeDivisionList()[item].data * 0.001;
            ApplyTimeStep(item, std::trunc(t0 / perDiv) * perDiv);
        }
    }
    freqAxis_.Zoom(PixelToFrequency(r.bottom), PixelToFrequency(r.top));
    return 0;
}

void CFftContourGraph::ZoomBack() {
    if (timeZoomSaved_) {
        timeZoomSaved_ = false;
        settings_.timeAxis = savedTimeAxis_;
    }
    freqAxis_.Undo();
}

void CFftContourGraph::ZoomAtPoint(int code, POINT point) {
    const double t = PixelToTime(point.x);
    const int last = static_cast<int>(TimeDivisionList().size()) - 1;
    const int item = std::clamp(TimeStepIndex() + (code == kNoticeZoomInAt ? -1 : 1), 0, last);
    const double perDiv = TimeDivisionList()[item].data * 0.001;
    ApplyTimeStep(item, std::trunc((t - settings_.timeAxis.divisions * perDiv * 0.5) / perDiv) * perDiv);
    CWnd* host = GetHostView();
    if (!host) return;
    POINT screen{TimeToPixel(t), point.y};
    host->ClientToScreen(&screen);
    SetCursorPos(screen.x, screen.y);
}

void CFftContourGraph::AutoScale() {
    const std::vector<SpectrumFrame>& frames = list_.DisplayFrames();
    SpectrumAxis& time = settings_.timeAxis;
    double t0 = 0.0, span = 5000.0;
    if (!frames.empty()) {
        t0 = frames.front().time;
        span = std::fabs(frames.back().time - t0);
    }
    if (time.divisions >= 1) {
        int item = TimeItemAtLeast(std::trunc(span / time.divisions * 1000.0 + 0.5));
        if (item < 0) item = static_cast<int>(TimeDivisionList().size()) - 1;
        const double perDiv = TimeDivisionList()[item].data * 0.001;
        ApplyTimeStep(item, std::trunc(t0 / perDiv) * perDiv);
    }

    double fTop = 1000.0;
    if (!frames.empty()) fTop = frames.front().count * list_.LineSpacing();
    if (!std::isfinite(fTop)) fTop = 0.0;
    if (settings_.freqAxis.scale != 0)
        freqAxis_.FitLog(1e-6, fTop > 0.0 ? fTop : 1.0);
    else
        freqAxis_.FitLinear(0.0, fTop, true);

    double lo = 0.0, hi = 0.1;
    if (!frames.empty() && frames.front().count > 0) {
        lo = hi = frames.front().values[0];
        for (const SpectrumFrame& f : frames) {
            const auto [mn, mx] = std::minmax_element(f.values, f.values + f.count);
            lo = std::min<double>(lo, *mn);
            hi = std::max<double>(hi, *mx);
        }
    }
    if (settings_.ampAxis.scale != 0)
        levelAxis_.FitLog(lo > 0.0 ? lo : 1e-6, hi > 0.0 ? hi : 1.0);
    else
        levelAxis_.FitLinear(lo, hi - lo, false);
}
