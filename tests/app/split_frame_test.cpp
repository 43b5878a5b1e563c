// Data > 分割 > 指定範囲 and ﾄﾘｶﾞｰ through the real window, on a record of 1 kHz rewritten so
// that ch2 counts its own rows (each cut shows where it came from) and ch1 carries the pulses
// the trigger split looks for.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "condition/field_edit.h"
#include "condition/trigger_page.h"
#include "data/condition/after_info.h"
#include "data/files/data_file.h"
#include "data/util/channel_id.h"
#include "data/util/path.h"
#include "fake_view_graph.h"
#include "graph/core/display_notice.h"
#include "graph/core/notice_codes.h"
#include "graph/core/view_set.h"
#include "graph/timeseries/ty_graph_settings.h"
#include "manager/view_types.h"
#include "platform/file.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog_template.h"
#include "res/command_ids.h"
#include "road_fixture.h"

namespace {

// At 1000 rows a second, row numbers and milliseconds are the same figure, so pulse rows, cursor
// times and cut edges can be compared without conversion.
constexpr double kRate = 1000.0;
// Four seconds of data. The count must stay within 32768, because ch2 stores each row number as a
// 16-bit signed value; here the last marker is 3999.
constexpr int kRows = 4000;
// Names both the split folder under the data folder and the start of each file name inside it.
constexpr char kSplitName[] = "SPL0000";  // test code and trigger digits of the open file

// What ReadCut hands back. When the file can't be opened or its header can't be read, ch2 stays
// empty, so the tests assert the header's row count before they touch ch2.front() or ch2.back().
struct DataFile {
    DataFileHeader header;
    std::vector<std::int16_t> ch2;  // the row marker of every row
};

// Each test calls OpenRecord first: it fills the members that CutRows, AnswerTrigger and
// ExpectOpenAsBefore depend on. The command then runs through the real frame, and the cut files
// are read back from disk and compared with rows computed from the record's own frame size.
class SplitFrame : public RoadTest {
protected:
    // Records one trigger of SPL, rewrites it to kRows rows (ch1 = pulse(row) counts, ch2 = the
    // row number) and opens it on the main T-Y view.
    void OpenRecord(const std::function<std::int16_t(int)>& pulse = [](int) { return 0; }) {
        // A failing ASSERT in this helper leaves only the helper; the calling test goes on, so the
        // first failure reported is the one to look at.
        ASSERT_TRUE(RecordOneTrigger("SPL"));
        source = dataDir.File("SPL_0000_M000.MXD");
        DataFileHeader header;
        CDataFile file;
        ASSERT_NE(file.Open(source.c_str(), "rb"), nullptr);
        ASSERT_EQ(file.ReadHeader(header), 0);
        file.Close();
        // The markers go into the second channel, so a record with one channel would be of no use
        // here.
        ASSERT_GE(header.numOfChannel, 2);
        // The header must agree with the rows written below: the row count and the rate are
        // replaced here, and the rate of every channel in the loop.
        header.dataCount = kRows;
        header.samplingRate = kRate;
        // Rows are laid out one after another, each holding one sample of each channel in header
        // order. ReadCut relies on the same layout.
        std::string bytes;
        for (int r = 0; r < kRows; ++r) {
            for (int k = 0; k < header.numOfChannel; ++k) {
                DataChannel& c = header.pDataChannel[k];
                c.samplingRate = kRate;
                // With 1 and 0 as conversion values the tests can give trigger levels in counts,
                // such as 500 for a pulse that goes from 0 to 1000.
                c.inputConvA = 1.0;
                c.inputConvB = 0.0;
                const std::int16_t count = k == 0 ? pulse(r) : k == 1 ? static_cast<std::int16_t>(r) : 0;
                // A sample takes c.size bytes: the count fills the first two and the rest stay
                // zero. This needs a size of at least 2, as a smaller one would make the string
                // grow and shift everything after it.
                std::string sample(static_cast<std::size_t>(c.size), '\0');
                sample.replace(0, 2, reinterpret_cast<const char*>(&count), 2);
                bytes += sample;
            }
        }
        // Opening for writing empties the recorded file, so none of the original rows remain
        // behind the new ones.
        ASSERT_NE(file.Open(source.c_str(), "wb"), nullptr);
        ASSERT_EQ(file.WriteHeader(header), 0);
        ASSERT_EQ(file.WriteData(bytes.data(), static_cast<std::int64_t>(bytes.size())),
                  static_cast<std::int64_t>(bytes.size()));
        // Closed before the frame opens the same path, so that the frame reads the complete file.
        ASSERT_EQ(file.Close(), 0);
        ASSERT_TRUE(frame->OpenDataFile(source.c_str()));
        frameSize = header.frameSize;
        ch1 = header.pDataChannel[0].chanIndex;
        // Taken after the frame has opened the record, which makes it the reference for a later
        // check that splitting leaves the source untouched.
        sourceBytes = mvxtest::ReadBytes(source);
        openName = Dm().GetDataFileNameString();
    }
    CLxDataManager& Dm() { return app.dataManagers[0]; }

