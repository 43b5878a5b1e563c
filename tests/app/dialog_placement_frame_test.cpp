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

#include "condition/calc_dlg_helpers.h"
#include "condition/calc_expr_dlg.h"
#include "condition/calc_func_dlgs.h"
#include "condition/calc_list_page.h"
#include "condition/calibration_dlgs.h"
#include "condition/can_channel_dlgs.h"
#include "condition/comment_page.h"
#include "condition/cond_record_layout.h"
#include "condition/const_dlgs.h"
#include "condition/filter_dlg.h"
#include "condition/group_dlgs.h"
#include "condition/group_list_page.h"
#include "condition/gx_chan_list_page.h"
#include "condition/gx_channel_dlg.h"
#include "condition/gx_meas_page.h"
#include "condition/gx_module_dlg.h"
#include "condition/gx_test_cond_dlg.h"
#include "condition/lx_chan_list_page.h"
#include "condition/lx_channel_dlg.h"
#include "condition/lx_meas_page.h"
#include "condition/lx_module_dlg.h"
#include "condition/resampling_page.h"
#include "condition/teds_dlg.h"
#include "condition/test_cond_dlg.h"
#include "condition/trigger_page.h"
#include "file_dialog_answers.h"
#include "graph/core/graph_settings_dlg.h"
#include "graph/core/long_print_dlg.h"
#include "graph/core/print_progress_dlg.h"
#include "graph/timeseries/bar_settings_dialog.h"
#include "platform/gui/as_user.h"
#include "platform/gui/controls.h"
#include "platform/gui/doc_view.h"
#include "res/calc_dialogs.h"
#include "res/calibration_dialogs.h"
#include "res/command_ids.h"
#include "res/data_file_list_dialog.h"
#include "res/display_dialogs.h"
#include "res/extract_dialogs.h"
#include "res/import_dialogs.h"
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

// A dialog on the way and what the user does in it to open the next one.
struct EveryDialogStep {
    UINT dialog;
    std::function<void(CDialog&)> act;
};

// Every message box is turned down, every file dialog cancelled: nothing an OK starts goes far.
int TurnDown(const plat::ScopedMessageBoxResponder::Box& box) {
    const UINT buttons = box.style & 0xF;
    return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDNO : buttons == MB_OK ? IDOK : IDCANCEL;
}

// Clicks the control `id` of the dialog or of one of its shown pages, as the user does.
void ClickControl(CDialog& dialog, int id) {
    CWnd* control = dialog.GetDlgItem(id);
    for (CWnd* page : ShownPages(dialog))
        if (!control || !control->IsWindowVisible()) control = page->GetDlgItem(id);
    ASSERT_NE(control, nullptr) << "no control " << id;
    const RECT r = ScreenRect(*control);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    dialog.ScreenToClient(&p);
    EXPECT_TRUE(plat::ClickAt(dialog, p));
}

std::function<void(CDialog&)> Click(int id) {
    return [id](CDialog& d) { ClickControl(d, id); };
}

// The first row of the list box `id` chosen.
std::function<void(CDialog&)> ChooseFirst(int id) {
    return [id](CDialog& d) {
        auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(id));
        ASSERT_NE(list, nullptr);
        ASSERT_GT(list->GetCount(), 0) << "nothing to choose";
        list->SetCurSel(0);
    };
}

// The calculation list's function button, then the function of row `row` of the chooser.
std::vector<EveryDialogStep> CalcFunction(int row) {
    return {{kCalcListDlgId, Click(kCalcAddFunction)},
            {kCalcFuncDlgId, [row](CDialog& d) {
                 static_cast<CComboBox*>(d.GetDlgItem(kCalcFuncList))->SetCurSel(row);
                 ClickControl(d, IDOK);
             }}};
}

CLxTestCondDlg& Editor(CDialog& d) {
    return static_cast<CLxTestCondDlg&>(d);
}

// The first channel's properties, from the channel page of the condition editor.
void LxChannelProperties(CDialog& editor) {
    static_cast<CTabCtrl*>(editor.GetDlgItem(kTestCondTabCtrl))->Choose(kTabChannels);
    auto* list = static_cast<CLxChanListPage*>(Editor(editor).GetPage(kTabChannels));
    list->GetList().ClickItem(0);
    ClickControl(editor, kChanListProperties);
}

