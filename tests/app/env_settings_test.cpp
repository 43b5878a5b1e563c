// File > 環境設定 through the real program window: what OK stores and refuses, that Cancel and
// a refused OK change no setting and no settings file, and what the frame brings up to date
// after each change flag.
#include <string>
#include <vector>

#include "app/env_settings_dlg.h"
#include "controls/color_ctrl.h"
#include "data/files/data_file.h"
#include "fake_view_graph.h"
#include "graph/core/notice_codes.h"
#include "graph/core/view_set.h"
#include "manager/chan_data.h"
#include "manager/view_types.h"
#include "res/command_ids.h"
#include "res/extract_dialogs.h"
#include "road_fixture.h"
#include "support/temp_dir.h"

namespace {

TEST(TrimFolderSeparator, RemovesOneTrailingSeparatorButKeepsARoot) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"/data/", "/data"},
        {"C:\\data\\", "C:\\data"},
        {"C:\\", "C:"},
        {"/", "/"},
        {"/data//", "/data/"},
        {"/data", "/data"},
        {"/\x83\x5C", "/\x83\x5C"},  // "ソ" ends in 0x5C
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TrimFolderSeparator(c.in), c.out) << c.in;
}

class EnvSettingsTest : public RoadTest {
protected:
    // Runs File > 環境設定 with `edit` acting on the dialog, then OK (or Cancel when `ok` is
    // false); whether the dialog was still open after OK.
    bool Run(const std::function<void(CDialog&)>& edit, bool ok = true) {
        bool open = false;
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kIdEnvSettingsDlg, [&](CDialog& d) {
            edit(d);
            plat::PressDialogButton(d, ok ? IDOK : IDCANCEL);
            open = !d.HasEnded();
        });
        Command(kCmdEnvironment);
        return open;
    }
    std::string Ini() { return mvxtest::ReadBytes(IniPath()); }
};

