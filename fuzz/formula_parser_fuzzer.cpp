// The formula compiler on any text, and the evaluator on what it accepts: a parse fails with at
// most one message or gives code that ends in END, keeps within the evaluator's stack and names
// only the table's variables; running it over a few samples writes nothing outside them.
#include <cstdint>
#include <string>
#include <vector>

#include "calc/calc_parser.h"
#include "calc/calc_program.h"
#include "calc/calc_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr int kSamples = 300;  // more than one evaluation block
    std::vector<std::vector<float>> samples(4, std::vector<float>(kSamples, 1.5f));
    CalcVariable variables[] = {{"vc1", samples[0].data()},
                                {"ch1", samples[1].data()},
                                {"ch2", samples[2].data()},
                                {"vc1", samples[3].data()},
                                {}};
    const CalcConstant constants[] = {{"pi", 3.141592653589793}, {"ch2", 2.0}, {}};
    CalcFunctionTable functions;
    FillFunctionTable(functions);
    CalcMessageList messages;

    const std::string text(reinterpret_cast<const char*>(data), size);  // stops at a zero byte
    auto program = CCalcParser::Parse(text.c_str(), variables, constants, functions.entries, messages);
    if (!program) {
        if (messages.size() > 1) __builtin_trap();
        return 0;
    }
    if (program->code.empty() || program->code.back() != kCalcOpEnd ||
        program->codeLength != static_cast<std::int32_t>(program->code.size()) || program->localSize != 0)
        __builtin_trap();
    const int depth = MeasureStackDepth(*program, 4, functions.entries, kCalcBuiltinFunctionCount);
    if (depth < 0 || depth > kCalcStackSlots) __builtin_trap();
    CalcWorkArea work;
    if (!RunByteCode(*program, variables, functions.entries, kSamples, work)) __builtin_trap();
    return 0;
}
