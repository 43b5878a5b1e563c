#include "graph/core/graph_settings_cmd.h"

#include <span>

#include "graph/core/graph_2d.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/graph_settings_dlg.h"
#include "graph/core/multi_view.h"
#include "graph/core/view_set.h"
#include "graph/spectrum/spectrum_graph_settings.h"
#include "graph/timeseries/bar_settings_dialog.h"
#include "graph/timeseries/ty_graph_settings.h"
#include "manager/data_manager.h"
#include "manager/state_flags.h"
#include "manager/view_types.h"
#include "platform/message_box.h"

namespace {

// The state bit of an analysis locked to its data (parameters cannot change).
constexpr int kStateAnalysisLocked = 0x80;

template <class Record>
Record* RecordOf(CGraphSettingsBlocks* blocks) {
    if (!blocks) return nullptr;
    const std::span<BYTE> bytes = blocks->GetSettingsRecord();
    return bytes.size() == sizeof(Record) ? reinterpret_cast<Record*>(bytes.data()) : nullptr;
}

// An averaging-state word behind the record: 0 means the graph averages, which locks its
// analysis parameters.
bool OptionWordIsZero(CGraphSettingsBlocks* blocks, int word) {
    const std::span<BYTE> options = blocks ? blocks->GetOptionsBlock() : std::span<BYTE>{};
    const std::size_t at = static_cast<std::size_t>(word) * 4;
    return options.size() >= at + 4 && ReadInt32At(options, at) == 0;
}

}  // namespace

INT_PTR RunGraphSettings(CViewSet& viewSet, CDataManager* manager, CWnd* frame, bool parameters) {
    CViewGraph* view = viewSet.GetCurrentView();
    if (!view) return kSettingsNoFamily;
    const int viewType = view->GetViewType();
    if (viewType == kViewBarGraph)
        return parameters ? kSettingsNoFamily : RunBarGraphSettings(viewSet, frame);

    const int state = manager ? manager->GetStateFlags() : 0;
    const int mon = (state & kStateMonitoring) != 0 ? 1 : 0;
    const int s20 = (state & kStateDbCalMonitor) != 0 ? 1 : 0;
    const int s80 = (state & kStateAnalysisLocked) != 0 ? 1 : 0;
    const int tab = parameters ? 3 : 0;

    // A whole-view graph is its own kind: the main T-Y and the FFT-3D have pages here.
    int kind = viewType == kViewMainTy || viewType == kViewFft3D ? viewType : -1;
    int family = view->GetFamily();
    CGraphSettingsBlocks* blocks = dynamic_cast<CGraphSettingsBlocks*>(view);
    if (viewType == kViewMulti) {
        auto* multi = dynamic_cast<CMultiView*>(view);
        CGraph2D* pane = multi ? multi->GetSelectedPane() : nullptr;
        if (!pane) return kSettingsNoFamily;
        kind = pane->GetAnalysisType();
        family = pane->GetFamily();
        blocks = dynamic_cast<CGraphSettingsBlocks*>(pane);
    }
    if (family == CViewGraph::kFamilyTracking || family == CViewGraph::kFamilyCorrelation)
        return kSettingsPagesNotBuilt;

    CGraphSettingsDlg dialog(frame);
    if (kind == kViewMainTy || kind == kAnalysisTy || kind == kAnalysisXy) {
        dialog.SetTySettings(RecordOf<TyGraphSettings>(blocks), kind, 0, mon);
    } else if (kind == kViewFft3D || (kind >= kAnalysisFft2D && kind <= kAnalysisCrossSpectrum)) {
        int lock = OptionWordIsZero(blocks, 0) ? 1 : 0;
        if (kind == kAnalysisFft2D && OptionWordIsZero(blocks, 2)) lock = 1;
        if (kind == kAnalysisFftContour) lock = 0;
        dialog.SetFftSettings(RecordOf<SpectrumGraphSettings>(blocks), kind, tab, mon, s20, lock, s80);
    }
    const INT_PTR result = dialog.DoModal();
    if (result != IDOK) return result;
    DisplayNotice notice;
    notice.hwnd = frame ? frame->GetSafeHwnd() : nullptr;
    notice.code = parameters ? kNoticeParametersChanged : kNoticeDisplayChanged;
    viewSet.SendNotice(notice);
    return result;
}
