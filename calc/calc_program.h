// A compiled formula: flat byte code for a stack machine over doubles, whose variables are the
// 32-bit float samples of channels. The compiler (CCalcParser) makes it once per formula; the
// evaluator runs it for every sample of the result. Plain data, any thread; an evaluation
// writes only the samples its stores name and the caller's work area.
#pragma once

#include <cstdint>
#include <vector>

#include "calc/calc_tables.h"

// Opcodes. PUSH is followed by an 8-byte double, LOAD and STORE by an operand (a kind byte and
// a 32-bit value), CALL by a 32-bit function index; all little-endian.
enum CalcOpcode : std::uint8_t {
    kCalcOpEnd = 1,
    kCalcOpPush = 2,
    kCalcOpPop = 3,
    kCalcOpLoad = 4,
    kCalcOpStore = 5,
    kCalcOpAdd = 6,
    kCalcOpSub = 7,
    kCalcOpMul = 8,
    kCalcOpDiv = 9,
    kCalcOpMod = 10,
    kCalcOpNeg = 11,
    kCalcOpCall = 12,
};

// The only operand kind the compiler emits: an index into the variable table.
constexpr std::uint8_t kCalcOperandVariable = 2;
constexpr int kCalcOperandSize = 5;

// Deepest evaluation stack a program may use, in values.
constexpr int kCalcStackSlots = 512;

struct CalcProgram {
    std::int32_t codeLength = 0;  // bytes of code, END included
    std::int32_t localSize = 0;   // no local variables exist: always 0
    std::vector<std::uint8_t> code;
};

// The evaluator's stack, reused by every evaluation of its owner.
using CalcWorkArea = std::vector<double>;

// The deepest stack the program needs, or -1 when it cannot be run safely: a value taken from an
// empty stack, code that runs past its end without END, an operand of another kind or naming a
// variable at or beyond variableCount, a CALL of an index at or beyond functionCount. The
// variables that LOADs and STOREs name are appended to loads and stores when given.
int MeasureStackDepth(const CalcProgram& program, int variableCount, const CalcFunction* functions,
                      int functionCount, std::vector<int>* loads = nullptr,
                      std::vector<int>* stores = nullptr);

// Entries of a table before the first one without a name.
int CountVariables(const CalcVariable* variables);
int CountFunctions(const CalcFunction* functions);

// Evaluates the program for `count` samples: evaluation i reads and writes sample i counted from
// the current sample of every variable (all of them must hold count samples from there). Samples
// are independent, so the program runs over blocks of samples one operation at a time, which
// gives the same floats as evaluating sample by sample. False, nothing written, for a program
// that MeasureStackDepth refuses or that needs more than kCalcStackSlots values.
bool RunByteCode(const CalcProgram& program, const CalcVariable* variables, const CalcFunction* functions,
                 int count, CalcWorkArea& work);
