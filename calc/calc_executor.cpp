/*
 * Turns calculation lines into computed channels held in memory until ReleaseResults or Reset. The
 * channels are added first; CheckLine then makes a line's result entry, copying length and rate
 * from its source, BindSymbols names the entries and allocates their buffers, and ExecuteLine runs
 * one line. A formula is compiled to byte code against the variable table and evaluated, while the
 * other operators are parsed into a parameter struct and passed to their Run method. The steps
 * must keep this order, because an entry added after binding would have neither a name nor a
 * buffer.
 */
#include "calc/calc_executor.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "calc/calc_parser.h"
#include "calc/line_text.h"
#include "calc/special_text_forms.h"
#include "calc/token_split.h"
#include "data/util/channel_id.h"
#include "data/util/error_codes.h"

namespace {

// With text, the format must hold a place for it after the one for the line number. A result over
// 159 characters is cut, since snprintf stays within the buffer and still terminates it.
std::string LineDetail(const char* format, int line, const char* text = nullptr) {
    char detail[160];
    if (text != nullptr) {
        std::snprintf(detail, sizeof detail, format, line, text);
    } else {
        std::snprintf(detail, sizeof detail, format, line);
    }
    return detail;
}

// strtol gives 0 when there are no digits and stops at the first other character, so the caller
// has to check the spelling itself. Huge numbers are clamped into int range: 99999999999 becomes
// INT_MAX, which CheckLine then refuses as over 999.
long ParseIndex(const char* digits) {
    const long v = std::strtol(digits, nullptr, 10);
    return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v;
}

}  // namespace

CCalcExecutor::CCalcExecutor() : constantsFile_(GetConstantsFilePath()) {
    FillFunctionTable(functions_);
}

void CCalcExecutor::Reset() {
    channels_.clear();
    // The entries of digital channels point into wordValues_, so it may be emptied only when
    // channels_ is emptied too.
    wordValues_.clear();
    results_.clear();
    ResetConstants();
}

void CCalcExecutor::ResetConstants() {
    constants_ = BuiltinConstants();
}

void CCalcExecutor::ClearConstants() {
    constants_.clear();
}

void CCalcExecutor::SetConstant(const ConstantEntry& entry) {
    ::SetConstant(constants_, entry);
}

int CCalcExecutor::FindConstant(std::string_view name) const {
    return ::FindConstant(constants_, name);
}

void CCalcExecutor::AddMeasuredChannel(std::int32_t id, int count, double rate, int slotSize,
                                       const float* samples, int signal) {
    CalcChannelEntry entry;
    entry.id = id;
    entry.sampleCount = count;
    entry.samplingRate = rate;
    entry.slotSize = slotSize;
    entry.samples = samples;
    entry.signal = signal;
    channels_.push_back(entry);
}

void CCalcExecutor::AddDigitalChannel(std::int32_t id, int count, double rate, int slotSize,
                                      const std::uint16_t* words) {
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    // The extra element keeps the array non-empty for a count of zero or less. make_unique zeroes
    // the array, so with null words all values read as 0.
    auto values = std::make_unique<float[]>(n + 1);
    for (std::size_t i = 0; words != nullptr && i < n; ++i) values[i] = static_cast<float>(words[i]);
    AddMeasuredChannel(id, count, rate, slotSize, values.get(), 1);
    // The pointer already stored in the channel entry stays good, since moving a unique_ptr or
    // regrowing the vector does not move the array it owns.
    wordValues_.push_back(std::move(values));
}

void CCalcExecutor::AddVirtualChannel(std::int32_t id, int count, double rate, int slotSize, float* samples) {
    CalcResultEntry entry;
    entry.id = id;
    entry.sampleCount = count;
    entry.samplingRate = rate;
    entry.rootSource = id;
    entry.slotSize = slotSize;
    entry.samples = samples;
    entry.line = -1;
    entry.external = 1;
    entry.directSource = id;
    results_.push_back(std::move(entry));
}

