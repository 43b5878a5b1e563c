// Calibrating channels with the graph cursors through the real window, on a record of 1 kHz:
// ch1 = 1.0 + 0.5·sin 5 Hz, ch2 = sin of 1.0 on spectral line 100 of a 1024-point frame, ch3 =
// 0.5 + three tones on lines 50, 150 and 250 of amplitudes 0.3, 1.0 and 0.6, ch4 = white noise (V).
// Data > 工学値変換 on the main T-Y view; Data > dB校正, ｶｰｿﾙ ﾋﾟｰｸ検出 and ｱﾍﾞﾚｰｼﾞﾝｸﾞ on an
// FFT-2D pane.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "app/averaging_dlg.h"
#include "app/cursor_cal_dlgs.h"
#include "data/condition/condition_records.h"
#include "data/files/data_file_list.h"
#include "data/util/path.h"
#include "graph/core/analysis_result_file.h"
#include "graph/core/display_notice.h"
#include "graph/core/multi_view.h"
#include "graph/core/notice_codes.h"
#include "graph/core/view_set.h"
#include "graph/spectrum/fft2d_graph.h"
#include "graph/timeseries/ty_graph_settings.h"
#include "manager/data_file_fixture.h"
#include "platform/gui/controls.h"
#include "platform/gui/image_dc.h"
#include "res/calibration_dialogs.h"
#include "res/command_ids.h"
#include "res/data_file_list_dialog.h"
#include "road_fixture.h"
#include "support/temp_dir.h"

namespace {

// Drives the cursor calibration, peak and averaging commands of the real window on a record whose
// readings can be worked out by hand. OpenSignals records a trigger, overwrites its file with
// synthetic counts and opens it again, so the window tests call it first. Commands then open
// dialogs that the tests read and answer, and the outcome is checked in the channel information,
// the pane's cursors or its computed spectrum. Settings written straight into a pane show up in
// its results after the next refresh notice. The last test runs the averaging dialog by itself,
// without the window.
constexpr double kRate = 1000.0;
// At 1000 rows a second this is 20 s of signal, enough for the 16 x 1024 = 16384 rows that sixteen
// frames take without overlap.
constexpr int kRows = 20000;
constexpr int kFrame = 1024;
// 1000 / 1024 = 0.9765625 Hz, a whole multiple of 1/128. Line positions such as 150 * kSpacing =
// 146.484375 are therefore exact even in a float, which lets the peak test compare them to 1e-9.
constexpr double kSpacing = kRate / kFrame;

double Tone(int line, double t) {
    return std::sin(2 * std::numbers::pi * line * kSpacing * t);
}

// WriteSignals fills both fields at the end: the ids of the four signal channels and the path of
// trigger 0. Before that the ids are -1 and the path is empty.
class CursorCalFrame : public RoadTest {
protected:
    // A recorded trigger rewritten with the three signals (1e-4 V a count) and opened again.
    void OpenSignals() {
        // The recording has to come first, because WriteSignals copies the channel layout from the
        // record that is open.
        ASSERT_TRUE(RecordOneTrigger("CAL"));
        // An ASSERT inside a helper returns from that helper alone. The wrapper stops OpenSignals
        // as well, so a file that was not rewritten is not opened as if it held the signals.
        ASSERT_NO_FATAL_FAILURE(WriteSignals(0));
        ASSERT_TRUE(frame->OpenDataFile(path.c_str()));
        // The tests start on view 0, the main T-Y view, which the conversion command and
        // SetTyCursors work on.
        ASSERT_EQ(app.currentViewSet->GetCurrentIndex(), 0);
    }
    // Trigger `trigger` of CAL with the signals, its noise seeded by the trigger number.
    void WriteSignals(int trigger) {
        // Layout of the record now open. For triggers 1 and 2 that is the rewritten trigger 0, so
        // the files of one test share their channels.
        const DataFileHeader* recorded = Dm().GetDataFileHeader(0);
        ASSERT_NE(recorded, nullptr);
        ASSERT_GE(recorded->numOfChannel, 4);
        std::vector<mvxtest::ColumnSpec> columns;
        for (int k = 0; k < recorded->numOfChannel; ++k) {
            const DataChannel& c = recorded->pDataChannel[k];
            // The recorded ids, signals and types are kept, so the file still fits its condition;
            // the scale becomes 1e-4 V a count.
            columns.push_back({c.chanIndex, c.signal, c.subType, 1e-4, 0.0, c.size});
        }
        for (int k = 0; k < 4; ++k) ch[k] = columns[k].id;
        DataFileHeader header = mvxtest::MakeDataHeader(0, trigger, 0, kRate, 1, columns, kRows);
        // A fixed seed repeats the same noise in every run, while another trigger number gives
        // other noise, so an average over triggers differs from any single one of them.
        std::mt19937 random(static_cast<unsigned>(trigger + 1));
        std::normal_distribution<double> noise(0.0, 0.3);
        // Columns after the fourth keep these zeros.
        std::vector<std::vector<std::int16_t>> rows(kRows, std::vector<std::int16_t>(columns.size(), 0));
        for (int r = 0; r < kRows; ++r) {
            const double t = r / kRate;
            const double v[4] = {1.0 + 0.5 * std::sin(2 * std::numbers::pi * 5 * t), Tone(100, t),
                                 0.5 + 0.3 * Tone(50, t) + 1.0 * Tone(150, t) + 0.6 * Tone(250, t),
                                 noise(random)};
            // The counts must fit 16 bits, which at 1e-4 V reach about ±3.27 V. The third signal
            // peaks at no more than 0.5 + 1.9 = 2.4 V, or 24000 counts, and the noise limit lies
            // more than ten deviations out.
            for (int k = 0; k < 4; ++k) rows[r][k] = static_cast<std::int16_t>(std::lround(v[k] * 1e4));
        }
        char name[32];
        std::snprintf(name, sizeof name, "CAL_%04d_M000.MXD", trigger);
        const std::string file = dataDir.File(name);
        // `path` stays on trigger 0, the file the tests open again, when further triggers are
        // written.
        if (trigger == 0) path = file;
        mvxtest::WriteDataFile(file, header, mvxtest::CountRows(rows));
    }
    CLxDataManager& Dm() { return app.dataManagers[0]; }
    // Goes from the channel id to its index and from there to its data, looked up again on each
    // call, so that it also serves after the file has been reopened.
    const ChanData* Data(int id) { return Dm().GetChanData(Dm().FindChanData(id)); }
    const ChanInfo* Info(int id) { return Dm().GetChanInfo(Data(id)->chanInfoIndex); }
    // Turns milliseconds into a row: 150 ms * 1000 / 1000 = row 150. A fraction of a row is cut
    // off, and the range is not checked.
    double ValueAt(int id, double ms) { return Data(id)->Values()[static_cast<int>(ms * kRate / 1000.0)]; }

