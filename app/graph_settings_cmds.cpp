// The Display menu's graph-settings commands of the main frame: "ﾊﾟﾗﾒｰﾀ設定" and "表示設定"
// open the graph settings dialog for the current view or selected pane of workspace's current
// view set; "表示設定" on a bar-graph view opens the bar graph's own dialog.
#include "app/mvx_app.h"
#include "app/mvx_main_frame.h"
#include "graph/core/graph_settings_cmd.h"
#include "platform/message_box.h"
#include "res/command_ids.h"

namespace {

void RunCurrentGraphSettings(CMvxMainFrame* frame, bool parameters) {
    CMvxApp* app = GetMvxApp();
    if (!app || !app->currentViewSet) return;
    const INT_PTR result = RunGraphSettings(*app->currentViewSet, app->currentDataManager, frame, parameters);
    // A settings family registered without pages: the application's box says so.
    if (result == kSettingsPagesNotBuilt)
        app->OnCmdMsg(parameters ? kCmdParameterSettings : kCmdDisplaySettings, CN_COMMAND, nullptr);
    // Accepted settings may change the group, the scales and what the combos list.
    if (result == IDOK) {
        frame->SelectPaneGraph(-1);
        frame->RefreshViewCombos(1);
    }
}

}  // namespace

void CMvxMainFrame::AddGraphSettingsCommands() {
    AddCommand(kCmdParameterSettings, &CMvxMainFrame::OnParameterSettings);
    AddCommand(kCmdDisplaySettings, &CMvxMainFrame::OnDisplaySettings);
}

void CMvxMainFrame::OnParameterSettings() {
    RunCurrentGraphSettings(this, true);
}

void CMvxMainFrame::OnDisplaySettings() {
    RunCurrentGraphSettings(this, false);
}
