// Data > 工学値変換 and dB校正: the modeless cursor calibration dialogs, opened on the current
// T-Y graph or FFT-2D pane, and their ends, which apply the request through the current data
// manager. Data > ｶｰｿﾙ ﾋﾟｰｸ検出: the search order and coefficient, then the current graph puts
// its cursors on the peaks.
#include <string>

#include "app/cursor_cal_dlgs.h"
#include "app/extraction_dlg.h"
#include "app/main_road.h"
#include "app/mvx_app.h"
#include "app/mvx_main_frame.h"
#include "app/view_kind.h"
#include "condition/field_edit.h"
#include "data/util/error_info.h"
#include "graph/core/display_notice.h"
#include "graph/core/host_messages.h"
#include "graph/core/multi_view.h"
#include "graph/core/notice_codes.h"
#include "graph/core/view_set.h"
#include "manager/state_flags.h"
#include "manager/view_types.h"
#include "res/calibration_dialogs.h"
#include "res/command_ids.h"

namespace {

// Asks for the peak search order and coefficient. The caller sets both fields before DoModal and
// reads them back after IDOK; they are written just in OnOK once the input has passed, so a
// cancelled dialog leaves them as they were.
class CCursorPeakDlg : public CDialog {
public:
    CCursorPeakDlg() : CDialog(kIdCursorPeakDlg) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        if (auto* order = DlgItem<CComboBox>(this, kIdPeakOrder)) {
            order->ResetContent();
            AddComboItem(order, "ピーク順", 0);
            AddComboItem(order, "周波数順", 1);
            // `this->order` is the field; the plain name means the combo box inside this block.
            SelectComboData(order, this->order, 0);
        }
        SetDlgItemText(kIdPeakCoef, std::to_string(coef));
        return TRUE;
    }
    // The coefficient must be above 0, as the extraction's peak coefficient.
    void OnOK() override {
        // A refused value gives no message: the field is selected and the dialog stays open, with
        // `order` and `coef` unchanged.
        const int entered = ReadIntegerText(GetDlgItemText(kIdPeakCoef));
        if (entered <= 0) {
            FocusWholeText(this, kIdPeakCoef);
            return;
        }
        const auto* box = DlgItem<CComboBox>(this, kIdPeakOrder);
        // Without a selection the first item counts, and with a missing or empty box the order
        // becomes 0, so GetItemData is not asked for an item that does not exist.
        const int index = box && box->GetCurSel() >= 0 ? box->GetCurSel() : 0;
        order = box && box->GetCount() > 0 ? static_cast<int>(box->GetItemData(index)) : 0;
        coef = entered;
        EndDialog(IDOK);
    }
    int order = 0;
    int coef = 2;
};

}  // namespace

void CMvxMainFrame::AddCursorCalCommands() {
    AddCommand(kCmdDataEuConversion, &CMvxMainFrame::OnDataCursorEuConv);
    AddCommand(kCmdDataDbCalibration, &CMvxMainFrame::OnDataCursorDbCal);
    AddCommand(kCmdCursorPeak, &CMvxMainFrame::OnDataCursorPeak);
    // Registers one message as a range of one and ties it to a close method with a fixed mode: 1
    // for OK, 2 for Cancel. Mode 0, a plain teardown, has no message and is used by the open
    // methods. `close` and `mode` are captured by value, because the handler outlives this call.
    auto on = [this](UINT message, void (CMvxMainFrame::*close)(int), int mode) {
        AddMessageFunction(message, message, [this, close, mode](UINT, WPARAM, LPARAM) -> LRESULT {
            (this->*close)(mode);
            return 0;
        });
    };
    on(kMsgCursorEuCoefOk, &CMvxMainFrame::CloseCursorEuCoefDlg, 1);
    on(kMsgCursorEuCoefCancel, &CMvxMainFrame::CloseCursorEuCoefDlg, 2);
    on(kMsgCursorDbCalOk, &CMvxMainFrame::CloseCursorDbCalDlg, 1);
    on(kMsgCursorDbCalCancel, &CMvxMainFrame::CloseCursorDbCalDlg, 2);
}

// Needs open data and a current view. A negative graph id means the view offers no graph for the
// conversion, and then no dialog appears; the combos and graphs are refreshed just after a
// successful open.
void CMvxMainFrame::OnDataCursorEuConv() {
    CMvxApp* app = GetMvxApp();
    if (!app || (app->currentDataManager->GetStateFlags() & kStateDataOpen) == 0) return;
    CViewGraph* view = app->currentViewSet->GetCurrentView();
    if (!view) return;
    app->m_euConvRequest = EuConvRequest{};
    const int graphId = CursorEuGraphId(view);
    if (graphId < 0 || OpenCursorEuCoefDlg(graphId) == -1) return;
    RefreshViewCombos(TRUE);
    app->currentViewSet->SendNotice(DisplayNotice{m_hWnd, kNoticeRefresh, 1});
}

