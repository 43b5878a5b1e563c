/*
 * Takes arithmetic lines through a whole run: channels are added, each line is checked, symbols
 * are bound, the lines are executed in order and results are read back by channel id and line.
 * Checking already makes a result entry for a line, and binding builds the name table that
 * formulas are compiled against, so binding has to follow the last check. Lines with the operator
 * "=" go through the parser, while DIFF finds its source without that table. Before a second run
 * in the same test, the results are released and the runner is reset.
 */
#include "calc/calc_executor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "calc/special_text_forms.h"
#include "data/util/channel_id.h"
#include "data/util/error_codes.h"
#include "platform/file.h"
#include "support/temp_dir.h"

namespace {

std::int32_t Ch(int n) {
    return MakeChannelId(kChanKindMeasured, static_cast<std::uint32_t>(n));
}
std::int32_t Vc(int n) {
    return MakeChannelId(kChanKindVirtual, static_cast<std::uint32_t>(n));
}

// The copies do not check lengths, so each text must fit its field in ArithmeticInfo.
ArithmeticInfo Line(const char* result, const char* op, const char* formula, const char* name = "",
                    const char* unit = "") {
    ArithmeticInfo line;
    std::strcpy(line.result, result);
    std::strcpy(line.assignOp, op);
    std::strcpy(line.formula, formula);
    std::strcpy(line.name, name);
    std::strcpy(line.unit, unit);
    return line;
}

// A runner over channels owned by the test, with a constants file of its own.
struct RunnerTest : ::testing::Test {
    mvxtest::TempDir dir;
    CCalcExecutor runner;
    // When the outer vector grows, the inner ones are moved and their samples stay where they are,
    // so pointers already handed to the runner remain valid.
    std::vector<std::vector<float>> measured;
    std::vector<ArithmeticInfo> lines;
    ErrorInfo error;

    void SetUp() override {
        runner.SetConstantsFile(dir.File("MvxConstVal.txt"));
        runner.Reset();
    }
    void AddChannel(int n, std::vector<float> samples, double rate = 1000.0) {
        measured.push_back(std::move(samples));
        runner.AddMeasuredChannel(Ch(n), static_cast<int>(measured.back().size()), rate, 1,
                                  measured.back().data());
    }
    // Checks and binds; the first failing check's result.
    int Check() {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const ArithmeticInfo& l = lines[i];
            if (runner.CheckLine(error, static_cast<int>(i), l.result, l.assignOp, l.formula, l.name,
                                 l.unit) < 0)
                return -1;
        }
        runner.BindSymbols();
        return 0;
    }
    // Index of the first line that fails, or -1 when all run.
    int Execute() {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (runner.ExecuteLine(lines[i], static_cast<int>(i)) < 0) return static_cast<int>(i);
        return -1;
    }
    // Copies the samples out, so the vector outlives ReleaseResults. It is empty when that line
    // has no result for the id.
    std::vector<float> Result(std::int32_t id, int line) {
        const int i = runner.FindLineResult(id, line);
        if (i < 0) return {};
        const CalcResultEntry& e = runner.GetResult(i);
        return std::vector<float>(e.samples, e.samples + e.sampleCount);
    }
    void TearDown() override { runner.ReleaseResults(); }
};

TEST_F(RunnerTest, LinesRunInOrderAndLaterLinesReadEarlierResults) {
    std::vector<float> a(64), b(64);
    for (int i = 0; i < 64; ++i) {
        a[i] = static_cast<float>(i);
        b[i] = static_cast<float>(100 - i);
    }
    AddChannel(1, a);
    AddChannel(2, b);
    // With ch1 = i, vc1 is 2i, and its difference vc2 is 0 at the first sample and 2 after it. So
    // vc3 is 0 + 100 at first and 2 + ch2 from then on.
    lines = {Line("vc1", "=", "ch1 * 2", "double", "V"), Line("vc2", "DIFF", "Differential,vc1,0"),
             Line("vc3", "=", "vc2 + ch2")};
    ASSERT_EQ(Check(), 0);
    ASSERT_EQ(runner.GetResultCount(), 3);
    EXPECT_STREQ(runner.GetResult(0).name, "double");
    EXPECT_STREQ(runner.GetResult(0).unit, "V");
    // The root source is followed back through vc2 and vc1 to the measured ch1, while the direct
    // source is just the channel named in the line itself.
    EXPECT_EQ(runner.GetResult(2).rootSource, Ch(1));
    EXPECT_EQ(runner.GetResult(2).directSource, Vc(2));
    // Results first, then the measured channels, then the end mark.
    const CalcVariableTable& table = runner.GetVariableTable();
    ASSERT_EQ(table.count, 5);
    EXPECT_STREQ(table.entries[0].name, "vc1");
    EXPECT_STREQ(table.entries[4].name, "ch2");
    EXPECT_EQ(table.entries[5].name, nullptr);
    ASSERT_EQ(Execute(), -1);
    const std::vector<float> vc3 = Result(Vc(3), 2);
    ASSERT_EQ(vc3.size(), 64u);
    EXPECT_EQ(vc3[0], 100.0f);  // the difference starts at 0
    for (int i = 1; i < 64; ++i) ASSERT_EQ(vc3[i], 2.0f + b[i]);
}

