// The symbol tables through which the calculation runner, the formula compiler and the
// evaluator meet: channel variables, named constants and built-in functions, each read up to
// the first entry without a name, and the list that receives the compiler's message. The
// runner owns one set of them; they hold borrowed names and sample pointers that stay valid
// only while the runner's lists are unchanged. User-interface thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Entries of a table, the end mark included.
constexpr int kCalcVariableEntries = 100;
constexpr int kCalcConstantEntries = 100;
constexpr int kCalcFunctionEntries = 32;
constexpr int kCalcBuiltinFunctionCount = 13;

struct CalcVariable {
    const char* name = nullptr;  // channel name (ch3, vc12); null ends the table
    float* sample = nullptr;     // the channel's current sample
};

struct CalcVariableTable {
    CalcVariable entries[kCalcVariableEntries];
    std::int32_t count = 0;
};

struct CalcConstant {
    const char* name = nullptr;
    double value = 0.0;
};

struct CalcConstantTable {
    CalcConstant entries[kCalcConstantEntries];
};

struct CalcFunction {
    const char* name = nullptr;
    std::int32_t argCount = 0;  // 0, 1 or 2: which entry point is set
    double (*call0)() = nullptr;
    double (*call1)(double) = nullptr;
    double (*call2)(double, double) = nullptr;
};

struct CalcFunctionTable {
    CalcFunction entries[kCalcFunctionEntries];
};

// The compiler's message after a failed parse (one entry), empty otherwise.
using CalcMessageList = std::vector<std::string>;

// x when it is finite, else y: NaN and both infinities are replaced.
double _repl_nan(double x, double y);

// The 13 built-in functions in their index order, then an entry without a name.
void FillFunctionTable(CalcFunctionTable& table);