// Follows the same path as the conversion command, but the selected pane must be an FFT-2D one;
// otherwise the id is negative and nothing opens.
void CMvxMainFrame::OnDataCursorDbCal() {
    CMvxApp* app = GetMvxApp();
    if (!app || (app->currentDataManager->GetStateFlags() & kStateDataOpen) == 0) return;
    CViewGraph* view = app->currentViewSet->GetCurrentView();
    if (!view) return;
    app->m_dbCalRequest = DbCalRequest{};
    const int graphId = SelectedPaneId(view, kAnalysisFft2D);
    if (graphId < 0 || OpenCursorDbCalDlg(graphId) == -1) return;
    RefreshViewCombos(TRUE);
    app->currentViewSet->SendNotice(DisplayNotice{m_hWnd, kNoticeRefresh, 1});
}

void CMvxMainFrame::OnDataCursorPeak() {
    CMvxApp* app = GetMvxApp();
    if (!app) return;
    CCursorPeakDlg dialog;
    dialog.order = app->PeakDetectOrder;
    dialog.coef = app->PeakDetectCoef;
    if (dialog.DoModal() != IDOK) return;
    // Both settings are stored before they are shared and before the notice goes out, so the
    // search it starts works with the new values. Order 0 sends the notice by order, and any other
    // value the one by frequency.
    app->PeakDetectOrder = dialog.order;
    app->PeakDetectCoef = dialog.coef;
    // The graphs search peaks with the shared coefficient.
    app->ShareGraphSettings();
    app->currentViewSet->SendNotice(
        DisplayNotice{m_hWnd, app->PeakDetectOrder == 0 ? kNoticePeakByOrder : kNoticePeakByFrequency});
}

// Replaces a dialog that is still open. Closing with mode 0 moves it to the retired list, which is
// then emptied; this can be done here because the call comes from a menu command and not from a
// button of the old dialog.
int CMvxMainFrame::OpenCursorEuCoefDlg(int graphId) {
    CMvxApp* app = GetMvxApp();
    CloseCursorEuCoefDlg(0);
    m_retiredCalDlgs.clear();
    app->currentDataManager->SetStateBit(kStateCursorEuDialog | kStateEuDialog);
    m_pCursorEuCoefDlg = std::make_unique<CCursorEuCoefDlg>();
    // Request and manager must be set before the window is created, as OnInitDialog fills the
    // fields from the request.
    m_pCursorEuCoefDlg->SetRequest(app->m_euConvRequest, graphId);
    m_pCursorEuCoefDlg->SetDataManager(app->currentDataManager);
    // The state bits are already set at this point, so a failed creation goes through the close
    // method, which clears them and drops the object.
    if (!m_pCursorEuCoefDlg->CreateModeless(this)) {
        CloseCursorEuCoefDlg(0);
        return -1;
    }
    // The graph is linked after creation, so its cursor updates find the controls in place.
    SetTyCursorEuLink(m_pCursorEuCoefDlg.get());
    m_pCursorEuCoefDlg->ShowWindow(SW_SHOW);
    return 0;
}

// Keeps the same order as the conversion dialog: tear down, set the bits, hand over the request,
// create, then link to the FFT-2D pane. This dialog gets no data manager, because its checks look
// up no channel.
int CMvxMainFrame::OpenCursorDbCalDlg(int graphId) {
    CMvxApp* app = GetMvxApp();
    CloseCursorDbCalDlg(0);
    m_retiredCalDlgs.clear();
    app->currentDataManager->SetStateBit(kStateCursorDbDialog | kStateDbDialog);
    m_pCursorDbCalDlg = std::make_unique<CCursorDbCalDlg>();
    m_pCursorDbCalDlg->SetRequest(app->m_dbCalRequest, graphId);
    if (!m_pCursorDbCalDlg->CreateModeless(this)) {
        CloseCursorDbCalDlg(0);
        return -1;
    }
    SetFft2DDbCalLink(m_pCursorDbCalDlg.get());
    m_pCursorDbCalDlg->ShowWindow(SW_SHOW);
    return 0;
}

