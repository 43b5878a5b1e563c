/*
 * Turns calculation lines, a filter definition or an integral definition into virtual channels of
 * the open data. Calculation lines go through an executor: the open channels are registered, every
 * line is checked, the symbols are bound, the lines run, and only then are the results stored.
 * Filter and integral need no executor; they compute one source channel into a local vector and
 * store it at once. Both paths note a channel as added before storing it, so that a failure can
 * take it back, and both save the condition last.
 */
#include "calc/calc_runs.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "calc/line_text.h"
#include "calc/special_functions.h"
#include "calc/special_text_forms.h"
#include "data/util/channel_id.h"
#include "data/util/error_codes.h"
#include "data/util/number_text.h"
#include "dsp/series_routines.h"

namespace {

// The returned string owns its text, so nothing refers to the local buffer after the call.
std::string ChannelName(std::int32_t id) {
    char name[16];
    return FormatChannelName(name, id);
}

// The analog source of a filter or integral: its samples, count, rate and channel record.
struct SourceChannel {
    // Both pointers are borrowed from the data manager and are set only when FindSourceChannel
    // returns true.
    const ChanData* data = nullptr;
    const ChanInfo* info = nullptr;
    double rate = 0.0;
};

// Fills source only on success; on failure it stays as it was and error names the channel asked
// for.
bool FindSourceChannel(CDataManager& dm, ErrorInfo& error, std::int32_t id, SourceChannel& source) {
    const int index = dm.FindChanData(id);
    ChanData* data = index >= 0 ? dm.GetChanData(index) : nullptr;
    // Each lookup runs only if the one before it found something. A non-null info therefore
    // implies a non-null data, which is why the test below may read data after checking info
    // alone.
    const ChanInfo* info = data != nullptr ? dm.GetChanInfo(data->chanInfoIndex) : nullptr;
    const DataChannel* channel =
        data != nullptr ? dm.GetDataChannel(data->fileIndex, data->dChanIndex) : nullptr;
    // Raw digital words are no values to filter or integrate.
    if (info == nullptr || data->dtCount < 1 || data->dt == nullptr ||
        (channel != nullptr && channel->signal != 0)) {
        error.code = kErrorBadChannel;
        error.detail = ChannelName(id);
        return false;
    }
    source.data = data;
    source.info = info;
    // A source without a data channel record is accepted: it skips the digital test and takes its
    // rate from the channel record instead.
    source.rate = channel != nullptr ? channel->samplingRate : info->samplingRate;
    return true;
}

// The channels a run adds to the open data. A run that cannot finish takes them back with their
// data files, so that no file stays which the condition on disk does not list; a channel that
// was there before keeps its place (the condition already lists it).
class AddedChannels {
public:
    // Keeps a reference, so the data manager must outlive this object.
    explicit AddedChannels(CDataManager& dm) : dm_(dm) {}
    // Before `id` is stored.
    void Note(std::int32_t id) {
        // A channel known by its record or by its data alone counts as already there and is not
        // noted. Asked after the store, the same test could find the new channel itself and leave
        // it out of the list.
        if (dm_.FindChanInfo(id) < 0 && dm_.FindChanData(id) < 0) ids_.push_back(id);
    }
    // Returns -1 so that a caller can report, withdraw and leave in one return statement.
    int Fail(ErrorInfo& error, int code, std::int32_t id) {
        error.code = code;
        error.detail = ChannelName(id);
        Withdraw();
        return -1;
    }
    // The condition lists the stored channels once it is saved; a failed save shows its path.
    int SaveCondition(ErrorInfo& error) {
        dm_.UpdateVirtualChannels();
        if (dm_.SaveOpenCondition() == 0) return 0;
        // The error is copied by value before Withdraw makes further calls on the same data
        // manager.
        error = *dm_.GetErrorInfo();
        Withdraw();
        return -1;
    }

private:
    void Withdraw() {
        for (const std::int32_t id : ids_) dm_.WithdrawVirtualChannel(id);
        ids_.clear();
    }

