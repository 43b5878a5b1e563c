// The main road's frame messages, and the few operations of the frame that other parts of the
// shell build (combos, workspace reset, the dB-calibration view): the main
// road reaches them only through these functions, so that each has one place to be joined.
// User-interface thread.
#pragma once

#include <optional>
#include <string>

#include "graph/core/host_messages.h"
#include "graph/core/notice_codes.h"
#include "platform/gui/messages.h"

class CLxDataManager;
class CMvxApp;
class CMvxMainFrame;
struct ErrorInfo;

// The view combos, file bar and title brought up to date (`updateViews` non-zero: also the
// view, split and graph combos).
void RoadRefreshViewCombos(CMvxMainFrame& frame, int updateViews);
// Forgets the tracking analyses of workspace 0, 1 or (any other value) the current one.
void RoadResetWorkspaceBlock(CMvxMainFrame& frame, int workspace);
// The dB-calibration view and the channels' realtime sample buffers around monitoring.
void RoadShowDbCalibration(CMvxMainFrame& frame);
void RoadResetSelection(CMvxMainFrame& frame);
void RoadApplyDbCalibration(CMvxMainFrame& frame);
void RoadCheckChannels(CMvxMainFrame& frame);
// The not-available box (CMvxApp::OnCommandNotBuilt), for a trigger split on a condition of a
// hardware code that has no trigger dialog; of the menus' commands only Batch > 長尺紙印刷 always
// ends in it.
void RoadShowNotBuilt(CMvxMainFrame& frame);
// Stores an edited condition as the editor's OK does: the LX family with its ranges brought up
// to date. Null when it was written or the user kept the file another copy changed, else the
// data manager's error.
const ErrorInfo* RoadSaveEditedCondition(CLxDataManager& manager);
// The folder the File menu's imports and exports start in: the open condition's (written back
// first), else the data folder of the settings. Nothing when the write-back failed; its error is
// then shown on `owner`.
std::optional<std::string> RoadImportStartFolder(CMvxApp& app, HWND owner);
// A path named whole: a relative one (an empty one too) taken from the folder the program runs
// in, which is where it leads. Files are written and named by it, so that no message names a
// file without its folder.
std::string RoadFullPath(const std::string& path);
// Whether the open condition's file is still there: one that is gone is not written back, and
// that is no failure (otherwise nothing else could be opened, nor the program closed quietly).
bool RoadConditionFileExists(CLxDataManager& manager);
// A test code holding a character that names no file is refused with its message; true then.
bool RoadRefusedTestCode(HWND owner, const std::string& code);
// Whether the condition `file` of `code` in `folder` may be written: a condition whose data
// files exist is never replaced, and any other existing file only when the user agrees.
bool RoadMayWriteCondition(HWND owner, const std::string& folder, const std::string& code,
                           const std::string& file);
// Makes `folder` with every missing parent. False when it cannot be made, with `error` naming
// the folder (for a save step, whose editor shows it); the second form shows it on `owner`.
bool RoadMakeFolder(const std::string& folder, ErrorInfo& error);
bool RoadMakeFolder(HWND owner, const std::string& folder);
