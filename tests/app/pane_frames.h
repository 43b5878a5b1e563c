// Panes of the multi view set up through the real program window as a user does it, for the
// frame tests of more than one file: a recorded run-up analysed in a tracking pane, and a
// recorded trigger's X-Y group in an X-Y pane. `Base` is the frame fixture to build on.
#pragma once

#include <cstring>

#include "graph/core/graph_settings_dlg.h"
#include "graph/core/multi_view.h"
#include "graph/timeseries/xy_graph.h"
#include "graph/tracking/track_2d_pane.h"
#include "manager/view_types.h"
#include "platform/gui/dialog.h"
#include "platform/message_box.h"
#include "res/command_ids.h"
#include "road_fixture.h"
#include "run_up_record.h"

template <class Base>
class PaneFrames : public Base {
protected:
    // A recorded run-up in the multi view's second pane, switched to the tracking 2-D kind
    // `kind` of ch2 against ch1 and analysed by the parameter dialog's OK; null when a step
    // fails.
    CTrack2DPane* RunUpPane(const char* code, int kind) {
        if (!this->RecordOneTrigger(code, 3000) || (this->State() & kStateDataOpen) == 0) return nullptr;
        ChanData* tacho = nullptr;
        ChanData* signal = nullptr;
        if (!WriteRecordedRunUp(*this->CurrentManager(), &tacho, &signal)) return nullptr;
        // Levels read out with three decimals.
        if (ChanInfo* info = this->CurrentManager()->GetChanInfo(signal->chanInfoIndex))
            info->decimalPoint = 3;
        CMultiView* multi = this->ShowMultiView();
        if (multi == nullptr) return nullptr;
        multi->SetSelectedIndex(1);
        multi->ChangePaneType(kind, 1);
        auto* pane = dynamic_cast<CTrack2DPane*>(multi->GetPane(1));
        if (pane == nullptr) return nullptr;
        SetRunUpAnalysis(pane->GetSettings(), tacho->chanIndex, signal->chanIndex);
        // The parameter dialog's OK makes the pane analyse and scale itself.
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kGraphSettingsDlgId, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
        plat::ScopedMessageBoxResponder boxes;
        this->Command(kCmdParameterSettings);
        this->PaintNow();
        return boxes.boxes().empty() ? pane : nullptr;
    }

    // A recorded trigger with an X-Y group of two pairs (ch1, ch2) and (ch2, ch1), each shown
    // from -5 to 5, in the multi view's selected first pane; null when a step fails.
    CXyGraph* RecordedXyPane() {
        if (!this->RecordFor("XYR", 1000)) return nullptr;
        CDataManager* dm = this->CurrentManager();
        XYGroup group;
        std::strcpy(group.name, "REC");
        group.numOfXYChan = 2;
        for (int p = 0; p < 2; ++p) {
            XYGroupChan& pair = group.xChan[p];
            pair.xCchannel = dm->GetChanData(p)->chanIndex;
            pair.yCchannel = dm->GetChanData(1 - p)->chanIndex;
            pair.xDispRangeMax = pair.yDispRangeMax = 5.0;
            pair.xDispRangeMin = pair.yDispRangeMin = -5.0;
        }
        dm->AddXYGroup(group);
        auto* multi = this->ShowMultiView();
        if (!multi) return nullptr;
        multi->SelectPane(0);
        this->Command(kCmdGraphXy);
        auto* pane = dynamic_cast<CXyGraph*>(multi->GetPane(0));
        if (pane) pane->SelectGroup(dm->GetXYGroupCount() - 1);
        this->PaintNow();
        return pane;
    }
};
