// Which commands are available: the command-enable table looked up by the operating state of
// workspace 0's data manager and the kind of graph workspace 0 shows, then the special rules.
// The table and every state read here are workspace 0's, so the commands keep following the
// foreground while a batch command has workspace 1 selected.
#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "app/mvx_app.h"
#include "app/view_kind.h"
#include "graph/core/graph_family.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/notice_codes.h"
#include "manager/state_flags.h"
#include "platform/gui/cmd_target.h"
#include "res/command_ids.h"

namespace {

// A column of an enable block: a view type, or the analysis type of a multi view's selected pane.
struct EnableColumn {
    bool view = false;
    int kind = -1;
};
constexpr EnableColumn ViewColumn(int viewType) {
    return {true, viewType};
}
constexpr EnableColumn PaneColumn(int analysisType) {
    return {false, analysisType};
}

// The descriptor of the display kind: the view's kind, or a multi view's selected pane's; null
// without one or for a kind no family describes.
const GraphKindDescriptor* ShownDescriptor(const ViewKind& kind) {
    if (kind.viewType != kViewMulti) return GraphFamilies().FindView(kind.viewType);
    return kind.paneType >= 0 ? GraphFamilies().FindPane(kind.paneType) : nullptr;
}

// Every display kind in the order of the blocks' values; a block leaves out the views it has no
// value for.
constexpr EnableColumn kEnableColumns[26] = {
    ViewColumn(kViewMainTy),
    ViewColumn(kViewBarGraph),
    ViewColumn(kViewFft3D),
    PaneColumn(kAnalysisTy),
    PaneColumn(kAnalysisXy),
    PaneColumn(kAnalysisFft2D),
    PaneColumn(kAnalysisFftContour),
    PaneColumn(kAnalysisTransferFunction),
    PaneColumn(kAnalysisCoherence),
    PaneColumn(kAnalysisCrossSpectrum),
    PaneColumn(kAnalysisAutoCorrelation),
    PaneColumn(kAnalysisCrossCorrelation),
    ViewColumn(kViewCrTrack3D),
    PaneColumn(kAnalysisCrTrack2D),
    PaneColumn(kAnalysisCrTrackRpm),
    PaneColumn(kAnalysisCrTrackContour),
    PaneColumn(kAnalysisCrTrackCampbell),
    ViewColumn(kViewCbTrack3D),
    PaneColumn(kAnalysisCbTrack2D),
    PaneColumn(kAnalysisCbTrackRpm),
    PaneColumn(kAnalysisCbTrackContour),
    PaneColumn(kAnalysisCbTrackCampbell),
    ViewColumn(kViewFreqTrack3D),
    PaneColumn(kAnalysisFreqTrack2D),
    PaneColumn(kAnalysisFreqTrackRpm),
    PaneColumn(kAnalysisFreqTrackContour),
};
static_assert(std::size(kEnableColumns) == std::size(CommandRow{}.conditionOnly));

// The descriptor's value index in a block without the views `omitted`; -1 for none.
int ColumnOf(const GraphKindDescriptor* shown, std::initializer_list<int> omitted = {}) {
    if (shown == nullptr) return -1;
    int column = 0;
    for (const EnableColumn& c : kEnableColumns) {
        if (c.view && std::find(omitted.begin(), omitted.end(), c.kind) != omitted.end()) continue;
        if (c.view == shown->view && c.kind == shown->kind) return column;
        ++column;
    }
    return -1;
}

// The views the monitoring and data-file blocks have no value for.
int MonitoringColumnOf(const GraphKindDescriptor* shown) {
    return ColumnOf(shown, {kViewFft3D, kViewCrTrack3D, kViewCbTrack3D, kViewFreqTrack3D});
}
int DataFileColumnOf(const GraphKindDescriptor* shown) {
    return ColumnOf(shown, {kViewBarGraph});
}

constexpr int kOutputOpened = 0x1;
constexpr int kOutputPlaying = 0x2;
constexpr int kOutputPaused = 0x4;

}  // namespace