    // Times are in milliseconds and are passed on in the order given, so a test can hand them over
    // reversed. The notice carries a pointer to the local bar, which is gone once this method
    // returns.
    void SetCursors(double from, double to) {
        TimeRangeBar bar;
        bar.rangeBarOff = 0;
        bar.rangeStart = from;
        bar.rangeEnd = to;
        app.currentViewSet->SendNotice(
            DisplayNotice{frame->m_hWnd, kNoticeRangeSet, reinterpret_cast<WPARAM>(&bar)});
    }

    std::string SplitFile(const char* name) const {
        return dataDir.File(std::string(kSplitName) + "/" + name);
    }
    // Cut(1), for example, gives SPL0000/SPL0000_0001_M000.MXD under the data folder.
    std::string Cut(int trigger) const {
        char name[64];
        std::snprintf(name, sizeof name, "%s_%04d_M000.MXD", kSplitName, trigger);
        return SplitFile(name);
    }

    // A cut file's header and ch2 markers.
    static DataFile ReadCut(const std::string& path) {
        DataFile cut;
        CDataFile file;
        if (file.Open(path.c_str(), "rb") == nullptr || file.ReadHeader(cut.header) != 0) return cut;
        const std::int64_t row = cut.header.RowSize();
        std::string rows(static_cast<std::size_t>(row * cut.header.dataCount), '\0');
        file.ReadData(rows.data(), static_cast<std::int64_t>(rows.size()));
        // ch2 follows ch1 directly within a row, so its offset is the size of one ch1 sample.
        const int at = cut.header.pDataChannel[0].size;
        for (int r = 0; r < cut.header.dataCount; ++r) {
            std::int16_t v;
            // Copied rather than read through a cast pointer, since the position in the byte
            // buffer need not be aligned for a 16-bit value.
            std::memcpy(&v, rows.data() + r * row + at, 2);
            cut.ch2.push_back(v);
        }
        return cut;
    }

    // The rows a cut from `fromMs` to `toMs` holds: both ends on their frame.
    std::pair<int, int> CutRows(double fromMs, double toMs) const {
        // Dividing and multiplying as integers rounds down to the start of a frame. With a frame
        // size of 64, 1000 to 2000 ms would give rows 960 and 1984. Both ends belong to the cut,
        // which makes 1025 rows, hence the "+ 1" in the tests.
        const int first = static_cast<int>(std::lround(fromMs * kRate / 1000.0)) / frameSize * frameSize;
        // An end time past the record is first limited to the last row, 3999, and only then
        // rounded down to its frame.
        const int last =
            std::min(static_cast<int>(std::lround(toMs * kRate / 1000.0)), kRows - 1) / frameSize * frameSize;
        return {first, last};
    }

    // Holds after a finished split as well as after a refused or cancelled one: the same file is
    // still open under its name and its bytes on disk are unchanged.
    void ExpectOpenAsBefore() {
        EXPECT_EQ(Dm().GetDataFileNameString(), openName);
        EXPECT_EQ(Dm().GetKeepBlockBuffers(), 0);
        EXPECT_NE(Dm().GetStateFlags() & kStateDataOpen, 0);
        EXPECT_EQ(mvxtest::ReadBytes(source), sourceBytes);
    }

