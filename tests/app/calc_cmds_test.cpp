// The Data menu's calculation command through the real window: a recorded trigger whose
// condition holds a formula line and a T-Y group naming the line's virtual channel; the run
// stores the channel as a data file of the condition, opens the data again and the main T-Y
// view draws the new channel. Also what the command does without data, without its dialog and
// with a line that fails.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "data/util/channel_id.h"
#include "data/util/error_codes.h"
#include "graph/timeseries/main_ty_graph.h"
#include "platform/file.h"
#include "platform/gui/controls.h"
#include "platform/gui/image_dc.h"
#include "res/command_ids.h"
#include "road_fixture.h"

namespace {

constexpr COLORREF kVcColor = RGB(255, 0, 255);

class CalcCommandTest : public RoadTest {
protected:
    // Records one trigger of CALC and gives its first measured channel.
    void Record() {
        ASSERT_TRUE(RecordOneTrigger("CALC"));
        ASSERT_NE(State() & kStateDataOpen, 0);
        const DataFileHeader* header = Dm().GetDataFileHeader(0);
        ASSERT_NE(header, nullptr);
        source = header->pDataChannel[0].chanIndex;
    }
    CLxDataManager& Dm() { return app.dataManagers[0]; }
    std::vector<float> Values(std::int32_t id) {
        const int i = Dm().FindChanData(id);
        if (i < 0) return {};
        const ChanData* data = Dm().GetChanData(i);
        return std::vector<float>(data->Values(), data->Values() + data->dtCount);
    }
    // What the calculation list stores in the condition before it runs the lines.
    void SetLine(const char* result, const char* formula, const char* name) {
        AfterInfo* after = Dm().GetAfterInfo();
        delete[] after->pArithmeticInfo;
        after->pArithmeticInfo = new ArithmeticInfo[1];
        ArithmeticInfo& line = after->pArithmeticInfo[0];
        std::strcpy(line.result, result);
        std::strcpy(line.assignOp, "=");
        std::strcpy(line.formula, formula);
        std::strcpy(line.name, name);
        std::strcpy(line.unit, "V");
        after->numOfArithmetic = 1;
    }
    // A T-Y group of the source channel and vc1, vc1 drawn in its own colour over `low`..`high`.
    int AddGroup(double low, double high) {
        TYGroup group;
        InitTYGroup(group);
        std::strcpy(group.name, "演算 vc1");
        group.numOfYChan = 2;
        group.yChan[0].channel = source;
        group.yChan[1].channel = MakeChannelId(kChanKindVirtual, 1);
        group.yChan[1].dispRangeMin = low;
        group.yChan[1].dispRangeMax = high;
        group.yChan[1].line.color = kVcColor;
        group.yChan[1].line.width = 1;
        return Dm().AddTYGroup(group) - 1;
    }
    // Pixels of vc1's colour in the main view as it draws now.
    long VcPixels() {
        CView* view = frame->GetActiveView();
        RECT client{};
        view->GetClientRect(&client);
        CImageDC image(client.right, client.bottom);
        view->OnDraw(image.GetDC());
        long count = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x) count += image.GetPixel(x, y) == kVcColor ? 1 : 0;
        return count;
    }
    CMainTyGraph* MainTy() {
        return dynamic_cast<CMainTyGraph*>(GetMvxApp()->currentViewSet->GetCurrentView());
    }

    std::int32_t source = -1;
};

TEST_F(CalcCommandTest, AFormulaLineBecomesADataFileOfTheConditionAndTheMainViewDrawsIt) {
    Record();
    const std::vector<float> input = Values(source);
    ASSERT_GT(input.size(), 10u);
    const auto [low, high] = std::minmax_element(input.begin(), input.end());
    char formula[64];
    char name[16];
    std::snprintf(formula, sizeof formula, "%s * 2 + 1", FormatChannelName(name, source));
    const int group = AddGroup(2 * *low + 1 - 1, 2 * *high + 1 + 1);
    CMainTyGraph* ty = MainTy();
    ASSERT_NE(ty, nullptr);
    ty->SelectGroup(group);
    // Named by the group, no data yet: no trace (a cursor mark may share a pixel or two).
    const long before = VcPixels();
    EXPECT_LT(before, 10);

    plat::ScopedMessageBoxResponder boxes;
    int dialogs = 0;
    frame->calcList = [&] {
        ++dialogs;
        SetLine("vc1", formula, "二倍");
        return INT_PTR{IDOK};
    };
    Command(kCmdDataCalculation);
    ASSERT_EQ(dialogs, 1);
    ASSERT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;

    // Stored beside the record under the condition's test code, and read back by the reopening.
    EXPECT_TRUE(plat::FileExists(dataDir.File("CALC_0000_V001.MXD")));
    EXPECT_EQ(Dm().GetDataFileNameString(), "CALC_0000_M000.MXD");
    ASSERT_NE(State() & kStateDataOpen, 0);
    const std::vector<float> result = Values(MakeChannelId(kChanKindVirtual, 1));
    ASSERT_EQ(result.size(), input.size());
    for (std::size_t i = 0; i < input.size(); ++i) ASSERT_FLOAT_EQ(result[i], input[i] * 2 + 1) << i;
    const AfterInfo* after = Dm().GetAfterInfo();
    ASSERT_EQ(after->numOfVchannel, 1);
    EXPECT_STREQ(after->pVchanInfo[0].name, "二倍");

    // The main T-Y view, still on the group, lists the new channel and draws its trace.
    ty = MainTy();
    ASSERT_NE(ty, nullptr);
    EXPECT_EQ(ty->settings().groupIndex, group);
    const long drawn = VcPixels();
    EXPECT_GT(drawn, before + 100) << drawn;
    CComboBox* channels = ty->channelCombo();
    ASSERT_NE(channels, nullptr);
    std::vector<std::string> items;
    for (int i = 0; i < channels->GetCount(); ++i) items.push_back(channels->GetLBText(i));
    EXPECT_NE(std::find(items.begin(), items.end(), "vc1 二倍"), items.end());

    // Opening the record afresh brings the channel back from its file.
    ASSERT_TRUE(frame->OpenDataFile(dataDir.File("CALC_0000_M000.MXD").c_str()));
    EXPECT_EQ(Values(MakeChannelId(kChanKindVirtual, 1)), result);
}

