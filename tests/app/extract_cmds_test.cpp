// Data > 抽出, Data > 音再生 and their saves through the real program window, on a record
// rewritten to known sines: 10 kHz, ch1 = 2.0·sin 50 Hz, ch2 = 1.0·sin 200 Hz (others 0).
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "app/extraction_dlg.h"
#include "app/sound_play_dlg.h"
#include "app/text_table_dlg.h"
#include "data/files/data_file.h"
#include "data/util/channel_id.h"
#include "fake_view_graph.h"
#include "fake_wave_audio.h"
#include "graph/core/display_notice.h"
#include "graph/core/graph_factory.h"
#include "graph/core/multi_view.h"
#include "graph/core/notice_codes.h"
#include "graph/core/view_set.h"
#include "graph/spectrum/fft2d_graph.h"
#include "graph/timeseries/ty_graph_settings.h"
#include "manager/view_types.h"
#include "platform/gui/common_dialogs.h"
#include "platform/wave_audio.h"
#include "res/command_ids.h"
#include "res/extract_dialogs.h"
#include "res/resources.h"
#include "road_fixture.h"
#include "support/temp_dir.h"

namespace {

// Low byte first. The bytes go through unsigned char because a plain char of 0x80 or more could be
// negative and spill ones into the high byte. Bytes 10 27 (hex) give 0x2710, or 10000. The caller
// makes sure that at + 1 lies inside the string.
std::uint16_t U16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}
// The upper half is widened before the shift, since a 16-bit value would be promoted to int and
// could overflow its sign bit. Bytes 44 AC 00 00 (hex) give 44100.
std::uint32_t U32(const std::string& b, std::size_t at) {
    return U16(b, at) | static_cast<std::uint32_t>(U16(b, at + 2)) << 16;
}

// A WAVE file read by the book: RIFF header, "fmt " and "data" chunks, 16-bit samples.
struct Wave {
    // Set only after both chunks were found and every size agreed with the file. When it is false
    // the other fields may be partly filled and mean nothing.
    bool ok = false;
    int format = 0, channels = 0, bits = 0, blockAlign = 0;
    std::uint32_t rate = 0, byteRate = 0;
    std::vector<std::int16_t> samples;
    std::size_t Frames() const { return channels ? samples.size() / channels : 0; }
};

Wave ReadWave(const std::string& path) {
    Wave w;
    const std::string b = mvxtest::ReadBytes(path);
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return w;
    // The RIFF size leaves out its own first 8 bytes, so a file of 20044 bytes has to state 20036.
    // A header written before the length was known and never updated fails here.
    if (U32(b, 4) != b.size() - 8) return w;
    bool fmt = false, data = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const std::uint32_t size = U32(b, at + 4);
        // A chunk that claims more bytes than the file has left ends the reading with ok still
        // false.
        if (at + 8 + size > b.size()) return w;
        if (id == "fmt ") {
            w.format = U16(b, at + 8);
            w.channels = U16(b, at + 10);
            w.rate = U32(b, at + 12);
            w.byteRate = U32(b, at + 16);
            w.blockAlign = U16(b, at + 20);
            w.bits = U16(b, at + 22);
            fmt = true;
        } else if (id == "data") {
            for (std::size_t i = 0; i + 1 < size; i += 2)
                w.samples.push_back(static_cast<std::int16_t>(U16(b, at + 8 + i)));
            data = true;
        }
        // Chunks start on even offsets, so an odd size is followed by one padding byte: a chunk of
        // 5 bytes moves the position on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    w.ok = fmt && data;
    return w;
}

class ExtractCmdsTest : public RoadTest {
protected:
    // Takes the audio service away for every test of this class, so none depends on the machine's
    // sound device. A test that wants to play installs its own fake afterwards.
    void SetUp() override {
        RoadTest::SetUp();
        previousAudio = plat::SetWaveAudioService(nullptr);
    }
    void TearDown() override {
        // The service is process-wide, so the previous one goes back, or later tests would run
        // without it.
        plat::SetWaveAudioService(previousAudio);
        RoadTest::TearDown();
    }

