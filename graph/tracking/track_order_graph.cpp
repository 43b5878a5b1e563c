#include "graph/tracking/track_order_graph.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "data/files/data_file_header.h"
#include "dsp/analysis/analysis_manager.h"
#include "dsp/spectrum_level.h"
#include "graph/core/division_lists.h"
#include "graph/core/graph_context.h"
#include "graph/core/graph_csv.h"
#include "graph/core/notice_codes.h"
#include "manager/data_manager.h"
#include "manager/view_types.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"

namespace {

// Spin 5110, lin/log 5115 (the frequency pane's), scale 5120 under the plot; Y spin 5125,
// lin/log 5130, scale 5135.
enum Slot { kXSpin, kXType, kXScale, kYSpin, kYType, kYScale, kSlots };

std::vector<UINT> SlotCodes() {
    std::vector<UINT> codes;
    for (UINT i = 0; i < kSlots; ++i) codes.push_back(SideControlCode(5110 + 5 * i));
    return codes;
}

void Select(CComboBox* combo, long long data) {
    if (combo) SelectItemByData(*combo, static_cast<std::intptr_t>(data));
}

}  // namespace

CTrackOrderGraph::CTrackOrderGraph(int paneLayout, int panePosition, int analysisType, CWnd* hostView)
    : CTrack2DPane(paneLayout, panePosition, analysisType, hostView),
      xAxis_(*this, false,
             analysisType == kAnalysisFreqTrack2D ? PlotScaleList::kLinearX : PlotScaleList::kLinearOrder),
      side_(5110, SlotCodes()) {}

CTrackOrderGraph::~CTrackOrderGraph() {
    side_.DestroyAll();
}

CCbTrack2DGraph::CCbTrack2DGraph(int paneLayout, int panePosition, CWnd* hostView)
    : CTrackOrderGraph(paneLayout, panePosition, kAnalysisCbTrack2D, hostView) {}

CCrTrack2DGraph::CCrTrack2DGraph(int paneLayout, int panePosition, CWnd* hostView)
    : CTrackOrderGraph(paneLayout, panePosition, kAnalysisCrTrack2D, hostView) {}

CFreqTrack2DGraph::CFreqTrack2DGraph(int paneLayout, int panePosition, CWnd* hostView)
    : CTrackOrderGraph(paneLayout, panePosition, kAnalysisFreqTrack2D, hostView) {}

CGraph2D* NewTrackOrderPane(int paneLayout, int panePosition, int analysisType, CWnd* hostView) {
    if (analysisType == kAnalysisFreqTrack2D)
        return new (std::nothrow) CFreqTrack2DGraph(paneLayout, panePosition, hostView);
    if (analysisType == kAnalysisCrTrack2D)
        return new (std::nothrow) CCrTrack2DGraph(paneLayout, panePosition, hostView);
    return new (std::nothrow) CCbTrack2DGraph(paneLayout, panePosition, hostView);
}

int CTrackOrderGraph::LoadSettings(plat::File* file, const char* version) {
    const int result = CTrack2DPane::LoadSettings(file, version);
    if (IsRatio()) NormalizeAxes(true, false);
    return result;
}

PlotAxisRange CTrackOrderGraph::PlotAxisOf(bool vertical) {
    const TrackAxis& a = vertical ? settings_.yAxis : settings_.xAxis;
    return {a.scale, a.minimum, a.maximum, a.perDivision, a.divisions};
}

void CTrackOrderGraph::SetPlotAxis(bool vertical, const PlotAxisRange& range) {
    TrackAxis& a = vertical ? settings_.yAxis : settings_.xAxis;
    a.scale = range.scale;
    a.minimum = range.start;
    a.maximum = range.end;
    a.perDivision = range.perDiv;
    a.divisions = range.divisions;
}

RECT CTrackOrderGraph::PlotAxisRect() {
    RECT plot;
    GetPlotRect(&plot);
    return plot;
}

double CTrackOrderGraph::PixelToOrder(int x) {
    double v = settings_.xAxis.minimum;
    xAxis_.PixelToValue(x, &v);
    return v;
}