// The first module's properties, from the measurement page of the condition editor.
void LxModuleProperties(CDialog& editor) {
    static_cast<CTabCtrl*>(editor.GetDlgItem(kTestCondTabCtrl))->Choose(kTabMeasurement);
    CWnd* page = Editor(editor).GetPage(kTabMeasurement);
    auto* modules = dynamic_cast<CListCtrl*>(page->GetDlgItem(kMeasModuleList));
    ASSERT_NE(modules, nullptr);
    modules->ClickItem(0);
    ClickControl(editor, kMeasProperties);
}

// On the page `tab` of the condition editor: its first row of `list` (when given) chosen, then
// its `button` clicked.
std::function<void(CDialog&)> OnEditorPage(int tab, int list, int button) {
    return [=](CDialog& editor) {
        static_cast<CTabCtrl*>(editor.GetDlgItem(kTestCondTabCtrl))->Choose(tab);
        // Both group pages are built from one template: the page is the editor's own.
        CWnd* page = nullptr;
        if (auto* lx = dynamic_cast<CLxTestCondDlg*>(&editor)) page = lx->GetPage(tab);
        if (auto* gx = dynamic_cast<CGxTestCondDlg*>(&editor)) page = gx->GetPage(tab);
        ASSERT_NE(page, nullptr);
        if (list) {
            auto* rows = dynamic_cast<CListCtrl*>(page->GetDlgItem(list));
            ASSERT_NE(rows, nullptr);
            rows->ClickItem(0);
        }
        CWnd* control = page->GetDlgItem(button);
        ASSERT_NE(control, nullptr);
        const RECT r = ScreenRect(*control);
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        editor.ScreenToClient(&p);
        EXPECT_TRUE(plat::ClickAt(editor, p));
    };
}

