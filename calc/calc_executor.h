// CCalcExecutor: one calculation run over the open data. It is handed the measured and the
// existing virtual channels, checks every calculation line (making each line's result entry),
// binds the symbol tables, runs the lines in order (formulas through the compiler and the
// evaluator, special functions over whole channels) and holds the computed channels until the
// caller has stored them. Input samples are borrowed from the data manager and only read; only
// result entries own memory. The tables, the message list and the evaluator's stack are the
// runner's own, so two runners never share state. One run per object, user-interface thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calc_program.h"
#include "calc/calc_tables.h"
#include "calc/constant_list.h"
#include "calc/special_params.h"
#include "data/condition/condition_records.h"
#include "data/util/error_info.h"
#include "dsp/butterworth_filter.h"
#include "dsp/fir_filter.h"

struct CalcChannelEntry {
    std::int32_t id = -1;  // kind 0
    std::int32_t sampleCount = 0;
    double samplingRate = 0.0;  // Hz
    std::int32_t slotSize = 0;
    const float* samples = nullptr;  // the data manager's
    char varName[16] = {};           // ch3, written when the symbols are bound
    std::int32_t signal = 0;         // the channel record's signal: 1 a digital word channel
};

struct CalcResultEntry {
    std::int32_t id = -1;  // kind 1
    std::int32_t sampleCount = 0;
    double samplingRate = 0.0;
    std::int32_t rootSource = -1;  // the measured or existing channel it derives from
    std::int32_t slotSize = 0;
    float* samples = nullptr;  // the data manager's (external) or buffer's
    char name[61] = {};
    char unit[31] = {};
    char varName[16] = {};
    std::int32_t line = -1;  // the line computing it; -1 for an existing channel
    std::int32_t evalCount = 0;
    std::int32_t external = 0;
    std::int32_t directSource = -1;  // the channel it was made from
    std::vector<float> buffer;       // the samples of a computed entry
};

class CCalcExecutor {
public:
    CCalcExecutor();
    CCalcExecutor(const CCalcExecutor&) = delete;
    CCalcExecutor& operator=(const CCalcExecutor&) = delete;

    // Empties the channel and result lists and starts the constants from the built-in ones.
    void Reset();

    // Constants (the built-ins, then the file's merged in at binding).
    void ResetConstants();
    void ClearConstants();
    void SetConstant(const ConstantEntry& entry);
    int FindConstant(std::string_view name) const;
    const ConstantList& GetConstants() const { return constants_; }
    // The constants file merged at binding; GetConstantsFilePath() unless set.
    void SetConstantsFile(std::string path) { constantsFile_ = std::move(path); }

    // signal 1 marks a digital word channel, whose samples PHASE reads as bits.
    void AddMeasuredChannel(std::int32_t id, int count, double rate, int slotSize, const float* samples,
                            int signal = 0);
    // A digital measured channel held as 16-bit words (as the data manager holds it): the
    // executor keeps their values for PHASE's pulses until Reset.
    void AddDigitalChannel(std::int32_t id, int count, double rate, int slotSize, const std::uint16_t* words);
    // An existing virtual channel: its samples stay the data manager's and are never written.
    void AddVirtualChannel(std::int32_t id, int count, double rate, int slotSize, float* samples);

    // Checks one line before any line runs and makes its result entry. 0, or -1 with error set
    // (0x130 bad result, 0x131 bad first channel or missing function fields).
    int CheckLine(ErrorInfo& error, int line, const char* result, const char* assignOp, const char* formula,
                  const char* name, const char* unit);
    // 1 when token names a channel and the line's entry was made from it, 0 when it names none,
    // -1 (0x131) for a channel that does not exist.
    int RegisterLineResult(ErrorInfo& error, int line, const std::string& token, int index, const char* name,
                           const char* unit);

    // Writes the variable names, gives every computed entry its zeroed buffer, fills the
    // variable and function tables and merges the constants file into the constants.
    void BindSymbols();
    // Copies the constants into the constant table; false when they do not fit.
    bool LoadConstantTable();

    // Runs one line: 0, or -1 (the messages tell why where there is more to say).
    int ExecuteLine(const ArithmeticInfo& info, int line);
    int EvaluateFormula(const std::string& statement, const ArithmeticInfo& info, int line);
    // The statement a formula line runs: "result op formula;".
    static std::string FormulaStatement(const ArithmeticInfo& info);
    // Compiles a formula line as a run would, every channel it names taken to exist (a run
    // checks those itself). False with the compiler's message (possibly empty) when the run
    // would refuse it; the executor is left empty.
    bool CompileLine(const ArithmeticInfo& info, std::string& message);

    // The special functions: 0, or -1 with the result entry unchanged or partly written.
    int RunFilter(const FilterParams& params, int line);
    int RunDiff(const DiffParams& params, int line);
    int RunIntegral(const IntegralParams& params, int line);
    int RunPhase(const PhaseParams& params, int line);
    int RunEnvelope(const EnvelopeParams& params, int line);
    int RunCvtRpm(const RpmParams& params, int line);
    int RunTimeAvg(const TimeAvgParams& params, int line);
    int RunResFreq(const ResFreqParams& params, int line);

    int FindChannel(std::int32_t id) const;
    int FindLastResult(std::int32_t id) const;
    int FindLineResult(std::int32_t id, int line) const;
    int FindResultBefore(std::int32_t id, int line) const;

    // The messages of the last failed formula, each followed by "\r\n".
    void GetParserMessages(std::string& out) const;
    const CalcMessageList& GetMessages() const { return messages_; }

    // Frees the computed buffers and empties both lists; the constants stay.
    void ReleaseResults();

    int GetChannelCount() const { return static_cast<int>(channels_.size()); }
    const CalcChannelEntry& GetChannel(int i) const { return channels_[static_cast<std::size_t>(i)]; }
    int GetResultCount() const { return static_cast<int>(results_.size()); }
    const CalcResultEntry& GetResult(int i) const { return results_[static_cast<std::size_t>(i)]; }
    const CalcVariableTable& GetVariableTable() const { return variables_; }

private:
    // A special function's source: a measured channel, else the newest result of that id made
    // before the line. Null when there is none.
    struct Source {
        const float* samples = nullptr;
        int count = 0;
        double rate = 0.0;
        int signal = 0;  // a computed or virtual channel is analog
    };
    bool FindSource(std::int32_t id, int line, Source& source) const;
    // The line's result entry, or null.
    CalcResultEntry* LineResult(std::int32_t id, int line);
    // Points every variable at sample 0 of its entry (buffers may have been regrown).
    void FillVariableTable();
    bool Fail(std::string message);
    // The statement compiled with the bound tables; null with the messages telling why.
    std::unique_ptr<CalcProgram> Compile(const std::string& statement);
    // The variables the program reads and writes into named; false (with the message) when it
    // writes into any but the variable named own.
    bool CheckStores(const CalcProgram& program, const char* own, std::vector<int>& named);

    std::vector<CalcChannelEntry> channels_;
    std::vector<std::unique_ptr<float[]>> wordValues_;  // the digital channels' words as values
    std::vector<CalcResultEntry> results_;
    ConstantList constants_;
    std::string constantsFile_;
    CFirFilter fir_;
    CButterworthFilter iir_;

    CalcVariableTable variables_;
    CalcConstantTable constantTable_;
    CalcFunctionTable functions_;
    CalcMessageList messages_;
    CalcWorkArea work_;
    bool variablesOverflow_ = false;
    std::vector<std::string> constantNames_;  // the constant table's names
};
