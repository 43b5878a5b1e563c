// The real program window on the offscreen platform, driven through its commands: an
// application whose main frame lets a test stand in for the dialogs that other parts of the
// shell build (the test-condition editor, the data-file list) and read the clock it is given.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/mvx_view.h"
#include "app_fixture.h"
#include "data/util/error_info.h"
#include "graph/core/multi_view.h"
#include "graph/spectrum/fft2d_graph.h"
#include "manager/state_flags.h"
#include "manager/view_types.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/dialog.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/printing.h"
#include "platform/gui/wnd.h"
#include "platform/message_box.h"
#include "platform/recording_dc.h"
#include "res/command_ids.h"
#include "support/recording_dc_query.h"

class RoadFrame : public CMainFrame {
public:
    INT_PTR RunConditionEditor(CLxDataManager& manager, int mode, int group,
                               const CLxTestCondDlg::SaveStep& save) override {
        ++editorRuns;
        if (realEditor) return CMainFrame::RunConditionEditor(manager, mode, group, save);
        // As the editor's OK: a save that fails is shown and keeps it open, and the user then
        // cancels.
        if (editorAnswer == IDOK && save) {
            if (const ErrorInfo* error = save()) {
                ShowErrorMessage(m_hWnd, *error);
                return IDCANCEL;
            }
        }
        return editorAnswer;
    }
    INT_PTR RunDataFileListDialog(std::string& folder, std::string& name,
                                  std::vector<int>& channels) override {
        ++listRuns;
        if (!listAnswer) return IDCANCEL;
        folder = listFolder;
        name = listName;
        return IDOK;
    }
    // Counts the redraw and thread-check messages of the monitor tick.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == 0x403) ++redraws;
        if (message == 0x430) ++threadChecks;
        return CMainFrame::WindowProc(message, wParam, lParam);
    }
    // Stands in for the calculation list when set; unset, the frame's own answers.
    INT_PTR RunCalcListDialog() override { return calcList ? calcList() : CMainFrame::RunCalcListDialog(); }
    std::function<INT_PTR()> calcList;
    INT_PTR RunIntegralDialog(IntegralParams& definition) override {
        return integralDialog ? integralDialog(definition) : CMainFrame::RunIntegralDialog(definition);
    }
    std::function<INT_PTR(IntegralParams&)> integralDialog;
    int redraws = 0;
    int threadChecks = 0;
    INT_PTR editorAnswer = IDOK;
    bool realEditor = false;  // the test-condition editor itself, answered by the test
    int editorRuns = 0;
    int listRuns = 0;
    bool listAnswer = false;
    std::string listFolder;
    std::string listName;
};

// The corner of the view that MarkView marks.
constexpr RECT kMarkedArea{0, 0, 60, 40};

// Whether the screen shows the frame as its windows hold it: drawn, and the view's marked corner
// (standing for the area a dialog closed just before covered) as the view's picture. For the
// start of long work, before the message loop runs again.
inline bool ScreenShowsTheFrame(CFrameWnd& frame) {
    CView* view = frame.GetActiveView();
    CImageDC whole(1, 1), shown(1, 1), held(1, 1);
    if (view == nullptr || !plat::CopyScreenPicture(frame, whole) || !plat::CopyScreenPicture(*view, shown) ||
        !plat::CopyWindowPicture(*view, held))
        return false;
    for (int y = kMarkedArea.top; y < kMarkedArea.bottom; ++y)
        for (int x = kMarkedArea.left; x < kMarkedArea.right; ++x)
            if (shown.GetPixel(x, y) != held.GetPixel(x, y)) return false;
    return true;
}

// Draws a mark into the view's picture that the screen does not show until the window is
// repainted, as the area under a dialog that has just closed.
inline void MarkView(CView& view) {
    CDC* dc = view.GetDC();
    if (dc == nullptr) return;
    dc->FillSolidRect(kMarkedArea, RGB(255, 0, 255));
    view.ReleaseDC(dc);
}

class RoadApp : public CExtApp {
protected:
    std::unique_ptr<CFrameWnd> CreateMainFrame() override { return std::make_unique<RoadFrame>(); }
};