TEST_F(EnvSettingsTest, RefusedFieldsKeepTheDialogOpenAndChangeNoSetting) {
    app.WriteSettings();
    const std::string iniBefore = Ini();
    const std::string dataBefore = app.FindDataPath;
    struct Case {
        int id;
        std::string text;
        const char* message;  // null: refused without a message
    };
    const Case cases[] = {
        {kIdEnvDataPath, std::string(256, 'a'), "フォルダ名が長すぎます。255バイト以内で入力してください。"},
        {kIdEnvPeakCoef, "0", nullptr},
        {kIdEnvDcCutFc, "0", "DCｶｯﾄの ｆｃ には 0 より大きい数値を入力してください。"},
        {kIdEnvDcCutOrder, "0", "DCｶｯﾄの次数には 1 - 1024 の整数を入力してください。"},
        {kIdEnvXyDotSize, "6", "リアルタイムＸＹ ドットサイズエラー [ 0 - 5 ]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        plat::ScopedMessageBoxResponder boxes;
        bool stayedOpen = false;
        Run(
            [&](CDialog& d) {
                // Fields before the refused one are valid and must not be stored either.
                d.SetDlgItemText(kIdEnvTemplatePath, "/elsewhere/");
                d.SetDlgItemText(kIdEnvMemoTitle[0], "changed");
                dynamic_cast<CButton*>(d.GetDlgItem(kIdEnvXyDots))->Click();
                d.SetDlgItemText(c.id, c.text);
                plat::PressDialogButton(d, IDOK);
                stayedOpen = !d.HasEnded();
            },
            false);
        EXPECT_TRUE(stayedOpen);
        if (c.message) {
            ASSERT_EQ(boxes.boxes().size(), 1u);
            EXPECT_EQ(boxes.boxes()[0].text, c.message);
        } else {
            EXPECT_TRUE(boxes.boxes().empty());
        }
        EXPECT_EQ(app.FindDataPath, dataBefore);
        EXPECT_EQ(app.FindTemplatePath, templateDir.path());
        EXPECT_EQ(app.MemoTitle[0], "Memo1");
        EXPECT_EQ(app.RtXYbufFlag, 0);
        EXPECT_EQ(Ini(), iniBefore);
    }
}

TEST_F(EnvSettingsTest, OkStoresTheFieldsAsTheSettingsKeepThemAndWritesTheFile) {
    app.WriteSettings();
    const std::string iniBefore = Ini();
    app.PickupPath.clear();
    app.RMSdetectCount = 100;
    plat::ScopedMessageBoxResponder boxes;
    Run([&](CDialog& d) {
        d.SetDlgItemText(kIdEnvDataPath, dataDir.path() + "/");
        d.SetDlgItemText(kIdEnvXyDotSize, "6");  // with "線" the size is not checked
        d.SetDlgItemText(kIdEnvRmsCount, "1");
        d.SetDlgItemText(kIdEnvPeakCoef, "7");
    });
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(app.FindDataPath, dataDir.path());
    EXPECT_EQ(app.RtXYbufFlag, 0);
    EXPECT_EQ(app.RtXYbufMarkSize, 6);
    EXPECT_EQ(app.RMSdetectCount, 5000);
    EXPECT_EQ(app.PeakDetectCoef, 7);
    EXPECT_EQ(app.PickupPath, dataDir.path());
    EXPECT_NE(Ini(), iniBefore);
    EXPECT_NE(Ini().find("RMSdetectCount=5000"), std::string::npos);

    // Cancel after edits stores nothing and writes nothing.
    const std::string iniAfterOk = Ini();
    Run([&](CDialog& d) { d.SetDlgItemText(kIdEnvPeakCoef, "9"); }, false);
    EXPECT_EQ(app.PeakDetectCoef, 7);
    EXPECT_EQ(Ini(), iniAfterOk);
}

class EnvFlagsTest : public EnvSettingsTest {
protected:
    // Opens a record and adds a view that logs what the frame tells the views.
    void OpenRecord() {
        ASSERT_TRUE(RecordOneTrigger("EV"));
        ASSERT_TRUE(frame->OpenDataFile(dataDir.File("EV_0000_M000.MXD").c_str()));
        app.currentViewSet->AddView(std::make_unique<FakeViewGraph>(&seen, kViewMainTy, "log", 0));
        logIndex = app.currentViewSet->GetViewCount() - 1;
        seen.clear();
    }
    // The logging view has no record the condition could keep: it goes before a reread.
    void DropLog() {
        const int current = app.currentViewSet->GetCurrentIndex();
        app.currentViewSet->DeleteView(logIndex);
        app.currentViewSet->SetCurrentView(current);
    }
    int logIndex = -1;
    int Posted(UINT code) {
        int n = 0;
        for (const SeenNotice& s : seen) n += s.way == "post" && s.code == code;
        return n;
    }
    // A sample changed in memory comes back from the file only when the frame rereads it.
    float* FirstSample() {
        CDataManager& dm = *app.currentDataManager;
        ChanData* data = dm.GetChanData(0);
        return data && data->dt ? data->Values() : nullptr;
    }
    std::vector<SeenNotice> seen;
};

TEST_F(EnvFlagsTest, EachChangeFlagLeadsToItsUpdate) {
    OpenRecord();
    Command(kCmdViewMulti);
    const int multi = app.currentViewSet->GetCurrentIndex();
    ASSERT_NE(FirstSample(), nullptr);
    const float stored = *FirstSample();

    // A colour alone: repaint only, nothing reread or told.
    *FirstSample() = 1234.5f;
    Run([](CDialog& d) { d.GetDlgItem(kIdEnvBackColor)->SendMessage(COLORCTRL_SETCOLOR, 0, RGB(1, 2, 3)); });
    EXPECT_EQ(app.GraphBackColor, RGB(1, 2, 3));
    EXPECT_EQ(*FirstSample(), 1234.5f);
    EXPECT_EQ(Posted(kNoticeRefresh), 0);

    // The frame position alone: notice 75 to every view.
    Run([](CDialog& d) { dynamic_cast<CComboBox*>(d.GetDlgItem(kIdEnvFramePos))->Choose(0); });
    EXPECT_EQ(app.AnalysisFramePos, 0);
    EXPECT_EQ(Posted(kNoticeRefresh), 1);
    EXPECT_EQ(*FirstSample(), 1234.5f);

    // Maximum/minimum display with the frame position: the data is reread and the view kept.
    DropLog();
    Run([](CDialog& d) {
        dynamic_cast<CButton*>(d.GetDlgItem(kIdEnvMaxMin))->Click();
        dynamic_cast<CComboBox*>(d.GetDlgItem(kIdEnvFramePos))->Choose(1);
    });
    EXPECT_EQ(app.ChannelPHflag, 1);
    ASSERT_NE(FirstSample(), nullptr);
    EXPECT_EQ(*FirstSample(), stored);
    EXPECT_EQ(app.currentViewSet->GetCurrentIndex(), multi);
}

TEST_F(EnvFlagsTest, RealTimeXyChangeIsToldOnlyWithDataOpen) {
    auto dotSize = [](CDialog& d) {
        dynamic_cast<CButton*>(d.GetDlgItem(kIdEnvXyDots))->Click();
        d.SetDlgItemText(kIdEnvXyDotSize, "3");
    };
    // No data open: nothing is sent.
    std::vector<SeenNotice> before;
    app.currentViewSet->AddView(std::make_unique<FakeViewGraph>(&before, kViewMainTy, "log", 0));
    const int fake = app.currentViewSet->GetViewCount() - 1;
    app.currentViewSet->SetCurrentView(fake);
    Run(dotSize);
    EXPECT_EQ(app.RtXYbufMarkSize, 3);
    for (const SeenNotice& s : before) EXPECT_NE(s.code, kNoticeTriggerStarted);
    app.currentViewSet->SetCurrentView(0);
    app.currentViewSet->DeleteView(fake);

    OpenRecord();
    app.currentViewSet->SetCurrentView(app.currentViewSet->GetViewCount() - 1);
    Run([](CDialog& d) { d.SetDlgItemText(kIdEnvXyDotSize, "4"); });
    int told = 0;
    for (const SeenNotice& s : seen) told += s.way == "broadcast" && s.code == kNoticeTriggerStarted;
    EXPECT_EQ(told, 1);
    // Cancel changes nothing, so nothing is told.
    seen.clear();
    Run([](CDialog& d) { d.SetDlgItemText(kIdEnvXyDotSize, "5"); }, false);
    for (const SeenNotice& s : seen) EXPECT_NE(s.code, kNoticeTriggerStarted);
}

}  // namespace