    // Cursor 1 and 2 of the main T-Y graph at `first` and `second` ms.
    void SetTyCursors(double first, double second) {
        // The notice carries the address of this local, so it is valid only until the function
        // returns. `first` may be later than `second`; the conversion test relies on that.
        TimeRangeBar bar;
        bar.rangeBarOff = 0;
        bar.rangeStart = first;
        bar.rangeEnd = second;
        app.currentViewSet->SendNotice(
            DisplayNotice{frame->m_hWnd, kNoticeRangeSet, reinterpret_cast<WPARAM>(&bar)});
    }

    // The multi view with its FFT-2D pane selected on `channel`, 400 lines (1024 points).
    CFft2DGraph* FftPane(int channel) {
        // Null when there is no such pane, which callers assert on before they use it.
        CFft2DGraph* fft = SelectedFftPane();
        if (!fft) return nullptr;
        fft->settings().analysis.channel = channel;
        fft->settings().analysis.lines = 400;
        fft->settings().timeAxis.position = 1000.0;
        // The settings above were changed behind the pane's back; marking it as not computed makes
        // the next refresh analyse with them.
        fft->SetComputed(false);
        return fft;
    }
    void Refresh() { app.currentViewSet->SendNotice(DisplayNotice{frame->m_hWnd, kNoticeRefresh, 0}); }