void CMvxApp::PickEnableForConditionOnly(int* value, int row) {
    const int i = ColumnOf(ShownDescriptor(GetViewKind(viewSets[0])));
    if (i >= 0) *value = commandTable[row].conditionOnly[i];
}

// A kind the monitoring block has no value for (the FFT-3D and tracking views, which a running
// measurement may still show) takes the main T-Y view's: left enabled, the File commands would
// replace the condition or the data under the acquisition.
void CMvxApp::PickEnableWhileMonitoring(int* value, int row) {
    int i = MonitoringColumnOf(ShownDescriptor(GetViewKind(viewSets[0])));
    if (i < 0) i = MonitoringColumnOf(ShownDescriptor(ViewKind{kViewMainTy}));
    if (i >= 0) *value = commandTable[row].monitoring[i];
}

void CMvxApp::PickEnableForDataFile(int* value, int row) {
    const int i = DataFileColumnOf(ShownDescriptor(GetViewKind(viewSets[0])));
    if (i >= 0) *value = commandTable[row].dataFile[i];
}

void CMvxApp::OnUpdateCommandUI(CCmdUI* cmdUI) {
    const int row = FindCommandRow(static_cast<int>(cmdUI->m_nID));
    if (row < 0) return;
    CLxDataManager& manager = dataManagers[0];
    const CommandRow& entry = commandTable[row];
    int value = 1;
    if (manager.GetStateFlags() == 0) value = entry.noState;
    if ((manager.GetStateFlags() & kStateStartWaiting) != 0) value = entry.startWait;
    if ((manager.GetStateFlags() & kStateDbCalMonitor) != 0) value = entry.dbMonitorStart;
    if (manager.GetStateFlags() == kStateConditionOpen) PickEnableForConditionOnly(&value, row);
    if ((manager.GetStateFlags() & kStateMonitoring) != 0 &&
        (manager.GetStateFlags() & kStateDbCalMonitor) == 0)
        PickEnableWhileMonitoring(&value, row);
    if ((manager.GetStateFlags() & kStateMonitoring) == 0 && (manager.GetStateFlags() & kStateDataOpen) != 0)
        PickEnableForDataFile(&value, row);
    if ((manager.GetStateFlags() & kStateEuDialog) != 0) value = entry.euDialog;
    if ((manager.GetStateFlags() & kStateDbDialog) != 0) value = entry.dbDialog;
    AfterCommandEnable(&value, cmdUI);
    cmdUI->Enable(value != 0);
    AfterCommandUpdate(cmdUI, row);
}