// Ends the dialog in one of three ways: 0 tears it down, 1 applies the request and 2 cancels. It
// also runs when no dialog exists, or when its window was not created; the request is then left
// alone but the state bits are still cleared.
void CMvxMainFrame::CloseCursorEuCoefDlg(int mode) {
    CMvxApp* app = GetMvxApp();
    EuConvRequest& request = app->m_euConvRequest;
    if (m_pCursorEuCoefDlg) {
        // The link goes first, so that the graph cannot send cursor values to a dialog being
        // destroyed.
        SetTyCursorEuLink(nullptr);
        if (m_pCursorEuCoefDlg->m_hWnd) {
            m_pCursorEuCoefDlg->GetRequest(&request);
            m_pCursorEuCoefDlg->DestroyWindow();
            // Records how the dialog ended: 0 after OK, 1 after a cancel or a teardown.
            request.kind = mode == 1 ? 0 : 1;
        }
        // Its own button may be what brought us here: the object goes later.
        m_retiredCalDlgs.push_back(std::move(m_pCursorEuCoefDlg));
    }
    CLxDataManager* manager = app->currentDataManager;
    // Both bits are set together on opening, so testing one is enough to clear the pair.
    if ((manager->GetStateFlags() & kStateCursorEuDialog) != 0)
        manager->ClearStateBit(kStateCursorEuDialog | kStateEuDialog);
    if (mode == 0) return;
    const int index = manager->FindChanData(request.channelId);
    const ChanData* data = index >= 0 ? manager->GetChanData(index) : nullptr;
    // A measured channel of the open data takes the conversion here, batch or not.
    if (request.option == 1 && mode == 1 && data && data->type == 0) request.option = 0;
    // Option 1 is the batch run. It is posted, not called, so it starts after the dialog's button
    // handler, which is still waiting in SendMessage, has returned. A cancel just refreshes the
    // combos.
    if (request.option == 1) {
        RefreshViewCombos(TRUE);
        if (mode == 1) PostMessage(kMsgBatchEuConversionRun);
        return;
    }
    if (mode == 1) {
        // The same conversion and save as a batch file's.
        ErrorInfo error;
        if (BatchStep(error) != 0) {
            ShowErrorMessage(m_hWnd, error);
        } else {
            // The graphs are told about new data just when the step succeeded; after an error they
            // keep what they show.
            app->currentViewSet->PostDataEvent(DisplayNotice{m_hWnd, kNoticeRefresh});
            app->currentViewSet->BroadcastNotice(DisplayNotice{m_hWnd, kNoticeRefresh});
        }
    }
    RefreshViewCombos(TRUE);
}

// Mirrors the conversion's close, with `flag` in place of `option`. There is no exception for the
// channel type here: flag 1 means a batch run whatever the channel is.
void CMvxMainFrame::CloseCursorDbCalDlg(int mode) {
    CMvxApp* app = GetMvxApp();
    DbCalRequest& request = app->m_dbCalRequest;
    if (m_pCursorDbCalDlg) {
        SetFft2DDbCalLink(nullptr);
        if (m_pCursorDbCalDlg->m_hWnd) {
            m_pCursorDbCalDlg->GetRequest(&request);
            m_pCursorDbCalDlg->DestroyWindow();
            request.kind = mode == 1 ? 0 : 1;
        }
        m_retiredCalDlgs.push_back(std::move(m_pCursorDbCalDlg));
    }
    CLxDataManager* manager = app->currentDataManager;
    if ((manager->GetStateFlags() & kStateCursorDbDialog) != 0)
        manager->ClearStateBit(kStateCursorDbDialog | kStateDbDialog);
    if (mode == 0) return;
    if (request.flag == 1) {
        RefreshViewCombos(TRUE);
        // Posted for the same reason as the conversion's batch: the dialog's OK handler has to
        // finish first.
        if (mode == 1) PostMessage(kMsgBatchDbCalibrationRun);
        return;
    }
    if (mode == 1) {
        // The same calibration and header write as a batch file's; the open condition keeps the
        // values too.
        ErrorInfo error;
        // The virtual channels are updated and the condition saved just after a successful
        // calibration. A failed save copies the manager's error into `error`, so one message below
        // serves both failures.
        int result = BatchStep2(error);
        if (result == 0) {
            manager->UpdateVirtualChannels();
            result = manager->SaveOpenCondition();
            if (result != 0) error = *manager->GetErrorInfo();
        }
        if (result != 0) {
            ShowErrorMessage(m_hWnd, error);
        } else {
            app->currentViewSet->PostDataEvent(DisplayNotice{m_hWnd, kNoticeRefresh});
            app->currentViewSet->BroadcastNotice(DisplayNotice{m_hWnd, kNoticeRefresh});
        }
    }
    // Reached after success, failure and cancel alike, so the combos follow in each case.
    RefreshViewCombos(TRUE);
}