TEST_F(RunnerTest, ChecksGiveTheirCodesAndLineNumbers) {
    AddChannel(1, std::vector<float>(10, 1.0f));
    // Registering this constant does not help the case below: a first name that begins like a
    // channel's is still refused as an unknown channel.
    runner.SetConstant({"chord", 2.0});
    struct Case {
        ArithmeticInfo line;
        int code;
        const char* detail;
    };
    const Case cases[] = {
        {Line("x1", "=", "ch1"), kErrorBadVirtualChannel, "line :  1"},
        {Line("vc-2", "=", "ch1"), kErrorBadVirtualChannel, "line :  1"},
        {Line("vc1234", "=", "ch1"), kErrorBadVirtualChannel, "line :  1"},
        {Line("vc1", "=", "vc5 * 2"), kErrorBadFormulaChannel, "line :  1 'vc5'"},
        {Line("vc1", "=", "chord * ch1"), kErrorBadFormulaChannel, "line :  1 'chord'"},
        {Line("vc1", "FILTER", ""), kErrorBadFormulaChannel, "line :  1 '(null)'"},
        {Line("vc1", "DIFF", "Differential"), kErrorBadFormulaChannel, "line :  1 '(null)'"},
        {Line("vc1", "RES_FREQ", "ch7,500"), kErrorBadFormulaChannel, "line :  1 'ch7'"},
    };
    for (const Case& c : cases) {
        // Cleared so that the code and detail of the previous case cannot pass for this one's.
        error = {};
        EXPECT_EQ(runner.CheckLine(error, 0, c.line.result, c.line.assignOp, c.line.formula, "", ""), -1)
            << c.line.result << " " << c.line.formula;
        EXPECT_EQ(error.code, c.code) << c.line.formula;
        EXPECT_EQ(error.detail, c.detail) << c.line.formula;
    }
    // Other operators do nothing and fail nothing.
    EXPECT_EQ(runner.CheckLine(error, 0, "vc1", "+=", "ch1", "", ""), 0);
    EXPECT_EQ(runner.ExecuteLine(Line("vc1", "+=", "ch1"), 0), 0);
}

TEST_F(RunnerTest, AResultTakesCountAndRateOfTheFirstChannelItsFormulaNames) {
    AddChannel(1, std::vector<float>(10, 1.0f), 1000.0);
    AddChannel(2, std::vector<float>(20, 4.0f), 500.0);
    AddChannel(3, std::vector<float>(30, 3.0f), 250.0);
    // The first name in the formula decides, not the first channel added: vc1 gets 20 samples at
    // 500 Hz from ch2 although ch1 comes first, and vc2 gets 30 from ch3 inside the call.
    lines = {Line("vc1", "=", "sqrt(ch2) + 2 * pi"), Line("vc2", "=", "pow(ch3,2)")};
    ASSERT_EQ(Check(), 0);
    EXPECT_EQ(runner.GetResult(0).sampleCount, 20);
    EXPECT_EQ(runner.GetResult(0).samplingRate, 500.0);
    EXPECT_EQ(runner.GetResult(1).sampleCount, 30);
    ASSERT_EQ(Execute(), -1);
    EXPECT_FLOAT_EQ(Result(Vc(1), 0)[19], 2.0f + 2.0f * 3.14159265f);
    EXPECT_EQ(Result(Vc(2), 1)[29], 9.0f);
}

