// The main frame's user messages (from the toolbars, the view, the graphs, the timer callbacks,
// the acquisition and other copies of the program) and its navigation commands.
#include <algorithm>
#include <cstring>
#include <string>

#include "app/monitor_redraw.h"
#include "app/mvx_app.h"
#include "app/mvx_main_frame.h"
#include "app/view_kind.h"
#include "data/util/data_file_name.h"
#include "data/util/error_info.h"
#include "data/util/path.h"
#include "graph/core/graph_factory.h"
#include "graph/core/graph_family.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/host_messages.h"
#include "manager/state_flags.h"
#include "platform/dc.h"
#include "platform/dir_search.h"
#include "platform/file.h"
#include "platform/gui/doc_view.h"
#include "platform/gui/win_app.h"
#include "platform/message_box.h"
#include "platform/thread.h"
#include "res/command_ids.h"

namespace {

// Turns the messages and commands that reach the main frame into notices for the graphs and calls
// on the data manager. AddFrameCommands and AddFrameMessages register the handlers; many of these
// test the manager's state flags, then send a DisplayNotice through the current view set, to one
// receiver or as a broadcast. The manager and the view set are looked up at each call, so the
// registrations stay good when either is exchanged. Pane drops carry settings across in a
// PaneSettings copy, and a deleted trigger is followed through a small text file, under a busy
// flag and a remembered file time.
constexpr std::uint32_t kStillActive = 259;

DisplayNotice Notice(HWND frame, UINT code, WPARAM wParam = 0, LPARAM lParam = 0) {
    DisplayNotice notice;
    notice.hwnd = frame;
    notice.code = code;
    notice.wParam = wParam;
    notice.lParam = lParam;
    return notice;
}

// The group index of a T-Y or X-Y graph: the first word of its settings record.
int GroupOf(void* graph) {
    // The pointer must have been a CGraphSettingsBlocks* before it became void*, as in SelectPane.
    // A pointer to another base of the same graph could have a different address, and this cast
    // would not correct it.
    auto* blocks = static_cast<CGraphSettingsBlocks*>(graph);
    // A missing graph or a record too short for one 32-bit word counts as group 0.
    if (blocks == nullptr || blocks->GetSettingsRecord().size() < 4) return 0;
    return ReadInt32At(blocks->GetSettingsRecord(), 0);
}

// A pane's settings record, the block behind it and a Campbell pane's CampbellSettings, as one
// working copy.
struct PaneSettings {
    // The bytes are owned, not spans into the pane, so they stay valid while the question box is
    // up and after ChangePaneType has replaced a pane.
    std::vector<BYTE> record;
    std::vector<BYTE> options;
    std::vector<BYTE> campbell;
};

// Returns false and leaves the copy as it was when the pane has no settings blocks.
bool ReadPaneSettings(CGraph2D* pane, PaneSettings* copy) {
    auto* blocks = dynamic_cast<CGraphSettingsBlocks*>(pane);
    if (blocks == nullptr) return false;
    const std::span<BYTE> record = blocks->GetSettingsRecord();
    const std::span<BYTE> options = blocks->GetOptionsBlock();
    copy->record.assign(record.begin(), record.end());
    copy->options.assign(options.begin(), options.end());
    const std::span<BYTE> campbell = blocks->GetCampbellSettings();
    copy->campbell.assign(campbell.begin(), campbell.end());
    return true;
}

void WritePaneSettings(CGraph2D* pane, const PaneSettings& copy) {
    auto* blocks = dynamic_cast<CGraphSettingsBlocks*>(pane);
    if (blocks == nullptr) return;
    CopyBlock(blocks->GetSettingsRecord(), copy.record, copy.record.size());
    if (!copy.options.empty()) CopyBlock(blocks->GetOptionsBlock(), copy.options, copy.options.size());
    // A Campbell pane given the settings of a tracking pane without Campbell settings starts its
    // own from their defaults.
    const std::span<BYTE> campbell = blocks->GetCampbellSettings();
    // A target without Campbell settings is finished here; any Campbell bytes in the copy are
    // dropped.
    if (campbell.empty()) return;
    if (!copy.campbell.empty())
        CopyBlock(campbell, copy.campbell, copy.campbell.size());
    else
        InitCampbellSettings(campbell);
}

bool AskYesNo(HWND owner, const char* question) {
    return plat::MessageBox(owner, question, "Marovex LX Pelo", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace

void CMvxMainFrame::AddFrameCommands() {
    AddCommand(kCmdPrevFrame, &CMvxMainFrame::OnPrevFrame);
    AddCommand(kCmdNextFrame, &CMvxMainFrame::OnNextFrame);
    AddCommand(kCmdPrevView, &CMvxMainFrame::OnPrevView);
    AddCommand(kCmdNextView, &CMvxMainFrame::OnNextView);
    AddUpdateFunction(kCmdPrevFrame, kCmdPrevFrame, [this](CCmdUI* ui) {
        const int state = GetMvxApp()->currentDataManager->GetStateFlags();
        // Stepping back needs a position after the start, and frame steps are off during
        // monitoring because the display then follows the live data.
        ui->Enable((state & kStateMonitoring) == 0 && m_wndTimeBar.time > 0.0);
    });
    AddUpdateFunction(kCmdNextFrame, kCmdNextFrame, [this](CCmdUI* ui) {
        const int state = GetMvxApp()->currentDataManager->GetStateFlags();
        // The end is the last slider position times the step: with maxPosition 50 and step 20 the
        // command is disabled once time reaches 1000.
        ui->Enable((state & kStateMonitoring) == 0 &&
                   m_wndTimeBar.time < m_wndTimeBar.maxPosition * m_wndTimeBar.step);
    });
    // The update function doubles as a refresh: each time the state of this item is asked for, the
    // buffer pane is rewritten as well.
    AddUpdateFunction(102, 102, [this](CCmdUI* ui) {
        ui->Enable(TRUE);
        UpdateBufferStatus();
    });
    AddUpdateFunction(106, 106, [this](CCmdUI* ui) {
        ui->Enable(TRUE);
        UpdateTimeStatus();
    });
}

void CMvxMainFrame::AddFrameMessages() {
    // Adapts a handler without a result to the message table, always answering 0. The handler is
    // stored and runs long after this method has returned, so the lambdas must capture by value; a
    // reference to a local here would dangle.
    auto on = [this](UINT message, auto handler) {
        AddMessageFunction(message, message, [handler](UINT, WPARAM w, LPARAM l) {
            handler(w, l);
            return LRESULT{0};
        });
    };
    auto app = [] { return GetMvxApp(); };
    auto state = [app] { return app()->currentDataManager->GetStateFlags(); };
    auto viewSet = [app] { return app()->currentViewSet; };

    on(kMsgTimePosition, [this, state, viewSet, app](WPARAM w, LPARAM) {
        CViewGraph* view = viewSet()->GetCurrentView();
        if ((state() & kStateDataOpen) == 0 || view == nullptr) return;
        const DisplayNotice notice = Notice(m_hWnd, kNoticeTimePosition, w);
        // The time travels by value; the notice carries it as the graphs expect it.
        double time = UnpackTime(w);
        DisplayNotice byAddress = notice;
        // This is the address of a local, so the notice must be handled before the call returns;
        // receivers may read the time but not keep the pointer.
        byAddress.wParam = reinterpret_cast<WPARAM>(&time);
        // Only a multi view with syncAllGraphs set passes the time to all graphs; otherwise it
        // goes out through SendNotice.
        if (view->GetViewType() == kViewMulti && app()->syncAllGraphs != 0)
            viewSet()->BroadcastNotice(byAddress);
        else
            viewSet()->SendNotice(byAddress);
    });
    on(kMsgRefresh, [this, state](WPARAM, LPARAM) {
        if ((state() & kStateDataOpen) != 0) RefreshViewCombos(TRUE);
    });
    // The redraw timer holds the data mutex while it sends this; nothing here waits for it.
    on(kMsgMonitorRedraw, [this](WPARAM, LPARAM) { CopyMonitorTick(*this); });
    // Monitor start, start-wait cancel and the ends of acquisition are the monitoring commands'
    // (main_road.cpp, analog_output_cmds.cpp), registered there once each.
    on(kMsgPaneSelected, [this, state, viewSet](WPARAM, LPARAM) {
        if ((state() & kStateConditionOpen) == 0) return;
        viewSet()->SendNotice(Notice(m_hWnd, kNoticePaneSelected));
        RefreshViewCombos(TRUE);
    });
    on(kMsgTyPaneZoomed, [this](WPARAM w, LPARAM) { SelectPaneGraph2(static_cast<int>(w)); });
    on(kMsgOpenTriggerFile, [this, app](WPARAM w, LPARAM) {
        const char* name = reinterpret_cast<const char*>(w);
        CLxDataManager* manager = app()->currentDataManager;
        // A null name and a name missing from the manager's list both give -1, and the request is
        // dropped without a message.
        const int index = name != nullptr ? manager->FindDataFileName(name) : -1;
        if (index < 0) return;
        ErrorInfo error;
        bool failed = false;
        {
            CWaitCursor wait;
            if (manager->OpenListedDataFile(index) == -1) {
                // The error is copied before RemoveTriggerFiles runs and shown after the block, so
                // the wait cursor is gone when the box appears.
                error = *manager->GetErrorInfo();
                failed = true;
            }
            RemoveTriggerFiles();
        }
        if (failed)
            ShowErrorMessage(m_hWnd, error);
        else
            ReportUnreadResampledFiles();
    });
    on(kMsgSelectGroup, [this, viewSet](WPARAM w, LPARAM) {
        viewSet()->SendNotice(Notice(m_hWnd, kNoticeGroupSelected, w));
        RefreshViewCombos(TRUE);
    });
    on(kMsgDisplayUpdate, [this](WPARAM, LPARAM) { UpdateDisplays(); });
    // Mode 0 shows the event combo, refills it and selects its first event; any other mode shows
    // the time edit instead. The second label is hidden either way.
    on(kMsgOutputMode, [this](WPARAM w, LPARAM) {
        const int mode = static_cast<int>(w);
        SetOutputMode(mode);
        m_wndOutputBar.secondLabel.ShowWindow(SW_HIDE);
        m_wndOutputBar.timeEdit.ShowWindow(mode != 0 ? SW_SHOW : SW_HIDE);
        m_wndOutputBar.eventCombo.ShowWindow(mode != 0 ? SW_HIDE : SW_SHOW);
        if (mode != 0) return;
        FillOutputEventCombo();
        SelectOutputEvent(0);
    });
    on(kMsgOutputEvent, [this](WPARAM w, LPARAM) { SelectOutputEvent(static_cast<int>(w)); });
    on(kMsgSwitchView, [this](WPARAM w, LPARAM) { ShowView(static_cast<int>(w)); });
    on(kMsgSplitPattern, [this](WPARAM w, LPARAM) { ApplySplitPattern(static_cast<int>(w)); });
    // The tests are inclusive ranges over the analysis constants, so they depend on the order of
    // those constants. A value outside the four ranges is ignored.
    on(kMsgPaneKind, [this](WPARAM w, LPARAM) {
        const int paneType = static_cast<int>(w);
        auto within = [paneType](int first, int last) { return paneType >= first && paneType <= last; };
        if (within(kAnalysisTy, kAnalysisCrossCorrelation) ||
            within(kAnalysisCrTrack2D, kAnalysisCrTrackCampbell) ||
            within(kAnalysisCbTrack2D, kAnalysisCbTrackCampbell) ||
            within(kAnalysisFreqTrack2D, kAnalysisFreqTrackContour))
            SwitchPaneGraph(paneType);
    });
    // The menu and the status bar are each switched from their own present state. If one is shown
    // and the other hidden, they swap and do not fall into step.
    on(kMsgToggleBars, [this](WPARAM, LPARAM) {
        ShowMenuBar(m_hHiddenMenu != nullptr ? TRUE : FALSE);
        ShowStatusBar(m_wndStatusBar.IsWindowVisible() ? FALSE : TRUE);
    });
    on(kMsgPaneDropped, [this, state, viewSet](WPARAM w, LPARAM) {
        // The record is read through the sender's pointer, so it has to stay alive until this
        // handler returns.
        const auto* drop = reinterpret_cast<const PaneDragRecord*>(w);
        CViewGraph* view = viewSet()->GetCurrentView();
        if (drop == nullptr || (state() & kStateConditionOpen) == 0 || view == nullptr ||
            view->GetViewType() != kViewMulti)
            return;
        auto* multi = dynamic_cast<CMultiView*>(view);
        CGraph2D* source = multi != nullptr ? multi->GetPane(drop->source) : nullptr;
        CGraph2D* target = multi != nullptr ? multi->GetPane(drop->target) : nullptr;
        PaneSettings copy;
        if (source == nullptr || target == nullptr || !ReadPaneSettings(source, &copy)) return;
        const int sourceType = source->GetAnalysisType();
        const int targetType = target->GetAnalysisType();
        // Equal types, or an analysisType of -1, copy only the parameters. Otherwise the target
        // pane is changed to the source's type first and then given its settings.
        if (drop->analysisType == -1 || sourceType == targetType) {
            // A graph of display groups takes only its own kind's parameters.
            const GraphKindDescriptor* targetKind = GraphFamilies().FindPane(targetType);
            if (targetKind != nullptr && targetKind->displayGroup != DisplayGroupKind::kNone &&
                sourceType != targetType)
                return;
            // Records of different families are not interchangeable, so the drop ends here before
            // the user is asked.
            if (source->GetFamily() != target->GetFamily()) return;
            if (!AskYesNo(m_hWnd, "パラメータをコピーします。よろしいですか？")) return;
            WritePaneSettings(target, copy);
            viewSet()->SendNotice(Notice(m_hWnd, kNoticeDisplayChanged));
        } else {
            if (!AskYesNo(m_hWnd, "グラフをコピーします。よろしいですか？")) return;
            // The two notices bracket the change: the first goes out while the old pane still
            // exists, the second once the new one has its settings.
            viewSet()->SendNotice(Notice(m_hWnd, kNoticePaneReplacing));
            multi->ChangePaneType(sourceType, drop->target);
            // The pane is fetched again by index because target may no longer be valid after the
            // change of type.
            if (CGraph2D* replaced = multi->GetPane(drop->target)) WritePaneSettings(replaced, copy);
            viewSet()->SendNotice(Notice(m_hWnd, kNoticePaneReplaced));
        }
        RefreshViewCombos(TRUE);
    });
    on(kMsgTriggerStarted, [this, state, viewSet](WPARAM, LPARAM) {
        if ((state() & kStateMonitoring) != 0)
            viewSet()->BroadcastNotice(Notice(m_hWnd, kNoticeTriggerStarted));
    });
    on(kMsgTriggerDeleted, [this](WPARAM, LPARAM) { OnTriggerDeleted(); });
    // The trigger display is a mode of a second copy that this program does not have: the
    // request is accepted over the local channel and ignored.
    on(kMsgTriggerDisplay, [](WPARAM, LPARAM) {});
    on(kMsgThreadCheck, [this, app](WPARAM, LPARAM) {
        CLxDataManager* manager = app()->currentDataManager;
        const plat::WorkerThread* device = manager->GetDeviceThread();
        const plat::WorkerThread* data = manager->GetMeasThread();
        // A thread that does not exist counts as ended with code 0.
        const std::uint32_t deviceCode = device != nullptr ? device->GetExitCode() : 0;
        const std::uint32_t dataCode = data != nullptr ? data->GetExitCode() : 0;
        // Windows reports 259 as the exit code of a thread still running. Nothing is posted while
        // both threads give it; one ended thread is enough to go on.
        if (deviceCode == kStillActive && dataCode == kStillActive) return;
        // The data thread's code alone picks the message. Code 0 posts the normal end; if only the
        // device thread has ended, the data code is still 259 and the error message is posted.
        PostMessage(dataCode == 0 ? kMsgAcquisitionEnd : kMsgAcquisitionError);
    });
    for (UINT message : {kMsgEventBar, kMsgPrintPreviewBegin, kMsgPrintPreviewEnd})
        on(message, [](WPARAM, LPARAM) {});
}

void CMvxMainFrame::OnTriggerDeleted() {
    CMvxApp* app = GetMvxApp();
    // ShowErrorMessage and other calls below may let messages through, so a second deletion
    // message could arrive during the first. The flag makes it return at once and not reopen data
    // halfway through an open.
    if (m_bTrigFileWatchBusy != 0 || app == nullptr) return;
    m_bTrigFileWatchBusy = 1;
    FollowTrigDelete(*app);
    m_bTrigFileWatchBusy = 0;
}

std::string CMvxMainFrame::TrigDeletePath() const {
    char folder[MAX_PATH] = {};
    GetFolderOfPath(folder, GetMvxApp()->iniPath);
    return std::string(folder) + "/TrigDelete.txt";
}

void CMvxMainFrame::DeleteTrigDelete() {
    plat::DeleteFile(TrigDeletePath());
}

// Reads one line from TrigDelete.txt, deletes that file, and brings the manager and the display in
// line with the record that has gone. Each early return means there is nothing to follow, or
// nothing to follow yet.
void CMvxMainFrame::FollowTrigDelete(CMvxApp& app) {
    const std::string path = TrigDeletePath();
    char folderOfPath[MAX_PATH] = {};
    GetFolderOfPath(folderOfPath, path);
    char nameOfPath[MAX_PATH] = {};
    GetFileNameOfPath(nameOfPath, path);
    plat::FileFinder finder;
    plat::FindData found;
    if (!finder.FindFirst(path, found) || found.isFolder) return;
    finder.Close();
    plat::File probe;
    // Checks that the file can be opened for update. On failure the file time is not stored yet,
    // so a later message can try the same file again.
    if (!probe.Open(path, "r+b")) return;
    probe.Close();
    // A file with the time handled last is not handled twice.
    if (static_cast<std::int64_t>(found.modified) == m_tTrigFileTime) return;
    m_tTrigFileTime = static_cast<std::int64_t>(found.modified);
    std::string line;
    {
        plat::File file;
        if (!file.Open(path, "r")) return;
        file.ReadLine(line);
    }
    DeleteTrigDelete();
    CLxDataManager* manager = app.currentDataManager;
    // Only a record of the open test code in the open data folder, and only once it is gone.
    const std::string folder = manager->GetDataFolderString();
    const std::string name = TrigDeleteRecordName(line, folder, manager->GetTestCodeString());
    char record[MAX_PATH] = {};
    // An empty name means that the line was not accepted. A record that still exists is left
    // alone, since its deletion has not happened.
    if (name.empty() || plat::FileExists(JoinPath(record, folder, name))) return;
    const int state = manager->GetStateFlags();
    // While monitoring, the manager only forgets the trigger; no file is opened and the views are
    // not reset.
    if ((state & kStateMonitoring) != 0) {
        manager->ForgetTrigger(name.c_str());
        return;
    }
    if ((state & kStateDataOpen) == 0) return;
    manager->ListOwnDataFileNames();
    // Analysis nodes borrow the channel data that the open replaces.
    app.ResetWorkspaceBlock(-1);
    {
        CWaitCursor wait;
        const int count = manager->GetDataFileNameCount();
        // Opens the last file left in the renewed list: of 3 names, index 2. With none left, only
        // the condition is opened.
        const int result = count == 0 ? manager->OpenCondition() : manager->OpenListedDataFile(count - 1);
        if (result == -1) ShowErrorMessage(m_hWnd, *manager->GetErrorInfo());
    }
    RemoveCursorMarkers();
    app.currentViewSet->SetCurrentView(0);
    RefreshViewCombos(TRUE);
    app.ResetWorkspaceBlock(-1);
    RepaintWindow();
}

// Acts on the markers of the current view, so it has to run before another view becomes current.
// Without an active view or its DC it does nothing.
void CMvxMainFrame::RemoveCursorMarkers() {
    CView* view = GetActiveView();
    CDC* dc = view != nullptr ? view->GetDC() : nullptr;
    if (dc == nullptr) return;
    GetMvxApp()->currentViewSet->DrawCurrentMarkers(dc, 0);
    view->ReleaseDC(dc);
}

// A negative index stands for the selected pane of a multi view. For a whole view the index has no
// effect.
void CMvxMainFrame::SelectPaneGraph(int index) {
    SelectPane(index, kNoticeSelectTy, kNoticeSelectXy);
}

void CMvxMainFrame::SelectPaneGraph2(int index) {
    SelectPane(index, kNoticeSelectTy2, kNoticeSelectXy2);
}

void CMvxMainFrame::SelectPane(int index, UINT tyNotice, UINT xyNotice) {
    CViewSet* viewSet = GetMvxApp()->currentViewSet;
    CViewGraph* view = viewSet->GetCurrentView();
    if (view == nullptr) return;
    // The graph told of: a whole view, or the given (else the selected) pane of a multi view.
    void* graph = nullptr;
    const GraphKindDescriptor* kind = nullptr;
    if (view->GetViewType() != kViewMulti) {
        // The cast happens before the pointer is stored as void*, because GroupOf casts it
        // straight back to this type.
        graph = dynamic_cast<CGraphSettingsBlocks*>(view);
        kind = GraphFamilies().FindView(view->GetViewType());
    } else if (auto* multi = dynamic_cast<CMultiView*>(view)) {
        CGraph2D* pane = index < 0 ? multi->GetSelectedPane() : multi->GetPane(index);
        if (pane == nullptr) return;
        graph = dynamic_cast<CGraphSettingsBlocks*>(pane);
        kind = GraphFamilies().FindPane(pane->GetAnalysisType());
    }
    if (kind == nullptr || kind->displayGroup == DisplayGroupKind::kNone) return;
    // The notice carries the graph's group: a T-Y pane whose record begins with 3 broadcasts
    // tyNotice with wParam 3. Other kinds with a display group use xyNotice.
    viewSet->BroadcastNotice(Notice(m_hWnd, kind->displayGroup == DisplayGroupKind::kTy ? tyNotice : xyNotice,
                                    static_cast<WPARAM>(GroupOf(graph)), 1));
}

// The range must have room for ten 32-bit words. Returns -1, with the range untouched, when there
// is no answer or no buffer.
int CMvxMainFrame::QueryViewSet(std::int32_t* range) {
    const intptr_t answer = GetMvxApp()->currentViewSet->SendNotice(Notice(m_hWnd, kNoticeRangeGet));
    if (answer == 0 || range == nullptr) return -1;
    std::memcpy(range, reinterpret_cast<const void*>(answer), 10 * sizeof(std::int32_t));
    double from = 0.0, to = 0.0;
    // The two limits are doubles in words 1-2 and 3-4. They are copied bytewise because an offset
    // of 4 bytes need not be aligned for a double.
    std::memcpy(&from, range + 1, sizeof from);
    std::memcpy(&to, range + 3, sizeof to);
    // Puts the limits in rising order: 8.0 and 2.0 come back as 2.0 and 8.0. The other words stay
    // as received.
    if (from > to) {
        std::memcpy(range + 1, &to, sizeof to);
        std::memcpy(range + 3, &from, sizeof from);
    }
    return 0;
}

void CMvxMainFrame::StepView(int direction) {
    CMvxApp* app = GetMvxApp();
    CViewSet* viewSet = app->currentViewSet;
    // Must come before the step, while the view that shows the markers is still the current one.
    RemoveCursorMarkers();
    auto step = [viewSet, direction] { direction < 0 ? viewSet->PrevView() : viewSet->NextView(); };
    step();
    CViewGraph* current = viewSet->GetCurrentView();
    if (current == nullptr) return;
    // The flags decide whether the view reached can be shown. The view after a skipped one is not
    // tested, so at most two steps are taken.
    const int state = app->currentDataManager->GetStateFlags();
    const GraphKindDescriptor* kind = GraphFamilies().FindView(current->GetViewType());
    // A view that cannot show the current state is passed over once.
    if (kind != nullptr && kind->monitorOnly && (state & kStateDataOpen) != 0)
        step();
    else if (kind != nullptr && kind->notWhileMonitoring && (state & kStateMonitoring) != 0)
        step();
    // Sent after the last step, so a view that was passed over is never announced as the new one.
    viewSet->BroadcastNotice(Notice(m_hWnd, kNoticeViewChanged));
    RefreshAfterViewChange();
}

void CMvxMainFrame::OnPrevView() {
    StepView(-1);
}

void CMvxMainFrame::OnNextView() {
    StepView(1);
}