// Lines have to be checked in ascending order: a virtual source is looked up among the entries
// made so far, so a line can take its length only from an existing channel or from a line checked
// before it.
int CCalcExecutor::CheckLine(ErrorInfo& error, int line, const char* result, const char* assignOp,
                             const char* formula, const char* name, const char* unit) {
    const std::string resultText = result != nullptr ? result : "";
    const long index = resultText.size() >= 2 ? ParseIndex(resultText.c_str() + 2) : -1;
    // Results are vc0 .. vc999, and the name must come back as the same channel, or the line
    // could not find its own entry when it runs.
    if (resultText.compare(0, 2, "vc") != 0 || index < 0 || index > 999 ||
        ParseChannelName(resultText) != MakeChannelId(kChanKindVirtual, static_cast<std::uint32_t>(index))) {
        error.code = kErrorBadVirtualChannel;
        error.detail = LineDetail("line : %2d", line + 1);
        return -1;
    }
    const std::string op = assignOp != nullptr ? assignOp : "";
    const std::string text = formula != nullptr ? formula : "";
    const int resultIndex = static_cast<int>(index);

    if (op == "=") {
        // The first piece that names a channel settles the line: "vc2 = ch1 + ch3" takes its
        // length and rate from ch1, and ch3 is compared with them only in EvaluateFormula. Pieces
        // under three characters are passed over, as a channel name needs a prefix and a digit. A
        // formula without a channel gets no entry, and EvaluateFormula later fails it.
        for (const std::string& piece : SplitTokens(text, "+-*/% ()%~!")) {
            if (piece.size() < 3) continue;
            const int found = RegisterLineResult(error, line, piece, resultIndex, name, unit);
            if (found != 0) return found > 0 ? 0 : -1;
        }
        return 0;
    }
    const bool resFreq = op == "RES_FREQ";
    const bool special = op == "FILTER" || op == "DIFF" || op == "INTEGRAL" || op == "PHASE" ||
                         op == "ENVELOPE" || op == "CVT_RPM" || op == "TIME_AVG";
    if (!resFreq && !special) return 0;
    const std::vector<std::string> fields = SplitTokens(text, ",");
    // RES_FREQ has its source in the first comma field, the other functions in the second, so they
    // need at least one and two fields respectively.
    const std::size_t sourceField = resFreq ? 0 : 1;
    if (fields.size() <= sourceField) {
        error.code = kErrorBadFormulaChannel;
        error.detail = LineDetail("line : %2d '%s'", line + 1, "(null)");
        return -1;
    }
    const std::string& source = fields[sourceField];
    if (source.size() < 3) return 0;
    return RegisterLineResult(error, line, source, resultIndex, name, unit) < 0 ? -1 : 0;
}

int CCalcExecutor::RegisterLineResult(ErrorInfo& error, int line, const std::string& token, int index,
                                      const char* name, const char* unit) {
    const bool measured = token.compare(0, 2, "ch") == 0;
    const bool virtualChannel = token.compare(0, 2, "vc") == 0;
    if (!measured && !virtualChannel) return 0;
    const std::int32_t id = ParseChannelName(token);
    CalcResultEntry entry;
    int found = id < 0 ? -1 : measured ? FindChannel(id) : FindLastResult(id);
    // A digital channel is registered only as a pulse source: a line cannot compute with it.
    if (measured && found >= 0 && channels_[static_cast<std::size_t>(found)].signal != 0) found = -1;
    if (found < 0) {
        error.code = kErrorBadFormulaChannel;
        error.detail = LineDetail("line : %2d '%s'", line + 1, token.c_str());
        return -1;
    }
    if (measured) {
        const CalcChannelEntry& from = channels_[static_cast<std::size_t>(found)];
        entry.sampleCount = from.sampleCount;
        entry.samplingRate = from.samplingRate;
        entry.slotSize = from.slotSize;
        entry.rootSource = from.id;
    } else {
        const CalcResultEntry& from = results_[static_cast<std::size_t>(found)];
        entry.sampleCount = from.sampleCount;
        entry.samplingRate = from.samplingRate;
        entry.slotSize = from.slotSize;
        // The root is handed down the chain while directSource names the nearest step: with vc1
        // made from ch3 and vc2 from vc1, vc2 has root ch3 and direct source vc1.
        entry.rootSource = from.rootSource;
    }
    entry.id = MakeChannelId(kChanKindVirtual, static_cast<std::uint32_t>(index));
    entry.directSource = id;
    SetFieldText(entry.name, name);
    SetFieldText(entry.unit, unit);
    entry.line = line;
    entry.external = 0;
    results_.push_back(std::move(entry));
    return 1;
}