int CTrackOrderGraph::FindLineByOrder(double order, int step) const {
    int n = 0;
    if (StepMode()) {
        const int count = steps_.Count();
        if (count < 1 || step >= count) return -1;
        if (step < 0) step = steps_.steps[0].lineCount < steps_.steps[count - 1].lineCount ? count - 1 : 0;
        n = steps_.steps[step].lineCount;
    } else {
        n = static_cast<int>(shown_.size());
    }
    const double spacing = request_.lineSpacing;
    if (n < 1 || !(spacing > 0.0)) return -1;
    if (!(order >= 0.0)) return 0;
    if (order >= (n - 1) * spacing) return n - 1;
    // A position a cursor took from a line (line x spacing) finds that line again, whatever the
    // division rounded.
    return std::clamp(static_cast<int>(std::floor(order / spacing + 1e-9)), 0, n - 1);
}

void CTrackOrderGraph::NormalizeAxes(bool reanchor, bool comboStep) {
    TrackAxis& x = settings_.xAxis;
    if (IsFrequency() && x.scale != 0) {
        x.divisions = static_cast<std::int32_t>(std::clamp(double{x.perDivision}, 0.0, 64.0));
        x.maximum = std::pow(10.0, std::log10(x.minimum) + x.perDivision);
    } else {
        x.divisions = 10;
        x.maximum = x.minimum + 10 * x.perDivision;
    }
    TrackAxis& y = settings_.yAxis;
    if (comboStep) {
        if (CComboBox* combo = side_.Combo(kYScale)) {
            const double data = static_cast<double>(
                static_cast<std::uint32_t>(SelectedOrFirstItemData(*combo, static_cast<std::intptr_t>(0))));
            if (data > 0.0) y.perDivision = y.scale != 0 ? data : data * 0.0001;
        }
    }
    if (y.scale != 0) {
        y.divisions = static_cast<std::int32_t>(std::clamp(double{y.perDivision}, 0.0, 64.0));
        y.maximum = std::pow(10.0, std::log10(y.minimum) + y.perDivision);
    } else {
        y.divisions = 10;
        if (reanchor && y.perDivision > 0.0)
            y.minimum = std::trunc(y.minimum / y.perDivision) * y.perDivision;
        y.maximum = y.minimum + 10 * y.perDivision;
    }
}

void CTrackOrderGraph::NormalizeAxesForSettings() {
    // The constant-ratio pane also moves a linear Y start onto its step.
    NormalizeAxes(IsRatio(), false);
}

int CTrackOrderGraph::ZoomToRect(const RECT& rect) {
    RECT plot;
    GetPlotRect(&plot);
    return ZoomAxesToRect(xAxis_, yAxis_, plot, rect);
}

void CTrackOrderGraph::UndoZoom() {
    UndoAxesZoom(xAxis_, yAxis_);
}

void CTrackOrderGraph::StepScale(UINT code) {
    const bool y = code == kNoticeValueAxisIn || code == kNoticeValueAxisOut;
    const bool finer = code == kNoticeTimeAxisIn || code == kNoticeValueAxisIn;
    CComboBox* combo = side_.Combo(y ? kYScale : kXScale);
    (y ? yAxis_ : xAxis_).StepScaleItem(combo ? combo->GetCurSel() : -1, finer ? -1 : 1);
}

void CTrackOrderGraph::AutoScale() {
    // X: the whole spectrum of the step with more lines, from order 0.
    double extent = 10.0;
    if (const int n = steps_.Count(); n > 0) {
        const int lines = std::max(steps_.steps[0].lineCount, steps_.steps[n - 1].lineCount);
        extent = std::fabs(lines * request_.lineSpacing);
    }
    TrackAxis& x = settings_.xAxis;
    if (x.scale != 0) {
        // A logarithmic frequency axis from the first line above 0 Hz.
        xAxis_.FitLog(std::max(request_.lineSpacing, 1e-6), std::max(extent, request_.lineSpacing * 10.0));
    } else {
        const PlotScaleList list = xAxis_.ScaleList();
        if (x.divisions < 1) x.divisions = 10;
        int item = FindScaleItemAtLeast(list, extent / x.divisions);
        if (item < 0) item = ScaleItemCount(list) - 1;
        x.perDivision = ScaleItemData(list, item);
        x.minimum = 0.0;
        x.maximum = x.divisions * x.perDivision;
    }

    int count = 0;
    const float* values = DrawnSpectrum(&count);
    double low = 0.0, high = 0.1;
    if (values && count > 0) {
        const auto [lo, hi] = std::minmax_element(values, values + count);
        low = *lo;
        high = *hi;
    }
    if (settings_.yAxis.scale != 0) {
        yAxis_.FitLog(low == 0.0 ? 0.000001 : low, high == 0.0 ? 1.0 : high);
    } else {
        if (settings_.yAxis.divisions < 1) settings_.yAxis.divisions = 10;
        yAxis_.FitLinear(low, high - low, false);
    }
}