class EveryDialogShown : public DialogPlacementFrame {
protected:
    using Step = EveryDialogStep;
    struct Case {
        UINT dialog;
        const char* name;
        UINT command;
        std::vector<Step> path = {};                // the dialogs the command opens first
        std::function<void(CDialog&)> choose = {};  // on the dialog, before it is left: a row chosen
        std::function<void()> prepare = {};         // what the command needs first
        // False where Enter in the dialog's first field is not its OK: Enter in a folder edit
        // lists that folder.
        bool enterIsOk = true;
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
            } else if (how == Try::kClickOk || c.enterIsOk) {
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
                for (const Step& step : c.path)
                    if (step.dialog == d.GetTemplateId() && !out.shown) step.act(d);
                return;
            }
            out.shown = true;
            if (checkLayout) out.faults = LayoutFaults(d);
            const DlgTemplate& t = *plat::FindDialogTemplate(c.dialog);
            if (c.choose) c.choose(d);
            const std::size_t boxesBefore = boxes.boxes().size();
            const std::size_t filesBefore = files.titles.size();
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
            // A box, or a common dialog such as the print set-up, came from what the user did.
            if (boxes.boxes().size() > boxesBefore || files.titles.size() > filesBefore) out.answered = true;
        });
        if (c.prepare) c.prepare();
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
    // A view of the user's own, for the view list to offer.
    const auto addOneView = [this] {
        Command(kCmdViewMulti);
        plat::ScopedDialogResponder names;
        names.On(kIdViewNameDlg, [](CDialog& d) {
            d.SetDlgItemText(kIdViewNameEdit, "mine");
            plat::PressDialogButton(d, IDOK);
        });
        Command(kCmdAddView);
    };
    const std::vector<Case> cases = {
        {kIdAboutBox, "ﾊﾞｰｼﾞｮﾝ情報", ID_APP_ABOUT},
        {kIdEnvSettingsDlg, "環境設定", kCmdEnvironment},
        {kCalcListDlgId, "演算式一覧", kCmdDataCalculation},
        {kCalcExprDlgId, "演算設定", kCmdDataCalculation, {{kCalcListDlgId, Click(kCalcAddFormula)}}},
        {kCalcFuncDlgId, "演算関数", kCmdDataCalculation, {{kCalcListDlgId, Click(kCalcAddFunction)}}},
        {kDiffDlgId, "微分設定", kCmdDataCalculation, CalcFunction(1)},
        {kTimeAvgDlgId, "時間平均設定", kCmdDataCalculation, CalcFunction(3)},
        {kRpmConvDlgId, "回転数／周波数変換設定", kCmdDataCalculation, CalcFunction(4)},
        {kResFreqDlgId, "周波数リサンプリング設定", kCmdDataCalculation, CalcFunction(5)},
        {kConstListDlgId, "定数一覧", kCmdDataCalculation, {{kCalcListDlgId, Click(kCalcConstants)}}},
        {kConstDlgId,
         "定数設定",
         kCmdDataCalculation,
         {{kCalcListDlgId, Click(kCalcConstants)}, {kConstListDlgId, Click(kConstAdd)}}},
        {kTyGroupDlgId, "T-Yグループ設定", kCmdAddGroup},
        {kTyGroupChanDlgId,
         "TYグループ チャネル設定",
         kCmdAddGroup,
         {{kTyGroupDlgId, Click(kGroupEntryAdd)}}},
        {kTestCondDlgId, "試験条件設定", kCmdTestCondition},
        {kLxChannelDlgId, "チャネル設定", kCmdTestCondition, {{kTestCondDlgId, LxChannelProperties}}},
        {kEuCoefDlgId,
         "工学値係数",
         kCmdTestCondition,
         {{kTestCondDlgId, LxChannelProperties},
          {kLxChannelDlgId,
           [](CDialog& d) {
               if (d.IsDlgButtonChecked(kChanEuCheck) != BST_CHECKED) ClickControl(d, kChanEuCheck);
               ClickControl(d, kChanEuSetButton);
           }}}},
        {kDbValueDlgId,
         "dB校正",
         kCmdTestCondition,
         {{kTestCondDlgId, LxChannelProperties}, {kLxChannelDlgId, Click(kChanDbSetButton)}}},
        {kLxModuleDlgId, "モジュール設定", kCmdTestCondition, {{kTestCondDlgId, LxModuleProperties}}},
        {kXyGroupDlgId,
         "XYグループ設定",
         kCmdTestCondition,
         {{kTestCondDlgId, OnEditorPage(kTabXyGroups, 0, kGroupAdd)}}},
        {kXyGroupChanDlgId,
         "XYグループ チャネル設定",
         kCmdTestCondition,
         {{kTestCondDlgId, OnEditorPage(kTabXyGroups, 0, kGroupAdd)},
          {kXyGroupDlgId, Click(kGroupEntryAdd)}}},
        {kResamplingChanDlgId, "ﾘｻﾝﾌﾟﾘﾝｸﾞ ﾁｬﾈﾙ設定", kCmdResampling, {{kResamplingDlgId, Click(kResampAdd)}}},
        {kLxTriggerDlgId, "トリガ設定", kCmdDataSplitTrigger},
        {kCommentDlgId, "ｺﾒﾝﾄ", kCmdComment},
        {kResamplingDlgId, "リサンプリング", kCmdResampling},
        {kIdTriggerMemoDlg, "トリガメモ", kCmdTriggerMemo},
        {kIdConditionListDlg, "試験条件一覧", kCmdOpenTestCondition, {}, {}, {}, false},
        {kIdTestCodeDlg, "試験ｺｰﾄﾞ", kCmdOpenTestCondition, {{kIdConditionListDlg, Click(kIdCondListNew)}}},
        {kIdDataFileListDlg, "データファイル一覧", kCmdBatchCsv, {}, {}, {}, false},
        {kFilterDlgId, "フィルタ", kCmdDataFilter},
        {kIntegralDlgId, "積分", kCmdDataIntegral},
        {kIdGroupListDlg, "グループ一覧", kCmdGroupList, {}, ChooseFirst(kIdGroupListList)},
        {kIdSoundPlayDlg, "音声再生", kCmdSoundPlayback},
        {kLongPrintDlgId, "長尺印刷", kCmdDataLongPrint},
        {kIdExtractionDlg, "抽出", kCmdExtractAll},
        {kGraphSettingsDlgId, "グラフ設定", kCmdDisplaySettings},
        {kIdVirtualChannelDeleteDlg, "仮想チャネル削除", kCmdDeleteVirtualChannel},
        {kIdCursorPeakDlg, "ピーク", kCmdCursorPeak},
        // Views of the user's own come from the multi view; the main T-Y view is not copied.
        {kIdViewNameDlg, "ビュー名称", kCmdAddView, {}, {}, [this] { Command(kCmdViewMulti); }},
        {kIdViewListDlg, "ビュー一覧", kCmdViewList, {}, ChooseFirst(kIdViewListList), addOneView},
        {kBarGraphDlgId, "棒グラフ設定", kCmdDisplaySettings, {}, {}, [this] { Command(kCmdViewBarGraph); }},
    };
    const std::vector<Case> ro1Cases = {
        {kLxTriggerDlgId, "トリガ設定 (RO-1)", kCmdDataSplitTrigger},
        {kCommentDlgId, "ｺﾒﾝﾄ (RO-1)", kCmdComment},
        {kTestCondDlgId, "試験条件設定 (RO-1)", kCmdTestCondition},
        {kGxChannelDlgId,
         "チャネル設定 (RO-1)",
         kCmdTestCondition,
         {{kTestCondDlgId, OnEditorPage(kTabChannels, kGxChanList, kGxChanListProperties)}}},
        {kGxModuleDlgId,
         "モジュール設定 (RO-1)",
         kCmdTestCondition,
         {{kTestCondDlgId, OnEditorPage(kTabMeasurement, kGxMeasModuleList, kGxMeasProperties)}}},
        {kGxTyGroupChanDlgId,
         "TYグループ チャネル設定 (RO-1)",
         kCmdAddGroup,
         {{kTyGroupDlgId, Click(kGroupEntryAdd)}}},
        {kGxXyGroupChanDlgId,
         "XYグループ チャネル設定 (RO-1)",
         kCmdTestCondition,
         {{kTestCondDlgId, OnEditorPage(kTabXyGroups, 0, kGroupAdd)},
          {kXyGroupDlgId, Click(kGroupEntryAdd)}}},
    };
    // Windows built from a template that are no modal dialog: progress and waiting windows and the
    // cursor calibration windows, which stay beside the graph.
    const std::set<UINT> notOpenedAlone = {kBatchProgressDlgId, kPrintProgressDlgId, kIdStartWaitDlg,
                                           kIdCursorEuCoefDlg, kIdCursorDbCalDlg};
    // Reached by nothing of the program: the CAN channel page, which holds the way to these two,
    // is part of no condition editor.
    const std::set<UINT> unreached = {kCanChannelDlgId, kCanBitMapDlgId};
    // Reached by the program but not yet opened here, each for want of what its way in needs.
    const std::set<UINT> notYetOpenedHere = {
        kIdMonitorStartDlg,         // its OK starts a monitor on the recorder: the recording tests work it
        kIdTextTableDlg,            // shows the table of an extraction that has run
        kIdLxDataCopyDlg,           // copies a recorder's data folder, which the tests do not have
        kDbSensitivityDlgId,        // from the RO-1 channel dialog of a channel in dB sensitivity mode
        kPulseEuDlgId,              // from the channel dialog of a tacho channel that counts pulses
        kPhaseDlgId,                // the function chooser does not offer it: editing a phase line opens it
        kEnvelopeDlgId,             // the same for an envelope line
        kOverwriteConfirmDlgId,     // asked only when the chosen print file exists already
        kIdChannelSelectDlg,        // from the data file list, with the channel choice of a chosen file
        kIdTextImportDelimiterDlg,  // asks about a text file being imported
        kIdTextImportDlg,           // the same
        kTedsDlgId,                 // shows what a TEDS read from the recorder returned
        kIdAveragingDlg,            // needs a view that answers the averaging query
    };

    std::set<UINT> listed(notOpenedAlone);
    listed.insert(unreached.begin(), unreached.end());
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
