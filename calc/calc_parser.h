// The compiler of the formula language: statements ended by ";", expressions of numbers,
// channel variables, named constants, calls of built-in functions, + - * / %, a prefix sign,
// parentheses and the assignments = += -= *= /= %=. Operations on literals and constants are
// folded. The parse ends at the first error with one Japanese message. Stateless; runs on the
// caller's thread and writes only the caller's message list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "calc/calc_program.h"
#include "calc/calc_tables.h"

class CCalcParser {
public:
    // Compiles text with the three tables (each read up to its first entry without a name; a
    // later entry of the same name hides an earlier one, constants hide variables and functions
    // hide both). Null on an error: messages then holds exactly the error's message (none when
    // the nesting is too deep to follow). After success messages is not touched.
    static std::unique_ptr<CalcProgram> Parse(const char* text, const CalcVariable* variables,
                                              const CalcConstant* constants, const CalcFunction* functions,
                                              CalcMessageList& messages);
    // The identifiers of text in order, as the compiler reads them.
    static std::vector<std::string> Identifiers(const char* text);
};