    CDataManager& dm_;
    // Ids that were unknown when noted; the only ones Withdraw touches.
    std::vector<std::int32_t> ids_;
};

// Stores one computed channel made from a source channel and saves the condition.
int StoreDerivedChannel(CDataManager& dm, ErrorInfo& error, const SourceChannel& source, std::int32_t result,
                        const CalcLineTexts& texts, const std::vector<float>& samples,
                        const ArithmeticInfo& line) {
    AddedChannels added(dm);
    // Starts from the source's record, so every field not set below carries over to the result.
    ChanInfo info = *source.info;
    info.chanIndex = result;
    info.validFlag = 2;
    SetFieldText(info.name, texts.name);
    SetFieldText(info.unit, texts.unit);
    // Not redundant after the copy: source.rate may come from the data channel and differ from the
    // rate in the copied record.
    info.samplingRate = source.rate;
    info.type = kChanKindVirtual;
    info.signal = 0;
    added.Note(result);
    if (dm.StoreVirtualChannelData(&info, samples.data(), static_cast<int>(samples.size()), 4,
                                   source.data->slotSize, source.data->chanIndex, 0, &line, nullptr,
                                   nullptr) < 0)
        return added.Fail(error, kErrorVirtualChannelAdd, result);
    // The channel is already part of the open data here, so a failed write has to withdraw it too.
    if (dm.SaveVirtualChannelData(result) < 0) return added.Fail(error, kErrorVirtualChannelWrite, result);
    return added.SaveCondition(error);
}

}  // namespace

int RunCalcDefinitions(CDataManager& dm, ErrorInfo& error, int measuredOnly, const char* constantsFile) {
    CCalcExecutor executor;
    if (constantsFile != nullptr) executor.SetConstantsFile(constantsFile);
    if (ExecuteCalcDefinitions(dm, error, measuredOnly, executor) < 0) return -1;
    // The outcome is held back until the buffers are released, so they go on failure as well. A
    // failed execution has released them itself.
    const int stored = StoreCalcResults(dm, error, executor);
    executor.ReleaseResults();
    return stored;
}

// Checking and running are separate loops, so a bad fifth line stops the run before the first one
// is computed.
int ExecuteCalcDefinitions(CDataManager& dm, ErrorInfo& error, int measuredOnly, CCalcExecutor& executor) {
    executor.Reset();
    for (int i = 0; i < dm.GetChanDataCount(); ++i) {
        ChanData* data = dm.GetChanData(i);
        // A channel passed over here, or below for want of a data channel record, is not
        // registered with the executor.
        if (data == nullptr || data->dtCount <= 0 || data->dt == nullptr) continue;
        const DataChannel* channel = dm.GetDataChannel(data->fileIndex, data->dChanIndex);
        if (channel == nullptr) continue;
        if (data->type == kChanKindMeasured && channel->signal == 0) {
            executor.AddMeasuredChannel(data->chanIndex, data->dtCount, channel->samplingRate, data->slotSize,
                                        data->Values());
        } else if (data->type == kChanKindMeasured) {
            // Digital channels are there for PHASE's pulses; formulas and sources refuse them.
            executor.AddDigitalChannel(data->chanIndex, data->dtCount, channel->samplingRate, data->slotSize,
                                       data->Words());
        } else if (data->type == kChanKindVirtual && measuredOnly == 0) {
            executor.AddVirtualChannel(data->chanIndex, data->dtCount, channel->samplingRate, data->slotSize,
                                       data->Values());
        }
    }

    const int lines = dm.GetArithmeticCount();
    for (int line = 0; line < lines; ++line) {
        const ArithmeticInfo* info = dm.GetArithmeticInfo(line);
        // Missing lines are passed over in both loops but still count, so the reported number
        // remains the position in the list.
        if (info == nullptr) continue;
        // Fields read from files may lack their terminator.
        const ArithmeticInfo copy = *info;
        // strnlen stops at the field's size: a field filled to its last byte keeps all its
        // characters, and c_str() below hands on a terminated copy.
        const std::string result(copy.result, strnlen(copy.result, sizeof copy.result));
        const std::string op(copy.assignOp, strnlen(copy.assignOp, sizeof copy.assignOp));
        const std::string formula(copy.formula, strnlen(copy.formula, sizeof copy.formula));
        const std::string name(copy.name, strnlen(copy.name, sizeof copy.name));
        const std::string unit(copy.unit, strnlen(copy.unit, sizeof copy.unit));
        // CheckLine receives error and reports through it, whereas a failure of ExecuteLine is put
        // into words by the loop below.
        if (executor.CheckLine(error, line, result.c_str(), op.c_str(), formula.c_str(), name.c_str(),
                               unit.c_str()) < 0) {
            executor.ReleaseResults();
            return -1;
        }
    }
    executor.BindSymbols();
    for (int line = 0; line < lines; ++line) {
        const ArithmeticInfo* info = dm.GetArithmeticInfo(line);
        if (info == nullptr) continue;
        if (executor.ExecuteLine(*info, line) < 0) {
            char detail[32];
            // Counted from one for the reader: index 0 is shown as "line : 1".
            std::snprintf(detail, sizeof detail, "line : %d", line + 1);
            error.code = kErrorFormulaCompile;
            error.detail = detail;
            // The compiler's message tells what is wrong with the line.
            for (const std::string& message : executor.GetMessages()) error.detail += " " + message;
            executor.ReleaseResults();
            return -1;
        }
    }
    return 0;
}