TEST_F(CalcCommandTest, WithoutDataOrWithoutItsDialogTheCommandsRunNothing) {
    const UINT commands[] = {kCmdDataCalculation, kCmdDataFilter, kCmdDataIntegral};
    plat::ScopedMessageBoxResponder boxes;
    for (UINT id : commands) Command(id);
    EXPECT_TRUE(boxes.boxes().empty());

    Record();
    SetLine("vc1", "ch1 * 2", "");
    // Each command opens its definition dialog; cancelled, nothing runs and nothing is shown.
    plat::ScopedDialogResponder dialogs;
    for (UINT id : commands) {
        SCOPED_TRACE(id);
        Command(id);
        EXPECT_TRUE(boxes.boxes().empty());
    }
    ASSERT_EQ(dialogs.asked().size(), 3u);
    EXPECT_EQ(dialogs.asked()[0].templateId, 179u);
    EXPECT_EQ(dialogs.asked()[1].templateId, 245u);
    EXPECT_EQ(dialogs.asked()[2].templateId, 243u);
    EXPECT_EQ(Dm().FindChanData(MakeChannelId(kChanKindVirtual, 1)), -1);
    EXPECT_FALSE(plat::FileExists(dataDir.File("CALC_0000_V001.MXD")));
}

TEST_F(CalcCommandTest, TheIntegralHoldsItsConstantAtTheStartOfTheMainViewsRange) {
    Record();
    CMainTyGraph* ty = MainTy();
    ASSERT_NE(ty, nullptr);
    const ChanData* data = Dm().GetChanData(Dm().FindChanData(source));
    const double period = data->deltaTime;
    ty->settings().rangeBar.rangeStart = 40 * period;
    ty->settings().rangeBar.rangeEnd = 10 * period;
    const std::vector<float> input = Values(source);
    ASSERT_GT(input.size(), 50u);

    plat::ScopedMessageBoxResponder boxes;
    frame->integralDialog = [&](IntegralParams& definition) {
        definition.source = source;
        definition.result = MakeChannelId(kChanKindVirtual, 3);
        definition.initialValue = 7.0f;
        return INT_PTR{IDOK};
    };
    Command(kCmdDataIntegral);
    ASSERT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
    EXPECT_TRUE(plat::FileExists(dataDir.File("CALC_0000_V003.MXD")));
    const std::vector<float> result = Values(MakeChannelId(kChanKindVirtual, 3));
    ASSERT_EQ(result.size(), input.size());
    EXPECT_FLOAT_EQ(result[40], 7.0f);
    EXPECT_FLOAT_EQ(result[41] - result[40], (input[40] + input[41]) / 2);
    // The frame keeps the definition for the next command.
    EXPECT_EQ(frame->m_integralDef.result, MakeChannelId(kChanKindVirtual, 3));
}

TEST_F(CalcCommandTest, AFailingLineIsShownAndStoresNothing) {
    Record();
    char name[16];
    const std::string formula = std::string(FormatChannelName(name, source)) + " + ch99";
    frame->calcList = [&] {
        SetLine("vc1", formula.c_str(), "");
        return INT_PTR{IDOK};
    };
    plat::ScopedMessageBoxResponder boxes;
    Command(kCmdDataCalculation);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_NE(boxes.boxes()[0].text.find("演算式コンパイルエラー"), std::string::npos)
        << boxes.boxes()[0].text;
    EXPECT_NE(boxes.boxes()[0].text.find("line : 1"), std::string::npos);
    EXPECT_FALSE(plat::FileExists(dataDir.File("CALC_0000_V001.MXD")));
    EXPECT_EQ(Dm().FindChanData(MakeChannelId(kChanKindVirtual, 1)), -1);

    // The frame's run says the same to a batch that calls it.
    ErrorInfo error;
    EXPECT_EQ(frame->RunCalcDefinitions(error, 0), -1);
    EXPECT_EQ(error.code, kErrorFormulaCompile);
}

}  // namespace
