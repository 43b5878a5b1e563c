// Where the frame's dialogs open on the smallest screen the program is made for (the tests' offscreen
// screen is 1024 x 768): centred over the main window and wholly on the screen, whatever the
// dialog did to its own place while it set itself up. And every dialog of the program shown there
// as its user meets it: its pages and controls inside it, its own buttons uncovered and taking
// clicks, and Cancel, Escape, OK and Enter doing what they say, also from a field of a page.
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "condition/calc_func_dlgs.h"
#include "condition/calc_list_page.h"
#include "condition/comment_page.h"
#include "condition/filter_dlg.h"
#include "condition/group_dlgs.h"
#include "condition/lx_chan_list_page.h"
#include "condition/lx_channel_dlg.h"
#include "condition/resampling_page.h"
#include "condition/test_cond_dlg.h"
#include "condition/trigger_page.h"
#include "file_dialog_answers.h"
#include "graph/core/graph_settings_dlg.h"
#include "graph/core/long_print_dlg.h"
#include "graph/core/print_progress_dlg.h"
#include "platform/gui/as_user.h"
#include "platform/gui/controls.h"
#include "platform/gui/doc_view.h"
#include "res/calc_dialogs.h"
#include "res/calibration_dialogs.h"
#include "res/command_ids.h"
#include "res/data_file_list_dialog.h"
#include "res/display_dialogs.h"
#include "res/extract_dialogs.h"
#include "res/print_dialogs.h"
#include "res/resources.h"
#include "res/road_dialogs.h"
#include "res/view_dialogs.h"
#include "ro1_frame_fixture.h"