TEST_F(RunnerTest, FormulasNeitherWriteOtherChannelsNorReadPastShorterOnes) {
    AddChannel(1, std::vector<float>(10, 1.0f));
    AddChannel(2, std::vector<float>(5, 2.0f));
    AddChannel(3, std::vector<float>(10, 3.0f), 500.0);
    struct Case {
        const char* formula;
        const char* message;
    };
    // The check lets all of these through, and the refusal comes at execution. In the fourth case
    // both misfits are listed in formula order: ch3 for its rate of 500 and ch2 for its 5 samples.
    const Case cases[] = {
        {"ch1; ch1 = 7", "'ch1' には代入できません。"},
        {"ch1 + (vc2 = 3)", "'vc2' には代入できません。"},
        {"ch1 + ch2", "長さまたはサンプリング周波数の違うチャネルがあります: 'ch2'"},
        {"ch1 + ch3 + ch2", "長さまたはサンプリング周波数の違うチャネルがあります: 'ch3' 'ch2'"},
        {"ch1 + ch9", "識別子 'ch9'は、未定義です。"},
    };
    for (const Case& c : cases) {
        runner.ReleaseResults();
        runner.Reset();
        runner.AddMeasuredChannel(Ch(1), 10, 1000.0, 1, measured[0].data());
        runner.AddMeasuredChannel(Ch(2), 5, 1000.0, 1, measured[1].data());
        runner.AddMeasuredChannel(Ch(3), 10, 500.0, 1, measured[2].data());
        // The second line puts vc2 in the name table, so the case assigning to it is refused as a
        // forbidden target and not as an unknown name.
        lines = {Line("vc1", "=", c.formula), Line("vc2", "=", "ch1")};
        ASSERT_EQ(Check(), 0) << c.formula;
        EXPECT_EQ(Execute(), 0) << c.formula;
        // Exactly one message is expected, so nothing may be carried over from the case before.
        EXPECT_EQ(runner.GetMessages(), CalcMessageList{c.message}) << c.formula;
        EXPECT_EQ(measured[0], std::vector<float>(10, 1.0f));
    }
    // A formula naming no channel has no result to write into.
    runner.ReleaseResults();
    runner.Reset();
    lines = {Line("vc1", "=", "5")};
    ASSERT_EQ(Check(), 0);
    EXPECT_EQ(Execute(), 0);
}

TEST_F(RunnerTest, ALineAssigningAnEarlierResultWritesTheLastLinesBuffer) {
    AddChannel(1, {1.0f, 2.0f, 3.0f});
    // Both lines write the name vc1, which stands for the last line's buffer. The first line puts
    // 1, 2, 3 there, the second doubles them in place to 2, 4, 6, and the first line's own buffer
    // is never written.
    lines = {Line("vc1", "=", "ch1"), Line("vc1", "=", "vc1 * 2")};
    ASSERT_EQ(Check(), 0);
    ASSERT_EQ(Execute(), -1);
    EXPECT_EQ(Result(Vc(1), 1), (std::vector<float>{2.0f, 4.0f, 6.0f}));
    EXPECT_EQ(Result(Vc(1), 0), (std::vector<float>{0.0f, 0.0f, 0.0f}));
}

TEST_F(RunnerTest, ExistingVirtualChannelsAreReplacedAndReadByPosition) {
    AddChannel(1, {1.0f, 2.0f});
    std::vector<float> existing = {5.0f, 6.0f};
    runner.AddVirtualChannel(Vc(1), 2, 1000.0, 1, existing.data());
    // In a formula vc1 means the result of the last line, which has not run yet and is still zero.
    // DIFF goes by position: no earlier line makes vc1, so it takes the existing channel and gets
    // 6 - 5 = 1.
    lines = {Line("vc2", "=", "vc1"), Line("vc3", "DIFF", "Differential,vc1,0"), Line("vc1", "=", "ch1 * 3")};
    ASSERT_EQ(Check(), 0);
    ASSERT_EQ(Execute(), -1);
    EXPECT_EQ(Result(Vc(2), 0), (std::vector<float>{0.0f, 0.0f}));  // the later line's buffer, still zero
    EXPECT_EQ(Result(Vc(3), 1), (std::vector<float>{0.0f, 1.0f}));  // the existing channel
    EXPECT_EQ(Result(Vc(1), 2), (std::vector<float>{3.0f, 6.0f}));
    // The new vc1 has a buffer of its own, so the caller's samples keep their values.
    EXPECT_EQ(existing, (std::vector<float>{5.0f, 6.0f}));
}