// Results come first and channels after them, an order EvaluateFormula relies on to turn a
// variable index back into an entry: with 3 results, index 4 is channels_[1]. n goes on counting
// past the limit, so that an overflow can be told from a table that is exactly full.
void CCalcExecutor::FillVariableTable() {
    int n = 0;
    const int limit = kCalcVariableEntries - 1;  // one entry stays the end mark
    for (CalcResultEntry& entry : results_) {
        if (n < limit) variables_.entries[n] = CalcVariable{entry.varName, entry.samples};
        ++n;
    }
    for (CalcChannelEntry& entry : channels_) {
        // Measured samples are read only: no formula may store into them (checked at compile).
        if (n < limit) variables_.entries[n] = CalcVariable{entry.varName, const_cast<float*>(entry.samples)};
        ++n;
    }
    variablesOverflow_ = n > limit;
    const int used = n > limit ? limit : n;
    // Clears what a longer earlier fill may have left, and keeps at least the last entry empty as
    // the end mark.
    for (int i = used; i < kCalcVariableEntries; ++i) variables_.entries[i] = CalcVariable{};
    variables_.count = used;
}

void CCalcExecutor::BindSymbols() {
    for (CalcResultEntry& entry : results_) {
        FormatChannelName(entry.varName, entry.id);
        entry.evalCount = entry.sampleCount;
        if (entry.external == 0) {
            entry.buffer.assign(static_cast<std::size_t>(entry.sampleCount > 0 ? entry.sampleCount : 0),
                                0.0f);
            // Taken after the assign, which may have moved the storage.
            entry.samples = entry.buffer.data();
        }
    }
    for (CalcChannelEntry& entry : channels_) FormatChannelName(entry.varName, entry.id);
    FillVariableTable();
    FillFunctionTable(functions_);

    ConstantList fromFile;
    // When the file cannot be read, the constants stay as they were before binding.
    if (ReadConstantsFile(constantsFile_, fromFile) == 0)
        for (const ConstantEntry& entry : fromFile) SetConstant(entry);
}

bool CCalcExecutor::LoadConstantTable() {
    for (CalcConstant& entry : constantTable_.entries) entry = CalcConstant{};
    // One slot stays free because the parser stops at the first null name. The table has been
    // cleared by now, so a refused load leaves it empty.
    if (constants_.size() > static_cast<std::size_t>(kCalcConstantEntries - 1)) return false;
    constantNames_.clear();
    for (const ConstantEntry& entry : constants_) constantNames_.push_back(entry.name);
    // All names are in place before a pointer to one is taken. Growing constantNames_ can move its
    // strings, and the c_str() of a name stored earlier would then dangle.
    for (std::size_t i = 0; i < constants_.size(); ++i)
        constantTable_.entries[i] = CalcConstant{constantNames_[i].c_str(), constants_[i].value};
    return true;
}

// Replaces the messages of any earlier failure and returns false, so that a bool method can report
// and leave in one statement.
bool CCalcExecutor::Fail(std::string message) {
    messages_.assign(1, std::move(message));
    return false;
}

int CCalcExecutor::ExecuteLine(const ArithmeticInfo& info, int line) {
    const std::string op = FieldText(info.assignOp);
    if (op == "=") return EvaluateFormula(FormulaStatement(info), info, line);
    if (op == "FILTER") {
        FilterParams p;
        ParseFilterDef(info, p);
        return RunFilter(p, line);
    }
    if (op == "DIFF") {
        DiffParams p;
        ParseDiffDef(info, p);
        return RunDiff(p, line);
    }
    if (op == "INTEGRAL") {
        IntegralParams p;
        ParseIntegralDef(info, p);
        return RunIntegral(p, line);
    }
    if (op == "PHASE") {
        PhaseParams p;
        ParsePhaseDef(info, p);
        return RunPhase(p, line);
    }
    if (op == "ENVELOPE") {
        EnvelopeParams p;
        ParseEnvelopeDef(info, p);
        return RunEnvelope(p, line);
    }
    if (op == "CVT_RPM") {
        RpmParams p;
        ParseRpmDef(info, p);
        return RunCvtRpm(p, line);
    }
    if (op == "TIME_AVG") {
        TimeAvgParams p;
        ParseTimeAvgDef(info, p);
        return RunTimeAvg(p, line);
    }
    if (op == "RES_FREQ") {
        ResFreqParams p;
        ParseResFreqDef(info, p);
        return RunResFreq(p, line);
    }
    // An operator not listed above does nothing and counts as success, just as CheckLine lets it
    // pass without an entry.
    return 0;
}

