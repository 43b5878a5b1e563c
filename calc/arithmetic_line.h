// Reading one calculation definition from a delimited line. User-interface thread (it uses
// the shared tokenizer state).
#pragma once

#include "data/condition/condition_records.h"

// Fills result, assignOp, formula, name, unit and remarks from up to six fields split at the
// delimiter (double quotes group and are removed); a missing field leaves its text as it was,
// a too long one is cut to its field on a character boundary.
void ParseArithmeticLine(ArithmeticInfo* info, const char* line, char delimiter);