    // Null while no dialog is open. OK and Cancel both end in null here, so the tests ask again
    // after each button instead of keeping the pointer.
    CCursorEuCoefDlg* Eu() { return frame->m_pCursorEuCoefDlg.get(); }
    CCursorDbCalDlg* Db() { return frame->m_pCursorDbCalDlg.get(); }
    // `item` is the zero-based position in the list, not the item data.
    static void Choose(CDialog* d, int id, int item) {
        dynamic_cast<CComboBox*>(d->GetDlgItem(id))->Choose(item);
    }
    static void Click(CDialog* d, int id) { d->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

    std::string path;
    // In the order of the signals, so ch[0] is the offset sine and ch[3] the noise.
    int ch[4] = {-1, -1, -1, -1};
};

// The 5 Hz sine is at its trough at 150 ms (0.75 period, 1.0 - 0.5 = 0.5) and at its crest at 50
// ms (0.25 period, 1.5). Mapping 0.5 to 0 and 1.5 to 100 gives the factor 100 / (1.5 - 0.5) = 100
// and the offset 0 - 100 * 0.5 = -50.
TEST_F(CursorCalFrame, TwoPointConversionFromTheCursorsIsAppliedSavedAndReadAgain) {
    OpenSignals();
    Command(kCmdDataEuConversion);
    ASSERT_NE(Eu(), nullptr);
    // Both bits of the mask are set while the dialog is open and cleared once it has closed.
    EXPECT_EQ(State() & 0xC0000, 0xC0000);
    // The later time goes to cursor 1, which shows that the readings stay with their cursors and
    // are not sorted by time.
    SetTyCursors(150.0, 50.0);
    EXPECT_EQ(Eu()->GetDlgItemText(kIdEuInput1), "0.5");
    EXPECT_EQ(Eu()->GetDlgItemText(kIdEuInput2), "1.5");
    EXPECT_NE(Eu()->GetWindowText().find("工学値変換係数 設定 "), std::string::npos);
    Eu()->SetDlgItemText(kIdEuOutput1, "0");
    Eu()->SetDlgItemText(kIdEuOutput2, "100");
    Eu()->SetDlgItemText(kIdEuUnit, "kPa");
    plat::ScopedMessageBoxResponder boxes;
    plat::PressDialogButton(*Eu(), IDOK);
    // Reports the text of an unexpected message, which says more than the dialog merely staying
    // open.
    for (const auto& box : boxes.boxes()) ADD_FAILURE() << box.text;
    EXPECT_EQ(Eu(), nullptr);
    EXPECT_EQ(State() & 0xC0000, 0);
    EXPECT_EQ(int{app.m_euConvRequest.kind}, 0);
    // Run twice: on the data in memory right after OK, and again after the file is reopened, where
    // the result can only come from what was saved.
    auto check = [&] {
        EXPECT_NEAR(ValueAt(ch[0], 150.0), 0.0, 1e-3);
        EXPECT_NEAR(ValueAt(ch[0], 50.0), 100.0, 1e-3);
        EXPECT_NEAR(Info(ch[0])->euConvA, 100.0, 1e-6);
        EXPECT_NEAR(Info(ch[0])->euConvB, -50.0, 1e-6);
        EXPECT_STREQ(Info(ch[0])->unit, "kPa");
    };
    check();
    plat::PumpMessages();
    ASSERT_TRUE(frame->OpenDataFile(path.c_str()));
    check();
}

// With one point the factor is value / reading and the second field is the offset itself: 1.0 / 2
// = 0.5 and 10.
TEST_F(CursorCalFrame, OnePointModeKeepsTheOffsetFieldAndIgnoresOtherGraphs) {
    OpenSignals();
    Command(kCmdDataEuConversion);
    ASSERT_NE(Eu(), nullptr);
    const int graph = Eu()->BoundGraph();
    Choose(Eu(), kIdEuMode, 1);
    EXPECT_EQ(Eu()->GetDlgItemText(kIdEuPen2), "ｵﾌｾｯﾄ");
    // Neither the second cursor (7) nor a graph other than the bound one (9) may reach the fields;
    // only the last call, with 2, does.
    Eu()->SetCursorValue(graph, 1, 7.0);
    Eu()->SetCursorValue(graph + 1, 0, 9.0);
    Eu()->SetCursorValue(graph, 0, 2.0);
    EXPECT_EQ(Eu()->GetDlgItemText(kIdEuInput2), "0");
    EXPECT_FALSE(Eu()->GetDlgItem(kIdEuInput2)->IsWindowEnabled());
    EXPECT_EQ(Eu()->GetDlgItemText(kIdEuPen2), "ｵﾌｾｯﾄ");
    EXPECT_EQ(Eu()->GetDlgItemText(kIdEuInput1), "2");
    Eu()->SetDlgItemText(kIdEuOutput1, "1.0");
    Eu()->SetDlgItemText(kIdEuOutput2, "10");
    plat::PressDialogButton(*Eu(), IDOK);
    EXPECT_EQ(Eu(), nullptr);
    EXPECT_NEAR(Info(ch[0])->euConvA, 0.5, 1e-12);
    EXPECT_NEAR(Info(ch[0])->euConvB, 10.0, 1e-12);
}

TEST_F(CursorCalFrame, EuDialogRefusesWhatTheConversionCannotComputeWithTheFieldFocused) {
    OpenSignals();
    struct Case {
        int mode;  // combo item: 0 two points, 1 one point
        const char* in1;
        const char* in2;
        const char* out1;
        const char* out2;
        bool isVirtual;
        const char* message;
    };
    // The refused arithmetic, row by row: 100 / (1.5 - 1.5) has no result; (7 - 7) / 1.0 is a
    // factor of 0, tried on a virtual channel; 1 / 0 has no result; 0 / 2 is again a factor of 0.
    // The last two rows fail before any arithmetic.
    const Case cases[] = {
        {0, "1.5", "1.5", "0", "100", false, "ｶｰｿﾙ値が同じ"},  // equal readings
        {0, "0.5", "1.5", "7", "7", true, "工学値が同じ"},     // equal values of a virtual channel
        {1, "0", "0", "1", "0", false, "ｶｰｿﾙ値に 0"},          // a reading of 0
        {1, "2", "0", "0", "0", false, "工学値に 0"},          // a value of 0
        {0, "0.5", "1.5", "abc", "1", false, "数値を入力"},    // not a number
        {0, "inf", "1.5", "0", "1", false, "数値を入力"},      // not finite
    };
    ChanData* data = Dm().GetChanData(Dm().FindChanData(ch[0]));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Command(kCmdDataEuConversion);
        ASSERT_NE(Eu(), nullptr);
        // Names ch[0] as the channel under cursor 1, since no cursor has been moved on the graph
        // in this test.
        Eu()->SetCursorMarker(Eu()->BoundGraph(), 0, CursorPen{}, ch[0], "", "V");
        // The mode is chosen before the fields are filled, because switching it changes the second
        // row, as the one-point test shows.
        Choose(Eu(), kIdEuMode, c.mode);
        Eu()->SetDlgItemText(kIdEuInput1, c.in1);
        Eu()->SetDlgItemText(kIdEuInput2, c.in2);
        Eu()->SetDlgItemText(kIdEuOutput1, c.out1);
        Eu()->SetDlgItemText(kIdEuOutput2, c.out2);
        // The channel counts as virtual only while OK is handled. The type is put back before the
        // assertions, which may leave the test early.
        data->type = c.isVirtual ? 1 : 0;
        plat::ScopedMessageBoxResponder boxes;
        plat::PressDialogButton(*Eu(), IDOK);
        data->type = 0;
        ASSERT_NE(Eu(), nullptr);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_NE(boxes.boxes()[0].text.find(c.message), std::string::npos) << boxes.boxes()[0].text;
        EXPECT_EQ(Info(ch[0])->euConvFlag == 0 ? Info(ch[0])->euConvA : 1.0, 1.0);
        // A refused OK leaves the dialog open, so it is cancelled here to let the next case start
        // with a new one.
        plat::PressDialogButton(*Eu(), IDCANCEL);
        EXPECT_EQ(Eu(), nullptr);
        EXPECT_EQ(int{app.m_euConvRequest.kind}, 1);
    }
}

// Each command is tried where it does not apply: dB calibration on the T-Y view, then conversion
// once an FFT pane is selected.
TEST_F(CursorCalFrame, EuCommandOnAnFftPaneAndDbCommandOnTheMainViewDoNothing) {
    OpenSignals();
    Command(kCmdDataDbCalibration);
    EXPECT_EQ(Db(), nullptr);
    ASSERT_NE(FftPane(ch[1]), nullptr);
    Command(kCmdDataEuConversion);
    EXPECT_EQ(Eu(), nullptr);
    // 0xCC0000 joins the masks of both dialogs, 0xC0000 and 0xC00000.
    EXPECT_EQ(State() & 0xCC0000, 0);
}

// The stored adjustment is the squared peak amplitude divided by 10^(standard / 10). A peak of 1
// at 94 dB gives 1 / 10^9.4, and the same tone read as rms 0.707107 gives 2 * 0.5 / 10^9.4, the
// same number. A typed rms of 1.0 means a squared peak of 2 and doubles it.
TEST_F(CursorCalFrame, DbDialogShowsTheLineAmplitudeAndStoresTheAdjustment) {
    OpenSignals();
    CFft2DGraph* fft = FftPane(ch[1]);
    ASSERT_NE(fft, nullptr);
    fft->settings().pickup[0].hidden = 0;
    // 97.65625 Hz, right on the tone, so the cursor reads its full amplitude.
    fft->settings().pickup[0].position = 100 * kSpacing;
    struct Case {
        int kind;  // value-kind item: 0 "0-P", 1 "rms"
        bool manual;
        const char* typed;
        const char* shown;
        double adjust;
    };
    const double ref = std::pow(10.0, -9.4);
    const Case cases[] = {
        {0, false, nullptr, "1", ref},
        {1, false, nullptr, "0.707107", ref},
        {1, true, "1.0", nullptr, 2 * ref},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 2 + c.manual);
        Command(kCmdDataDbCalibration);
        ASSERT_NE(Db(), nullptr);
        EXPECT_EQ(State() & 0xC00000, 0xC00000);
        // The dialog gets the cursor's reading from the refreshed pane, so the refresh has to
        // follow the opening.
        Refresh();
        Choose(Db(), kIdDbValueKind, c.kind);
        if (c.shown) {
            EXPECT_EQ(Db()->GetDlgItemText(kIdDbValue), c.shown);
        }
        if (c.manual) {
            Click(Db(), kIdDbManual);
            Db()->SetDlgItemText(kIdDbValue, c.typed);
        }
        Db()->SetDlgItemText(kIdDbStandard, "94");
        plat::ScopedMessageBoxResponder boxes;
        plat::PressDialogButton(*Db(), IDOK);
        for (const auto& box : boxes.boxes()) ADD_FAILURE() << box.text;
        ASSERT_EQ(Db(), nullptr);
        EXPECT_EQ(State() & 0xC00000, 0);
        // Compared as a ratio, since the values are near 4e-10 and an absolute tolerance of 1e-4
        // would accept any of them.
        EXPECT_NEAR(Info(ch[1])->dBadjust / c.adjust, 1.0, 1e-4);
    }
    // The last adjustment makes the typed rms 1.0 read 94 dB; the pane's 1.0 peak reads 94 dB
    // under the first adjustment.
    app.m_dbCalRequest = DbCalRequest{};
    Command(kCmdDataDbCalibration);
    Refresh();
    Choose(Db(), kIdDbValueKind, 0);
    plat::PressDialogButton(*Db(), IDOK);
    fft->settings().analysis.unit = 4;
    fft->SetComputed(false);
    Refresh();
    ASSERT_GT(fft->ResultSet().display.size(), 100u);
    EXPECT_NEAR(fft->ResultSet().display[100], 94.0, 0.01);
}