std::string CCalcExecutor::FormulaStatement(const ArithmeticInfo& info) {
    // The ";" is needed, as the parser accepts an expression only when one follows it.
    return FieldText(info.result) + " " + FieldText(info.assignOp) + " " + FieldText(info.formula) + ";";
}

std::unique_ptr<CalcProgram> CCalcExecutor::Compile(const std::string& statement) {
    messages_.clear();
    if (!LoadConstantTable()) {
        Fail("定数が多すぎます (式で使える定数は 99 個までです)。");
        return nullptr;
    }
    // After an overflow some channels are missing from the table, and the parser would report them
    // as undefined names. This check gives the real reason first.
    if (variablesOverflow_) {
        Fail("チャネルが多すぎます (式で使えるチャネルは 99 までです)。");
        return nullptr;
    }
    FillVariableTable();
    return CCalcParser::Parse(statement.c_str(), variables_.entries, constantTable_.entries,
                              functions_.entries, messages_);
}

bool CCalcExecutor::CheckStores(const CalcProgram& program, const char* own, std::vector<int>& named) {
    // The variable the result's name stands for: the last of that name.
    int target = -1;
    // The parser's symbol map also lets a later variable replace an earlier one of the same name,
    // so both sides mean the same index. When own is not in the table, target stays -1 and any
    // store is refused.
    for (int i = 0; i < variables_.count; ++i)
        if (std::strcmp(variables_.entries[i].name, own) == 0) target = i;
    // A formula may store only into its own result: measured data are never written.
    std::vector<int> stores;
    named.clear();
    MeasureStackDepth(program, variables_.count, functions_.entries, CountFunctions(functions_.entries),
                      &named, &stores);
    for (int index : stores) {
        if (index != target)
            return Fail(std::string("'") + variables_.entries[index].name + "' には代入できません。");
    }
    // The stored variable joins those that are read, so EvaluateFormula compares its length and
    // rate as well.
    named.insert(named.end(), stores.begin(), stores.end());
    return true;
}

bool CCalcExecutor::CompileLine(const ArithmeticInfo& info, std::string& message) {
    Reset();
    const std::string statement = FormulaStatement(info);
    // Each channel the line names stands in as it would at a run; whether it exists is the
    // run's to check.
    for (const std::string& name : CCalcParser::Identifiers(statement.c_str())) {
        const std::int32_t id = ParseChannelName(name);
        char canonical[16];
        // The table holds names only as FormatChannelName spells them. A name spelled in another
        // way gets no entry here and is left for the compiler to resolve or refuse.
        if (id < 0 || name != FormatChannelName(canonical, id)) continue;
        // Null samples and zero length are enough, since the program is compiled here but not run.
        if (GetChannelKind(id) == kChanKindMeasured && FindChannel(id) < 0)
            AddMeasuredChannel(id, 0, 0.0, 0, nullptr);
        else if (GetChannelKind(id) == kChanKindVirtual && FindLastResult(id) < 0)
            AddVirtualChannel(id, 0, 0.0, 0, nullptr);
    }
    BindSymbols();
    char own[16];
    FormatChannelName(own, ParseChannelName(FieldText(info.result)));
    std::unique_ptr<CalcProgram> program = Compile(statement);
    std::vector<int> named;
    const bool compiled = program != nullptr && CheckStores(*program, own, named);
    message = messages_.empty() ? std::string() : messages_.front();
    Reset();
    return compiled;
}