    // Records one trigger and rewrites it to `rows` rows of the two sines at `rate`, then opens
    // it through the frame on the main T-Y view.
    void OpenSines(double rate, int rows) {
        ASSERT_TRUE(RecordOneTrigger("SN"));
        const std::string path = dataDir.File("SN_0000_M000.MXD");
        DataFileHeader header;
        CDataFile file;
        ASSERT_NE(file.Open(path.c_str(), "rb"), nullptr);
        // The recorded header is kept as a template: opening the file with "wb" further down
        // empties it, and from then on this copy is the only one.
        ASSERT_EQ(file.ReadHeader(header), 0);
        file.Close();
        ASSERT_GE(header.numOfChannel, 2);
        // Row count and rate are changed in the file header, and the rate in every channel as
        // well, because each channel carries its own and the two must agree.
        header.dataCount = rows;
        header.samplingRate = rate;
        for (int k = 0; k < header.numOfChannel; ++k) {
            header.pDataChannel[k].samplingRate = rate;
            header.pDataChannel[k].inputConvA = 1e-4;  // 20000 counts = 2.0
            header.pDataChannel[k].inputConvB = 0.0;
        }
        std::string bytes;
        for (int r = 0; r < rows; ++r) {
            const double t = r / rate;
            for (int k = 0; k < header.numOfChannel; ++k) {
                double value = 0.0;
                if (k == 0) value = 2.0 * std::sin(2 * std::numbers::pi * 50 * t);
                if (k == 1) value = 1.0 * std::sin(2 * std::numbers::pi * 200 * t);
                // The inverse of the 1e-4 conversion set above. The largest value, 2.0, becomes
                // 20000 and stays within the 16-bit limit of 32767.
                const auto count = static_cast<std::int16_t>(std::lround(value * 1e4));
                // Samples lie row by row, one per channel, each as wide as its channel states. The
                // count fills the first two bytes and any further ones stay zero.
                std::string sample(static_cast<std::size_t>(header.pDataChannel[k].size), '\0');
                sample.replace(0, 2, reinterpret_cast<const char*>(&count), 2);
                bytes += sample;
            }
        }
        ASSERT_NE(file.Open(path.c_str(), "wb"), nullptr);
        ASSERT_EQ(file.WriteHeader(header), 0);
        ASSERT_EQ(file.WriteData(bytes.data(), static_cast<std::int64_t>(bytes.size())),
                  static_cast<std::int64_t>(bytes.size()));
        ASSERT_EQ(file.Close(), 0);
        // Opened again through the frame, because what the program holds from the recording is the
        // data from before the rewrite.
        ASSERT_TRUE(frame->OpenDataFile(path.c_str()));
        ASSERT_EQ(app.currentViewSet->GetCurrentIndex(), 0);
        // These are the channel identifiers used in combos and tables, not the positions 0 and 1
        // in the file.
        ch1 = header.pDataChannel[0].chanIndex;
        ch2 = header.pDataChannel[1].chanIndex;
    }

    // Puts the main T-Y graph's cursors at `from` and `to` ms.
    void SetCursors(double from, double to) {
        // The notice carries the address of this local, so the bar is valid only until SendNotice
        // returns. Call it after OpenSines, which checks that the main view is the current one.
        TimeRangeBar bar;
        bar.rangeBarOff = 0;
        bar.rangeStart = from;
        bar.rangeEnd = to;
        app.currentViewSet->SendNotice(
            DisplayNotice{frame->m_hWnd, kNoticeRangeSet, reinterpret_cast<WPARAM>(&bar)});
    }

    static std::string Label(int channel) {
        char label[32] = {};
        FormatChannelName(label, channel);
        return label;
    }

    std::string PickupPath() const {
        // The table's working file sits beside the sound's and differs only after the last dot: a
        // wavePath of /t/a.wav gives /t/a.MvxPickup.csv.
        std::string path = app.wavePath;
        return path.substr(0, path.rfind('.')) + ".MvxPickup.csv";
    }

    plat::WaveAudioService* previousAudio = nullptr;
    int ch1 = -1, ch2 = -1;
};

// A save dialog answered with `target`.
plat::ScopedCommonDialogResponder::Answer SaveAs(const std::string& target) {
    // The target is captured by value because the returned function is called long after this one
    // has ended.
    return [target](plat::CommonDialogRequest& request) {
        request.paths = {target};
        return true;
    };
}

// Selects the item of channel `channel` in combo `id`, as the user would.
void ChooseChannel(CDialog& d, int id, int channel) {
    // Items are matched by their data, which holds the channel identifier, not by position or
    // text. If no item matches, the selection silently stays as it was.
    auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(id));
    for (int i = 0; i < combo->GetCount(); ++i)
        if (static_cast<int>(combo->GetItemData(i)) == channel) combo->Choose(i);
}

// The table as the dialog shows it, and whether its working file was there meanwhile.
struct ShownTable {
    std::vector<std::vector<std::string>> rows;
    std::string caption;
    bool fileThere = false;
};