// A value of 0 gives 0 / 10^9.4 = 0, and a standard of -7000 dB gives 1 / 10^-700, beyond the
// range of a double. Both are refused without a message box, unlike the conversion dialog's
// refusals.
TEST_F(CursorCalFrame, DbDialogRefusesAZeroOrInfiniteAdjustmentAndKeepsTheFocusOnTheStandard) {
    OpenSignals();
    ASSERT_NE(FftPane(ch[1]), nullptr);
    const double before = Info(ch[1])->dBadjust;
    for (const char* standard : {"94", "-7000"}) {
        SCOPED_TRACE(standard);
        Command(kCmdDataDbCalibration);
        ASSERT_NE(Db(), nullptr);
        Click(Db(), kIdDbManual);
        Db()->SetDlgItemText(kIdDbValue, std::string(standard) == "94" ? "0" : "1");
        Db()->SetDlgItemText(kIdDbStandard, standard);
        plat::ScopedMessageBoxResponder boxes;
        plat::PressDialogButton(*Db(), IDOK);
        ASSERT_NE(Db(), nullptr);
        EXPECT_TRUE(boxes.boxes().empty());
        plat::PressDialogButton(*Db(), IDCANCEL);
        EXPECT_EQ(Db(), nullptr);
        EXPECT_EQ(int{app.m_dbCalRequest.kind}, 1);
    }
    // Checked after both attempts, so neither the refused OK nor the Cancel may have stored
    // anything.
    EXPECT_EQ(double{Info(ch[1])->dBadjust}, before);
}