    std::string source, sourceBytes, openName;
    int frameSize = 1;
    std::int32_t ch1 = -1;
};

TEST_F(SplitFrame, RangeCutsTheCursorRangeIntoTheSplitFolderAndNumbersOn) {
    OpenRecord();
    SetCursors(2000.0, 1000.0);  // the range is taken in either order
    // The second pass repeats the same range. It must produce trigger 1 with the same rows and not
    // replace trigger 0.
    for (int trigger = 0; trigger < 2; ++trigger) {
        SCOPED_TRACE(trigger);
        // Made anew in each pass, so the count of boxes below covers one command only.
        plat::ScopedMessageBoxResponder boxes;
        boxes.Push(IDYES);
        Command(kCmdDataSplitRange);
        ASSERT_EQ(boxes.boxes().size(), 1u) << boxes.boxes().back().text;
        EXPECT_EQ(boxes.boxes()[0].text, "指定範囲を分割します。よろしいですか？");
        EXPECT_EQ(boxes.boxes()[0].caption, "Marovex LX Pelo");
        EXPECT_TRUE(plat::FileExists(SplitFile("SPL0000.MXC")));
        const DataFile cut = ReadCut(Cut(trigger));
        const auto [first, last] = CutRows(1000.0, 2000.0);
        ASSERT_EQ(cut.header.dataCount, last - first + 1);
        EXPECT_EQ(cut.header.triggerNumber, trigger);
        EXPECT_EQ(cut.ch2.front(), first);
        EXPECT_EQ(cut.ch2.back(), last);
        ExpectOpenAsBefore();
    }
    EXPECT_FALSE(plat::FileExists(Cut(2)));
}

TEST_F(SplitFrame, NoOrNoCursorRangeChangesNothing) {
    OpenRecord();
    SetCursors(1000.0, 2000.0);
    {
        plat::ScopedMessageBoxResponder boxes;
        boxes.Push(IDNO);
        Command(kCmdDataSplitRange);
        EXPECT_EQ(boxes.boxes().size(), 1u);
    }
    // A current view that answers no range.
    auto view = std::make_unique<FakeViewGraph>(nullptr, kViewMainTy, "TY", 0);
    // Set before the view is moved into the view set, because the local pointer is empty
    // afterwards.
    view->answer = 0;
    app.currentViewSet->AddView(std::move(view));
    // The added view is the last one, so its index is the count less one. As the current view it
    // is the one asked for the range.
    app.currentViewSet->SetCurrentView(app.currentViewSet->GetViewCount() - 1);
    {
        plat::ScopedMessageBoxResponder boxes;
        boxes.Push(IDYES);
        Command(kCmdDataSplitRange);
        // Even with Yes the confirmation is the only box: a missing range ends the command without
        // a further message.
        EXPECT_EQ(boxes.boxes().size(), 1u);
    }
    EXPECT_FALSE(plat::FileExists(dataDir.File(kSplitName)));
    ExpectOpenAsBefore();
}

// A split folder that cannot be made: the error names it, and nothing is written.
TEST_F(SplitFrame, AFolderThatCannotBeMadeIsReportedAndNothingIsWritten) {
    OpenRecord();
    SetCursors(1000.0, 2000.0);
    const std::string blocker = dataDir.File(kSplitName);
    // A plain file that already has the folder's name keeps the folder from being created.
    mvxtest::WriteBytes(blocker, "not a folder");
    plat::ScopedMessageBoxResponder boxes;
    boxes.Push(IDYES);
    Command(kCmdDataSplitRange);
    // The first box is the confirmation, the second the error.
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_NE(boxes.boxes()[1].text.find("フォルダ作成に失敗しました"), std::string::npos)
        << boxes.boxes()[1].text;
    EXPECT_NE(boxes.boxes()[1].text.find(blocker), std::string::npos) << boxes.boxes()[1].text;
    EXPECT_EQ(mvxtest::ReadBytes(blocker), "not a folder");
    ExpectOpenAsBefore();
}

class SplitTriggerFrame : public SplitFrame {
protected:
    // Answers the trigger dialog: repeat mode, ON when ch1 rises through `level`, OFF when it
    // falls through it, and notes what the dialog offered.
    void AnswerTrigger(plat::ScopedDialogResponder& dialogs, double level, INT_PTR button = IDOK) {
        // The handler runs later, while the command has the dialog open. Level and button are
        // therefore captured by value, since the parameters no longer exist by then.
        dialogs.On(kLxTriggerDlgId, [this, level, button](CDialog& d) {
            okText = d.GetDlgItemText(IDOK);
            CLxTriggerPage& page = static_cast<CLxTriggerDlg&>(d).GetPage();
            auto* modes = DlgItem<CComboBox>(&page, kTrigModeCombo);
            modeTexts.clear();
            for (int i = 0; i < modes->GetCount(); ++i) modeTexts.push_back(modes->GetLBText(i));
            auto* channels = DlgItem<CComboBox>(&page, kTrigChannelCombos[0]);
            offered.clear();
            for (int i = 0; i < channels->GetCount(); ++i) offered.push_back(channels->GetItemData(i));
            SelectComboData(modes, 2, 0);
            // Selecting a combo entry from code sends no change notice, as in Win32, so the notice
            // is sent by hand to let the page react as it would to a user. The channel combos
            // below get the same treatment.
            page.SendMessage(WM_COMMAND, MAKEWPARAM(kTrigModeCombo, CBN_SELCHANGE), 0);
            // Row 0 belongs to the ON condition and row 3 to the OFF condition. They differ in the
            // combination box used and in the type: entry 0 for rising, entry 1 for falling.
            for (int row : {0, 3}) {
                auto* combination =
                    DlgItem<CComboBox>(&page, row == 0 ? kTrigOnCombination : kTrigOffCombination);
                combination->SetCurSel(2);
                SelectComboData(DlgItem<CComboBox>(&page, kTrigChannelCombos[row]), ch1, 0);
                page.SendMessage(WM_COMMAND, MAKEWPARAM(kTrigChannelCombos[row], CBN_SELCHANGE), 0);
                page.SetDlgItemText(kTrigLevelEdits[row], FormatText("%g", level));
                DlgItem<CComboBox>(&page, kTrigTypeCombos[row])->SetCurSel(row == 0 ? 0 : 1);
            }
            // These two values set the margins the tests expect: 100 ms before the start and 50 ms
            // after the stop.
            page.SetDlgItemText(kTrigPreEdit, "100");
            page.SetDlgItemText(kTrigPostEdit, "50");
            page.SetDlgItemText(kTrigUndetectedEdit, "0");
            page.SetDlgItemText(kTrigSecondsEdit, "10");
            // Pressed last, once all fields are filled, because the button ends the dialog.
            plat::PressDialogButton(d, button);
        });
    }
    std::string okText;
    std::vector<std::string> modeTexts;
    std::vector<long> offered;
};

// Pulses of 1000 counts over 300–500, 1250–1600 and 2700–3100 ms: three starts and stops, cut
// from start − 100 ms to stop + 50 ms.
std::int16_t ThreePulses(int row) {
    // The upper bounds are exclusive: row 499 still holds 1000 and row 500 is back at 0, so the
    // falling edge lies at 500 ms.
    return (row >= 300 && row < 500) || (row >= 1250 && row < 1600) || (row >= 2700 && row < 3100) ? 1000 : 0;
}

TEST_F(SplitTriggerFrame, EveryPulseBecomesATriggerFileAtItsEdges) {
    OpenRecord(ThreePulses);
    plat::ScopedDialogResponder dialogs;
    AnswerTrigger(dialogs, 500.0);
    plat::ScopedMessageBoxResponder boxes;
    Command(kCmdDataSplitTrigger);
    // Unlike the range split, a successful trigger split shows no box at all; the dialog's own
    // button is the confirmation.
    ASSERT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
    EXPECT_EQ(okText, "実行");
    EXPECT_EQ(modeTexts, (std::vector<std::string>{"リピート", "時間"}));
    EXPECT_TRUE(plat::FileExists(SplitFile("SPL0000.MXC")));
    const double edges[3][2] = {{300, 500}, {1250, 1600}, {2700, 3100}};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const DataFile cut = ReadCut(Cut(k));
        // The first pulse, 300 to 500, should give 200 to 550 ms before rounding to frames, the
        // second 1150 to 1650 and the third 2600 to 3150.
        const auto [first, last] = CutRows(edges[k][0] - 100.0, edges[k][1] + 50.0);
        ASSERT_EQ(cut.header.dataCount, last - first + 1);
        EXPECT_EQ(cut.ch2.front(), first);
        EXPECT_EQ(cut.ch2.back(), last);
    }
    EXPECT_FALSE(plat::FileExists(Cut(3)));
    ExpectOpenAsBefore();

