// The real program window with a recorded trigger and a multi view whose first three panes are
// switched to 自己相関, 相互相関 and ｺﾋｰﾚﾝｽ with channels picked in ﾊﾟﾗﾒｰﾀ設定, as a user
// does it: the set-up of the cross-channel panes' frame tests.
#pragma once

#include <cstdint>
#include <string>

#include "graph/core/fft_analysis_page.h"
#include "graph/core/graph_settings_dlg.h"
#include "graph/core/multi_view.h"
#include "graph/core/notice_codes.h"
#include "graph/core/settings_page.h"
#include "graph/core/view_set.h"
#include "graph/crosschannel/corr_settings_page_ids.h"
#include "graph/crosschannel/crosschannel_graph.h"
#include "manager/view_types.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/controls.h"
#include "platform/gui/printing.h"
#include "platform/recording_dc.h"
#include "res/command_ids.h"
#include "res/view_dialogs.h"
#include "road_fixture.h"
#include "support/recording_dc_query.h"
#include "support/temp_dir.h"

namespace crossframe {

struct PaneStep {
    UINT command;
    int kind;
};
constexpr PaneStep kPanes[] = {{kCmdAnalysisAutoCorrelation, kAnalysisAutoCorrelation},
                               {kCmdAnalysisCrossCorrelation, kAnalysisCrossCorrelation},
                               {kCmdAnalysisCoherence, kAnalysisCoherence}};

class CrossChannelFrameTest : public RoadTest {
protected:
    CMultiView* Multi() { return dynamic_cast<CMultiView*>(Views()->GetCurrentView()); }

    // Panes 0 .. 2 switched by the graph commands and given ch1 (and ch2) with the third
    // frame length on their analysis page, as a user would.
    void SwitchAndPickChannels(CMultiView* multi) {
        for (int i = 0; i < 3; ++i) {
            const PaneStep& s = kPanes[i];
            multi->SetSelectedIndex(i);
            Command(s.command);
            plat::ScopedDialogResponder dialogs;
            dialogs.On(kGraphSettingsDlgId, [&](CDialog& d) {
                auto& dlg = static_cast<CGraphSettingsDlg&>(d);
                CWnd* page = dlg.GetPage(3);
                const bool coherence = s.kind == kAnalysisCoherence;
                auto choose = [page](int id, int item) {
                    auto* combo = dynamic_cast<CComboBox*>(page->GetDlgItem(id));
                    ASSERT_NE(combo, nullptr) << id;
                    ASSERT_GT(combo->GetCount(), item) << id;
                    combo->Choose(item);
                };
                // Item 0 of a channel list is "Non".
                choose(coherence ? kFftChannelCombo : kCorrChannelACombo, 1);
                if (s.kind != kAnalysisAutoCorrelation)
                    choose(coherence ? kFftInputChannelCombo : kCorrChannelBCombo, 2);
                choose(coherence ? kFftResolutionCombo : kCorrFrameLengthCombo, 2);
                plat::PressDialogButton(d, IDOK);
            });
            Command(kCmdParameterSettings);
            ASSERT_EQ(dialogs.asked().size(), 1u) << s.kind;
        }
        // The slider's time: the middle of the record.
        const double t = app.dataManagers[0].GetDataLength() / 2;
        DisplayNotice time;
        time.code = kNoticeTimePosition;
        time.wParam = reinterpret_cast<WPARAM>(&t);
        Views()->BroadcastNotice(time);
        PaintNow();
    }
    // The three panes SwitchAndPickChannels made; null where the view holds another kind.
    struct SwitchedPanes {
        CCorrelationGraph* autoPane;
        CCorrelationGraph* crossPane;
        CCoherenceGraph* coherence;
        bool Complete() const { return autoPane && crossPane && coherence; }
    };
    static SwitchedPanes Switched(CMultiView* multi) {
        return {dynamic_cast<CCorrelationGraph*>(multi->GetPane(0)),
                dynamic_cast<CCorrelationGraph*>(multi->GetPane(1)),
                dynamic_cast<CCoherenceGraph*>(multi->GetPane(2))};
    }
    // Solid polylines of more than two points the view draws on `dc`.
    int Traces(CRecordingDC& dc) {
        View()->OnDraw(&dc);
        return static_cast<int>(mvxtest::SolidPolylines(dc).size());
    }
};

}  // namespace crossframe
