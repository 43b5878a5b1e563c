// The Display menu's toggles and scale commands, the condition comment, the trigger memo of the
// open data and the toolbar toggles. Most commands only hand the current graph a notice or flip
// a flag of the application; the graphs do the rest.
#include "app/display_cmds.h"

#include <string>

#include "app/main_road.h"
#include "app/mvx_app.h"
#include "app/mvx_main_frame.h"
#include "app/trigger_memo_dlg.h"
#include "app/view_kind.h"
#include "condition/comment_page.h"
#include "data/files/file_stamp.h"
#include "data/files/record_io.h"
#include "data/util/error_codes.h"
#include "data/util/error_info.h"
#include "data/util/path.h"
#include "graph/core/graph_family.h"
#include "graph/core/host_messages.h"
#include "manager/state_flags.h"
#include "platform/file.h"
#include "platform/gui/win_app.h"
#include "res/command_ids.h"

namespace {

// Commands that hand the current graph one notice, and which axis follow-up comes after it.
enum class FollowUp { None, XAxis, ZAxis };
struct NoticeCommand {
    UINT command;
    UINT notice;
    FollowUp followUp;
};
constexpr NoticeCommand kNoticeCommands[] = {
    {kCmdZoomBack, 56, FollowUp::None},           // "拡大 戻る"
    {kCmdXAxisDouble, 58, FollowUp::XAxis},       // "X軸 x2"
    {kCmdXAxisHalf, 59, FollowUp::XAxis},         // "X軸 1/2"
    {kCmdYAxisDouble, 60, FollowUp::None},        // "Y軸 x2"
    {kCmdYAxisHalf, 61, FollowUp::None},          // "Y軸 1/2"
    {kCmdZAxisDouble, 62, FollowUp::ZAxis},       // "Z軸 x2"
    {kCmdZAxisHalf, 63, FollowUp::ZAxis},         // "Z軸 1/2"
    {kCmdTimeRangeBar, 18, FollowUp::None},       // "時間範囲ﾊﾞｰ表示"
    {kCmdCursorAlwaysShown, 66, FollowUp::None},  // "ｶｰｿﾙ常時表示"
    {kCmd3DFastDisplay, 67, FollowUp::None},      // "3D高速表示"
    {kCmdAutoScale, 68, FollowUp::None},          // "ｵｰﾄｽｹｰﾙ"
};
constexpr UINT kToolBarToggles[] = {kCmdToggleFileBar,  kCmdToggleGroupBar, kCmdToggleMainBar,
                                    kCmdToggleTimeBar,  kCmdToggleViewBar,  kCmdToggleViewEditBar,
                                    kCmdToggleScaleBar, kCmdToggleDataBar};

// Whether the graph on show keeps its time axis in the frame's time bar (the X-axis steps) or is a
// 3D view whose Z axis does (the Z-axis steps): then the frame refreshes its bars.
bool NeedsRefresh(CViewSet& viewSet, FollowUp followUp) {
    const GraphKindDescriptor* kind = FindShownKind(viewSet.GetCurrentView());
    if (kind == nullptr) return false;
    if (followUp == FollowUp::XAxis) return kind->refreshAfterXSteps;
    if (followUp == FollowUp::ZAxis) return kind->refreshAfterZSteps;
    return false;
}

// The memo file beside the open data file: its title with ".CMT".
std::string TriggerMemoPath(CLxDataManager& manager) {
    char title[MAX_PATH] = {};
    GetFileTitleOfPath(title, manager.GetDataFileNameString());
    char path[MAX_PATH] = {};
    JoinPathExt(path, manager.GetDataFolderString(), title, ".CMT");
    return path;
}

}  // namespace

DisplayNotice FrameNotice(CMvxMainFrame& frame, UINT code, WPARAM wParam) {
    DisplayNotice notice;
    notice.hwnd = frame.m_hWnd;
    notice.code = code;
    notice.wParam = wParam;
    return notice;
}

intptr_t SendFrameNotice(CMvxMainFrame& frame, UINT code, WPARAM wParam) {
    return GetMvxApp()->currentViewSet->SendNotice(FrameNotice(frame, code, wParam));
}

void CMvxMainFrame::AddDisplayCommands() {
    AddCommand(kCmdGroupList, &CMvxMainFrame::OnGroupList);
    AddCommand(kCmdPrevGroup, &CMvxMainFrame::OnPrevGroup);
    AddCommand(kCmdNextGroup, &CMvxMainFrame::OnNextGroup);
    AddCommand(kCmdGroupSettings, &CMvxMainFrame::OnGroupSettings);
    AddCommand(kCmdAddGroup, &CMvxMainFrame::OnAddGroup);
    AddCommand(kCmdDeleteGroup, &CMvxMainFrame::OnDeleteGroup);
    AddCommandFunction(kCmdZoom, kCmdZoom, [](UINT) {
        CMvxApp* app = GetMvxApp();
        app->zoomMode = 1 - app->zoomMode;
    });
    AddCommandFunction(kCmdSyncAllGraphs, kCmdSyncAllGraphs, [](UINT) {
        CMvxApp* app = GetMvxApp();
        app->syncAllGraphs = 1 - app->syncAllGraphs;
    });
    for (const NoticeCommand& entry : kNoticeCommands) {
        AddCommandFunction(entry.command, entry.command, [this, entry](UINT) {
            SendFrameNotice(*this, entry.notice);
            if (NeedsRefresh(*GetMvxApp()->currentViewSet, entry.followUp)) SendMessage(kMsgRefresh, 0, 0);
        });
    }
    AddCommand(kCmdPause, &CMvxMainFrame::OnPause);
    AddCommand(kCmdGraphClear, &CMvxMainFrame::OnGraphClear);
    AddCommand(kCmdComment, &CMvxMainFrame::OnComment);
    AddCommand(kCmdTriggerMemo, &CMvxMainFrame::OnTriggerMemo);
    for (UINT id : kToolBarToggles) AddCommandRange(id, id, &CMvxMainFrame::OnToolBarToggle);
}

