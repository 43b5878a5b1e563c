// The function dialogs of calculation lines on their templates: which entries each refuses and
// with which message, what OK stores, and the filter's response plot on the recording DC
// against a response computed here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "condition/calc_dlg_helpers.h"
#include "condition/calc_func_dlgs.h"
#include "condition/field_edit.h"
#include "condition/filter_dlg.h"
#include "data/util/channel_id.h"
#include "dsp/butterworth_filter.h"
#include "dsp/fft_transform.h"
#include "editor_fixture.h"
#include "platform/gui/controls.h"
#include "platform/message_box.h"
#include "platform/recording_dc.h"

namespace {

using edtest::Ch;

// Gives each test a fresh condition and an empty after-information, and a way to run a modal
// dialog without a user. The dialogs keep pointers or references to nothing the tests may drop
// early: both members live until the test is over.
class CalcDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        edtest::RegisterEditor();
        edtest::BuildCondition(cond, 1, {{24, 4}});  // 1 kHz
    }
    // Runs `dialog` with `fill` acting on it before OK; the boxes it showed.
    std::vector<std::string> RunOk(CDialog& dialog, const std::function<void(CDialog&)>& fill,
                                   INT_PTR* result = nullptr) {
        // Both responders are in force just for this call. When `fill` and OK leave the dialog
        // open because an entry was refused, the run ends with IDCANCEL, which is how the tests
        // tell a refusal from an accepted OK.
        plat::ScopedDialogResponder responder;
        plat::ScopedMessageBoxResponder boxes;
        // Capturing by reference is sound because DoModal runs the handler before it returns,
        // while `fill` and the dialog are still alive.
        responder.On(dialog.GetTemplateId(), [&](CDialog& d) {
            fill(d);
            plat::PressDialogButton(d, IDOK);
        });
        const INT_PTR r = dialog.DoModal();
        if (result) *result = r;
        std::vector<std::string> texts;
        for (const auto& box : boxes.boxes()) texts.push_back(box.text);
        return texts;
    }
    LxMeasCond cond;
    AfterInfo after;
};

// Numbers are kept as text because they are typed into the edit fields, which also lets a case
// enter something that is no number, such as "abc".
struct FilterCase {
    const char* label;
    int type;
    const char *low, *high, *order, *fs, *result;
    const char* message;  // empty: accepted
};

TEST_F(CalcDialogs, FilterChecksOrderCutoffsAndResultInTurn) {
    // Each case breaks one rule, and the others are met so that its message is the one shown. With
    // fs 1000 the limit is 500 and itself refused. 1001 is odd, so its size alone rules it out.
    // The high-pass case puts 600 in the low field, the one its type uses, and is refused by that
    // field's range and not by the comparison with the high field. Without a readable fs there is
    // no upper limit, so 5000 passes and -1 does not.
    const FilterCase cases[] = {
        {"even order", 3, "10", "100", "4", "1000", "vc1", "次数レンジエラー [ 3 - 99 (奇数) ]"},
        {"order past 999", 3, "10", "100", "1001", "1000", "vc1", "次数レンジエラー [ 3 - 99 (奇数) ]"},
        {"order 999", 0, "10", "100", "999", "1000", "vc1", ""},
        {"cutoff at fs/2", 3, "10", "500", "5", "1000", "vc1", "カットOFF周波数エラー [ 0 < 高 < 500 ]"},
        {"cutoff 0", 0, "10", "0", "5", "1000", "vc1", "カットOFF周波数エラー [ 0 < 高 < 500 ]"},
        {"high-pass above fs/2", 4, "600", "100", "5", "1000", "vc1",
         "カットOFF周波数エラー [ 0 < 低 < 500 ]"},
        {"band of no width", 2, "100", "100", "5", "1000", "vc1", "カットOFF周波数エラー [ 低 < 高 ]"},
        {"fs no number: above 0 only", 3, "10", "5000", "5", "abc", "vc1", ""},
        {"fs no number, negative", 3, "10", "-1", "5", "abc", "vc1", "カットOFF周波数エラー [ 0 < 高 ]"},
        {"result vc0", 3, "10", "100", "5", "1000", "vc0", "仮想チャネルエラー [ vc1 - vc999 ]"},
        {"result vc1000", 3, "10", "100", "5", "1000", "vc1000", "仮想チャネルエラー [ vc1 - vc999 ]"},
        {"result ch3", 3, "10", "100", "5", "1000", "ch3", "仮想チャネルエラー [ vc?? ]"},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.label);
        FilterParams params;
        params.source = Ch(1);
        CFilterDlg dialog("OK", true);
        dialog.SetLxCondition(&cond);
        dialog.SetParams(params);
        INT_PTR result = 0;
        const std::vector<std::string> boxes = RunOk(
            dialog,
            [&](CDialog& d) {
                SelectComboData(DlgItem<CComboBox>(&d, kFilterTypeCombo), c.type, -1);
                d.SetDlgItemText(kFilterLowEdit, c.low);
                d.SetDlgItemText(kFilterHighEdit, c.high);
                d.SetDlgItemText(kFilterOrderEdit, c.order);
                d.SetDlgItemText(kFilterFsCombo, c.fs);
                d.SetDlgItemText(kFilterResultCombo, c.result);
            },
            &result);
        // The streamed boxes.front() is evaluated only when the expectation fails, that is when
        // there is a box, so an empty vector does no harm here.
        if (c.message[0] == '\0') {
            EXPECT_TRUE(boxes.empty()) << boxes.front();
            EXPECT_EQ(result, IDOK);
        } else {
            // Has to be an ASSERT: back() on an empty vector in the next check would be undefined.
            ASSERT_FALSE(boxes.empty());
            EXPECT_EQ(boxes.back(), c.message);
            EXPECT_EQ(result, IDCANCEL);
        }
    }
}