int CCalcExecutor::EvaluateFormula(const std::string& statement, const ArithmeticInfo& info, int line) {
    std::unique_ptr<CalcProgram> program = Compile(statement);
    if (!program) return -1;

    const CalcResultEntry* own = LineResult(ParseChannelName(FieldText(info.result)), line);
    if (own == nullptr) {
        Fail("演算結果のチャネルがありません。");
        return -1;
    }
    // Every variable the formula names must cover the samples it runs over at the result's rate.
    std::vector<int> named;
    if (!CheckStores(*program, own->varName, named)) return -1;
    std::string mismatched;
    std::vector<bool> seen(static_cast<std::size_t>(variables_.count), false);
    for (int index : named) {
        if (seen[static_cast<std::size_t>(index)]) continue;
        seen[static_cast<std::size_t>(index)] = true;
        int count;
        double rate;
        // Undoes the order of FillVariableTable: indexes below the result count are results, the
        // rest are channels shifted by that count.
        if (index < static_cast<int>(results_.size())) {
            count = results_[static_cast<std::size_t>(index)].sampleCount;
            rate = results_[static_cast<std::size_t>(index)].samplingRate;
        } else {
            const CalcChannelEntry& c = channels_[static_cast<std::size_t>(index) - results_.size()];
            count = c.sampleCount;
            rate = c.samplingRate;
        }
        // Both values must match exactly: 1000 samples at 500 Hz do not mix with 1000 samples at
        // 250 Hz. The loop goes on after a mismatch, so the message names all such channels at
        // once.
        if (count != own->evalCount || rate != own->samplingRate)
            mismatched +=
                std::string(mismatched.empty() ? "" : " ") + "'" + variables_.entries[index].name + "'";
    }
    if (!mismatched.empty()) {
        Fail("長さまたはサンプリング周波数の違うチャネルがあります: " + mismatched);
        return -1;
    }
    if (!RunByteCode(*program, variables_.entries, functions_.entries, own->evalCount, work_)) {
        Fail("式が複雑すぎます。");
        return -1;
    }
    return 0;
}

int CCalcExecutor::FindChannel(std::int32_t id) const {
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].id == id) return static_cast<int>(i);
    return -1;
}

int CCalcExecutor::FindLastResult(std::int32_t id) const {
    // The index is unsigned, so it is tested before it is decremented; the loop ends at 0 instead
    // of wrapping round.
    for (std::size_t i = results_.size(); i-- > 0;)
        if (results_[i].id == id) return static_cast<int>(i);
    return -1;
}

int CCalcExecutor::FindLineResult(std::int32_t id, int line) const {
    for (std::size_t i = 0; i < results_.size(); ++i)
        if (results_[i].id == id && results_[i].line == line) return static_cast<int>(i);
    return -1;
}

int CCalcExecutor::FindResultBefore(std::int32_t id, int line) const {
    int found = -1;
    for (std::size_t i = 0; i < results_.size(); ++i)
        if (results_[i].id == id && results_[i].line < line) found = static_cast<int>(i);
    return found;
}

CalcResultEntry* CCalcExecutor::LineResult(std::int32_t id, int line) {
    const int i = FindLineResult(id, line);
    return i < 0 ? nullptr : &results_[static_cast<std::size_t>(i)];
}

bool CCalcExecutor::FindSource(std::int32_t id, int line, Source& source) const {
    const int c = FindChannel(id);
    if (c >= 0) {
        const CalcChannelEntry& e = channels_[static_cast<std::size_t>(c)];
        source = Source{e.samples, e.sampleCount, e.samplingRate, e.signal};
        // An entry without samples counts as no source, although source has been filled in by
        // then.
        return e.samples != nullptr;
    }
    const int r = FindResultBefore(id, line);
    if (r < 0) return false;
    const CalcResultEntry& e = results_[static_cast<std::size_t>(r)];
    source = Source{e.samples, e.sampleCount, e.samplingRate};
    return e.samples != nullptr;
}

void CCalcExecutor::GetParserMessages(std::string& out) const {
    out.clear();
    for (const std::string& message : messages_) out += message + "\r\n";
}

void CCalcExecutor::ReleaseResults() {
    for (CalcResultEntry& entry : results_) {
        if (entry.external == 0) {
            std::vector<float>().swap(entry.buffer);
            entry.samples = nullptr;
        }
    }
    results_.clear();
    // References taken through GetChannel or GetResult end here. The values in wordValues_ stay
    // allocated until Reset.
    channels_.clear();
}