// The PDF printer writing into `path` while it lives; the earlier printer comes back after it.
class ScopedPdfPrinter {
public:
    explicit ScopedPdfPrinter(const std::string& path) {
        PRINTDLG pd;
        plat::GetPrinterDeviceDefaults(&pd);
        names_ = *pd.hDevNames;
        mode_ = *pd.hDevMode;
        plat::SelectPrinter(DEVNAMES{"PDF", "PDF", path}, DEVMODE{});
    }
    ~ScopedPdfPrinter() { plat::SelectPrinter(names_, mode_); }
    ScopedPdfPrinter(const ScopedPdfPrinter&) = delete;
    ScopedPdfPrinter& operator=(const ScopedPdfPrinter&) = delete;

private:
    DEVNAMES names_;
    DEVMODE mode_;
};

class RoadTest : public AppTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.InitInstance());
        frame = dynamic_cast<RoadFrame*>(app.GetMainFrame());
        ASSERT_NE(frame, nullptr);
        frame->m_clockNow = [this] { return now; };
        app.FindDataPath = dataDir.path();
        app.FindTemplatePath = templateDir.path();
    }
    void TearDown() override {
        CLxDataManager& dm = app.dataManagers[0];
        if ((dm.GetStateFlags() & (kStateMonitoring | kStateStartWaiting)) != 0) frame->StopMonitor();
        if (frame != nullptr && frame->m_hWnd != nullptr) frame->DestroyWindow();
        plat::PumpMessages();
        app.ExitInstance();
    }

    void Command(UINT id) { frame->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    // A mouse or key message to the active view as the message loop delivers it: the view and
    // its parents see it first, then the view's handler.
    void Deliver(UINT message, POINT point, WPARAM keys = 0) {
        plat::DispatchQueuedMessage(frame->GetActiveView()->m_hWnd, message, keys,
                                    MAKELPARAM(point.x, point.y));
    }
    void Drag(POINT from, POINT to) {
        Deliver(WM_LBUTTONDOWN, from, MK_LBUTTON);
        Deliver(WM_MOUSEMOVE, POINT{(from.x + to.x) / 2, to.y}, MK_LBUTTON);
        Deliver(WM_MOUSEMOVE, to, MK_LBUTTON);
        Deliver(WM_LBUTTONUP, to);
    }
    int State() { return app.dataManagers[0].GetStateFlags(); }

    // Runs the message loop until `done` or the limit.
    static bool PumpUntil(const std::function<bool()>& done, int seconds = 20) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            plat::PumpMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    // The default LX condition of `code` (one input module, eight channels, MANUAL triggers)
    // written into `folder` by a data manager of its own.
    void WriteCondition(const std::string& folder, const char* code, const char* kind = "MXC") {
        CViewSet views;
        app.InitViewSet(&views);
        CLxDataManager dm;
        dm.SetViewSet(&views);
        dm.SetDataFolder(folder.c_str());
        ASSERT_EQ(dm.CreateCondition(kind, code), 0);
        ASSERT_EQ(dm.SaveOpenLxCondition(), 0) << dm.GetErrorInfo()->detail;
    }

    // Writes the condition `code` into the data folder and opens it in workspace 0.
    void OpenCondition(const char* code) {
        WriteCondition(dataDir.path(), code);
        CLxDataManager& dm = app.dataManagers[0];
        dm.SetDataFolder(dataDir.path().c_str());
        dm.SetCondFileName((std::string(code) + ".MXC").c_str());
        ASSERT_EQ(dm.OpenCondition(), 0) << dm.GetErrorInfo()->detail;
    }

    // What one recorded MANUAL trigger left: whether recording began and how many message
    // boxes the frame asked on the way.
    struct Recorded {
        bool started = false;
        std::size_t boxes = 0;
    };
    // Opens the condition `code` and records one MANUAL trigger of it, of about `ms` when
    // given, through the frame's commands, the monitor stopped at the end.
    Recorded RecordTrigger(const char* code, int ms) {
        OpenCondition(code);
        plat::ScopedDialogResponder dialogs;
        dialogs.On(151, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
        plat::ScopedMessageBoxResponder boxes;
        boxes.Push(IDYES);
        Command(32872);
        Command(32799);
        const bool started = PumpUntil([&] { return (State() & kStateTriggerRecording) != 0; });
        if (started && ms > 0) plat::PumpMessagesFor(static_cast<std::uint32_t>(ms));
        Command(32800);
        PumpUntil([&] { return (State() & kStateTriggerRecording) == 0; });
        Command(32873);
        return Recorded{started, boxes.boxes().size()};
    }
    // True when the first data file of the trigger exists and the monitor has stopped.
    bool RecordOneTrigger(const char* code, int ms = 0) {
        const Recorded r = RecordTrigger(code, ms);
        return r.started && r.boxes == 1 && (State() & kStateMonitoring) == 0;
    }
    // True when the monitor stopped with the record open.
    bool RecordFor(const char* code, int ms) {
        return RecordTrigger(code, ms).started &&
               (State() & (kStateMonitoring | kStateDataOpen)) == kStateDataOpen;
    }

    CMvxView* View() { return dynamic_cast<CMvxView*>(frame->GetActiveView()); }
    CViewSet* Views() { return GetMvxApp()->currentViewSet; }
    CDataManager* CurrentManager() { return GetMvxApp()->currentDataManager; }
    // Draws the window now, as a paint of the message loop would.
    void PaintNow() {
        View()->Invalidate();
        View()->UpdateWindow();
        plat::PumpMessages();
    }
    // The picture the window shows.
    void Picture(CImageDC& image) { ASSERT_TRUE(plat::CopyWindowPicture(*View(), image)); }
    // The window's picture into the folder MVX_SCREENSHOTS names, when it names one.
    void SaveScreenshot(const std::string& name) {
        const char* folder = std::getenv("MVX_SCREENSHOTS");
        if (folder == nullptr || *folder == '\0') return;
        RECT client{};
        View()->GetClientRect(&client);
        CImageDC image(client.right, client.bottom);
        ASSERT_NO_FATAL_FAILURE(Picture(image));
        image.SavePng(std::string(folder) + "/" + name);
    }
    // The default multi view chosen as the view combo chooses it, drawn; null when missing.
    CMultiView* ShowMultiView() {
        Views()->SetCurrentView(Views()->FindView(kViewMulti, nullptr, 0));
        frame->RefreshViewCombos(1);
        PaintNow();
        return dynamic_cast<CMultiView*>(Views()->GetCurrentView());
    }
    // The multi view with its second pane, an FFT-2D graph by default, selected; null when
    // either is missing.
    CFft2DGraph* SelectedFftPane() {
        Command(kCmdViewMulti);
        auto* multi = dynamic_cast<CMultiView*>(Views()->GetCurrentView());
        if (multi == nullptr) return nullptr;
        multi->SelectPane(1);
        return dynamic_cast<CFft2DGraph*>(multi->GetSelectedPane());
    }

    // Data > CSV出力 > 全ﾃﾞｰﾀ of the selected pane, the save dialog answered with `path`; the
    // texts of the message boxes shown on the way.
    std::vector<std::string> WriteCsvOfAllData(const std::string& path) {
        plat::ScopedCommonDialogResponder answers([&](plat::CommonDialogRequest& request) {
            if (request.kind == plat::CommonDialogKind::kFileSave) request.paths = {path};
            return true;
        });
        plat::ScopedMessageBoxResponder boxes;
        Command(kCmdDataCsvAll);
        std::vector<std::string> texts;
        for (const auto& box : boxes.boxes()) texts.push_back(box.text);
        return texts;
    }
    // The "時間範囲(ms)" line of a CSV file; empty without one.
    static std::string CsvRangeLine(const std::string& path) {
        const std::string bytes = mvxtest::ReadBytes(path);
        const std::size_t at = bytes.find("時間範囲(ms),");
        return at == std::string::npos ? std::string() : bytes.substr(at, bytes.find("\r\n", at) - at);
    }
    // The analysed range a pane's read-out says: "from<->toms" in one cell, or "from" and
    // " <->toms" in two of a half-width pane; empty when it says none.
    static std::string ReadOutRange(CGraph2D& pane) {
        CRecordingDC dc;
        pane.Draw(&dc, 0);
        const std::vector<std::string> texts = mvxtest::Texts(dc);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const std::string text = mvxtest::Trimmed(texts[i]);
            if (text.find("<->") == std::string::npos || !text.ends_with("ms")) continue;
            return text.rfind("<->", 0) == 0 && i > 0 ? mvxtest::Trimmed(texts[i - 1]) + text : text;
        }
        return {};
    }

    // Where a test's PDF print goes: the screenshot folder when one is given (to be looked at),
    // else the data folder.
    std::string PdfPath(const std::string& name) {
        const char* folder = std::getenv("MVX_SCREENSHOTS");
        return folder && *folder ? std::string(folder) + "/" + name : dataDir.File(name);
    }

    mvxtest::TempDir dataDir;
    mvxtest::TempDir templateDir;
    RoadApp app;
    RoadFrame* frame = nullptr;
    std::time_t now = 1'800'000'000;
};