TEST_F(CalcDialogs, FilterStoresTheFieldsOnOkAndTheSliderKeepsTheOrderOdd) {
    FilterParams params;
    params.source = Ch(2);
    // A normalized cutoff is a fraction of the sampling rate. The dialog shows it in Hz, 0.1 ×
    // 1000 = 100, and stores it that way, so after OK the flag is 0 and the cutoff 100.
    params.normalized = 1;
    params.highCutoff = 0.1f;  // 100 Hz at the condition's 1 kHz
    CFilterDlg dialog("実行", true);
    dialog.SetLxCondition(&cond);
    dialog.SetParams(params);
    RunOk(dialog, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDOK), "実行");
        EXPECT_EQ(d.GetDlgItemText(kFilterFsCombo), "1000");
        EXPECT_EQ(d.GetDlgItemText(kFilterHighEdit), "100");
        EXPECT_EQ(d.GetDlgItemText(kFilterChannelEdit), "ch2");
        CWnd* slider = d.GetDlgItem(kFilterOrderSlider);
        // Imitates the slider's own notification: code and position packed in wParam, the slider's
        // handle in lParam. SendMessage returns after the dialog has handled it, so the order
        // field can be read at once.
        const auto scroll = [&](UINT code, int pos) {
            d.SendMessage(WM_HSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(slider->GetSafeHwnd()));
            return d.GetDlgItemText(kFilterOrderEdit);
        };
        // An even thumb position goes to the odd number below it: 10 gives 9 and 998 gives 997. A
        // line step adds 2, from 97 to 99.
        EXPECT_EQ(scroll(SB_THUMBTRACK, 10), "9");
        EXPECT_EQ(scroll(SB_THUMBTRACK, 97), "97");
        EXPECT_EQ(scroll(SB_LINERIGHT, 0), "99");
        EXPECT_EQ(scroll(SB_PAGERIGHT, 0), "99");  // steps stop at 99, the thumb goes on
        EXPECT_EQ(scroll(SB_THUMBPOSITION, 998), "997");
        SelectComboData(DlgItem<CComboBox>(&d, kFilterTypeCombo), 3, -1);
        d.CheckDlgButton(kFilterReverseCheck, BST_CHECKED);
        // Typed after the slider moves, so OK has to store this 7 and not the 997 the slider left.
        d.SetDlgItemText(kFilterOrderEdit, "7");
        d.SetDlgItemText(kFilterResultCombo, "vc12");
        // Ten characters more than the record keeps; the stored name is checked below to be the
        // first 60.
        d.SetDlgItemText(kFilterNameEdit, std::string(70, 'n'));
    });
    dialog.GetParams(params);
    EXPECT_EQ(params.filterType, 3);
    EXPECT_EQ(params.reverse, 1);
    EXPECT_EQ(params.normalized, 0);
    EXPECT_FLOAT_EQ(params.highCutoff, 100.0f);
    EXPECT_EQ(params.order, 7);
    EXPECT_EQ(params.source, Ch(2));
    EXPECT_EQ(params.result, MakeChannelId(kChanKindVirtual, 12));
    EXPECT_EQ(std::string(params.texts.name), std::string(60, 'n'));
}