// Has to be called while the dialog is open, from inside its responder. Everything is copied out,
// so the checks can run after the dialog has closed, and the working file's presence is noted at
// the one time it should exist.
ShownTable ReadTable(CTextTableDlg& dialog) {
    ShownTable shown;
    CReportListCtrl& list = dialog.Table();
    for (int r = 0; r < list.GetItemCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < list.GetColumnCount(); ++c) row.push_back(list.GetItemText(r, c));
        shown.rows.push_back(row);
    }
    shown.caption = dialog.GetWindowText();
    shown.fileThere = plat::FileExists(dialog.path);
    return shown;
}

// The pointer refers into the table passed in and is valid only as long as that table; a null
// result means no row starts with the text.
const std::vector<std::string>* RowOf(const ShownTable& table, const std::string& first) {
    for (const auto& row : table.rows)
        if (!row.empty() && row[0] == first) return &row;
    return nullptr;
}

TEST_F(ExtractCmdsTest, AllDataTablesShowTheSinesStatisticsAndCloseWritesNothing) {
    // One second of data holds exactly 50 periods of ch1, 200 rows each. The peaks fall on rows,
    // the mean cancels to 0 and the rms is 2 / √2, about 1.414.
    OpenSines(10000.0, 10000);
    struct Case {
        int item;  // of the kind combo
        // Counted from 0. The first kind has maximum, minimum and mean in columns 5, 6 and 7,
        // while the rms kind has its value in column 4.
        int column;
        double expected;
        double tolerance;
    };
    // Maximum and minimum of ch1 within 0.1 %, its mean within 0.01, its rms within 0.5 %.
    const Case cases[] = {
        {0, 5, 2.0, 0.002}, {0, 6, -2.0, 0.002}, {0, 7, 0.0, 0.01}, {3, 4, std::sqrt(2.0), 0.007}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kIdExtractionDlg, [&](CDialog& d) {
            dynamic_cast<CComboBox*>(d.GetDlgItem(kIdExtractionKind))->Choose(c.item);
            plat::PressDialogButton(d, IDOK);
        });
        ShownTable shown;
        dialogs.On(kIdTextTableDlg, [&](CDialog& d) {
            shown = ReadTable(dynamic_cast<CTextTableDlg&>(d));
            plat::PressDialogButton(d, IDCANCEL);
        });
        plat::ScopedMessageBoxResponder boxes;
        // Answers every save dialog as cancelled; it is here only to record whether one was asked
        // for.
        plat::ScopedCommonDialogResponder files([](plat::CommonDialogRequest&) { return false; });
        Command(kCmdExtractAll);
        EXPECT_TRUE(boxes.boxes().empty());
        EXPECT_TRUE(shown.fileThere);
        EXPECT_EQ(shown.caption, "抽出 [全ﾃﾞｰﾀ]");
        const auto* row = RowOf(shown, Label(ch1));
        ASSERT_NE(row, nullptr);
        ASSERT_GT(row->size(), static_cast<std::size_t>(c.column));
        EXPECT_NEAR(std::stod((*row)[c.column]), c.expected, c.tolerance) << (*row)[c.column];
        // 閉じる: no save dialog, no file, and the working file is gone.
        EXPECT_TRUE(files.asked().empty());
        EXPECT_FALSE(plat::FileExists(PickupPath()));
    }
    // The last case chose item 3 of the combo, yet 5 is stored: the setting keeps the number of
    // the kind, not its place in the list.
    EXPECT_EQ(app.PickupDataLine, 5);
}

TEST_F(ExtractCmdsTest, EveryTableColumnIsTitledAndScrollsIntoView) {
    OpenSines(10000.0, 1000);
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIdExtractionDlg, [](CDialog& d) {
        dynamic_cast<CComboBox*>(d.GetDlgItem(kIdExtractionKind))->Choose(0);  // up to 平均
        plat::PressDialogButton(d, IDOK);
    });
    std::vector<std::string> titles;
    int meanColumn = -1;
    int overhang = 0;
    RECT before{}, after{}, client{};
    dialogs.On(kIdTextTableDlg, [&](CDialog& d) {
        CReportListCtrl& list = dynamic_cast<CTextTableDlg&>(d).Table();
        for (int c = 0; c < list.GetColumnCount(); ++c) titles.push_back(list.GetColumnText(c));
        // Other lines may come before the column headings, so the heading row is looked up by its
        // "No" cell, and the search stops at the first match.
        int header = -1;
        for (int r = 0; r < list.GetItemCount() && header < 0; ++r)
            if (list.GetItemText(r, 0) == "No") header = r;
        ASSERT_GE(header, 0);
        for (int c = 0; c < list.GetColumnCount(); ++c)
            if (list.GetItemText(header, c) == "平均") meanColumn = c;
        list.GetClientRect(&client);
        list.GetItemRect(header, &before, LVIR_BOUNDS);
        // How far the row reaches past the visible part. With a row ending at 900 in a list 600
        // wide this is 300, and after scrolling the row has to end between 584 and 600.
        overhang = before.right - client.right;
        // As far right as the columns go: the last one ends inside the list.
        list.Scroll(SIZE{before.right, 0});
        list.GetItemRect(header, &after, LVIR_BOUNDS);
        plat::PressDialogButton(d, IDCANCEL);
    });
    plat::ScopedMessageBoxResponder boxes;
    Command(kCmdExtractAll);
    ASSERT_EQ(titles.size(), 8u);
    for (std::size_t c = 0; c < titles.size(); ++c) EXPECT_EQ(titles[c], std::to_string(c + 1));
    EXPECT_EQ(meanColumn, 7);
    // The table is wider than the dialog's list, which is why it scrolls.
    EXPECT_GT(overhang, 0);
    EXPECT_LT(after.left, before.left);
    EXPECT_LE(after.right, client.right);
    EXPECT_GE(after.right, client.right - 16);  // at most a vertical bar's width short of the edge
}