TEST_F(RunnerTest, ConstantsFileIsMergedAndHidesChannels) {
    AddChannel(1, {1.0f});
    AddChannel(2, {2.0f});
    // Written after SetUp has already called Reset, so the file has to be read during the check
    // and bind steps.
    ASSERT_EQ(WriteConstantsFile(dir.File("MvxConstVal.txt"), {{"pi", 3.0}, {"gain", 4.0}, {"ch2", 10.0}}),
              0);
    lines = {Line("vc1", "=", "ch1 * pi * gain + ch2")};
    ASSERT_EQ(Check(), 0);
    ASSERT_EQ(Execute(), -1);
    // 1 * 3 * 4 + 10 = 22: the file's pi replaces the built-in value, and its constant ch2 = 10 is
    // used in place of the channel's 2.
    EXPECT_EQ(Result(Vc(1), 0), (std::vector<float>{22.0f}));

    // Without a file the constants stay as they are.
    CCalcExecutor other;
    other.SetConstantsFile(dir.File("missing.txt"));
    other.Reset();
    other.SetConstant({"k", 2.0});
    other.BindSymbols();
    // The built-in pi and k, with k placed after pi at index 1.
    EXPECT_EQ(other.GetConstants().size(), 2u);
    EXPECT_EQ(other.FindConstant("k"), 1);
}

TEST_F(RunnerTest, TablesThatWouldOverflowRefuseFormulasOnly) {
    // 120 channels and two results make 122 names, more than the table takes. It is cut to 99
    // entries with the end mark behind them, and the overflow is reported only once a formula is
    // executed.
    for (int n = 0; n < 120; ++n) AddChannel(n, {static_cast<float>(n)});
    lines = {Line("vc1", "=", "ch1 + 1"), Line("vc2", "DIFF", "Differential,ch5,0")};
    ASSERT_EQ(Check(), 0);
    EXPECT_EQ(runner.GetVariableTable().count, 99);
    EXPECT_EQ(runner.GetVariableTable().entries[99].name, nullptr);
    EXPECT_EQ(runner.ExecuteLine(lines[0], 0), -1);
    EXPECT_EQ(runner.GetMessages(),
              CalcMessageList{"チャネルが多すぎます (式で使えるチャネルは 99 までです)。"});
    // DIFF looks up ch5 without the name table, so the overflow does not stop it.
    EXPECT_EQ(runner.ExecuteLine(lines[1], 1), 0);

    runner.ReleaseResults();
    runner.Reset();
    AddChannel(1, {1.0f});
    // Together with the built-in pi this makes 100 constants, one over the limit.
    for (int k = 0; k < 99; ++k) runner.SetConstant({"k" + std::to_string(k), 1.0});
    lines = {Line("vc1", "=", "ch1")};
    ASSERT_EQ(Check(), 0);
    EXPECT_EQ(runner.ExecuteLine(lines[0], 0), -1);
    EXPECT_EQ(runner.GetMessages(), CalcMessageList{"定数が多すぎます (式で使える定数は 99 個までです)。"});
}

TEST_F(RunnerTest, AShorterRunLeavesNoNamesOfTheLongerOne) {
    AddChannel(1, {1.0f});
    AddChannel(2, {1.0f});
    AddChannel(3, {1.0f});
    // There are no lines yet, so this only binds the three channels, which puts ch3 in table entry
    // 2.
    ASSERT_EQ(Check(), 0);
    runner.ReleaseResults();
    runner.Reset();
    runner.AddMeasuredChannel(Ch(1), 1, 1000.0, 1, measured[0].data());
    // The check passes because ch1, the first channel named, exists; the missing ch3 shows up only
    // when the formula is compiled at execution.
    lines = {Line("vc1", "=", "ch1 + ch3")};
    ASSERT_EQ(Check(), 0);
    // The table is now vc1, ch1 and the end mark, which must overwrite the ch3 left in entry 2;
    // otherwise the formula would still find it.
    EXPECT_EQ(runner.GetVariableTable().entries[2].name, nullptr);
    EXPECT_EQ(Execute(), 0);
    std::string messages;
    runner.GetParserMessages(messages);
    EXPECT_EQ(messages, "識別子 'ch3'は、未定義です。\r\n");
}

}  // namespace