const float* CTrackOrderGraph::DrawnSpectrum(int* count) const {
    *count = 0;
    if (!StepMode()) {
        *count = static_cast<int>(shown_.size());
        return shown_.empty() ? nullptr : shown_.data();
    }
    const int step = ShownStep();
    if (step < 0) return nullptr;
    *count = steps_.steps[step].lineCount;
    return steps_.steps[step].spectrum;
}

void CTrackOrderGraph::CreateSideControls(CWnd* host) {
    const int position = GetPanePosition();
    side_.CreateUpwardSpin(kXSpin, host, layout_.xSpin, UDS_HORZ, position);
    if (IsFrequency() && side_.CreateCombo(kXType, host, layout_.xTypeCombo, &panelFont_, position)) {
        CComboBox& combo = *side_.Combo(kXType);
        combo.SetItemData(combo.AddString("ﾘﾆｱ"), 0);
        combo.SetItemData(combo.AddString("ﾛｸﾞ"), 1);
    }
    if (side_.CreateCombo(kXScale, host, layout_.xScaleCombo, &panelFont_, position))
        FillPlotScaleCombo(*side_.Combo(kXScale), xAxis_.ScaleList());
    side_.CreateUpwardSpin(kYSpin, host, layout_.ySpin, 0, position);
    if (side_.CreateCombo(kYType, host, layout_.yTypeCombo, &panelFont_, position)) {
        CComboBox& combo = *side_.Combo(kYType);
        combo.SetItemData(combo.AddString("ﾘﾆｱ"), 0);
        combo.SetItemData(combo.AddString("ﾛｸﾞ"), 1);
    }
    if (side_.CreateCombo(kYScale, host, layout_.yScaleCombo, &panelFont_, position))
        FillPlotScaleCombo(*side_.Combo(kYScale), yAxis_.ScaleList());
    SyncSideControls();
}

void CTrackOrderGraph::PlaceSideControls() {
    side_.Place({layout_.xSpin, layout_.xTypeCombo, layout_.xScaleCombo, layout_.ySpin, layout_.yTypeCombo,
                 layout_.yScaleCombo});
}

void CTrackOrderGraph::DestroySideControls() {
    side_.DestroyAll();
}

void CTrackOrderGraph::FillSideControls() {
    if (CComboBox* combo = side_.Combo(kXScale)) FillPlotScaleCombo(*combo, xAxis_.ScaleList());
    if (CComboBox* combo = side_.Combo(kYScale)) FillPlotScaleCombo(*combo, yAxis_.ScaleList());
}

void CTrackOrderGraph::SyncSideControls() {
    Select(side_.Combo(kXScale), xAxis_.StepItemData());
    Select(side_.Combo(kYScale), yAxis_.StepItemData());
    if (CComboBox* type = side_.Combo(kYType)) type->SetCurSel(settings_.yAxis.scale != 0 ? 1 : 0);
    if (CComboBox* type = side_.Combo(kXType)) type->SetCurSel(settings_.xAxis.scale != 0 ? 1 : 0);
}