TEST_F(ExtractCmdsTest, RangeTableStatesTheCursorsAndSavesTheTableToTheChosenFile) {
    OpenSines(10000.0, 10000);
    SetCursors(100.0, 600.0);
    mvxtest::TempDir out;
    const std::string target = out.File("table.csv");
    // The target exists beforehand so that the save has to replace it. The question about that
    // belongs to the file dialog, hence the flag checked below and no message box from the
    // program.
    ASSERT_TRUE(mvxtest::WriteBytes(target, "old"));
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIdExtractionDlg, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
    ShownTable shown;
    dialogs.On(kIdTextTableDlg, [&](CDialog& d) {
        shown = ReadTable(dynamic_cast<CTextTableDlg&>(d));
        plat::PressDialogButton(d, IDOK);
    });
    plat::ScopedMessageBoxResponder boxes;
    plat::ScopedCommonDialogResponder files(SaveAs(target));
    Command(kCmdExtractRange);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(shown.caption, "抽出 [指定範囲]");
    const auto* range = RowOf(shown, "時間範囲(ms)");
    ASSERT_NE(range, nullptr);
    ASSERT_GE(range->size(), 4u);
    // Only the first four cells are compared, because a row is as long as the table has columns
    // and the rest is filler. The size check above keeps the end iterator inside the row.
    EXPECT_EQ(std::vector<std::string>(range->begin(), range->begin() + 4),
              (std::vector<std::string>{"時間範囲(ms)", "100.000", "<->", "600.000"}));
    ASSERT_EQ(files.asked().size(), 1u);
    EXPECT_EQ(files.asked()[0].title, "CSVファイルを保存");
    EXPECT_EQ(files.asked()[0].initialName, "SN_0000_M000.Pickup.TY.CSV");
    EXPECT_NE(files.asked()[0].flags & OFN_OVERWRITEPROMPT, 0u);
    // The saved table is the one shown, line for line.
    const std::string saved = mvxtest::ReadBytes(target);
    EXPECT_NE(saved.find("時間範囲(ms),100.000,<->,600.000"), std::string::npos);
    // The exact folder listing also shows that the save left no temporary file beside the target.
    EXPECT_EQ(out.Names(), std::vector<std::string>{"table.csv"});
    EXPECT_EQ(app.PickupPath, out.path());
    EXPECT_FALSE(plat::FileExists(PickupPath()));
}

TEST_F(ExtractCmdsTest, ExtractionDialogRefusesABadPeakCoefficientAndHidesPanelsForRms) {
    OpenSines(10000.0, 1000);
    app.PickupDataLine = 4;  // not offered: the first kind is selected
    plat::ScopedDialogResponder dialogs;
    bool stayedOpen = false, rmsHidesBoth = false, peakShowsPanel = false;
    int selected = -1;
    dialogs.On(kIdExtractionDlg, [&](CDialog& d) {
        auto& dialog = dynamic_cast<CExtractionDlg&>(d);
        d.ShowWindow(SW_SHOW);  // the panels' visibility needs a shown dialog
        auto* kinds = dynamic_cast<CComboBox*>(d.GetDlgItem(kIdExtractionKind));
        selected = kinds->GetCurSel();
        kinds->Choose(2);  // "ﾋﾟｰｸ"
        peakShowsPanel = dialog.PeakPanel().IsWindowVisible() && !dialog.FramePanel().IsWindowVisible();
        // With the peak kind a coefficient of 0 is refused without a message and the dialog stays
        // open. The bad text is left in the field on purpose for the next step.
        dialog.PeakPanel().SetDlgItemText(kIdPeakPanelCoef, "0");
        plat::PressDialogButton(d, IDOK);
        stayedOpen = !d.HasEnded();
        kinds->Choose(3);  // "実効値(rms)" closes without checks
        rmsHidesBoth = !dialog.PeakPanel().IsWindowVisible() && !dialog.FramePanel().IsWindowVisible();
        plat::PressDialogButton(d, IDOK);
    });
    dialogs.On(kIdTextTableDlg, [](CDialog& d) { plat::PressDialogButton(d, IDCANCEL); });
    plat::ScopedMessageBoxResponder boxes;
    Command(kCmdExtractAll);
    EXPECT_EQ(selected, 0);
    EXPECT_TRUE(peakShowsPanel);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(rmsHidesBoth);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(app.PickupDataLine, 5);
    // The 0 was still in the hidden panel when OK closed the dialog with the rms kind. It was
    // neither checked nor stored, so the coefficient is still 2.
    EXPECT_EQ(app.PeakDetectCoef, 2);
}

