// The Data menu's calculation commands of the main frame: "演算" runs every calculation line of
// the open condition, "ﾌｨﾙﾀｰ" filters and "積分" integrates one channel. Each stores what it
// computed as virtual channels of the open data and opens the data file again, so that every
// view shows the new channels. The frame's four operations are the runs of calc/calc_runs on the
// current data manager; batch commands call them once per data file.
#include <cstdint>
#include <cstring>
#include <string>

#include "app/main_road.h"
#include "app/mvx_app.h"
#include "app/mvx_main_frame.h"
#include "calc/calc_executor.h"
#include "calc/calc_runs.h"
#include "condition/calc_func_dlgs.h"
#include "condition/calc_list_page.h"
#include "condition/filter_dlg.h"
#include "data/condition/meas_cond.h"
#include "data/util/error_info.h"
#include "graph/core/display_notice.h"
#include "manager/state_flags.h"
#include "platform/gui/win_app.h"
#include "platform/message_box.h"
#include "res/command_ids.h"

namespace {

bool DataOpen() {
    return (GetMvxApp()->currentDataManager->GetStateFlags() & kStateDataOpen) != 0;
}

}  // namespace

void CMvxMainFrame::AddCalcCommands() {
    AddCommand(kCmdDataCalculation, &CMvxMainFrame::OnDataCalculation);
    AddCommand(kCmdDataFilter, &CMvxMainFrame::OnDataFilter);
    AddCommand(kCmdDataIntegral, &CMvxMainFrame::OnDataIntegral);
}

int CMvxMainFrame::RunCalcDefinitions(ErrorInfo& error, int measuredOnly) {
    CCalcExecutor executor;
    if (ExecuteCalcDefinitions(*GetMvxApp()->currentDataManager, error, measuredOnly, executor) < 0)
        return -1;
    const int stored = StoreCalcResults(error, executor);
    executor.ReleaseResults();
    return stored;
}

int CMvxMainFrame::StoreCalcResults(ErrorInfo& error, CCalcExecutor& executor) {
    return ::StoreCalcResults(*GetMvxApp()->currentDataManager, error, executor);
}

int CMvxMainFrame::RunFilterDefinition(ErrorInfo& error, const FilterParams& definition) {
    return ::RunFilterDefinition(*GetMvxApp()->currentDataManager, error, definition);
}

int CMvxMainFrame::RunIntegralDefinition(ErrorInfo& error, const IntegralParams& definition,
                                         double referenceTimeMs) {
    return ::RunIntegralDefinition(*GetMvxApp()->currentDataManager, error, definition, referenceTimeMs);
}

INT_PTR CMvxMainFrame::RunCalcListDialog() {
    CLxDataManager* manager = GetMvxApp()->currentDataManager;
    CCalcListDlg dialog("実行");
    const int hardware = manager->GetHardware();
    if (hardware >= 1 && hardware <= 6) {
        dialog.SetLxCondition(manager->GetLxMeasCond(), manager->GetAfterInfo());
    } else {
        dialog.SetCondition(static_cast<GxMeasCond*>(manager->GetFileMeasCond()), manager->GetAfterInfo());
    }
    return dialog.DoModal();
}

INT_PTR CMvxMainFrame::RunFilterDialog(FilterParams& definition) {
    CMvxApp* app = GetMvxApp();
    CFilterDlg dialog("実行", true);
    dialog.SetParams(definition);
    dialog.plotSettings = app->FilterGraphScale;
    // Cancel keeps the definition and the plot settings as they were.
    if (dialog.DoModal() != IDOK) return IDCANCEL;
    dialog.GetParams(definition);
    app->FilterGraphScale = dialog.plotSettings;
    return IDOK;
}

INT_PTR CMvxMainFrame::RunIntegralDialog(IntegralParams& definition) {
    CIntegralDlg dialog("実行", false);
    dialog.SetParams(definition);
    if (dialog.DoModal() != IDOK) return IDCANCEL;
    dialog.GetParams(definition);
    return IDOK;
}

void CMvxMainFrame::OnDataCalculation() {
    if (!DataOpen()) return;
    if (RunCalcListDialog() != IDOK) return;
    RunCalcCommand([this](ErrorInfo& error) {
        // The lines the dialog edited are saved with the condition before they run.
        CLxDataManager* manager = GetMvxApp()->currentDataManager;
        manager->UpdateVirtualChannels();
        if (manager->SaveOpenCondition() == -1) {
            error = *manager->GetErrorInfo();
            return -1;
        }
        return RunCalcDefinitions(error, 0);
    });
}

void CMvxMainFrame::OnDataFilter() {
    if (!DataOpen()) return;
    if (RunFilterDialog(m_filterDef) != IDOK) return;
    RunCalcCommand([this](ErrorInfo& error) { return RunFilterDefinition(error, m_filterDef); });
}

void CMvxMainFrame::OnDataIntegral() {
    if (!DataOpen()) return;
    // The integration constant holds at the first time of the current graph's cursor record; a
    // graph without one gives no answer and the command ends.
    DisplayNotice query;
    query.hwnd = m_hWnd;
    query.code = kNoticeRangeGet;
    const intptr_t answer = GetMvxApp()->currentViewSet->SendNotice(query);
    if (answer == 0) return;
    double referenceTimeMs = 0.0;
    std::memcpy(&referenceTimeMs, reinterpret_cast<const char*>(answer) + sizeof(std::int32_t),
                sizeof referenceTimeMs);
    if (RunIntegralDialog(m_integralDef) != IDOK) return;
    RunCalcCommand([this, referenceTimeMs](ErrorInfo& error) {
        return RunIntegralDefinition(error, m_integralDef, referenceTimeMs);
    });
}

void CMvxMainFrame::RunCalcCommand(const std::function<int(ErrorInfo&)>& run) {
    CLxDataManager* manager = GetMvxApp()->currentDataManager;
    // The tracking analyses borrow channel arrays that storing a channel and reopening replace.
    RoadResetWorkspaceBlock(*this, -1);
    ErrorInfo error;
    ErrorInfo reopenError;
    int result = 0;
    bool reopened = true;
    {
        CWaitCursor wait;
        result = run(error);
        if (result == 0) {
            const std::string name = manager->GetDataFileNameString();
            if (manager->OpenDataFile(name.c_str()) == -1) {
                reopened = false;
                reopenError = *manager->GetErrorInfo();
            }
        }
    }
    if (result < 0) {
        ShowErrorMessage(m_hWnd, error);
        return;
    }
    if (!reopened) ShowErrorMessage(m_hWnd, reopenError);
    RoadRefreshViewCombos(*this, 1);
    RoadResetWorkspaceBlock(*this, -1);
    RepaintWindow();
}