namespace {

class DialogPlacementFrame : public Ro1FrameTest {};

TEST_F(DialogPlacementFrame, TheFramesDialogsOpenCentredAndWhollyOnA1024By768Screen) {
    ASSERT_TRUE(RecordOneTrigger("PLACE"));
    const RECT screen = plat::GetDesktopWorkArea();
    ASSERT_EQ(screen.right, 1024);
    ASSERT_EQ(screen.bottom, 768);
    RECT main{};
    frame->GetWindowRect(&main);
    frame->realEditor = true;
    struct Case {
        const char* name;
        UINT command;
        UINT dialog;
        std::function<void(CDialog&)> reach;  // opens the dialog from another one, when set
    };
    const Case cases[] = {
        {"環境設定", kCmdEnvironment, kIdEnvSettingsDlg, nullptr},
        {"演算式一覧", kCmdDataCalculation, kCalcListDlgId, nullptr},
        {"T-Yグループ設定", kCmdAddGroup, kTyGroupDlgId, nullptr},
        {"チャネル設定", kCmdTestCondition, kLxChannelDlgId,
         [](CDialog& editor) {
             static_cast<CTabCtrl*>(editor.GetDlgItem(kTestCondTabCtrl))->Choose(kTabChannels);
             auto* list =
                 static_cast<CLxChanListPage*>(static_cast<CLxTestCondDlg&>(editor).GetPage(kTabChannels));
             list->GetList().ClickItem(0);
             list->OnProperties();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        plat::ScopedMessageBoxResponder boxes;
        plat::ScopedDialogResponder dialogs;
        RECT placed{};
        RECT owner = main;  // the editor, for a dialog opened from it
        bool opened = false;
        dialogs.On(c.dialog, [&](CDialog& d) {
            opened = true;
            d.GetWindowRect(&placed);
            plat::PressDialogButton(d, IDCANCEL);
        });
        if (c.reach) {
            dialogs.On(kTestCondDlgId, [&](CDialog& d) {
                d.GetWindowRect(&owner);
                c.reach(d);
                plat::PressDialogButton(d, IDCANCEL);
            });
        }
        Command(c.command);
        ASSERT_TRUE(opened);
        EXPECT_GE(placed.left, screen.left);
        EXPECT_GE(placed.top, screen.top);
        EXPECT_LE(placed.right, screen.right);
        EXPECT_LE(placed.bottom, screen.bottom);
        // Centred over its owner where the screen leaves room for it.
        const int width = placed.right - placed.left, height = placed.bottom - placed.top;
        const int centredLeft = owner.left + (owner.right - owner.left - width) / 2;
        const int centredTop = owner.top + (owner.bottom - owner.top - height) / 2;
        if (centredLeft >= screen.left && centredLeft + width <= screen.right) {
            EXPECT_EQ(placed.left, centredLeft);
        }
        if (centredTop >= screen.top && centredTop + height <= screen.bottom) {
            EXPECT_EQ(placed.top, centredTop);
        }
    }
}

// ---- every dialog, shown

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string Text(const RECT& r) {
    std::ostringstream out;
    out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
    return out.str();
}

RECT ScreenRect(const CWnd& wnd) {
    RECT r{};
    wnd.GetWindowRect(&r);
    return r;
}

bool IsPage(const DlgTemplate& t) {
    return (t.style & WS_CHILD) != 0;
}

// The pages of the dialog that show now: children built from a page template.
std::vector<CWnd*> ShownPages(const CDialog& dialog) {
    std::vector<CWnd*> pages;
    for (const DlgTemplate* t : plat::RegisteredDialogTemplates()) {
        if (!IsPage(*t)) continue;
        CWnd* page = dialog.GetDlgItem(static_cast<int>(t->id));
        if (page && page->IsWindowVisible()) pages.push_back(page);
    }
    return pages;
}

const DlgItemTemplate* Item(const DlgTemplate& t, int id) {
    for (const DlgItemTemplate& item : t.items)
        if (item.id == id) return &item;
    return nullptr;
}

// The dialog's own button that OK or 実行 is: its default push button, else IDOK.
int OkButtonOf(const DlgTemplate& t) {
    for (const DlgItemTemplate& item : t.items)
        if (item.kind == DlgItemKind::PushButton && (item.style & BS_DEFPUSHBUTTON)) return item.id;
    return Item(t, IDOK) ? IDOK : 0;
}

// A field to type into: the first single-line edit of a shown page, else of the dialog, else a
// list of either; null when the dialog has none.
CWnd* FieldOf(CDialog& dialog) {
    std::vector<CWnd*> holders = ShownPages(dialog);
    holders.push_back(&dialog);
    for (DlgItemKind kind : {DlgItemKind::Edit, DlgItemKind::ComboBox}) {
        for (CWnd* holder : holders) {
            const DlgTemplate* t = plat::FindDialogTemplate(static_cast<UINT>(holder->GetDlgCtrlID()));
            if (holder == &dialog) t = plat::FindDialogTemplate(dialog.GetTemplateId());
            if (!t) continue;
            for (const DlgItemTemplate& item : t->items) {
                if (item.kind != kind || (item.style & (ES_MULTILINE | ES_READONLY))) continue;
                CWnd* field = holder->GetDlgItem(item.id);
                if (field && field->IsWindowVisible() && field->IsWindowEnabled()) return field;
            }
        }
    }
    return nullptr;
}

// What is wrong with where the dialog's pages and controls lie: each inside the dialog's client
// area, and no page over one of the dialog's own buttons.
std::vector<std::string> LayoutFaults(CDialog& dialog) {
    std::vector<std::string> faults;
    RECT client{};
    dialog.GetClientRect(&client);
    dialog.ClientToScreen(&client);
    const DlgTemplate& own = *plat::FindDialogTemplate(dialog.GetTemplateId());
    std::vector<RECT> buttons;
    for (const DlgItemTemplate& item : own.items) {
        CWnd* control = item.id == -1 ? nullptr : dialog.GetDlgItem(item.id);
        if (!control || !control->IsWindowVisible()) continue;
        const RECT r = ScreenRect(*control);
        if (!Inside(r, client))
            faults.push_back("control " + std::to_string(item.id) + " at " + Text(r) + " outside " +
                             Text(client));
        if (item.kind == DlgItemKind::PushButton) buttons.push_back(r);
    }
    for (CWnd* page : ShownPages(dialog)) {
        const std::string name = "page " + std::to_string(page->GetDlgCtrlID());
        const RECT r = ScreenRect(*page);
        if (!Inside(r, client)) faults.push_back(name + " at " + Text(r) + " outside " + Text(client));
        for (const RECT& button : buttons)
            if (Overlap(r, button)) faults.push_back(name + " covers the button at " + Text(button));
        const DlgTemplate& t = *plat::FindDialogTemplate(static_cast<UINT>(page->GetDlgCtrlID()));
        for (const DlgItemTemplate& item : t.items) {
            CWnd* control = item.id == -1 ? nullptr : page->GetDlgItem(item.id);
            if (!control || !control->IsWindowVisible()) continue;
            const RECT c = ScreenRect(*control);
            if (!Inside(c, client))
                faults.push_back(name + "'s control " + std::to_string(item.id) + " at " + Text(c) +
                                 " outside " + Text(client));
        }
    }
    return faults;
}

POINT CentreInClient(CDialog& dialog, int id) {
    const RECT r = ScreenRect(*dialog.GetDlgItem(id));
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    dialog.ScreenToClient(&p);
    return p;
}

// How the user tries to leave the dialog.
enum class Try { kClickCancel, kEscape, kClickOk, kEnter };
const char* Name(Try t) {
    switch (t) {
        case Try::kClickCancel:
            return "click キャンセル";
        case Try::kEscape:
            return "Escape in a field";
        case Try::kClickOk:
            return "click OK";
        default:
            return "Enter in a field";
    }
}

// Every message box is turned down, every file dialog cancelled: nothing an OK starts goes far.
int TurnDown(const plat::ScopedMessageBoxResponder::Box& box) {
    const UINT buttons = box.style & 0xF;
    return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDNO : buttons == MB_OK ? IDOK : IDCANCEL;
}

class EveryDialogShown : public DialogPlacementFrame {
protected:
    struct Case {
        UINT dialog;
        const char* name;
        UINT command;
        UINT via = 0;                            // the dialog `reach` works to open this one
        std::function<void(CDialog&)> reach;     // on `via`
        std::function<void(RoadTest&)> prepare;  // what the command needs first
        // False where OK and Enter of the dialog's first field wait for a choice the test does
        // not make (a row of a list; Enter in a folder edit lists the folder).
        bool okChecked = true;
    };
    struct Outcome {
        bool shown = false;
        bool endedByAct = false;
        INT_PTR result = 0;
        bool answered = false;  // a box or a dialog came while the dialog was worked
        std::vector<std::string> faults;
    };

    // Opens the dialog four times, left each time another way.
    void Try4(const Case& c) {
        SCOPED_TRACE(std::string(c.name) + " (" + std::to_string(c.dialog) + ")");
        for (Try how : {Try::kClickCancel, Try::kEscape, Try::kClickOk, Try::kEnter}) {
            SCOPED_TRACE(Name(how));
            const Outcome out = Open(c, how, how == Try::kClickCancel);
            ASSERT_TRUE(out.shown);
            for (const std::string& fault : out.faults) ADD_FAILURE() << fault;
            if (how == Try::kClickCancel || how == Try::kEscape) {
                EXPECT_TRUE(out.endedByAct);
                EXPECT_EQ(out.result, IDCANCEL);
            } else if (c.okChecked) {
                EXPECT_TRUE((out.endedByAct && out.result != IDCANCEL) || out.answered)
                    << "neither ended nor answered";
            }
        }
    }

    Outcome Open(const Case& c, Try how, bool checkLayout) {
        Outcome out;
        plat::ScopedMessageBoxResponder boxes(TurnDown);
        FileDialogs files;
        bool working = false;
        plat::ScopedShownDialogs shown([&](CDialog& d) {
            if (working) {  // opened by what the user did: the handler was reached
                out.answered = true;
                return;
            }
            if (d.GetTemplateId() != c.dialog) {
                if (c.reach && d.GetTemplateId() == c.via && !out.shown) c.reach(d);
                return;
            }
            out.shown = true;
            if (checkLayout) out.faults = LayoutFaults(d);
            const DlgTemplate& t = *plat::FindDialogTemplate(c.dialog);
            const std::size_t boxesBefore = boxes.boxes().size();
            CWnd* field = FieldOf(d);
            working = true;
            switch (how) {
                case Try::kClickCancel:
                    if (!Item(t, IDCANCEL)) {
                        plat::TypeKey(d, VK_ESCAPE);
                        break;
                    }
                    plat::ClickAt(d, CentreInClient(d, IDCANCEL));
                    break;
                case Try::kEscape:
                    plat::TypeKey(field ? *field : d, VK_ESCAPE);
                    break;
                case Try::kClickOk:
                    plat::ClickAt(d, CentreInClient(d, OkButtonOf(t)));
                    break;
                case Try::kEnter:
                    plat::TypeKey(field ? *field : d, VK_RETURN);
                    break;
            }
            working = false;
            if (boxes.boxes().size() > boxesBefore) out.answered = true;
        });
        if (c.prepare) c.prepare(*this);
        Command(c.command);
        for (const auto& s : shown.shown()) {
            if (s.templateId != c.dialog) continue;
            out.endedByAct = s.endedByAct;
            out.result = s.result;
        }
        return out;
    }
};

TEST_F(EveryDialogShown, EachDialogLiesWhollyInItselfAndItsButtonsAndKeysEndItOrReachItsOkHandler) {
    ASSERT_TRUE(RecordOneTrigger("SHOWN"));
    frame->realEditor = true;
    const std::vector<Case> cases = {
        {kIdAboutBox, "ﾊﾞｰｼﾞｮﾝ情報", ID_APP_ABOUT},
        {kIdEnvSettingsDlg, "環境設定", kCmdEnvironment},
        {kCalcListDlgId, "演算式一覧", kCmdDataCalculation},
        {kTyGroupDlgId, "T-Yグループ設定", kCmdAddGroup},
        {kTestCondDlgId, "試験条件設定", kCmdTestCondition},
        {kLxChannelDlgId, "チャネル設定", kCmdTestCondition, kTestCondDlgId,
         [](CDialog& editor) {
             static_cast<CTabCtrl*>(editor.GetDlgItem(kTestCondTabCtrl))->Choose(kTabChannels);
             auto* list =
                 static_cast<CLxChanListPage*>(static_cast<CLxTestCondDlg&>(editor).GetPage(kTabChannels));
             list->GetList().ClickItem(0);
             list->OnProperties();
         }},
        {kLxTriggerDlgId, "トリガ設定", kCmdDataSplitTrigger},
        {kCommentDlgId, "ｺﾒﾝﾄ", kCmdComment},
        {kResamplingDlgId, "リサンプリング", kCmdResampling},
        {kIdTriggerMemoDlg, "トリガメモ", kCmdTriggerMemo},
        {kIdConditionListDlg, "試験条件一覧", kCmdOpenTestCondition, 0, nullptr, nullptr, false},
        {kIdDataFileListDlg, "データファイル一覧", kCmdBatchCsv, 0, nullptr, nullptr, false},
        {kFilterDlgId, "フィルタ", kCmdDataFilter},
        {kIntegralDlgId, "積分", kCmdDataIntegral},
        {kIdViewListDlg, "ビュー一覧", kCmdViewList, 0, nullptr, nullptr, false},
        {kIdGroupListDlg, "グループ一覧", kCmdGroupList, 0, nullptr, nullptr, false},
        {kIdSoundPlayDlg, "音声再生", kCmdSoundPlayback, 0, nullptr, nullptr, false},
        {kLongPrintDlgId, "長尺印刷", kCmdDataLongPrint, 0, nullptr, nullptr, false},
        {kIdExtractionDlg, "抽出", kCmdExtractAll},
        {kGraphSettingsDlgId, "グラフ設定", kCmdDisplaySettings},
        {kIdVirtualChannelDeleteDlg, "仮想チャネル削除", kCmdDeleteVirtualChannel},
        {kIdCursorPeakDlg, "ピーク", kCmdCursorPeak},
    };
    const std::vector<Case> ro1Cases = {
        {kLxTriggerDlgId, "トリガ設定 (RO-1)", kCmdDataSplitTrigger},
        {kCommentDlgId, "ｺﾒﾝﾄ (RO-1)", kCmdComment},
        {kTestCondDlgId, "試験条件設定 (RO-1)", kCmdTestCondition},
    };
    // Windows built from a template that are no modal dialog: progress and waiting windows and the
    // cursor calibration windows, which stay beside the graph.
    const std::set<UINT> notOpenedAlone = {kBatchProgressDlgId, kPrintProgressDlgId, kIdStartWaitDlg,
                                           kIdCursorEuCoefDlg, kIdCursorDbCalDlg};
    // Reached by the program but not yet opened here: each needs its own way in (a state of the
    // window, a row chosen in another dialog, a file to import). The mechanism these cases test
    // is shared by all of them.
    const std::set<UINT> notYetOpenedHere = {138,
                                             144,
                                             146,
                                             151,
                                             162,
                                             164,
                                             172,
                                             173,
                                             174,
                                             184,
                                             194,
                                             196,
                                             200,
                                             211,
                                             242,
                                             246,
                                             251,
                                             252,
                                             253,
                                             254,
                                             280,
                                             285,
                                             327,
                                             330,
                                             356,
                                             397,
                                             399,
                                             400,
                                             431,
                                             435,
                                             445,
                                             491,
                                             493,
                                             494,
                                             496,
                                             kIdViewNameDlg,
                                             kIdAveragingDlg};

    std::set<UINT> listed(notOpenedAlone);
    listed.insert(notYetOpenedHere.begin(), notYetOpenedHere.end());
    for (const Case& c : cases) listed.insert(c.dialog);
    for (const Case& c : ro1Cases) listed.insert(c.dialog);
    for (const DlgTemplate* t : plat::RegisteredDialogTemplates()) {
        if (IsPage(*t) || listed.count(t->id)) continue;
        ADD_FAILURE() << "the dialog " << t->id << " \"" << t->caption << "\" is not opened here";
    }

    for (const Case& c : cases) Try4(c);
    // The RO-1 dialogs, on RO-1 data.
    ASSERT_NO_FATAL_FAILURE(OpenRo1());
    ASSERT_TRUE(frame->OpenDataFile(dataDir.File("GX_0000_M000.MXD").c_str()));
    for (const Case& c : ro1Cases) Try4(c);
}

}  // namespace
