// The operations of the frame that other parts of the shell build, as the main road calls
// them. Until those parts join, each does the least that keeps the road sound: the title for
// the combos, the tracking analyses forgotten for the workspace reset, nothing for the
// dB-calibration view and the realtime sample buffers.
#include "app/main_road.h"
#include "app/mvx_app.h"
#include "app/mvx_main_frame.h"
#include "platform/gui/common_dialogs.h"

void RoadRefreshViewCombos(CMvxMainFrame& frame, int updateViews) {
    frame.UpdateTitle();
}

void RoadResetWorkspaceBlock(CMvxMainFrame& frame, int workspace) {
    CMvxApp* app = GetMvxApp();
    CAnalysisManager* analyses = workspace == 0   ? app->analysisManagers[0].get()
                                 : workspace == 1 ? app->analysisManagers[1].get()
                                                  : app->currentAnalysisManager;
    if (analyses != nullptr) analyses->RemoveAll();
}

void RoadShowDbCalibration(CMvxMainFrame& frame) {}
void RoadResetSelection(CMvxMainFrame& frame) {}
void RoadApplyDbCalibration(CMvxMainFrame& frame) {}
void RoadCheckChannels(CMvxMainFrame& frame) {}

bool RoadBrowseFolder(CWnd* owner, const std::string& title, std::string& folder) {
    std::string chosen;
    if (!plat::BrowseForFolder(owner, title, folder, &chosen)) return false;
    folder = chosen;
    return true;
}

void RoadShowNotBuilt(CMvxMainFrame& frame) {
    GetMvxApp()->OnCommandNotBuilt(0);
}
