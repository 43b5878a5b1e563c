/*
 * Compiles formula text and compares the result with byte code put together by the helpers, or
 * with the message of the first error. The variable table gives each name its index, which is what
 * load and store instructions carry, so the expected code depends on the order of registration.
 * Nothing is evaluated here; the samples only supply addresses. Successful parses leave the
 * message list alone, while failed ones replace its contents.
 */
#include "calc/calc_parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "calc_code.h"

namespace {

using namespace calctest;

// vc1 0, x 1, y 2, ch1 3, a 4, b 5, as in the worked example.
struct ParserTest : ::testing::Test {
    float samples[8] = {};
    std::vector<CalcVariable> variables;
    std::vector<CalcConstant> constants{{"K", 2.5}, {nullptr, 0.0}};
    CalcFunctionTable functions;
    CalcMessageList messages;

    // The table's current size serves as the slot for the next name, so a name's index and its
    // sample slot agree. The empty entry after them ends the table.
    ParserTest() {
        for (const char* name : {"vc1", "x", "y", "ch1", "a", "b"})
            variables.push_back({name, &samples[variables.size()]});
        variables.push_back({});
        FillFunctionTable(functions);
    }
    std::unique_ptr<CalcProgram> Compile(const std::string& text) {
        return CCalcParser::Parse(text.c_str(), variables.data(), constants.data(), functions.entries,
                                  messages);
    }
};

struct CodeCase {
    const char* text;
    Code code;
};

TEST_F(ParserTest, CompilesToTheByteCodeWithFoldingAndSimplification) {
    const double inf = std::numeric_limits<double>::infinity();
    const Code x = Load(1);
    const Code negX = Cat({Load(1), Op(kCalcOpNeg)});
    // Constants are folded as they meet from left to right: 2 * 3 % 4 is 6 % 4 = 2, but (x * 2) *
    // 3 keeps both multiplications. Neutral operands vanish and x * 0 becomes a plain 0, while 0 /
    // x, x % 1, x += 0 and a double minus are kept. An assignment after an operator belongs to the
    // name just before it, so 2 * x = 3 compiles like 2 * (x = 3).
    const std::vector<CodeCase> cases = {
        {"", Cat({kEnd})},
        {" ; ;\t\r\n;", Cat({kEnd})},
        {"-2 * 3;", Cat({Push(-6), kPop, kEnd})},
        {"2 - 3 - 4;", Cat({Push(-5), kPop, kEnd})},
        {"7 % -3;", Cat({Push(1), kPop, kEnd})},
        {"2 * 3 % 4;", Cat({Push(2), kPop, kEnd})},
        {"1 / 0;", Cat({Push(inf), kPop, kEnd})},
        {"+ - + 4;", Cat({Push(-4), kPop, kEnd})},
        {"x * 1;", Cat({x, kPop, kEnd})},
        {"1 * x;", Cat({x, kPop, kEnd})},
        {"x + 0;", Cat({x, kPop, kEnd})},
        {"0 + x;", Cat({x, kPop, kEnd})},
        {"x - 0;", Cat({x, kPop, kEnd})},
        {"x / 1;", Cat({x, kPop, kEnd})},
        {"x * -1;", Cat({negX, kPop, kEnd})},
        {"-1 * x;", Cat({negX, kPop, kEnd})},
        {"0 - x;", Cat({negX, kPop, kEnd})},
        {"x / -1;", Cat({negX, kPop, kEnd})},
        {"x * 0;", Cat({Push(0), kPop, kEnd})},
        {"0 * x;", Cat({Push(0), kPop, kEnd})},
        {"0 / x;", Cat({Push(0), x, Op(kCalcOpDiv), kPop, kEnd})},
        {"x % 1;", Cat({x, Push(1), Op(kCalcOpMod), kPop, kEnd})},
        {"x += 0;", Cat({x, Push(0), Op(kCalcOpAdd), Store(1), kPop, kEnd})},
        {"(x * 2) * 3;", Cat({x, Push(2), Op(kCalcOpMul), Push(3), Op(kCalcOpMul), kPop, kEnd})},
        {"y = K * 2;", Cat({Push(5), Store(2), kPop, kEnd})},
        {"a = b = 3;", Cat({Push(3), Store(5), Store(4), kPop, kEnd})},
        {"y = 2 * (x = 3);", Cat({Push(2), Push(3), Store(1), Op(kCalcOpMul), Store(2), kPop, kEnd})},
        {"y = 2 * x = 3;", Cat({Push(2), Push(3), Store(1), Op(kCalcOpMul), Store(2), kPop, kEnd})},
        {"x + y += 1;", Cat({x, Load(2), Push(1), Op(kCalcOpAdd), Store(2), Op(kCalcOpAdd), kPop, kEnd})},
        {"-a * b;", Cat({Load(4), Op(kCalcOpNeg), Load(5), Op(kCalcOpMul), kPop, kEnd})},
        {"a / b * x;", Cat({Load(4), Load(5), Op(kCalcOpDiv), x, Op(kCalcOpMul), kPop, kEnd})},
        {"a - b - x;", Cat({Load(4), Load(5), Op(kCalcOpSub), x, Op(kCalcOpSub), kPop, kEnd})},
        {"a - -b;", Cat({Load(4), Load(5), Op(kCalcOpNeg), Op(kCalcOpSub), kPop, kEnd})},
        {"- -a;", Cat({Load(4), Op(kCalcOpNeg), Op(kCalcOpNeg), kPop, kEnd})},
        {"sin(1);", Cat({Push(1), Call(7), kPop, kEnd})},
        {"pow(a, b);", Cat({Load(4), Load(5), Call(2), kPop, kEnd})},
        {"x %= 2;", Cat({x, Push(2), Op(kCalcOpMod), Store(1), kPop, kEnd})},
        {"1e3; 1d3; .5; 5.; 2.5E-2;",
         Cat({Push(1000), kPop, Push(1000), kPop, Push(0.5), kPop, Push(5), kPop, Push(0.025), kPop, kEnd})},
        {"x;;y;", Cat({x, kPop, Load(2), kPop, kEnd})},
    };
    for (const CodeCase& c : cases) {
        // Seeded so that a successful parse which cleared or extended the list would be noticed.
        messages = {"untouched"};
        auto program = Compile(c.text);
        ASSERT_NE(program, nullptr) << c.text;
        EXPECT_EQ(program->code, c.code) << c.text;
        EXPECT_EQ(program->codeLength, static_cast<int>(c.code.size())) << c.text;
        EXPECT_EQ(program->localSize, 0);
        EXPECT_EQ(messages, CalcMessageList{"untouched"}) << c.text;
    }
}

TEST_F(ParserTest, WorkedExampleGivesItsThirtyFourBytes) {
    auto program = Compile("vc1 = ch1 * 2 + 1;");
    ASSERT_NE(program, nullptr);
    // Spelled out as raw bytes, so a changed opcode value fails here even though the helper-built
    // cases would follow it. Load and store take 6 bytes each, the two pushes 9 each, and
    // multiply, add, pop and end one each: 12 + 18 + 4 = 34.
    const Code expected = {0x04, 0x02, 0x03, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                           0x00, 0x00, 0x40, 0x08, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0,
                           0x3F, 0x06, 0x05, 0x02, 0x00, 0x00, 0x00, 0x00, 0x03, 0x01};
    EXPECT_EQ(program->code, expected);
    EXPECT_EQ(program->codeLength, 34);
}

struct ErrorCase {
    std::string text;
    std::string message;
};

TEST_F(ParserTest, FirstErrorEndsTheParseWithItsOneMessage) {
    const std::string syntax = "構文エラー";
    const std::string longName(300, 'n');
    // A bad character is named only where a statement begins; further in, it is a plain syntax
    // error. Names are resolved from the inside out: q = r reports r before q, and f(z) reports z
    // before f. After the wrong call sin(1, 2) the stray $ is never reached.
    const std::vector<ErrorCase> cases = {
        {"a = 1", syntax},
        {"a == b;", syntax},
        {"x = $1;", syntax},
        {"1 = a;", syntax},
        {"sin(x) = 1;", syntax},
        {"a = (b) = 1;", syntax},
        {"a.b;", syntax},
        {"(a;", syntax},
        {"// a note", syntax},
        {"y = 温度 * 2;", syntax},
        {"$x = 1;", "不正な文字 '$' が存在します。"},
        {"x; # a note", "不正な文字 '#' が存在します。"},
        {"温度 = 1;", "不正な文字 '温' が存在します。"},
        {". ;", "不正な文字 '.' が存在します。"},
        {"y = sin(1, 2);", "関数 'sin' が、不正な 2個の引数をともなって呼び出されました。"},
        {"y = sin();", "関数 'sin' が、不正な 0個の引数をともなって呼び出されました。"},
        {"atan(1, 2);", "関数 'atan' が、不正な 2個の引数をともなって呼び出されました。"},
        {"y = sin(1, 2) $", "関数 'sin' が、不正な 2個の引数をともなって呼び出されました。"},
        {"y = sin;", "'sin'は、関数です。"},
        {"y = SIN(1);", "識別子 'SIN'は、未定義です。"},
        {"y = ch1(2);", "'ch1'は、または定数です。"},
        {"y = K(2);", "'K'は、または定数です。"},
        {"K = 3;", "左辺値は、定数 'K' です。"},
        {"sin = 3;", "左辺値は、関数 'sin' です。"},
        {"q = 1;", "識別子 'q' は、未定義です。"},
        {"q = r;", "識別子 'r'は、未定義です。"},
        {"f(z);", "識別子 'z'は、未定義です。"},
        {"f(x);", "識別子 'f'は、未定義です。"},
        {"u b;", "識別子 'u'は、未定義です。"},
        {"y = 1e;", syntax},  // the number 1, then a name
        {"y = 0x1F;", syntax},
        {"y = " + longName + ";", "識別子 '" + longName + "'は、未定義です。"},
    };
    for (const ErrorCase& c : cases) {
        // Two old entries, so the single expected message also proves that a failed parse drops
        // what was there.
        messages = {"old", "older"};
        EXPECT_EQ(Compile(c.text), nullptr) << c.text;
        EXPECT_EQ(messages, CalcMessageList{c.message}) << c.text;
    }
}

TEST_F(ParserTest, LaterRegistrationsHideEarlierNames) {
    float extra = 0.0f;
    // It has to go in front of the end mark, since an entry behind that would not be seen.
    variables.insert(variables.end() - 1, CalcVariable{"x", &extra});  // a second x at index 6
    auto program = Compile("y = x;");
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->code, Cat({Load(6), Store(2), kPop, kEnd}));

