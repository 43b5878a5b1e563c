/*
 * Compiles formulas and runs them over random samples, then compares the stored floats with the
 * same computation written in C++. The variable table points straight at the fixture's vectors, so
 * a formula reads its inputs there and leaves its result in y or x. One test feeds the evaluator
 * hand-written byte code instead, to show which code it refuses before anything is stored. The
 * function table, messages and work area are shared by the runs within a test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "calc/calc_parser.h"
#include "calc_code.h"

namespace {

using namespace calctest;

constexpr int kSamples = 1000;  // not a whole number of evaluation blocks

// Variables y, x, ch1, ch2, ch3 over random samples (fixed seed).
struct EvaluatorTest : ::testing::Test {
    std::vector<float> y, x, ch1, ch2, ch3;
    std::vector<CalcVariable> variables;
    CalcConstant constants[2] = {{"pi", 3.141592653589793}, {}};
    CalcFunctionTable functions;
    CalcMessageList messages;
    CalcWorkArea work;

    EvaluatorTest() {
        std::mt19937 random(12345);
        std::uniform_real_distribution<float> values(-10.0f, 10.0f);
        // The vectors get their size before the table below takes their data pointers; resizing
        // one later would leave its table entry pointing at freed memory.
        for (auto* v : {&y, &x, &ch1, &ch2, &ch3}) {
            v->resize(kSamples);
            for (float& s : *v) s = values(random);
        }
        variables = {{"y", y.data()},     {"x", x.data()},     {"ch1", ch1.data()},
                     {"ch2", ch2.data()}, {"ch3", ch3.data()}, {}};
        FillFunctionTable(functions);
    }
    // Compiles against the fixture's tables and runs the first count samples. A failed ASSERT here
    // leaves only Run, so the calling test goes on with whatever y held before.
    void Run(const std::string& text, int count = kSamples) {
        auto program =
            CCalcParser::Parse(text.c_str(), variables.data(), constants, functions.entries, messages);
        ASSERT_NE(program, nullptr) << text << (messages.empty() ? "" : messages[0]);
        ASSERT_TRUE(RunByteCode(*program, variables.data(), functions.entries, count, work));
    }
};

struct FormulaCase {
    const char* text;
    std::function<double(double, double, double)> plain;  // of ch1, ch2, ch3
};

TEST_F(EvaluatorTest, MatchesThePlainComputationSampleBySample) {
    // The plain versions work in double and are narrowed once at the end, as a store does. The
    // last case narrows in the middle too, because its second statement reads back the float that
    // the first one stored in y.
    const std::vector<FormulaCase> cases = {
        {"y = ch1 * 2 + sin(ch2) - ch3 / 4;",
         [](double a, double b, double c) { return a * 2 + std::sin(b) - c / 4; }},
        {"y = -ch1 * ch2 % 3;", [](double a, double b, double) { return std::fmod(-a * b, 3.0); }},
        {"y = pow(abs(ch1), 0.5) + sqrt(abs(ch2)) * exp(ch3 / 10);",
         [](double a, double b, double c) {
             return std::pow(std::fabs(a), 0.5) + std::sqrt(std::fabs(b)) * std::exp(c / 10);
         }},
        {"y = atan(ch1) + acos(ch2 / 10) - asin(ch3 / 10) + tan(ch1) * cos(ch2);",
         [](double a, double b, double c) {
             return std::atan(a) + std::acos(b / 10) - std::asin(c / 10) + std::tan(a) * std::cos(b);
         }},
        {"y = log(abs(ch1) + 1) + log10(abs(ch2) + 1) - 2 * pi;",
         [](double a, double b, double) {
             return std::log(std::fabs(a) + 1) + std::log10(std::fabs(b) + 1) - 2 * 3.141592653589793;
         }},
        {"y = ch1 - ch2 - ch3; y += ch1;",
         [](double a, double b, double c) { return static_cast<double>(static_cast<float>(a - b - c)) + a; }},
    };
    for (const FormulaCase& c : cases) {
        Run(c.text);
        for (int i = 0; i < kSamples; ++i) {
            const float expected = static_cast<float>(c.plain(ch1[i], ch2[i], ch3[i]));
            ASSERT_FLOAT_EQ(y[i], expected) << c.text << " at " << i;
        }
    }
}

TEST_F(EvaluatorTest, StoresRoundToFloatWhileTheStackKeepsTheDouble) {
    Run("y = 2 * (x = 0.1);", 3);
    EXPECT_EQ(x[2], 0.1f);
    EXPECT_EQ(y[2], static_cast<float>(2 * 0.1));
    EXPECT_NE(y[3], y[2]);  // only the samples asked for

    // 1e39 fits a double but exceeds the largest float, about 3.4e38, so the store turns it into
    // infinity. Looking at the last sample also covers the final, partly filled block.
    Run("y = 1e39;");
    EXPECT_EQ(y[kSamples - 1], std::numeric_limits<float>::infinity());

    // A later statement reads the float just stored for the same sample.
    Run("x = ch1 / 3; y = x * 2;");
    for (int i = 0; i < kSamples; ++i) ASSERT_EQ(y[i], static_cast<float>(static_cast<double>(x[i]) * 2));
}

TEST_F(EvaluatorTest, DivisionByZeroAndDomainErrorsGiveIeeeValues) {
    const float inf = std::numeric_limits<float>::infinity();
    // Only sample 0 is run below. Reading 0, 3 and -7 from channels leaves the operation to the
    // evaluator, while the cases with literals are folded by the parser, so both must agree.
    ch1[0] = 0.0f;
    ch2[0] = 3.0f;
    ch3[0] = -7.0f;
    struct Case {
        const char* text;
        float expected;  // NaN: any NaN
    };
    // The remainder takes the sign of the left operand: -7 % 3 is -1 and 7 % -3 is 1. _repl_nan
    // swaps in its second argument for an infinity as well as for a NaN, and passes 2 through.
    const Case cases[] = {
        {"y = -7 % 3;", -1.0f},
        {"y = 7 % -3;", 1.0f},
        {"y = ch3 % ch2;", -1.0f},
        {"y = ch2 % ch1;", NAN},
        {"y = 1 / 0;", inf},
        {"y = ch2 / ch1;", inf},
        {"y = -1 / 0;", -inf},
        {"y = ch3 / ch1;", -inf},
        {"y = 0 / 0;", NAN},
        {"y = ch1 / ch1;", NAN},
        {"y = sqrt(-1);", NAN},
        {"y = log(ch1);", -inf},
        {"y = asin(2);", NAN},
        {"y = pow(-8, 0.5);", NAN},
        {"y = _repl_nan(0 / 0, 5);", 5.0f},
        {"y = _repl_nan(1 / ch1, 0);", 0.0f},
        {"y = _repl_nan(2, 5);", 2.0f},
        {"y = abs(-0.5);", 0.5f},
        {"y = ch1 / ch1 * 0;", 0.0f},  // folded: x * 0 is 0 whatever x holds
    };
    for (const Case& c : cases) {
        Run(c.text, 1);
        // A NaN compares unequal even to itself, so an equality check could not accept it.
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(y[0])) << c.text;
        } else {
            EXPECT_EQ(y[0], c.expected) << c.text;
        }
    }
}

TEST_F(EvaluatorTest, RefusesCodeThatWouldLeaveItsStackOrTables) {
    // Random samples kept for comparison: the case without END holds a valid push and store, yet y
    // must not change, so the code has to be checked before any of it runs.
    const std::vector<float> before = y;
    const struct {
        const char* what;
        Code code;
    } cases[] = {
        {"only END", Cat({kEnd})},
        {"an add on an empty stack", Cat({Op(kCalcOpAdd), kEnd})},
        {"a store of nothing", Cat({Store(0), kEnd})},
        {"a variable beyond the table", Cat({Load(9), Store(0), kPop, kEnd})},
        {"a function beyond the table", Cat({Push(1), Call(40), Store(0), kPop, kEnd})},
        {"no END", Cat({Push(1), Store(0)})},
    };
    for (const auto& c : cases) {
        CalcProgram program;
        program.code = c.code;
        program.codeLength = static_cast<int>(c.code.size());
        const bool ran = RunByteCode(program, variables.data(), functions.entries, kSamples, work);
        // Code of END alone is legal: it runs and writes nothing, so y matches for it too.
        EXPECT_EQ(ran, std::string(c.what) == "only END") << c.what;
        EXPECT_EQ(y, before) << c.what;
    }
    // Unknown bytes are stepped over.
    CalcProgram program;
    program.code = Cat({Op(0), Op(13), Push(4), Store(0), kPop, kEnd});
    ASSERT_TRUE(RunByteCode(program, variables.data(), functions.entries, 2, work));
    EXPECT_EQ(y[1], 4.0f);
}

}  // namespace