    // The same split again would replace the first one's files: it is refused, naming the first.
    const std::string first = mvxtest::ReadBytes(Cut(0));
    // The inner responder collects the boxes of the second run, while the dialog handler
    // registered above answers the trigger dialog again with the same settings.
    plat::ScopedMessageBoxResponder again;
    Command(kCmdDataSplitTrigger);
    ASSERT_EQ(again.boxes().size(), 1u);
    EXPECT_EQ(again.boxes()[0].text, "データファイルが既に存在します\n[ " + Cut(0) + " ]");
    EXPECT_EQ(mvxtest::ReadBytes(Cut(0)), first);
    EXPECT_FALSE(plat::FileExists(Cut(3)));
    ExpectOpenAsBefore();
}

TEST_F(SplitTriggerFrame, NoCrossingOrCancelWritesNothing) {
    struct Case {
        double level;
        INT_PTR button;
        std::vector<std::string> boxes;
    };
    // A level of 5000 is never reached by pulses of 1000, so the split runs and finds nothing.
    // Cancel uses a level that would match, which shows that it is the button that stops the
    // split, and silently.
    const Case cases[] = {{5000.0, IDOK, {"トリガが検出されませんでした"}}, {500.0, IDCANCEL, {}}};
    OpenRecord(ThreePulses);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        plat::ScopedDialogResponder dialogs;
        AnswerTrigger(dialogs, c.level, c.button);
        plat::ScopedMessageBoxResponder boxes;
        Command(kCmdDataSplitTrigger);
        ASSERT_EQ(boxes.boxes().size(), c.boxes.size());
        for (std::size_t b = 0; b < c.boxes.size(); ++b)
            EXPECT_NE(boxes.boxes()[b].text.find(c.boxes[b]), std::string::npos) << boxes.boxes()[b].text;
        // Not even the folder may be left behind, so the second case starts from the same state as
        // the first.
        EXPECT_FALSE(plat::FileExists(dataDir.File(kSplitName)));
        ExpectOpenAsBefore();
    }
}