TEST_F(ExtractCmdsTest, FftPaneGetsTheStoredKindWithoutTheSettingsDialog) {
    OpenSines(10000.0, 10000);
    CFft2DGraph* fft = SelectedFftPane();
    ASSERT_NE(fft, nullptr);
    // The pane must analyse a channel that carries a signal, so it is pointed at ch1 directly in
    // its settings.
    fft->settings().analysis.channel = ch1;
    plat::ScopedDialogResponder dialogs;
    ShownTable shown;
    dialogs.On(kIdTextTableDlg, [&](CDialog& d) {
        shown = ReadTable(dynamic_cast<CTextTableDlg&>(d));
        plat::PressDialogButton(d, IDCANCEL);
    });
    plat::ScopedMessageBoxResponder boxes;
    Command(kCmdExtractAll);
    for (const auto& box : boxes.boxes()) ADD_FAILURE() << box.text;
    // No answer is prepared for the settings dialog, and exactly one dialog may have been asked
    // for: the table itself.
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].templateId, kIdTextTableDlg);
    EXPECT_TRUE(shown.fileThere);
    EXPECT_FALSE(shown.rows.empty());
    EXPECT_FALSE(plat::FileExists(PickupPath()));
}

TEST_F(ExtractCmdsTest, SaveWritesTheCursorRangeAsStereoWaveOnOneScale) {
    OpenSines(10000.0, 10000);
    // At 10 kHz, 100 to 600 ms covers rows 1000 to 5999, which makes the 5000 frames expected
    // below. Two channels of 2 bytes give a block of 4 bytes and 40000 bytes per second.
    SetCursors(100.0, 600.0);
    mvxtest::TempDir out;
    const std::string target = out.File("sound.wav");
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIdSoundPlayDlg, [&](CDialog& d) {
        dynamic_cast<CButton*>(d.GetDlgItem(kIdSoundStereo))->Click();
        ChooseChannel(d, kIdSoundLeft, ch1);
        ChooseChannel(d, kIdSoundRight, ch2);
        plat::PressDialogButton(d, IDOK);
    });
    plat::ScopedMessageBoxResponder boxes;
    plat::ScopedCommonDialogResponder files(SaveAs(target));
    Command(kCmdSoundPlayback);
    EXPECT_TRUE(boxes.boxes().empty());
    ASSERT_EQ(files.asked().size(), 1u);
    EXPECT_EQ(files.asked()[0].title, "WAVEファイルを保存");
    EXPECT_EQ(files.asked()[0].initialName, "SN_0000_M000.WAV");
    const Wave wave = ReadWave(target);
    ASSERT_TRUE(wave.ok);
    EXPECT_EQ(wave.format, 1);
    EXPECT_EQ(wave.channels, 2);
    EXPECT_EQ(wave.bits, 16);
    EXPECT_EQ(wave.rate, 10000u);
    EXPECT_EQ(wave.blockAlign, 4);
    EXPECT_EQ(wave.byteRate, 40000u);
    ASSERT_EQ(wave.Frames(), 5000u);
    // One scale for both sides: ch1's ±2 reach ±32000, ch2's ±1 half of it.
    for (std::size_t i = 0; i < wave.Frames(); ++i) {
        // Frame 0 is row 1000, so the phase counts from the start of the record, not of the range.
        // Frame 50 lies at 0.105 s, where ch1 is at its peak of 32000 and ch2 crosses 0. One
        // recorded count equals 1.6 steps of the output, so rounding twice costs about 1.3, within
        // the 3 allowed.
        const double t = (1000.0 + static_cast<double>(i)) / 10000.0;
        ASSERT_NEAR(wave.samples[2 * i], 32000.0 * std::sin(2 * std::numbers::pi * 50 * t), 3.0) << i;
        ASSERT_NEAR(wave.samples[2 * i + 1], 16000.0 * std::sin(2 * std::numbers::pi * 200 * t), 3.0) << i;
    }
    EXPECT_EQ(app.soundStereo, 1);
    EXPECT_EQ(app.soundLeftChannel, ch1);
    EXPECT_EQ(app.soundRightChannel, ch2);
    // Two settings differ only in the case of a letter: WavePath is the folder of the last save,
    // wavePath the working file, which must be gone afterwards.
    EXPECT_EQ(app.WavePath, out.path());
    EXPECT_EQ(out.Names(), std::vector<std::string>{"sound.wav"});
    EXPECT_FALSE(plat::FileExists(app.wavePath));
}