void CMvxApp::AfterCommandEnable(int* value, CCmdUI* cmdUI) {
    CLxDataManager& manager = dataManagers[0];
    auto state = [&manager] { return manager.GetStateFlags(); };
    const auto monitoringPlain = [&state] {
        return (state() & kStateMonitoring) != 0 && (state() & kStateDbCalMonitor) == 0;
    };
    const int id = static_cast<int>(cmdUI->m_nID);
    const int output = manager.GetAnalogOutputState();
    const bool opened = (output & kOutputOpened) != 0;
    const bool playing = (output & kOutputPlaying) != 0;
    const bool paused = (output & kOutputPaused) != 0;
    switch (id) {
        case kCmdSaveAsTemplate:
            if ((state() & kStateConditionOpen) == 0) *value = 0;
            break;
        case kCmdMonitorStart:
            if (monitoringPlain()) *value = 0;
            break;
        case kCmdTriggerStart:
            if (monitoringPlain()) *value = (state() & kStateTriggerRecording) == 0 ? 1 : 0;
            break;
        case kCmdTriggerStop:
            if (monitoringPlain()) *value = (state() & kStateTriggerRecording) != 0 ? 1 : 0;
            break;
        case kCmdPreviousFile:
        case kCmdNextFile:
            if ((state() & kStateMonitoring) == 0 && (state() & kStateDataOpen) != 0) {
                const int count = manager.GetDataFileNameCount();
                const int current = manager.GetCurrentDataFileNo();
                if (id == kCmdPreviousFile && (count < 2 || current == 0)) *value = 0;
                if (id == kCmdNextFile) *value = count >= 2 && current < count - 1 ? 1 : 0;
            }
            break;
        case kCmdPrevGroup:
        case kCmdNextGroup: {
            if (state() == 0) break;
            const ShownGroup shown = FindShownGroup(currentViewSet->GetCurrentView());
            if (shown.kind == DisplayGroupKind::kNone) break;
            const AfterInfo* after = manager.GetAfterInfo();
            const int count = after == nullptr                      ? 0
                              : shown.kind == DisplayGroupKind::kTy ? after->numOfTYG
                                                                    : after->numOfXYG;
            const int index = shown.group;
            if (id == kCmdPrevGroup && !(index >= 1 && index < count)) *value = 0;
            if (id == kCmdNextGroup && !(index >= 0 && index < count - 1)) *value = 0;
            break;
        }
        case kCmdDeleteView:
            if (state() != 0 && (state() & kStateDbCalMonitor) == 0) {
                CViewGraph* view = viewSets[0].GetCurrentView();
                *value = view != nullptr && (view->GetFlags() & 0x02) == 0 ? 1 : 0;
            }
            break;
        case kCmdImportDove:
        case kCmdExportDove:
            if (state() == kStateConditionOpen && manager.GetCondFileExtString() == "MXT") *value = 0;
            break;
        case kCmdOutputStart:
            if (opened) *value = 0;
            break;
        case kCmdOutputEnd:
            if (!opened) *value = 0;
            break;
        case kCmdOutputPrevEvent:
            if (!(opened && manager.GetOutputMode() == 0 && manager.GetOutputEventIndex() != 0 && !playing))
                *value = 0;
            break;
        case kCmdOutputNextEvent:
            if (!(opened && manager.GetOutputMode() == 0 &&
                  manager.GetOutputEventIndex() < manager.GetOutputEventCount() - 1 && !playing))
                *value = 0;
            break;
        case kCmdOutputPlay:
            if (!opened || (playing && !paused)) *value = 0;
            break;
        case kCmdOutputPause:
            if (!opened || paused || (!playing && !paused)) *value = 0;
            break;
        case kCmdOutputStop:
            if (!opened || (!playing && !paused)) *value = 0;
            break;
        default:
            break;
    }
    switch (id) {
        case kCmdMonitorStart:
        case kCmdMonitorStop:
        case kCmdTriggerStart:
        case kCmdTriggerStop:
        case kCmdZeroCorrection:
        case kCmdDbCalibration:
        case kCmdReadTeds:
        case kCmdTestCondition:
            if (opened) *value = 0;
            break;
        case kCmdZoomBack: {
            DisplayNotice notice;
            notice.hwnd = MainWindowHandle();
            notice.code = kNoticeZoomQuery;
            if (zoomMode == 0 || currentViewSet->SendNotice(notice) == 0) *value = 0;
            break;
        }
        case kCmdViewCrTrack3D:
        case kCmdViewCbTrack3D:
        case kCmdViewFreqTrack3D:
            if ((state() & kStateConditionOpen) != 0) {
                const int type = id == kCmdViewCrTrack3D   ? kViewCrTrack3D
                                 : id == kCmdViewCbTrack3D ? kViewCbTrack3D
                                                           : kViewFreqTrack3D;
                if (viewSets[0].FindView(type, nullptr, 0x01) < 0) *value = 0;
            }
            break;
        default:
            break;
    }
}

void CMvxApp::AddCommandEnableHandlers() {
    BuildCommandTable();
    ApplyCommandOverrides();
    for (const CommandRow& row : commandTable) {
        // The popup submenus (kPopupLxDataCopy to kPopupDataSplit) and the split patterns are no
        // commands; the framework's ids above them (open, print, preview, print set-up) are.
        const UINT id = static_cast<UINT>(row.id);
        if ((id >= kPopupLxDataCopy && id <= kPopupDataSplit) ||
            (id >= kCmdSplitSingle && id <= kCmdSplitCross))
            continue;
        AddUpdate(id, &CMvxApp::OnUpdateCommandUI);
    }
}
