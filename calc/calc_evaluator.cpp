// The stack machine. Each operation works on a block of samples at once, so that the loop over
// the code is paid once per block and the arithmetic runs as plain loops over arrays. A PUSH or
// LOAD directly followed by an arithmetic operation is applied as that operation's right
// operand, without a pass through the stack; the results are the same.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "calc/calc_program.h"

namespace {

// Samples per pass through the code, and also the distance in doubles between neighbouring stack
// values.
constexpr int kBlock = 256;

// Operands follow one-byte codes and may lie at any address, so they are copied out instead of
// read through a cast pointer. The caller must know that the bytes exist.
template <class T>
T ReadAt(const std::vector<std::uint8_t>& code, std::size_t at) {
    T value;
    std::memcpy(&value, code.data() + at, sizeof value);
    return value;
}

// Relies on the arithmetic codes being consecutive from Add to Mod.
bool IsArithmetic(std::uint8_t op) {
    return op >= kCalcOpAdd && op <= kCalcOpMod;
}

// a[k] = a[k] op b(k) for k < m, with b(k) the right operand's value k.
template <int M, class Right>
void Arithmetic(std::uint8_t op, double* __restrict a, int count, Right b) {
    const int m = M > 0 ? M : count;
    switch (op) {
        case kCalcOpAdd:
            for (int k = 0; k < m; ++k) a[k] += b(k);
            break;
        case kCalcOpSub:
            for (int k = 0; k < m; ++k) a[k] -= b(k);
            break;
        case kCalcOpMul:
            for (int k = 0; k < m; ++k) a[k] *= b(k);
            break;
        case kCalcOpDiv:
            for (int k = 0; k < m; ++k) a[k] /= b(k);
            break;
        // Only Mod gets here, as callers pass arithmetic codes alone. fmod keeps the sign of the
        // left operand: -7 mod 3 gives -1. A zero divisor is not caught here or in Div; it yields
        // an infinity or NaN.
        default:
            for (int k = 0; k < m; ++k) a[k] = std::fmod(a[k], b(k));
            break;
    }
}

// One block of samples from `start`: M of them, or m when M is 0. A fixed count lets the
// compiler vectorise the loops of the full blocks.
template <int M>
void RunBlock(const std::vector<std::uint8_t>& code, const CalcVariable* variables,
              const CalcFunction* functions, int start, int count, double* base) {
    const int m = M > 0 ? M : count;
    int sp = 0;  // values on the stack; value j lies at base + j * kBlock
    std::size_t pc = 0;
    for (bool running = true; running;) {
        // With too few values on the stack these fall back to base just to stay valid pointers.
        // Operations that use them count on MeasureStackDepth having refused any code that lacks
        // operands.
        double* top = sp > 0 ? base + (sp - 1) * kBlock : base;
        double* below = sp > 1 ? top - kBlock : base;
        const std::uint8_t op = code[pc++];
        switch (op) {
            case kCalcOpEnd:
                running = false;
                break;
            case kCalcOpPush: {
                const double value = ReadAt<double>(code, pc);
                pc += 8;
                // Folding needs a left operand already on the stack. For 2 3 +, the 2 is stored
                // since sp is 0, then the 3 sees the Add, is added to top in place and consumes
                // its code; sp stays 1. Looking at code[pc] stays inside the code because a
                // checked program reaches an End.
                if (sp > 0 && IsArithmetic(code[pc])) {
                    Arithmetic<M>(code[pc++], top, m, [value](int) { return value; });
                    break;
                }
                std::fill(base + sp * kBlock, base + sp * kBlock + m, value);
                ++sp;
                break;
            }
            case kCalcOpPop:
                --sp;
                break;
            case kCalcOpLoad: {
                // The operand is a kind byte followed by the index, hence pc + 1; the kind was
                // checked beforehand.
                const float* __restrict from = variables[ReadAt<std::int32_t>(code, pc + 1)].sample + start;
                pc += kCalcOperandSize;
                if (sp > 0 && IsArithmetic(code[pc])) {
                    Arithmetic<M>(code[pc++], top, m, [from](int k) { return static_cast<double>(from[k]); });
                    break;
                }
                double* __restrict to = base + sp * kBlock;
                for (int k = 0; k < m; ++k) to[k] = from[k];
                ++sp;
                break;
            }
            case kCalcOpStore: {
                float* __restrict to = variables[ReadAt<std::int32_t>(code, pc + 1)].sample + start;
                pc += kCalcOperandSize;
                const double* __restrict value = top;
                // The value stays on the stack after a store, still in double; only a later Load
                // sees it rounded to float. A Pop is what removes it.
                for (int k = 0; k < m; ++k) to[k] = static_cast<float>(value[k]);
                break;
            }
            case kCalcOpAdd:
            case kCalcOpSub:
            case kCalcOpMul:
            case kCalcOpDiv:
            case kCalcOpMod: {
                const double* __restrict right = top;
                // The result replaces the left operand, so Sub and Div take the value pushed first
                // as their left side.
                Arithmetic<M>(op, below, m, [right](int k) { return right[k]; });
                --sp;
                break;
            }
            case kCalcOpNeg:
                for (int k = 0; k < m; ++k) top[k] = -top[k];
                break;
            case kCalcOpCall: {
                const CalcFunction& f = functions[ReadAt<std::int32_t>(code, pc)];
                pc += 4;
                if (f.argCount == 0) {
                    double* to = base + sp * kBlock;
                    // A function without a pointer gives 0.0, yet the stack moves as for a real
                    // call, which keeps sp in step with the measured depth. The call is made once
                    // per sample, not once per block.
                    for (int k = 0; k < m; ++k) to[k] = f.call0 ? f.call0() : 0.0;
                    ++sp;
                } else if (f.argCount == 1) {
                    for (int k = 0; k < m; ++k) top[k] = f.call1 ? f.call1(top[k]) : 0.0;
                } else if (f.argCount == 2) {
                    for (int k = 0; k < m; ++k) below[k] = f.call2 ? f.call2(below[k], top[k]) : 0.0;
                    --sp;
                }
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace

// The table ends at the first entry without a name or at its full size, so entries behind a gap
// are out of reach. A null table counts as empty, which makes every Load and Store fail the check.
int CountVariables(const CalcVariable* variables) {
    int n = 0;
    if (variables != nullptr)
        while (n < kCalcVariableEntries && variables[n].name != nullptr) ++n;
    return n;
}

int CountFunctions(const CalcFunction* functions) {
    int n = 0;
    if (functions != nullptr)
        while (n < kCalcFunctionEntries && functions[n].name != nullptr) ++n;
    return n;
}

// Walks the code once without running it and returns the greatest stack depth, or -1 if it is cut
// short, lacks an End, names a bad index or takes more values than it has. The steps must match
// RunBlock's in operand sizes and stack effect, since RunBlock checks nothing itself. Indices are
// appended to loads and stores in code order, repeats included, and those found before a failure
// remain.
int MeasureStackDepth(const CalcProgram& program, int variableCount, const CalcFunction* functions,
                      int functionCount, std::vector<int>* loads, std::vector<int>* stores) {
    const std::vector<std::uint8_t>& code = program.code;
    const std::size_t size = code.size();
    std::size_t pc = 0;
    int depth = 0;
    int deepest = 0;
    auto operand = [&](std::vector<int>* seen) {
        if (pc + kCalcOperandSize > size) return false;
        const std::uint8_t kind = code[pc];
        const std::int32_t index = ReadAt<std::int32_t>(code, pc + 1);
        pc += kCalcOperandSize;
        if (kind != kCalcOperandVariable || index < 0 || index >= variableCount) return false;
        if (seen != nullptr) seen->push_back(index);
        return true;
    };
    while (pc < size) {
        const std::uint8_t op = code[pc++];
        switch (op) {
            case kCalcOpEnd:
                return deepest;
            case kCalcOpPush:
                if (pc + 8 > size) return -1;
                pc += 8;
                ++depth;
                break;
            case kCalcOpLoad:
                if (!operand(loads)) return -1;
                ++depth;
                break;
            case kCalcOpStore:
                if (!operand(stores) || depth < 1) return -1;
                break;
            case kCalcOpPop:
                if (--depth < 0) return -1;
                break;
            case kCalcOpAdd:
            case kCalcOpSub:
            case kCalcOpMul:
            case kCalcOpDiv:
            case kCalcOpMod:
                // Two values become one, so at least one must be left: a depth of 1 falls to 0 and
                // is refused.
                if (--depth < 1) return -1;
                break;
            case kCalcOpNeg:
                if (depth < 1) return -1;
                break;
            case kCalcOpCall: {
                if (pc + 4 > size) return -1;
                const std::int32_t index = ReadAt<std::int32_t>(code, pc);
                pc += 4;
                if (index < 0 || index >= functionCount) return -1;
                const int args = functions[index].argCount;
                if (args < 0 || args > 2) break;  // such an entry does nothing
                if (depth < args) return -1;
                // The arguments go and one result comes: no argument adds a value, one leaves the
                // depth alone, two take one away.
                depth += 1 - args;
                break;
            }
            default:
                break;  // unknown bytes are stepped over
        }
        deepest = std::max(deepest, depth);
    }
    return -1;
}

// Checks the whole program before touching a sample, so a refused one changes no variable. Every
// variable it loads or stores needs at least count samples.
bool RunByteCode(const CalcProgram& program, const CalcVariable* variables, const CalcFunction* functions,
                 int count, CalcWorkArea& work) {
    const int depth =
        MeasureStackDepth(program, CountVariables(variables), functions, CountFunctions(functions));
    if (depth < 0 || depth > kCalcStackSlots) return false;
    if (count <= 0) return true;
    // Folding can need fewer slots than measured, never more. At least one block is reserved, so
    // base is valid even for a program that pushes nothing.
    work.resize(static_cast<std::size_t>(std::max(depth, 1)) * kBlock);
    int start = 0;
    // With count 600, full blocks start at 0 and 256 and the remaining 88 samples run from 512.
    // Each block runs the entire program, so a later statement finds what an earlier one stored
    // for the same samples.
    for (; start + kBlock <= count; start += kBlock)
        RunBlock<kBlock>(program.code, variables, functions, start, kBlock, work.data());
    if (start < count) RunBlock<0>(program.code, variables, functions, start, count - start, work.data());
    return true;
}