// The plot of a fifth-order Butterworth low-pass at 100 Hz (fs 1 kHz) in dB: the curve's 513
// points, the marker and its label, and the level labels.
TEST_F(CalcDialogs, ResponsePlotDrawsTheFiltersLevelsAndItsCutoff) {
    FilterParams params;
    params.source = Ch(1);
    params.filterType = 3;
    params.highCutoff = 100.0f;
    params.order = 5;
    CFilterDlg dialog("OK", true);
    dialog.SetLxCondition(&cond);
    dialog.SetParams(params);
    dialog.plotSettings = FilterPlotSettings{};  // linear Hz axis, dB down to -90
    CRecordingDC dc;
    FilterPlotLayout layout;
    // The drawing is done while the dialog is open, into a recording DC that outlives it. The
    // layout is copied out as well, since the expected pixels are worked out after the dialog has
    // closed.
    RunOk(dialog, [&](CDialog& d) {
        static_cast<CFilterDlg&>(d).DrawPlot(dc);
        layout = static_cast<CFilterDlg&>(d).GetPlotLayout();
        EXPECT_EQ(d.GetDlgItemText(kFilterAxisRight), "500");
        EXPECT_EQ(d.GetDlgItemText(kFilterAxisUnit), "fs/2 [Hz]");
        EXPECT_EQ(d.GetDlgItemText(kFilterLevelUnit), "[dB]");
    });

    // The same response computed directly: the filtered centred impulse, Hanning window,
    // |X0|² and 4|Xk|² (up to N/2) of X / N, levels 20·log10(256·√power).
    constexpr int n = 1024;
    std::vector<float> impulse(n + 1, 0.0f), filtered(n + 1, 0.0f);
    // The impulse sits in the middle because the Hanning window falls to zero at the ends; at
    // sample 0 it would be wiped out before the transform.
    impulse[n / 2] = 1.0f;
    CButterworthFilter iir;
    // Type 3 in the dialog corresponds to this low-pass design, with the cutoff given as a
    // fraction of the rate: 100 / 1000 = 0.1. Filter and window come from the program's own code,
    // so what is computed independently is the transform, the levels and the mapping to pixels.
    ASSERT_TRUE(iir.Design(0, 0.1f, 0.0f, 5));
    iir.Filter(n, impulse.data(), filtered.data());
    std::vector<double> window(n);
    MakeHanningWindow(n, window.data());
    const double gain = FftWindowGain(kFftWindowHanning);
    const RECT& plot = layout.plot;
    const int width = plot.right - plot.left, height = plot.bottom - plot.top;
    std::vector<POINT> expected;
    // A plain Fourier sum over the 1024 samples for each k from 0 to 512, which gives the 513
    // points. Slow next to an FFT, but it does not share the code under test.
    for (int k = 0; k <= n / 2; ++k) {
        double re = 0.0, im = 0.0;
        for (int t = 0; t < n; ++t) {
            const double v = filtered[t] * window[t] * gain;
            re += v * std::cos(2 * M_PI * k * t / n);
            im -= v * std::sin(2 * M_PI * k * t / n);
        }
        // Bins above 0 stand for their mirrored half too, which doubles the amplitude and makes
        // the power four times as large. The last bin, 512, is scaled by 4 as well.
        const double power = (k == 0 ? 1.0 : 4.0) * (re * re + im * im) / (double(n) * n);
        // The factor 256 puts the pass band at 0 dB: with a window gain of 2 a unit impulse gives
        // 4·(2/1024)², whose root is 1/256.
        const double level = 20.0 * std::log10(256.0 * std::sqrt(power));
        // Bins are 500/512 Hz apart, and a pixel covers 500/width Hz. The vertical scale runs from
        // -90 to +10 dB, so in a plot 100 pixels high 0 dB lies 90 pixels above the bottom. Both
        // casts truncate, which has to match the drawing code for x to agree exactly.
        expected.push_back({plot.left + static_cast<int>(k * (500.0 / 512) / (500.0 / width)),
                            plot.bottom - static_cast<int>((level + 90.0) / (100.0 / height))});
    }

    const CRecordingDC::Call* curve = nullptr;
    const CRecordingDC::Call* marker = nullptr;
    std::vector<std::string> texts;
    for (const auto& call : dc.calls()) {
        // Colour alone does not single out the curve: black lines of two points are passed over,
        // which leaves the long polyline. The pointers stay valid because nothing more is drawn
        // into `dc` afterwards.
        if (call.op == "Polyline" && call.pen.lopnColor == RGB(0, 0, 0) && call.points.size() > 2)
            curve = &call;
        if (call.op == "Polyline" && call.pen.lopnColor == RGB(255, 0, 0)) marker = &call;
        if (call.op == "TextOut") texts.push_back(call.text);
    }
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(curve->points.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(curve->points[i].x, expected[i].x) << i;
        // One pixel of tolerance in y, since a tiny difference in the computed level can fall on
        // the other side of a pixel edge when truncated. x depends on k alone and must be equal.
        ASSERT_NEAR(curve->points[i].y, expected[i].y, 1) << i;
    }
    EXPECT_EQ(curve->clip.left, plot.left);
    EXPECT_EQ(curve->clip.bottom, plot.bottom);
    ASSERT_NE(marker, nullptr);
    // The marker is a vertical line through the full plot height at the cutoff: 100 of 500 Hz is
    // one fifth of the width, so 50 pixels in a plot 250 wide.
    EXPECT_EQ(marker->points[0].x, plot.left + static_cast<int>(100.0 / (500.0 / width)));
    EXPECT_EQ(marker->points[0].y, plot.top);
    EXPECT_EQ(marker->points[1].y, plot.bottom);
    for (const char* label : {"10", "0", "-90", "100", "fc"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
}

TEST_F(CalcDialogs, ResponsePlotWithoutUsableRateShowsFrameAndGridOnly) {
    FilterParams params;
    CFilterResponse response;
    // With a rate of 0 there is no frequency axis to compute on, so Compute reports failure. The
    // same response object is still handed to the drawing below, which has to cope with it.
    EXPECT_FALSE(response.Compute(params, 0.0, true));
    CRecordingDC dc;
    // The rectangles are made up by hand, so the drawing function runs without a dialog or its
    // controls.
    FilterPlotLayout layout{{50, 10, 250, 110}, {50, 112, 249, 140}, {10, 10, 49, 110}};
    DrawFilterResponse(dc, layout, FilterPlotSettings{}, params, response);
    // Red is the cutoff marker's colour and a polyline of more than two points would be the curve;
    // neither may be among the calls.
    for (const auto& call : dc.calls()) {
        EXPECT_NE(call.pen.lopnColor, RGB(255, 0, 0)) << call.op;
        if (call.op == "Polyline") {
            EXPECT_EQ(call.points.size(), 2u);
        }
    }
}

TEST_F(CalcDialogs, DecadeShiftKeepsTheLowestFrequencyAboveATenthAndTheRatioAtTenOrMore) {
    FilterParams params;
    params.source = Ch(1);
    CFilterDlg dialog("OK", true);
    dialog.SetLxCondition(&cond);
    dialog.SetParams(params);
    dialog.plotSettings.xLog = 1;
    RunOk(dialog, [](CDialog& d) {
        auto* spin = DlgItem<CSpinButtonCtrl>(&d, kFilterDecadeSpin);
        // Inside a lambda ASSERT returns from the lambda alone, which is enough to keep the steps
        // below from using a null spin control.
        ASSERT_NE(spin, nullptr);
        auto& filter = static_cast<CFilterDlg&>(d);
        // More steps than the range has in either direction, so each loop runs into its stop and
        // the surplus steps must change nothing. Going up from 10 the ratio passes 100 and ends at
        // 1000.
        for (int i = 0; i < 5; ++i) spin->Step(-1);
        EXPECT_DOUBLE_EQ(filter.plotSettings.logRatio, 10.0);
        for (int i = 0; i < 8; ++i) spin->Step(+1);
        EXPECT_DOUBLE_EQ(filter.plotSettings.logRatio, 1000.0);  // 500 Hz / 1000 = 0.5; / 10000 < 0.1
        EXPECT_EQ(d.GetDlgItemText(kFilterAxisLeft), "0.5");
    });
}

// `make` builds the dialog when its case runs and hands back a plain pointer; the owner is the
// test's `keep` list. `fill` types the entry under test before OK is pressed.
struct FunctionCase {
    const char* label;
    std::function<CDialog*()> make;
    std::function<void(CDialog&)> fill;
    const char* message;  // empty: accepted
};

TEST_F(CalcDialogs, FunctionDialogsRefuseWhatTheirRunsCannotUse) {
    // A virtual channel only a calculation line makes, typed as a source.
    ArithmeticInfo line;
    // No channel of the condition provides vc5; this line's result does. The resampling case that
    // names vc5 as its source is accepted on the strength of it.
    std::strcpy(line.result, "vc5");
    std::strcpy(line.assignOp, "=");
    ReplaceArithmeticLines(after, &line, 1);
    // Owns the dialogs until the end of the test, so that values stored by OK can be read after
    // the loop. Each case adds exactly one, which makes the index in `keep` equal to the index of
    // the case.
    std::vector<std::unique_ptr<CDialog>> keep;
    auto timeAvg = [&] {
        auto* d = new CTimeAvgDlg;
        d->SetLxCondition(&cond, &after, 2);
        keep.emplace_back(d);
        return static_cast<CDialog*>(d);
    };
    auto resFreq = [&] {
        auto* d = new CResFreqDlg;
        d->SetLxCondition(&cond, &after, 2);
        keep.emplace_back(d);
        return static_cast<CDialog*>(d);
    };
    auto phase = [&] {
        auto* d = new CPhaseDlg;
        d->SetLxCondition(&cond, &after, 2);
        PhaseParams p;
        p.source = Ch(1);
        p.pulseChannel = Ch(2);
        // Just outside the accepted -359 to 359. SetParams does not correct it: one case expects
        // to see 360 in the field and have OK refuse it, the next types 90 over it and passes.
        p.correctionAngle = 360;
        p.result = MakeChannelId(kChanKindVirtual, 1);
        d->SetParams(p);
        keep.emplace_back(d);
        return static_cast<CDialog*>(d);
    };
    // The returned lambda outlives this call, so it copies id and value; capturing them by
    // reference would leave it with dangling parameters.
    auto text = [](int id, const char* value) { return [=](CDialog& d) { d.SetDlgItemText(id, value); }; };
    // Selects the entry first and types afterwards, so OK judges the length under the chosen mode
    // or unit.
    auto choose = [](int id, long data, std::function<void(CDialog&)> more = nullptr) {
        return [=](CDialog& d) {
            SelectComboData(DlgItem<CComboBox>(&d, id), data, -1);
            if (more) more(d);
        };
    };
    const FunctionCase cases[] = {
        {"diff result vc0",
         [&] {
             keep.emplace_back(new CDiffDlg(true));
             return keep.back().get();
         },
         text(kDiffResult.combo, "vc0"), "仮想チャネルエラー [ vc1 - vc999 ]"},
        {"integral result ch3",
         [&] {
             keep.emplace_back(new CIntegralDlg("OK", true));
             return keep.back().get();
         },
         text(kIntegralResult.combo, "ch3"), "仮想チャネルエラー [ vc?? ]"},
        {"envelope width 0",
         [&] {
             keep.emplace_back(new CEnvelopeDlg("OK", true));
             return keep.back().get();
         },
         text(kEnvelopeWidth, "0"), "検出間隔エラー [ 間隔 > 0 ]"},
        {"rpm source unknown",
         [&] {
             auto* d = new CRpmConvDlg("");
             d->SetLxCondition(&cond, &after, 2);
             keep.emplace_back(d);
             return keep.back().get();
         },
         text(kRpmSourceEdit, "ch99"), "パルスチャネルエラー [ ch?? or vc?? ]"},
        {"resampling rate 0", resFreq, text(kResFreqRate, "0"), "変換周波数エラー [ 0 < ?? ]"},
        {"resampling rate text", resFreq, text(kResFreqRate, "abc"), "変換周波数エラー [ 0 < ?? ]"},
        {"resampling of a line's result", resFreq, text(kResFreqSourceEdit, "vc5"), ""},
        {"moving average of 3.7 points", timeAvg, text(kTimeAvgLength, "3.7"), ""},
        {"moving average of 4 points", timeAvg, text(kTimeAvgLength, "4"), "範囲エラー [ 1 < 奇数 ]"},
        {"exponential of 1.5 points", timeAvg, choose(kTimeAvgMode, 1, text(kTimeAvgLength, "1.5")),
         "範囲エラー [ 1 < ?? ]"},
        {"average over 0 ms", timeAvg, choose(kTimeAvgTimeUnit, 1, text(kTimeAvgLength, "0")),
         "範囲エラー [ 0 < ?? ]"},
        {"phase angle 360 shown, refused", phase,
         [](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(kPhaseAngle), "360"); },
         "回転角レンジエラー [ -359 - 359 ]"},
        {"phase pulse not found", phase, text(kPhaseAngle, "90"), ""},
    };
    for (const FunctionCase& c : cases) {
        SCOPED_TRACE(c.label);
        CDialog* dialog = c.make();
        INT_PTR result = 0;
        const std::vector<std::string> boxes = RunOk(*dialog, c.fill, &result);
        if (c.message[0] == '\0') {
            EXPECT_TRUE(boxes.empty()) << boxes.front();
            EXPECT_EQ(result, IDOK);
        } else {
            // Exactly one box: a refusal ends the check, and later rules do not add messages of
            // their own.
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes.back(), c.message);
            EXPECT_EQ(result, IDCANCEL);
        }
    }
    TimeAvgParams stored;
    // Index 7 is the case of 3.7 points. A case inserted before it shifts the index, and the cast
    // would then be applied to a dialog of another class. The length is stored as typed, with its
    // fraction.
    static_cast<CTimeAvgDlg&>(*keep[7]).GetParams(stored);
    EXPECT_DOUBLE_EQ(stored.length, 3.7);
}

