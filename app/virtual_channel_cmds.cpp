// File > 仮想ﾁｬﾈﾙ削除: the delete dialog on the open condition, then every view and pane hears
// that a virtual channel went and the view combos are refilled.
#include "app/main_road.h"
#include "app/mvx_app.h"
#include "app/mvx_main_frame.h"
#include "app/virtual_channel_delete_dlg.h"
#include "graph/core/display_notice.h"
#include "graph/core/notice_codes.h"
#include "manager/state_flags.h"
#include "res/command_ids.h"

void CMvxMainFrame::AddVirtualChannelCommands() {
    AddCommand(kCmdDeleteVirtualChannel, &CMvxMainFrame::OnDeleteVirtualChannel);
}

void CMvxMainFrame::OnDeleteVirtualChannel() {
    CMvxApp* app = GetMvxApp();
    if ((app->currentDataManager->GetStateFlags() & kStateConditionOpen) == 0) return;
    CVirtualChannelDeleteDlg dialog;
    if (dialog.DoModal() != IDOK) return;
    DisplayNotice notice;
    notice.hwnd = m_hWnd;
    notice.code = kNoticeVirtualChannelDeleted;
    app->currentViewSet->PostDataEvent(notice);
    app->currentViewSet->BroadcastNotice(notice);
    RoadRefreshViewCombos(*this, 1);
}