// Whether the label shows a line of `colour` across most of its middle row, as the dialog
// shows it on the screen.
bool ShowsPenLine(CDialog* dialog, int id, COLORREF colour) {
    CWnd* label = dialog->GetDlgItem(id);
    CImageDC picture(1, 1);
    // A missing label or a failed copy counts as no line shown.
    if (!label || !plat::CopyWindowPicture(*label, picture)) return false;
    const int y = picture.GetHeight() / 2;
    int hits = 0;
    for (int x = 0; x < picture.GetWidth(); ++x) hits += picture.GetPixel(x, y) == colour ? 1 : 0;
    // More than half of the row must match, so stray pixels of the colour do not pass for a line,
    // while gaps at the ends are allowed.
    return hits > picture.GetWidth() / 2;
}

TEST_F(CursorCalFrame, CursorLabelsShowTheSampleLinesOfTheCursorPens) {
    OpenSignals();
    Command(kCmdDataEuConversion);
    ASSERT_NE(Eu(), nullptr);
    SetTyCursors(150.0, 50.0);
    // Asked from the dialog after the cursors were set, so the labels are compared with the pens
    // it holds now.
    const COLORREF first = Eu()->Pen(0).colour, second = Eu()->Pen(1).colour;
    EXPECT_TRUE(ShowsPenLine(Eu(), kIdEuPen1, first));
    EXPECT_TRUE(ShowsPenLine(Eu(), kIdEuPen2, second));
    // One point: the second label shows its offset text instead; two points bring the line back.
    Choose(Eu(), kIdEuMode, 1);
    EXPECT_FALSE(ShowsPenLine(Eu(), kIdEuPen2, second));
    EXPECT_TRUE(ShowsPenLine(Eu(), kIdEuPen1, first));
    Choose(Eu(), kIdEuMode, 0);
    EXPECT_TRUE(ShowsPenLine(Eu(), kIdEuPen2, second));
    plat::PressDialogButton(*Eu(), IDCANCEL);

    CFft2DGraph* fft = FftPane(ch[1]);
    ASSERT_NE(fft, nullptr);
    Command(kCmdDataDbCalibration);
    ASSERT_NE(Db(), nullptr);
    // Hands the pane's cursor to the dialog that has just opened; the label takes its pen from
    // there.
    Refresh();
    EXPECT_TRUE(ShowsPenLine(Db(), kIdDbPen, fft->settings().pickup[0].colour));
    plat::PressDialogButton(*Db(), IDCANCEL);
}