    // A constant wins over variables of the same name, so its value is pushed and x is not loaded.
    constants = {{"x", 7.0}, {nullptr, 0.0}};
    program = Compile("y = x;");
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->code, Cat({Push(7), Store(2), kPop, kEnd}));

    // Functions rank above both: a variable called sin does not hide the function.
    variables.insert(variables.end() - 1, CalcVariable{"sin", &extra});
    EXPECT_EQ(Compile("y = sin;"), nullptr);
    EXPECT_EQ(messages, CalcMessageList{"'sin'は、関数です。"});
}

TEST_F(ParserTest, ChannelNamesOfEveryKindAreVariables) {
    const char* names[] = {"ch12", "vc3", "rc1", "sc2", "oc4", "tc5", "uc6", "cc7", "pc8", "qc999"};
    std::vector<CalcVariable> kinds;
    for (const char* name : names) kinds.push_back({name, samples});
    kinds.push_back({});
    variables = kinds;
    auto program = Compile("vc3 = ch12 + rc1 + sc2 + oc4 + tc5 + uc6 + cc7 + pc8 + qc999;");
    ASSERT_NE(program, nullptr);
    // The sum is built from the left, so each further channel is loaded and added at once. Index 1
    // is skipped because vc3 is the target.
    Code expected = Load(0);
    for (int i = 2; i < 10; ++i) expected = Cat({expected, Load(i), Op(kCalcOpAdd)});
    EXPECT_EQ(program->code, Cat({expected, Store(1), kPop, kEnd}));
}