bool CTrackOrderGraph::OnSideControl(const DisplayNotice& notice) {
    bool mine = false;
    const int slot = side_.RelayedSlot(notice, kViewMulti, GetPanePosition(), &mine);
    if (slot < 0 || !mine) return false;
    CComboBox* combo = side_.Combo(slot);
    const int selected = combo ? combo->GetCurSel() : -1;
    auto itemData = [&] {
        return static_cast<int>(static_cast<std::uint32_t>(combo->GetItemData(selected)));
    };
    switch (slot) {
        case kXSpin:
        case kYSpin:
            (slot == kXSpin ? xAxis_ : yAxis_).Shift(notice.lParam > 0);
            break;
        case kXScale:
            if (selected < 0) return true;
            xAxis_.ApplyScaleItem(itemData());
            break;
        case kXType:
        case kYType: {
            // The type it has already changes nothing.
            CPlotAxis& axis = slot == kXType ? xAxis_ : yAxis_;
            if (selected < 0 || !axis.SetScaleType(selected)) return true;
            if (CComboBox* scale = side_.Combo(slot == kXType ? kXScale : kYScale))
                FillPlotScaleCombo(*scale, axis.ScaleList());
            BuildOffScaleMarks();
            SyncSideControls();
            break;
        }
        case kYScale:
            if (selected < 0) return true;
            if (IsRatio())
                NormalizeAxes(true, true);
            else
                yAxis_.ApplyScaleItem(itemData());
            break;
        default:
            return true;
    }
    RedrawNow();
    return true;
}

void CTrackOrderGraph::ComputeDisplaySpectrum() {
    if (StepMode()) return;
    // Averaging over triggers combines the result files of the batch run.
    if (settings_.averaging.source != 0)
        CombineBatchResults(settings_.averaging.type);
    else
        BuildRangeSpectrum(settings_.averaging.type);
    ConvertRangeSpectrum();
}

intptr_t CTrackOrderGraph::HandleNotice(const DisplayNotice& notice) {
    switch (notice.code) {
        case kNoticeCursorSync:
            if (settings_.cursorSyncOff == 0 && notice.wParam)
                ApplyCursorNotice(*reinterpret_cast<const CursorSyncRecord*>(notice.wParam));
            return 0;
        default:
            return CTrack2DPane::HandleNotice(notice);
    }
}

intptr_t CTrackOrderGraph::PaneExport(const DisplayNotice& notice, PaneExportKind kind) {
    // The pane exports the whole data only; a batch run computes its range first.
    if (kind.range) return 0;
    if (kind.batch) {
        Recalculate();
        ComputeDisplaySpectrum();
    }
    ClearError();
    const auto* path = reinterpret_cast<const char*>(notice.wParam);
    if (kind.statistics)
        WritePickupCsv(path);
    else
        WriteSpectrumCsv(path);
    return reinterpret_cast<intptr_t>(GetError());
}

intptr_t CTrackOrderGraph::PaneAveragingBatch(const DisplayNotice& notice) {
    if (notice.wParam)
        std::memcpy(&settings_.averaging, reinterpret_cast<const void*>(notice.wParam),
                    sizeof settings_.averaging);
    displayOptions_.averagingOff = static_cast<std::int32_t>(notice.lParam);
    ClearError();
    WriteBatchAnalysisFile();
    return reinterpret_cast<intptr_t>(GetError());
}

void CTrackOrderGraph::PaneCsvFileName(char* name, int exportKind) {
    // The frame's buffer holds a full path.
    CopyCsvFileName(BuildCsvFileName(exportKind), name, MAX_PATH);
}

void CTrackOrderGraph::PaneKeyDown(int key) {
    OnArrowKey(key);
}