// The calculated channels of the open data are offered as trigger channels beside the measured.
TEST_F(SplitTriggerFrame, TheSaveFieldsSayTheirUnitsAndARefusalNamesItsField) {
    OpenRecord(ThreePulses);
    std::vector<std::string> units;
    std::string refusal;
    bool stayedOpen = false;
    plat::ScopedDialogResponder dialogs;
    plat::ScopedMessageBoxResponder boxes;
    dialogs.On(kLxTriggerDlgId, [&](CDialog& d) {
        CLxTriggerPage& page = static_cast<CLxTriggerDlg&>(d).GetPage();
        // The positions come from the dialog template, because the check is about which label is
        // placed beside which field.
        const DlgTemplate* layout = plat::FindDialogTemplate(page.GetTemplateId());
        ASSERT_NE(layout, nullptr);
        // The text right after each field on its row.
        for (const int id : {kTrigIntervalEdit, kTrigSaveTimeEdit}) {
            const auto field = std::find_if(layout->items.begin(), layout->items.end(),
                                            [&](const DlgItemTemplate& item) { return item.id == id; });
            ASSERT_NE(field, layout->items.end());
            std::string unit;
            for (const DlgItemTemplate& item : layout->items) {
                // Distance from the field's right edge to the item's left edge. A static text
                // counts as the unit when this is 0 to 4 and its top lies within the field's
                // height; if several qualify, the last one in the template is taken.
                const int gap = item.x - (field->x + field->cx);
                if (item.kind == DlgItemKind::Static && gap >= 0 && gap <= 4 && item.y >= field->y &&
                    item.y < field->y + field->cy)
                    unit = item.text;
            }
            // Added even when no text was found, so the list keeps one entry for each field, in
            // the order of the ids.
            units.push_back(unit);
        }
        page.SetDlgItemText(kTrigPreEdit, "-1");
        plat::PressDialogButton(d, IDOK);
        // Read before Cancel is pressed, since after that the dialog has ended in any case.
        stayedOpen = !d.HasEnded();
        if (!boxes.boxes().empty()) refusal = boxes.boxes()[0].text;
        plat::PressDialogButton(d, IDCANCEL);
    });
    Command(kCmdDataSplitTrigger);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(units, (std::vector<std::string>{"分", "sec"}));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(refusal, "設定値エラー: ﾌﾟﾘﾄﾘｶﾞ");
}

TEST_F(SplitTriggerFrame, VirtualChannelsAreOffered) {
    OpenRecord(ThreePulses);
    AfterInfo* after = Dm().GetAfterInfo();
    ASSERT_NE(after, nullptr);
    // The virtual channel is put in place before the command runs, as the handler notes the
    // channel list while the dialog is open.
    ReplaceVirtualChannels(*after, nullptr, 1);
    const std::int32_t virtualChannel = MakeChannelId(kChanKindVirtual, 3);
    after->pVchanInfo[0].chanIndex = virtualChannel;
    plat::ScopedDialogResponder dialogs;
    // Cancel is enough here: the offered channels are noted before the button is pressed, and no
    // split is wanted.
    AnswerTrigger(dialogs, 500.0, IDCANCEL);
    Command(kCmdDataSplitTrigger);
    EXPECT_NE(std::find(offered.begin(), offered.end(), virtualChannel), offered.end());
    EXPECT_NE(std::find(offered.begin(), offered.end(), ch1), offered.end());
}

}  // namespace