TEST_F(ParserTest, DepthIsBoundedWithoutOverrunningAnything) {
    // Nesting too deep to follow: refused without a message, as exhausted parser stacks are.
    messages = {"old"};
    // The old message is cleared and none takes its place, so a null program with an empty list is
    // a possible outcome.
    EXPECT_EQ(Compile(std::string(5000, '(').append("1") + std::string(5000, ')').append(";")), nullptr);
    EXPECT_TRUE(messages.empty());

    // An evaluation stack deeper than the evaluator's is refused when compiled.
    std::string deep = "a";
    // Each level leaves its a on the stack until the bracket after it is worked out, so 600 levels
    // need 601 values at once.
    for (int i = 0; i < 600; ++i) deep = "a+(" + deep + ")";
    EXPECT_EQ(Compile(deep + ";"), nullptr);
    EXPECT_EQ(messages, CalcMessageList{"式が複雑すぎます。"});

    // A long flat formula costs no depth.
    std::string flat = "y = a";
    for (int i = 0; i < 100000; ++i) flat += "+a";
    auto program = Compile(flat + ";");
    ASSERT_NE(program, nullptr);
    // Each +a is added before the next load, so at most two values are ever held, even with 100000
    // additions. The 6 is the number of variables without the end mark.
    EXPECT_EQ(MeasureStackDepth(*program, 6, functions.entries, kCalcBuiltinFunctionCount), 2);
}

}  // namespace