TEST_F(ExtractCmdsTest, RecordingOf96kHzIsSavedAt44100Hz) {
    OpenSines(96000.0, 96000);
    SetCursors(100.0, 600.0);
    mvxtest::TempDir out;
    const std::string target = out.File("fast.wav");
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIdSoundPlayDlg, [&](CDialog& d) {
        dynamic_cast<CButton*>(d.GetDlgItem(kIdSoundMono))->Click();
        plat::PressDialogButton(d, IDOK);
    });
    plat::ScopedMessageBoxResponder boxes;
    plat::ScopedCommonDialogResponder files(SaveAs(target));
    Command(kCmdSoundPlayback);
    const Wave wave = ReadWave(target);
    ASSERT_TRUE(wave.ok);
    EXPECT_EQ(wave.channels, 1);
    EXPECT_EQ(wave.rate, 44100u);
    // Half a second is 48000 rows at the recorded rate and 44100 / 2 = 22050 frames at the output
    // rate; one frame either way is left for rounding at the ends.
    EXPECT_NEAR(static_cast<double>(wave.Frames()), 22050.0, 1.0);
}

TEST_F(ExtractCmdsTest, PlayTellsTheGraphStartPositionsAndStopAndRepeatsUntilStopped) {
    OpenSines(10000.0, 10000);
    // The current view records the replay notices and answers the cursor range.
    std::vector<SeenNotice> seen;
    auto view = std::make_unique<FakeViewGraph>(&seen, kViewMainTy, "TY", 0);
    std::int32_t range[10] = {};
    const double from = 100.0, to = 600.0;
    // The two doubles start at the second and fourth 32-bit words of the answer. They are copied
    // bytewise because those places need not be aligned for a double. The array has to outlive the
    // dialog, as the view hands out its address.
    std::memcpy(range + 1, &from, sizeof from);
    std::memcpy(range + 3, &to, sizeof to);
    view->answer = reinterpret_cast<intptr_t>(range);
    app.currentViewSet->AddView(std::move(view));
    app.currentViewSet->SetCurrentView(app.currentViewSet->GetViewCount() - 1);
    FakeAudio audio;
    plat::SetWaveAudioService(&audio);

    // Builds a fresh list from the log at each call, keeping only replay notices sent to a single
    // view, so that earlier snapshots can be compared with later ones.
    auto replay = [&] {
        std::vector<std::pair<UINT, WPARAM>> codes;
        for (const SeenNotice& n : seen)
            if (n.way == "send" && n.code >= kNoticeReplayStart && n.code <= kNoticeReplayAdvance)
                codes.emplace_back(n.code, n.wParam);
        return codes;
    };
    std::vector<int> enabledWhilePlaying;
    bool stopIdleDisabled = false, playIdleEnabled = false;
    std::vector<std::pair<UINT, WPARAM>> beforeRepeat, afterRepeat;
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIdSoundPlayDlg, [&](CDialog& d) {
        auto& dialog = dynamic_cast<CSoundPlayDlg&>(d);
        stopIdleDisabled = !d.GetDlgItem(kIdSoundStop)->IsWindowEnabled();
        dynamic_cast<CButton*>(d.GetDlgItem(kIdSoundRepeat))->Click();
        dynamic_cast<CButton*>(d.GetDlgItem(kIdSoundPlay))->Click();
        ASSERT_TRUE(dialog.IsPlaying());
        // Every control of the dialog is tried, and only Stop may be usable during playback; even
        // OK and Cancel are locked.
        for (int id : {kIdSoundMono, kIdSoundStereo, kIdSoundLeft, kIdSoundRight, kIdSoundRepeat,
                       kIdSoundPlay, kIdSoundStop, IDOK, IDCANCEL})
            if (d.GetDlgItem(id)->IsWindowEnabled()) enabledWhilePlaying.push_back(id);
        // Set after Play, so the start notice still carries the range's 100 and only the timer's
        // notices carry 120. The position is passed on as it is, without adding the start.
        audio.position = 120;
        // A few ticks of the 50 ms timer, however busy the machine is.
        PumpUntil([&] { return replay().size() >= 3; });
        // The device's end: with repeat on the sound starts again.
        beforeRepeat = replay();
        d.SendMessage(MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, static_cast<LPARAM>(audio.lastId));
        // No messages are pumped between the two snapshots, so the timer cannot slip in a notice:
        // the difference is exactly the end of the first round and the start of the second.
        afterRepeat = replay();
        ASSERT_TRUE(dialog.IsPlaying());
        dynamic_cast<CButton*>(d.GetDlgItem(kIdSoundStop))->Click();
        playIdleEnabled =
            d.GetDlgItem(kIdSoundPlay)->IsWindowEnabled() && !d.GetDlgItem(kIdSoundStop)->IsWindowEnabled();
        plat::PressDialogButton(d, IDCANCEL);
    });
    plat::ScopedMessageBoxResponder boxes;
    Command(kCmdSoundPlayback);
    for (const auto& box : boxes.boxes()) ADD_FAILURE() << box.text;
    EXPECT_TRUE(stopIdleDisabled);
    EXPECT_EQ(enabledWhilePlaying, std::vector<int>{kIdSoundStop});
    EXPECT_TRUE(playIdleEnabled);
    EXPECT_EQ(audio.frames, 5000u);
    ASSERT_GE(beforeRepeat.size(), 3u);  // 19, then 21 every 50 ms
    EXPECT_EQ(beforeRepeat[0], (std::pair<UINT, WPARAM>{kNoticeReplayStart, 100}));
    for (std::size_t i = 1; i < beforeRepeat.size(); ++i)
        EXPECT_EQ(beforeRepeat[i], (std::pair<UINT, WPARAM>{kNoticeReplayAdvance, 120}));
    ASSERT_EQ(afterRepeat.size(), beforeRepeat.size() + 2);
    EXPECT_EQ(afterRepeat[beforeRepeat.size()].first, kNoticeReplayEnd);
    EXPECT_EQ(afterRepeat[beforeRepeat.size() + 1], (std::pair<UINT, WPARAM>{kNoticeReplayStart, 100}));
    const auto all = replay();
    EXPECT_EQ(all.back().first, kNoticeReplayEnd);
    // One opening for the first round and one for the repeat, each matched by a close.
    EXPECT_EQ(audio.opens, 2);
    EXPECT_EQ(audio.closes, 2);
    EXPECT_FALSE(plat::FileExists(app.wavePath));
}