TEST_F(CursorCalFrame, CursorPeakPutsThePaneCursorsOnTheTonesInTheChosenOrder) {
    OpenSignals();
    CFft2DGraph* fft = FftPane(ch[2]);
    ASSERT_NE(fft, nullptr);
    // Three cursors shown for three tones; the DC line and the noise floor are no peaks of them.
    fft->settings().pickup[2].hidden = 0;
    // An arbitrary place for the cursor that stays hidden, to show below that the search leaves it
    // alone.
    fft->settings().pickup[3].position = 7.0;
    Refresh();
    struct Case {
        int order;
        int lines[3];
    };
    const Case cases[] = {{0, {150, 250, 50}}, {1, {50, 150, 250}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kIdCursorPeakDlg, [&](CDialog& d) {
            Choose(&d, kIdPeakOrder, c.order);
            d.SetDlgItemText(kIdPeakCoef, "3");
            plat::PressDialogButton(d, IDOK);
        });
        Command(kCmdCursorPeak);
        EXPECT_EQ(app.PeakDetectOrder, c.order);
        EXPECT_EQ(app.PeakDetectCoef, 3);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(double{fft->settings().pickup[k].position}, c.lines[k] * kSpacing, 1e-9) << k;
        // A hidden cursor keeps its place.
        EXPECT_EQ(double{fft->settings().pickup[3].position}, 7.0);
    }
}

TEST_F(CursorCalFrame, CursorPeakRefusesACoefficientOfZeroOrText) {
    OpenSignals();
    for (const char* typed : {"0", "abc"}) {
        plat::ScopedDialogResponder dialogs;
        // Starts as false, so the test also fails if the dialog never opens.
        bool stayed = false;
        dialogs.On(kIdCursorPeakDlg, [&](CDialog& d) {
            d.SetDlgItemText(kIdPeakCoef, typed);
            plat::PressDialogButton(d, IDOK);
            stayed = !d.HasEnded();
        });
        Command(kCmdCursorPeak);
        EXPECT_TRUE(stayed) << typed;
        // The coefficient keeps the 2 it had before the refused entries.
        EXPECT_EQ(app.PeakDetectCoef, 2);
    }
}

// The standard deviation of the line powers over their mean, lines 10 to 390.
double RelativeSpread(const CFft2DGraph& fft) {
    const std::vector<float>& p = fft.ResultSet().result;
    // Too few lines give -1, which fails the lower bounds the callers test.
    if (p.size() < 391) return -1.0;
    double sum = 0.0, squares = 0.0;
    for (int k = 10; k <= 390; ++k) sum += p[k];
    const double mean = sum / 381;
    for (int k = 10; k <= 390; ++k) squares += (p[k] - mean) * (p[k] - mean);
    return std::sqrt(squares / 381) / mean;
}