void CTrackOrderGraph::BuildRangeSpectrum(int type) {
    averaged_.clear();
    averagedOverall_ = 0.0;
    averagedCount_ = 0;
    CAnalysisManager* analysis = GetGraphAnalysisManager();
    CDataManager* data = GetGraphDataManager();
    const int index = analysis ? analysis->FindResult(GetId()) : -1;
    if (!data || index < 0) return;
    const TrackingResult& r = analysis->GetResult(index);
    if (!r.computed || r.stepCount == 0 || r.lineCount == 0 || !r.stepValues || !r.stepStatus) return;
    double from = settings_.rangeSelStart, to = settings_.rangeSelEnd;
    if (to < from) std::swap(from, to);
    TrackSizing sizing;
    ReadTrackSizing(settings_, GetVariant(), &sizing);
    const double half = sizing.rangeStep * 0.5;
    const double radius = TrackWheelRadius(data);
    std::vector<std::uint32_t> chosen;
    for (std::uint32_t i = 0; i < r.stepCount; ++i) {
        const double v = TrackRpmToRotation(r.stepValues[i], settings_.rotationUnit, radius);
        // Short steps (status 3) count in the order spectra, not in the frequency one.
        const bool kept = r.stepValues[i] > 0.0f && TrackStatusKept(Family(), r.stepStatus[i]);
        if (kept && v > 0.0 && v >= from - half && v <= to + half) chosen.push_back(i);
    }
    if (chosen.empty()) return;
    const std::size_t stride = r.lineCount;
    const int L = ResultRowLines(static_cast<int>(r.lineCount));
    std::vector<double> acc(static_cast<std::size_t>(L), 0.0);
    std::vector<float> work;
    const double w = 1.0 / static_cast<double>(chosen.size());
    for (std::uint32_t i : chosen) {
        const float* row = r.spectra + static_cast<std::size_t>(i) * stride;
        // The constant-ratio pane weights each step at its own rotation before combining.
        if (IsRatio()) {
            work.assign(row, row + L);
            WeightPowerRow(work.data(), L, r.stepValues[i]);
            row = work.data();
        }
        // One loop per kind, each simple enough to vectorise: 500 steps of 12801 lines add up.
        if (averagedCount_ == 0)
            std::copy_n(row, L, acc.begin());
        else if (type == 1)
            for (int k = 0; k < L; ++k) acc[k] += row[k];
        else if (type == 0)
            for (int k = 0; k < L; ++k) acc[k] = std::max<double>(acc[k], row[k]);
        else
            for (int k = 0; k < L; ++k) acc[k] = static_cast<float>(row[k] * w + acc[k] * (1.0 - w));
        ++averagedCount_;
    }
    averaged_.resize(static_cast<std::size_t>(L));
    for (int k = 0; k < L; ++k)
        averaged_[k] = static_cast<float>(type == 1 ? acc[k] / averagedCount_ : acc[k]);
    averagedOverall_ =
        OverallPower(IsRatio() || IsFrequency() ? settings_.windowKind : 0, L, averaged_.data());
}

int CTrackOrderGraph::ResultRowLines(int resultLines) const {
    if (!IsFrequency()) return resultLines;
    TrackSizing sizing;
    ReadTrackSizing(settings_, GetVariant(), &sizing);
    return std::min(resultLines, sizing.fftLines + 1);
}

void CTrackOrderGraph::WeightPowerRow(float* row, int lines, float rpm) {
    CDataManager* data = GetGraphDataManager();
    double ref = 0.0;
    if (data && GetTrackDbReference(*data, settings_, Family(), GetGraphAppSettings().dbAdjustSelector, &ref))
        WeightTrackPowerRow(row, lines, rpm, settings_, Family(), request_.lineSpacing, ref);
}

void CTrackOrderGraph::ConvertRangeSpectrum() {
    shown_.clear();
    shownOverall_ = 0.0f;
    CDataManager* data = GetGraphDataManager();
    double ref = 0.0;
    if (averaged_.empty() || !data ||
        !GetTrackDbReference(*data, settings_, Family(), GetGraphAppSettings().dbAdjustSelector, &ref))
        return;
    const bool weighted =
        settings_.amplitudeType == 4 && (settings_.weighting == 1 || settings_.weighting == 2);
    shown_.resize(averaged_.size());
    for (std::size_t k = 0; k < averaged_.size(); ++k) {
        double v = TrackAmplitude(averaged_[k], settings_.amplitudeType, ref);
        // The frequency pane weights its dB lines here, at each line's frequency.
        if (weighted && IsFrequency()) v += TrackWeighting(settings_.weighting, k * request_.lineSpacing);
        shown_[k] = static_cast<float>(v);
    }
    if (weighted)
        shownOverall_ =
            ref > 0.0
                ? static_cast<float>(CalcOverallLevel(shown_.data(), static_cast<int>(shown_.size()), ref,
                                                      IsRatio() || IsFrequency() ? settings_.windowKind : 0))
                : 0.0f;
    else
        shownOverall_ = static_cast<float>(TrackAmplitude(averagedOverall_, settings_.amplitudeType, ref));
}