TEST_F(CalcDialogs, PhasePulseChannelDecidesItsSettings) {
    // The array counts from 0 while channel names count from 1, so index 2 is ch3.
    cond.pMchanInfo[2].signal = 1;  // ch3 digital
    CPhaseDlg dialog;
    dialog.SetLxCondition(&cond, &after, 2);
    RunOk(dialog, [](CDialog& d) {
        // Reads the data behind the combo entries, not their texts, since the data are the edge
        // codes offered for the current pulse channel.
        auto edges = [&] {
            std::vector<long> data;
            auto* combo = DlgItem<CComboBox>(&d, kPhaseEdge);
            for (int i = 0; i < combo->GetCount(); ++i)
                data.push_back(static_cast<long>(combo->GetItemData(i)));
            return data;
        };
        EXPECT_FALSE(d.GetDlgItem(kPhaseBit)->IsWindowEnabled());  // no pulse channel yet
        d.SetDlgItemText(kPhasePulseEdit, "ch3");
        // Setting the text from code moves no focus, so the notification on which the dialog looks
        // up the pulse channel is sent by hand. A digital channel offers edges 0 to 2 and the bit
        // field; ch2, which was not made digital, offers 3 and 4 and the threshold.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(kPhasePulseEdit, EN_KILLFOCUS), 0);
        EXPECT_EQ(edges(), (std::vector<long>{0, 1, 2}));
        EXPECT_TRUE(d.GetDlgItem(kPhaseBit)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(kPhaseThreshold)->IsWindowEnabled());
        d.SetDlgItemText(kPhasePulseEdit, "ch2");
        d.SendMessage(WM_COMMAND, MAKEWPARAM(kPhasePulseEdit, EN_KILLFOCUS), 0);
        EXPECT_EQ(edges(), (std::vector<long>{3, 4}));
        EXPECT_TRUE(d.GetDlgItem(kPhaseThreshold)->IsWindowEnabled());
    });
}

TEST_F(CalcDialogs, ChooserOffersSixFunctionsAndFallsBackToTheFilter) {
    CCalcFuncDlg chooser;
    // Phase is not among the six functions on offer, so the list opens on the filter entry.
    // Choosing the fifth entry and OK must then replace this code.
    chooser.functionCode = kFuncCodePhase;
    RunOk(chooser, [](CDialog& d) {
        auto* list = DlgItem<CComboBox>(&d, kCalcFuncList);
        EXPECT_EQ(list->GetCount(), 6);
        EXPECT_EQ(list->GetLBText(list->GetCurSel()), "フィルター");
        list->SetCurSel(4);
    });
    EXPECT_EQ(chooser.functionCode, kFuncCodeCvtRpm);
}

}  // namespace