// The power of white noise on one line has a deviation about equal to its mean, so one frame gives
// a spread near 1. The mean of 16 separate frames divides it by sqrt(16), to about 0.25; the
// bounds leave room for chance.
TEST_F(CursorCalFrame, ArithmeticMeanOfSixteenFramesNarrowsTheNoiseSpectrumAndEndReturnsToOneFrame) {
    OpenSignals();
    CFft2DGraph* fft = FftPane(ch[3]);
    ASSERT_NE(fft, nullptr);
    Refresh();
    const double single = RelativeSpread(*fft);
    EXPECT_GT(single, 0.7);
    EXPECT_LT(single, 1.4);
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIdAveragingDlg, [](CDialog& d) {
        Choose(&d, kIdAvgDirection, 0);
        Choose(&d, kIdAvgMode, 1);  // 加算平均
        // Without overlap the frames share no samples, which the factor of sqrt(16) depends on.
        d.SetDlgItemText(kIdAvgOverlap, "0");
        d.SetDlgItemText(kIdAvgFrames, "16");
        plat::PressDialogButton(d, IDOK);
    });
    Command(kCmdAveraging);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    const double averaged = RelativeSpread(*fft);
    EXPECT_GT(averaged, 0.18);
    EXPECT_LT(averaged, 0.33);
    EXPECT_EQ(fft->ResultSet().averagedCount, 16);
    Command(kCmdAveragingEnd);
    EXPECT_EQ(fft->options().singleFrame, 1);
    // Ending the averaging changes the option; the refresh computes the single frame whose spread
    // is checked next.
    Refresh();
    EXPECT_GT(RelativeSpread(*fft), 0.7);
}

TEST_F(CursorCalFrame, OneFramePerTriggerAveragesTheResultFilesOfTheChosenRecordings) {
    OpenSignals();
    // Adds two more recordings with their own noise beside the open one, for the list dialog to
    // offer.
    WriteSignals(1);
    WriteSignals(2);
    // The pane's channel and frame set in the foreground only: each recording is analysed
    // with them all the same.
    CFft2DGraph* fft = FftPane(ch[3]);
    ASSERT_NE(fft, nullptr);
    // The frame at 1 s, as the time bar puts it there.
    const double at = 1000.0;
    app.currentViewSet->SendNotice(
        DisplayNotice{frame->m_hWnd, kNoticeTimePosition, reinterpret_cast<WPARAM>(&at)});
    const std::string analysis = dataDir.File("Analysis");
    ASSERT_EQ(MakeFolderTree(analysis), 0);
    // A result file left from an earlier run. The later count of exactly 3 files requires it to be
    // gone, as three recordings and this one would make 4.
    ASSERT_TRUE(mvxtest::WriteBytes(analysis + "/OLD_0000_M000_Analysis.CSV", "1\n"));
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIdAveragingDlg, [](CDialog& d) {
        Choose(&d, kIdAvgDirection, 1);
        Choose(&d, kIdAvgMode, 1);
        // One frame is taken from each recording, so there is no overlap or frame count to enter.
        EXPECT_FALSE(d.GetDlgItem(kIdAvgOverlap)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(kIdAvgFrames)->IsWindowEnabled());
        plat::PressDialogButton(d, IDOK);
    });
    dialogs.On(kIdDataFileListDlg, [](CDialog& d) {
        plat::PressDialogButton(d, kDfSelectAllButton);
        plat::PressDialogButton(d, IDOK);
    });
    plat::ScopedMessageBoxResponder boxes;
    Command(kCmdAveraging);
    for (const auto& box : boxes.boxes()) ADD_FAILURE() << box.text;
    CDataFileList files;
    ASSERT_EQ(files.Find((analysis + "/*_Analysis.CSV").c_str()), 3);
    const int count = fft->ResultSet().resultCount;
    ASSERT_GT(count, 390);
    // The expected spectrum is rebuilt from the three result files, independently of the pane's
    // own average.
    std::vector<double> mean(count, 0.0);
    for (int i = 0; i < 3; ++i) {
        std::vector<float> values(count);
        ASSERT_EQ(ReadAnalysisResultFile(analysis + "/" + files.GetAt(i), values.data(), count), 0);
        for (int k = 0; k < count; ++k) mean[k] += values[k] / 3.0;
    }
    // Samples every twentieth line. The tolerance is mainly relative; the small constant covers
    // values close to 0.
    for (int k = 10; k <= 390; k += 20)
        EXPECT_NEAR(fft->ResultSet().result[k], mean[k], 1e-6 * mean[k] + 1e-12) << k;
    Command(kCmdAveragingEnd);
    EXPECT_EQ(fft->options().singleFrame, 1);
}