TEST_F(ExtractCmdsTest, WithoutAudioDevicePlayFailsAndSaveStillWorks) {
    OpenSines(10000.0, 10000);
    SetCursors(100.0, 600.0);
    mvxtest::TempDir out;
    const std::string target = out.File("s.wav");
    plat::ScopedDialogResponder dialogs;
    // Starts as true so that the check fails if the dialog never ran.
    bool playing = true;
    dialogs.On(kIdSoundPlayDlg, [&](CDialog& d) {
        dynamic_cast<CButton*>(d.GetDlgItem(kIdSoundPlay))->Click();
        // A failed start must not leave the dialog locked: it may not count as playing, and Play
        // has to be usable again before the save is tried.
        playing =
            dynamic_cast<CSoundPlayDlg&>(d).IsPlaying() || !d.GetDlgItem(kIdSoundPlay)->IsWindowEnabled();
        plat::PressDialogButton(d, IDOK);
    });
    plat::ScopedMessageBoxResponder boxes;
    plat::ScopedCommonDialogResponder files(SaveAs(target));
    Command(kCmdSoundPlayback);
    EXPECT_FALSE(playing);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "WAVEの再生に失敗しました\n[ " + app.wavePath + " ]");
    EXPECT_TRUE(ReadWave(target).ok);
}

