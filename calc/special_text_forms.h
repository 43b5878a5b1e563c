// The text forms of the special functions: a line's assignOp is the function's name and its
// formula the parameters joined by commas ("FIR Lowpass,ch1,0,10,100,3,0"). The texts are stored
// in condition and data files, so words, field order and number forms are a file format. Parse
// fills only the fields the text supplies; the caller presets the record. Pure, any thread.
#pragma once

#include "calc/special_params.h"
#include "data/condition/condition_records.h"

inline constexpr const char* kFuncFilter = "FILTER";
inline constexpr const char* kFuncDiff = "DIFF";
inline constexpr const char* kFuncIntegral = "INTEGRAL";
inline constexpr const char* kFuncPhase = "PHASE";
inline constexpr const char* kFuncEnvelope = "ENVELOPE";
inline constexpr const char* kFuncCvtRpm = "CVT_RPM";
inline constexpr const char* kFuncTimeAvg = "TIME_AVG";
inline constexpr const char* kFuncResFreq = "RES_FREQ";

void FormatFilterDef(const FilterParams& params, ArithmeticInfo& line);
void FormatDiffDef(const DiffParams& params, ArithmeticInfo& line);
void FormatIntegralDef(const IntegralParams& params, ArithmeticInfo& line);
void FormatPhaseDef(const PhaseParams& params, ArithmeticInfo& line);
void FormatEnvelopeDef(const EnvelopeParams& params, ArithmeticInfo& line);
void FormatRpmDef(const RpmParams& params, ArithmeticInfo& line);
void FormatTimeAvgDef(const TimeAvgParams& params, ArithmeticInfo& line);
void FormatResFreqDef(const ResFreqParams& params, ArithmeticInfo& line);

void ParseFilterDef(const ArithmeticInfo& line, FilterParams& params);
void ParseDiffDef(const ArithmeticInfo& line, DiffParams& params);
void ParseIntegralDef(const ArithmeticInfo& line, IntegralParams& params);
void ParsePhaseDef(const ArithmeticInfo& line, PhaseParams& params);
void ParseEnvelopeDef(const ArithmeticInfo& line, EnvelopeParams& params);
void ParseRpmDef(const ArithmeticInfo& line, RpmParams& params);
void ParseTimeAvgDef(const ArithmeticInfo& line, TimeAvgParams& params);
void ParseResFreqDef(const ArithmeticInfo& line, ResFreqParams& params);
