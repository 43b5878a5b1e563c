// The frame's two graph-settings commands ("ﾊﾟﾗﾒｰﾀ設定" and "表示設定") for the current view
// of a view set, or its selected pane when the view is a multi view: which record and family
// the graph settings dialog gets, with the context read from the data manager's state bits,
// and the notice sent after OK. User-interface thread only.
#pragma once

#include "graph/core/notice_codes.h"
#include "platform/gui/messages.h"
#include "platform/win_types.h"

class CDataManager;
class CViewSet;
class CWnd;

// What RunGraphSettings answers when it shows nothing and writes nothing.
inline constexpr INT_PTR kSettingsNoFamily = -1;       // the graph has no settings pages
inline constexpr INT_PTR kSettingsPagesNotBuilt = -2;  // a settings family without pages in this build

// Runs the dialog with the pages the graph's settings family sets up: `parameters` sends notice 7
// after OK, otherwise notice 8 (a family opens its parameter tab for the first). A kind with a
// dialog of its own (the bar graph) gets it from the display command. The dialog's result, or one
// of the two answers above.
INT_PTR RunGraphSettings(CViewSet& viewSet, CDataManager* manager, CWnd* frame, bool parameters);