// One AddedChannels covers the whole list: if the third result fails, the first two are withdrawn
// as well, provided they were new. The executor's buffers are left for the caller to release.
int StoreCalcResults(CDataManager& dm, ErrorInfo& error, CCalcExecutor& executor) {
    AddedChannels added(dm);
    for (int i = 0; i < executor.GetResultCount(); ++i) {
        const CalcResultEntry& entry = executor.GetResult(i);
        // External entries stand for channels that exist already, so only what the run computed
        // itself is stored.
        if (GetChannelKind(entry.id) != kChanKindVirtual || entry.external != 0) continue;
        // Built from a fresh record rather than from a source's, unlike the filter and integral
        // results.
        ChanInfo info;
        InitChanInfo(info);
        info.chanIndex = entry.id;
        info.SlotNum = -1;
        info.validFlag = 2;
        SetFieldText(info.name, entry.name);
        SetFieldText(info.unit, entry.unit);
        info.decimalPoint = 3;
        info.type = kChanKindVirtual;
        info.signal = 0;
        info.samplingRate = entry.samplingRate;
        added.Note(entry.id);
        if (dm.StoreVirtualChannelData(&info, entry.samples, entry.sampleCount, 4, entry.slotSize,
                                       entry.rootSource, 0, dm.GetArithmeticInfo(entry.line), nullptr,
                                       nullptr) < 0)
            return added.Fail(error, kErrorVirtualChannelAdd, entry.id);
        if (dm.SaveVirtualChannelData(entry.id) < 0)
            return added.Fail(error, kErrorVirtualChannelWrite, entry.id);
    }
    // One save for all results; it also happens when the loop stored nothing.
    return added.SaveCondition(error);
}

// The result has as many samples as the source. It is computed into a separate vector, so the
// source is not changed while the filter reads it.
int RunFilterDefinition(CDataManager& dm, ErrorInfo& error, const FilterParams& definition) {
    SourceChannel source;
    if (!FindSourceChannel(dm, error, definition.source, source)) return -1;
    const int n = source.data->dtCount;
    std::vector<float> output(static_cast<std::size_t>(n), 0.0f);
    CFirFilter fir;
    CButterworthFilter iir;
    if (!ApplyFilter(fir, iir, definition, source.rate, n, source.data->Values(), output.data())) {
        error.code = kErrorFormulaCompile;
        error.detail = ChannelName(definition.result);
        return -1;
    }
    // The definition is written as a calculation line and stored along with the channel.
    ArithmeticInfo line;
    FormatFilterDef(definition, line);
    return StoreDerivedChannel(dm, error, source, definition.result, definition.texts, output, line);
}

int RunIntegralDefinition(CDataManager& dm, ErrorInfo& error, const IntegralParams& definition,
                          double referenceTimeMs) {
    SourceChannel source;
    if (!FindSourceChannel(dm, error, definition.source, source)) return -1;
    const int n = source.data->dtCount;
    std::vector<float> output(static_cast<std::size_t>(n), 0.0f);
    // A cursor before the start or after the end of the data refers to its first or last sample.
    int reference = RoundToInt(referenceTimeMs / RateToPeriodMs(source.rate));
    // With a period of 0.5 ms and 1000 samples, 10 ms gives sample 20, -3 ms gives -6 and becomes
    // 0, and 600 ms gives 1200 and becomes 999. n is at least 1 because FindSourceChannel refuses
    // empty sources, so n - 1 is a valid index.
    reference = reference < 0 ? 0 : reference >= n ? n - 1 : reference;
    if (definition.method == 0)
        IntegrateTrapezoid(output.data(), source.data->Values(), n,
                           TimeUnitFactor(definition.timeUnit, source.rate), definition.initialValue,
                           reference);
    ArithmeticInfo line;
    FormatIntegralDef(definition, line);
    return StoreDerivedChannel(dm, error, source, definition.result, definition.texts, output, line);
}