TEST_F(ExtractCmdsTest, SoundRefusesAnEmptyRangeAndStereoOfDifferentRates) {
    OpenSines(10000.0, 1000);
    struct Case {
        double from, to;
        bool stereo;
        std::string message;  // empty: saved
    };
    // Built after OpenSines, from the working file's path that the message is expected to name.
    const std::string creation = "WAVEファイル作成に失敗しました\n[ " + app.wavePath + " ]";
    // Past the data's end (100 ms) nothing is left; a range partly past it is cut.
    const Case cases[] = {
        {150.0, 300.0, false, "時間範囲エラー"}, {50.0, 300.0, false, ""}, {0.0, 50.0, true, creation}};
    // ch2 as if sampled at half the rate: one rate for both sides would play it too fast.
    int header = -1, column = -1;
    ASSERT_GE(app.currentDataManager->FindDataChannel(&header, &column, ch2), 0);
    // Changed in memory only. The mono cases are unaffected, as they do not use ch2; the stereo
    // case has to fail while the sound is being created, before a file name is asked for.
    app.currentDataManager->GetDataChannel(header, column)->samplingRate = 5000.0;
    for (const Case& c : cases) {
        SetCursors(c.from, c.to);
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kIdSoundPlayDlg, [&](CDialog& d) {
            if (c.stereo) {
                dynamic_cast<CButton*>(d.GetDlgItem(kIdSoundStereo))->Click();
                ChooseChannel(d, kIdSoundRight, ch2);
            } else {
                dynamic_cast<CButton*>(d.GetDlgItem(kIdSoundMono))->Click();
            }
            plat::PressDialogButton(d, IDOK);
        });
        plat::ScopedMessageBoxResponder boxes;
        // The save dialog is cancelled in every case. Reaching it at all is the sign that the
        // sound was made, and the working file has to disappear after a cancel too.
        plat::ScopedCommonDialogResponder files([](plat::CommonDialogRequest&) { return false; });
        Command(kCmdSoundPlayback);
        if (!c.message.empty()) {
            ASSERT_EQ(boxes.boxes().size(), 1u);
            EXPECT_EQ(boxes.boxes()[0].text, c.message);
            EXPECT_TRUE(files.asked().empty());
        } else {
            EXPECT_TRUE(boxes.boxes().empty());
            EXPECT_EQ(files.asked().size(), 1u);
        }
        EXPECT_FALSE(plat::FileExists(app.wavePath));
    }
}

TEST_F(ExtractCmdsTest, AFailedCopyIsReportedWithItsPathAndLeavesNothing) {
    OpenSines(10000.0, 10000);
    SetCursors(100.0, 600.0);
    mvxtest::TempDir out;
    // This folder is never created, so copying into it fails although the working file was made
    // without trouble.
    const std::string missing = out.File("gone");
    struct Case {
        UINT command;
        UINT dialog;
        std::string target;
    };
    const Case cases[] = {{kCmdExtractAll, kIdTextTableDlg, missing + "/t.csv"},
                          {kCmdSoundPlayback, kIdSoundPlayDlg, missing + "/s.wav"}};
    for (const Case& c : cases) {
        plat::ScopedDialogResponder dialogs;
        // Only the table command asks this dialog first; for the sound command the answer stays
        // unused.
        dialogs.On(kIdExtractionDlg, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
        dialogs.On(c.dialog, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
        plat::ScopedMessageBoxResponder boxes;
        plat::ScopedCommonDialogResponder files(SaveAs(c.target));
        Command(c.command);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_NE(boxes.boxes()[0].text.find(c.target), std::string::npos) << boxes.boxes()[0].text;
        EXPECT_TRUE(out.Names().empty());
        EXPECT_FALSE(plat::FileExists(app.wavePath));
        EXPECT_FALSE(plat::FileExists(PickupPath()));
    }
}

TEST_F(ExtractCmdsTest, TextTableKeepsEmptyFieldsDropsATrailingOneAndReadsWholeLines) {
    mvxtest::TempDir dir;
    const std::string path = dir.File("t.csv");
    const std::string longField(1500, 'x');
    // Four lines: an empty field in the middle, a trailing comma, an empty line, and a field of
    // 1500 characters that must arrive in one piece.
    ASSERT_TRUE(mvxtest::WriteBytes(path, "a,,c\r\nd,e,\r\n\r\n" + longField + ",z\r\n"));
    CTextTableDlg table("t", frame);
    table.path = path;
    ShownTable shown;
    bool okHidden = false;
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIdTextTableDlg, [&](CDialog& d) {
        d.ShowWindow(SW_SHOW);
        okHidden = !d.GetDlgItem(IDOK)->IsWindowVisible();
        shown = ReadTable(dynamic_cast<CTextTableDlg&>(d));
    });
    table.DoModal();
    EXPECT_TRUE(okHidden);  // no OK text: only 閉じる
    ASSERT_EQ(shown.rows.size(), 4u);
    EXPECT_EQ(shown.rows[0], (std::vector<std::string>{"a", "", "c"}));
    EXPECT_EQ(shown.rows[1],
              (std::vector<std::string>{"d", "e", ""}));  // two fields; the table has three columns
    // An empty line keeps its place as a row and shows a single space in its first cell.
    EXPECT_EQ(shown.rows[2][0], " ");
    EXPECT_EQ(shown.rows[3][0], longField);
    EXPECT_EQ(shown.rows[3][1], "z");
}

}  // namespace
