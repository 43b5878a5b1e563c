// Byte code written out by hand for the compiler and evaluator tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "calc/calc_program.h"

namespace calctest {

using Code = std::vector<std::uint8_t>;

inline Code Cat(std::initializer_list<Code> parts) {
    Code code;
    for (const Code& part : parts) code.insert(code.end(), part.begin(), part.end());
    return code;
}
// The value's 8 bytes start at offset 1, where a double is not aligned, hence the memcpy; 9 bytes
// in all.
inline Code Push(double v) {
    Code code{kCalcOpPush, 0, 0, 0, 0, 0, 0, 0, 0};
    std::memcpy(code.data() + 1, &v, 8);
    return code;
}
// Six bytes: the operation, the operand kind, then the four-byte index at offset 2.
inline Code Var(std::uint8_t op, std::int32_t index) {
    Code code{op, kCalcOperandVariable, 0, 0, 0, 0};
    std::memcpy(code.data() + 2, &index, 4);
    return code;
}
inline Code Load(std::int32_t index) {
    return Var(kCalcOpLoad, index);
}
inline Code Store(std::int32_t index) {
    return Var(kCalcOpStore, index);
}
// Unlike Var there is no operand kind byte, so the index starts at offset 1 and the instruction
// takes five bytes.
inline Code Call(std::int32_t index) {
    Code code{kCalcOpCall, 0, 0, 0, 0};
    std::memcpy(code.data() + 1, &index, 4);
    return code;
}
inline Code Op(std::uint8_t op) {
    return Code{op};
}
inline const Code kPop{kCalcOpPop};
inline const Code kEnd{kCalcOpEnd};

}  // namespace calctest