// A stored mode that the graph kind does not offer falls back to item data 1: kind 8 has no mode 0
// and kind 10 has no mode 2. Comparing item data instead of positions matters, as mode 1 is the
// first entry in those two lists and the second in the others.
TEST(AveragingDlg, OffersTheDirectionsAndModesOfEachGraphKind) {
    struct Case {
        int kind;
        int storedMode;
        std::vector<std::string> directions;
        std::vector<std::string> modes;
        int selectedMode;  // item data
        bool overlapOn;
        bool framesOn;
    };
    const Case cases[] = {
        {5, 2, {"ｵｰﾊﾞｰﾗｯﾌﾟ", "ﾄﾘｶﾞ(1 ﾌﾚｰﾑ)"}, {"ﾋﾟｰｸﾎｰﾙﾄﾞ", "加算平均", "指数化平均"}, 2, true, true},
        {2, 1, {"ｵｰﾊﾞｰﾗｯﾌﾟ", "ﾄﾘｶﾞ(1 ﾌﾚｰﾑ)"}, {"ﾋﾟｰｸﾎｰﾙﾄﾞ", "加算平均", "指数化平均"}, 1, false, true},
        {20, 1, {"ｵｰﾊﾞｰﾗｯﾌﾟ"}, {"ﾋﾟｰｸﾎｰﾙﾄﾞ", "加算平均", "指数化平均"}, 1, false, true},
        {8, 0, {"ｵｰﾊﾞｰﾗｯﾌﾟ", "ﾄﾘｶﾞ(1 ﾌﾚｰﾑ)"}, {"加算平均", "指数化平均"}, 1, true, true},
        {10, 2, {"ｵｰﾊﾞｰﾗｯﾌﾟ", "ﾄﾘｶﾞ(1 ﾌﾚｰﾑ)"}, {"加算平均"}, 1, true, true},
        {6, 1, {"ｵｰﾊﾞｰﾗｯﾌﾟ", "ﾄﾘｶﾞ(1 ﾌﾚｰﾑ)"}, {"ﾋﾟｰｸﾎｰﾙﾄﾞ", "加算平均", "指数化平均"}, 1, false, false},
    };
    auto items = [](CDialog& d, int id) {
        std::vector<std::string> texts;
        auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(id));
        for (int i = 0; i < combo->GetCount(); ++i) texts.push_back(combo->GetLBText(i));
        return texts;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        AveragingSettings settings{};
        settings.mode = c.storedMode;
        settings.overlap = 50;
        settings.frameCount = 8;
        CAveragingDlg dialog;
        dialog.SetParams(settings, c.kind);
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kIdAveragingDlg, [&](CDialog& d) {
            EXPECT_EQ(items(d, kIdAvgDirection), c.directions);
            EXPECT_EQ(items(d, kIdAvgMode), c.modes);
            auto* mode = dynamic_cast<CComboBox*>(d.GetDlgItem(kIdAvgMode));
            EXPECT_EQ(static_cast<int>(mode->GetItemData(mode->GetCurSel())), c.selectedMode);
            EXPECT_EQ(d.GetDlgItem(kIdAvgOverlap)->IsWindowEnabled() != FALSE, c.overlapOn);
            EXPECT_EQ(d.GetDlgItem(kIdAvgFrames)->IsWindowEnabled() != FALSE, c.framesOn);
            // An overlap of 100 % would never advance to a new frame, so it is refused; 99 is the
            // largest whole number accepted. The text is set even where the field is disabled, and
            // is still read.
            d.SetDlgItemText(kIdAvgOverlap, "100");
            plat::PressDialogButton(d, IDOK);
            EXPECT_FALSE(d.HasEnded());
            d.SetDlgItemText(kIdAvgOverlap, "99");
            plat::PressDialogButton(d, IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        // The accepted values come back through GetParams after the dialog has closed.
        dialog.GetParams(&settings);
        EXPECT_EQ(settings.overlap, 99);
        EXPECT_EQ(settings.mode, c.selectedMode);
    }
}

}  // namespace