void CMvxMainFrame::OnPause() {
    CMvxApp* app = GetMvxApp();
    app->displayPaused = app->displayPaused != 0 ? 0 : 1;
    const DisplayNotice notice =
        FrameNotice(*this, app->displayPaused != 0 ? kNoticePauseOn : kNoticePauseOff);
    app->currentViewSet->BroadcastNotice(notice);
    app->currentViewSet->PostDataEvent(notice);
}

void CMvxMainFrame::OnGraphClear() {
    CMvxApp* app = GetMvxApp();
    const GraphKindDescriptor* kind = FindShownKind(app->currentViewSet->GetCurrentView());
    if (kind == nullptr || !kind->clearsPoints) return;
    const intptr_t cleared = SendFrameNotice(*this, kNoticeGraphClear, static_cast<WPARAM>(-1));
    // With the realtime X-Y buffer every graph of the view forgets the same points.
    if (app->RtXYbufFlag != 0 && cleared >= 0)
        app->currentViewSet->BroadcastNotice(
            FrameNotice(*this, kNoticeGraphClear, static_cast<WPARAM>(cleared)));
}

void CMvxMainFrame::OnComment() {
    CMvxApp* app = GetMvxApp();
    CLxDataManager* manager = app->currentDataManager;
    const int state = manager->GetStateFlags();
    if ((state & kStateConditionOpen) == 0 || (state & (kStateMonitoring | kStateAnalogOutput)) != 0) return;
    const bool lx = IsLxHardware(manager->GetHardware());
    GxMeasCond* block = lx ? nullptr : Ro1ConditionBlock(*manager);
    if (lx ? manager->GetLxMeasCond() == nullptr : block == nullptr) {
        app->OnCommandNotBuilt(kCmdComment);
        return;
    }
    INT_PTR answer = IDCANCEL;
    if (lx) {
        CLxCommentDlg dialog;
        dialog.SetCondition(manager->GetLxMeasCond(), manager->GetAfterInfo());
        answer = dialog.DoModal();
    } else {
        CGxCommentDlg dialog;
        dialog.SetCondition(block, manager->GetAfterInfo());
        answer = dialog.DoModal();
    }
    if (answer != IDOK) return;
    // The RO-1 save first takes the edited block into the MeasCond, so that writing does not
    // undo the edit; a failure is reported once.
    const ErrorInfo* error = nullptr;
    if (lx) {
        CWaitCursor wait;
        if (manager->SaveOpenLxCondition() == -1) error = manager->GetErrorInfo();
    } else {
        error = RoadSaveEditedCondition(*manager);
    }
    if (error != nullptr) ShowErrorMessage(m_hWnd, *error);
    // The memos of an RO-1 condition reached the MeasCond with the block before saving; the
    // copy from the LX record would put that record's old memos back over them.
    if (lx) manager->SyncMemosToMeasCond();
}

GxMeasCond* Ro1ConditionBlock(CDataManager& manager) {
    return manager.GetHardware() == 0 ? static_cast<GxMeasCond*>(manager.GetFileMeasCond()) : nullptr;
}

void CMvxMainFrame::OnTriggerMemo() {
    CMvxApp* app = GetMvxApp();
    CLxDataManager* manager = app->currentDataManager;
    if ((manager->GetStateFlags() & kStateDataOpen) == 0) return;
    const std::string path = TriggerMemoPath(*manager);
    std::string text;
    if (ReadTextFile(path.c_str(), text) != 0) text.clear();
    const FileStamp read = FileStamp::OfFile(path);
    CTriggerMemoDlg dialog;
    dialog.SetText(&text);
    if (dialog.DoModal() != IDOK) return;
    dialog.GetText(&text);
    // Another copy of the program may have written the memo while the dialog was open.
    if (!manager->MayReplaceChangedFile(path, read)) return;
    // An emptied memo leaves no file; any other text replaces the old memo only once it is
    // written in full, so a failed write keeps the old one.
    bool failed = false;
    if (text.empty())
        failed = !plat::DeleteFile(path) && plat::FileExists(path);
    else
        failed = WriteTextFile(path.c_str(), text) != 0;
    if (failed) ShowErrorMessage(m_hWnd, ErrorInfo{kErrorTriggerMemoWrite, path});
}

void CMvxMainFrame::OnToolBarToggle(UINT id) {
    CMvxApp* app = GetMvxApp();
    ToolBarLayoutRow* row = FindLayoutRowByCommand(app->toolBarLayout, static_cast<int>(id));
    if (row == nullptr) return;
    row->visible = row->visible == 0 ? 1 : 0;
    CToolBar* bar = BarOfToggle(static_cast<int>(id));
    if (bar != nullptr && bar->m_hWnd != nullptr)
        ShowControlBar(bar, row->visible != 0 ? TRUE : FALSE, FALSE);
}
