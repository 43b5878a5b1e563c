/*
 * Fills the table through which formulas reach their built-in functions. Thin wrappers give the
 * standard maths functions the plain double signatures that the table's entry points hold, and two
 * small builders pair such a function with its name. The filling step copies these entries to the
 * front of a cleared table.
 */
#include "calc/calc_tables.h"

#include <cmath>
#include <cstdint>
#include <cstring>

double _repl_nan(double x, double y) {
    // Finite means the exponent bits are not all set.
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    // The shift drops the 52 fraction bits and the mask drops the sign: 1.0 leaves 0x3FF and
    // returns x, an infinity or NaN leaves 0x7FF and returns y.
    return ((bits >> 52) & 0x7FF) != 0x7FF ? x : y;
}

namespace {

double Abs(double x) {
    return std::fabs(x);
}
double Pow(double x, double y) {
    return std::pow(x, y);
}
double Sqrt(double x) {
    return std::sqrt(x);
}
double Exp(double x) {
    return std::exp(x);
}
double Log(double x) {
    return std::log(x);
}
double Log10(double x) {
    return std::log10(x);
}
double Sin(double x) {
    return std::sin(x);
}
double Cos(double x) {
    return std::cos(x);
}
double Tan(double x) {
    return std::tan(x);
}
double Asin(double x) {
    return std::asin(x);
}
double Acos(double x) {
    return std::acos(x);
}
double Atan(double x) {
    return std::atan(x);
}

// Sets call1 alone; the other entry points stay null, so a caller has to go by argCount.
CalcFunction One(const char* name, double (*f)(double)) {
    CalcFunction entry;
    entry.name = name;
    entry.argCount = 1;
    entry.call1 = f;
    return entry;
}

CalcFunction Two(const char* name, double (*f)(double, double)) {
    CalcFunction entry;
    entry.name = name;
    entry.argCount = 2;
    entry.call2 = f;
    return entry;
}

}  // namespace

void FillFunctionTable(CalcFunctionTable& table) {
    const CalcFunction builtins[kCalcBuiltinFunctionCount] = {Two("_repl_nan", _repl_nan),
                                                              One("abs", Abs),
                                                              Two("pow", Pow),
                                                              One("sqrt", Sqrt),
                                                              One("exp", Exp),
                                                              One("log", Log),
                                                              One("log10", Log10),
                                                              One("sin", Sin),
                                                              One("cos", Cos),
                                                              One("tan", Tan),
                                                              One("asin", Asin),
                                                              One("acos", Acos),
                                                              One("atan", Atan)};
    // Clearing all 32 entries first leaves entry 13 nameless after the copy, which is the end
    // mark; a reused table would otherwise run on into old entries.
    for (CalcFunction& entry : table.entries) entry = CalcFunction{};
    for (int i = 0; i < kCalcBuiltinFunctionCount; ++i) table.entries[i] = builtins[i];
}
