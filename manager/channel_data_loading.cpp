// Channel data: converting the rows of the listed data files into one ChanData per channel,
// the empty data of a new measurement built from the condition, and relinking the records to
// the other lists after one of them changed.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "data/util/channel_id.h"
#include "data/util/data_file_name.h"
#include "data/util/error_codes.h"
#include "data/util/path.h"
#include "manager/channel_conversion.h"
#include "manager/data_file_manager.h"
#include "manager/data_manager.h"
#include "platform/page_advice.h"
#include "platform/win_types.h"

namespace {

// Fills the data manager's channel records, either by streaming interleaved rows out of the listed
// files or, for a new measurement, by building headers and empty records from the condition. A
// load runs in phases: mirror the channel list, make a record per file column, convert each file
// piece by piece, then drop unread records, sort and link. During conversion the columns hold bare
// pointers into the record list, so that list must stay unchanged until the last write through
// them. Links are positions in the mirrored lists, so each list is rebuilt before anything is
// looked up in it.
constexpr std::int64_t kLoadPieceBytes = 1048576;

// What the loader keeps per sample column of the listed files (records and columns match one
// to one until the unread records are dropped).
struct LoadColumn {
    // Points into chanDatas_ and owns nothing; adding, deleting or sorting records while columns
    // are in use would leave it on the wrong record or on none.
    ChanData* record = nullptr;
    std::int64_t offset = 0;  // bytes from the start of a row
    std::int64_t size = 0;    // bytes of the sample
    bool read = false;
    bool converted = false;  // its samples are converted from the rows
    bool analog = true;
    bool marker = false;  // bit 0 of the count is a marker bit
    ChannelConversion conv;
    // -1 after a count below the lower limit, 1 after one above the upper, 0 while neither has
    // happened. It is kept here so that it carries over from one piece of the file to the next.
    int range = 0;
};

// Widens the record's peaks by one sample. The first sample sets both ends, since starting from
// zero would give a channel with only negative samples a false maximum of 0. Input and value are
// tracked apart because a negative euConvA turns the order round: the largest value then comes
// from the smallest input.
void HoldPeak(ChanData& record, float input, float value) {
    if (record.peakValid == 0) {
        record.peakMaxInput = record.peakMinInput = input;
        record.peakMaxValue = record.peakMinValue = value;
        record.peakValid = 1;
        return;
    }
    record.peakMaxInput = std::max(record.peakMaxInput, input);
    record.peakMinInput = std::min(record.peakMinInput, input);
    record.peakMaxValue = std::max(record.peakMaxValue, value);
    record.peakMinValue = std::min(record.peakMinValue, value);
}

// Settings gathered once before the files are converted. The limits are raw counts, compared
// before any coefficient is applied, and both are inclusive: a count equal to upper or lower is
// still in range.
struct LoadFlags {
    bool rangeCheck = false;
    std::int16_t upper = 0;
    std::int16_t lower = 0;
    bool peakHold = false;
};

// Converts `rows` rows of a measured-kind piece into the column's samples from row `at` on.
void ConvertMeasuredColumn(LoadColumn& column, const char* piece, std::int64_t rowBytes, std::int64_t rows,
                           std::int64_t at, const LoadFlags& flags) {
    const char* src = piece + column.offset;
    ChanData& record = *column.record;
    // Digital words are copied as they stand, with no coefficients, marker split, range check or
    // peaks. The record then holds 2-byte words instead of floats, which is why the buffer was
    // allocated with a width chosen by signal.
    if (!column.analog) {
        std::uint16_t* words = record.Words() + at;
        // Samples lie at byte offsets summed from the channel sizes, so one may start at an odd
        // address; memcpy reads it without needing alignment.
        for (std::int64_t r = 0; r < rows; ++r, src += rowBytes) std::memcpy(&words[r], src, 2);
        return;
    }
    float* values = record.Values() + at;
    // Null when the record has no mark array; the marker bit is then still stripped from the count
    // but not stored.
    std::uint16_t* marks = record.markBits ? record.markBits.get() + at : nullptr;
    // With no check, peak or marker wanted, each sample is a pure conversion and the loop below
    // needs no tests per row.
    const bool plain = !flags.rangeCheck && !flags.peakHold && !column.marker;
    if (plain) {
        const ChannelConversion conv = column.conv;
        for (std::int64_t r = 0; r < rows; ++r, src += rowBytes) {
            std::int16_t count;
            std::memcpy(&count, src, 2);
            // With inputConvA 0.01, extCoef 2, zero point -0.5, euConvA 10 and euConvB 1, a count
            // of 100 gives an input of 2 and a value of (2 - 0.5) x 10 + 1 = 16.
            values[r] = static_cast<float>(conv.Value(conv.Input(count)));
        }
        return;
    }
    for (std::int64_t r = 0; r < rows; ++r, src += rowBytes) {
        std::int16_t count;
        std::memcpy(&count, src, 2);
        // The marker must come off before conversion and range check, or it would shift the count
        // by one. A word of 7 stores mark 1 and count 6; a word of -3 stores mark 1 and count -4.
        if (column.marker) {
            if (marks) marks[r] = static_cast<std::uint16_t>(count & 1);
            count = static_cast<std::int16_t>(count & ~1);
        }
        const double input = column.conv.Input(count);
        const double value = column.conv.Value(input);
        values[r] = static_cast<float>(value);
        // The last excursion in row order decides the flag: with limits of -1000 and 1000, counts
        // of 1200 and later -1100 leave -1. A count back in range does not reset it.
        if (flags.rangeCheck) {
            if (count < flags.lower) column.range = -1;
            if (count > flags.upper) column.range = 1;
        }
        // Peaks use the values rounded to float, so the value peaks match the stored samples
        // exactly.
        if (flags.peakHold) HoldPeak(record, static_cast<float>(input), static_cast<float>(value));
    }
}

// Virtual-kind files hold the values themselves.
void ConvertVirtualColumn(LoadColumn& column, const char* piece, std::int64_t rowBytes, std::int64_t rows,
                          std::int64_t at, bool peakHold) {
    const char* src = piece + column.offset;
    ChanData& record = *column.record;
    float* values = record.Values() + at;
    for (std::int64_t r = 0; r < rows; ++r, src += rowBytes) {
        std::memcpy(&values[r], src, 4);
        // Only the value peaks are kept for these files: the samples are finished values with no
        // input behind them, so the record's input peaks are left untouched.
        if (!peakHold) continue;
        const float value = values[r];
        if (record.peakValid == 0) {
            record.peakMaxValue = record.peakMinValue = value;
            record.peakValid = 1;
        } else {
            record.peakMaxValue = std::max(record.peakMaxValue, value);
            record.peakMinValue = std::min(record.peakMinValue, value);
        }
    }
}

// A resampled channel whose source and pulse channels are both known gets a record, empty
// until it is computed; with skipExisting a record read from a file is kept instead.
void AddMissingResampledData(CDataManager& dm, bool skipExisting) {
    // Every index stored below is a position in the channel, pulse or resampled list, so all three
    // must be mirrored before this runs. An entry that misses its source channel, its pulse or the
    // pulse's channel is passed over without an error.
    for (int j = 0; j < dm.GetResampledChanCount(); ++j) {
        const ResampledChanInfo entry = *dm.GetResampledChan(j);
        const RotationPulseInfo* pulse = dm.GetRotationPulse(entry.pulseIndex);
        if (dm.FindChanInfo(entry.srcChanIndex) < 0 || pulse == nullptr ||
            dm.FindChanInfo(pulse->pulseChannel) < 0)
            continue;
        // The match is by resampled channel id, so a record read from a file keeps its points and
        // no second, empty one is added beside it.
        if (skipExisting && dm.FindResampledData(entry.resampChannel) >= 0) continue;
        ResampledData data;
        data.resultId = entry.resampChannel;
        data.header.kind = 2;
        data.pointCount = 0;
        data.pulseIndex = entry.pulseIndex;
        data.resampledChanIndex = j;
        data.pulseChanInfoIndex = dm.FindChanInfo(pulse->pulseChannel);
        data.sourceChanInfoIndex = dm.FindChanInfo(entry.srcChanIndex);
        dm.AddResampledData(data);
    }
}

// A record for column k of header entry f, without samples.
ChanData NewChanData(CDataManager& dm, const DataFileHeader& header, int f, int k) {
    const DataChannel& channel = header.pDataChannel[k];
    ChanData record;
    record.type = channel.type;
    record.subType = channel.subType;
    record.chanIndex = channel.chanIndex;
    // Looked up in the mirrored channel list, so MirrorChannels must have run. The result is
    // negative when the condition does not know the channel; the record is made all the same.
    record.chanInfoIndex = dm.FindChanInfo(channel.chanIndex);
    record.fileIndex = f;
    record.dChanIndex = k;
    // The time between samples in thousandths of the rate's unit: a rate of 2000 gives 0.5.
    record.deltaTime = 1000.0 / header.samplingRate;
    record.slotSize = header.frameSize;
    return record;
}

// The channel list mirrors the condition: measured channels, then virtual ones.
void MirrorChannels(CDataManager& dm, const MeasCond& cond, const AfterInfo& after) {
    // Rebuilding the list can move every channel to a new position, so chanInfoIndex values found
    // earlier no longer hold. The callers here make new records afterwards; RelinkChannels looks
    // the positions up again for existing ones.
    dm.ClearChanInfo();
    for (int i = 0; i < cond.numOfMchannel; ++i) dm.AddChanInfo(cond.pMchanInfo[i]);
    for (int i = 0; i < after.numOfVchannel; ++i) dm.AddChanInfo(after.pVchanInfo[i]);
}

// The rotation-pulse and resampled-channel lists mirror the after-info.
void MirrorResampling(CDataManager& dm, const AfterInfo& after) {
    // Positions in both lists are stored in resampled records, so those records have to be linked
    // again or made anew after this call.
    dm.ClearRotationPulses();
    for (int i = 0; i < after.numOfRotationPulse; ++i) dm.AddRotationPulse(after.pRotationPulseInfo[i]);
    dm.ClearResampledChans();
    for (int i = 0; i < after.numOfResampledChan; ++i) dm.AddResampledChan(after.pResampledChanInfo[i]);
}

}  // namespace

int CDataManager::LoadData() {
    // Refused before anything is touched, so the current records survive this failure. A failure
    // for lack of memory further down clears both the channel list and the records.
    if (GetStateFlags() == 0) return -1;

    MirrorChannels(*this, measCond_, afterInfo_);
    auto outOfMemory = [this] {
        SetError(kErrorMemory, "");
        ClearChanInfo();
        ClearChanData();
        return -1;
    };

    // The records replaced here, and those an open replaced before, lend their memory to the
    // new ones: filling resident pages costs far less than faulting in fresh ones.
    KeepSamplesForNextLoad(chanDatas_, false);
    // The sample memory has to be handed over to the spares first; clearing the list before that
    // would leave nothing to reuse.
    chanDatas_.clear();
    const int headerCount = GetDataFileHeaderCount();
    // Running totals that map a file to its columns: files with 3 and 2 channels give 0, 3, 5, so
    // file 1 owns columns 3 and 4. A header without a channel array, or with a negative count,
    // adds none.
    std::vector<int> firstColumn(static_cast<std::size_t>(headerCount) + 1, 0);
    for (int f = 0; f < headerCount; ++f) {
        const DataFileHeader& header = *GetDataFileHeader(f);
        firstColumn[f + 1] = firstColumn[f] + std::max(0, header.pDataChannel ? header.numOfChannel : 0);
        for (int k = 0; k < header.numOfChannel && header.pDataChannel; ++k) {
            const DataChannel& channel = header.pDataChannel[k];
            ChanData record = NewChanData(*this, header, f, k);
            // A channel that is not selected still gets a record, without samples, so that records
            // and columns stay matched by number. The record is deleted once the files have been
            // read.
            if (IsReadChannel(channel.chanIndex, true)) {
                const bool ok =
                    record.AllocateSamples(header.dataCount, channel.signal == 0 ? 4 : 2, &spareSamples_) &&
                    (header.kind != 0 || channel.subType == 0 || record.AllocateMarkBits(&spareSamples_));
                if (!ok) return outOfMemory();
                // The load writes the samples from end to end.
                plat::AdviseWholeUse(record.dt.get(), record.dt.size());
            }
            AddChanData(record);
        }
    }

    // Built in a second pass, after the last record was added: adding records could move the
    // earlier ones and break the pointers taken here.
    std::vector<LoadColumn> columns(static_cast<std::size_t>(firstColumn[headerCount]));
    for (int f = 0; f < headerCount; ++f) {
        const DataFileHeader& header = *GetDataFileHeader(f);
        // In 64 bits: the sizes come from the file, and their sum may pass the int range.
        std::int64_t offset = 0;
        for (int k = 0; k < firstColumn[f + 1] - firstColumn[f]; ++k) {
            const DataChannel& channel = header.pDataChannel[k];
            LoadColumn& column = columns[static_cast<std::size_t>(firstColumn[f] + k)];
            column.record = GetChanData(firstColumn[f] + k);
            column.offset = offset;
            column.size = channel.size;
            // Sizes of unread channels count too, since their bytes still lie in the row. Sizes of
            // 2, 2 and 4 give offsets 0, 2 and 4.
            offset += channel.size;
            column.read = column.record->dt != nullptr;
            column.analog = channel.signal == 0;
            column.marker = header.kind == 0 && channel.subType == 1;
            // A zero point kept in the table takes the place of the file's own, but
            // ChannelConversion uses either of them only if the channel's zeroPointFlag is 0.
            const int zeroIndex = FindZeroPoint(channel.chanIndex);
            const double* tableZero =
                zeroIndex >= 0 && zeroIndex < static_cast<int>(zeroPointTable_.size())
                    ? &zeroPointTable_[static_cast<std::size_t>(zeroIndex)].ZeroPointValue
                    : nullptr;
            // The subType is passed as 0 because the measured loop strips the marker itself, as it
            // also has to store the bit.
            column.conv =
                ChannelConversion(&channel, GetChanInfo(column.record->chanInfoIndex), 0, tableZero);
        }
    }

    LoadFlags flags;
    flags.rangeCheck = rangeCheckOn_ != 0;
    flags.upper = rangeUpper_;
    flags.lower = rangeLower_;
    flags.peakHold = channelPHFlag_ != 0;
    const bool convert = rawLoadOnly_ == 0;

    for (int f = 0; f < headerCount; ++f) {
        DataFileHeader& entry = *GetDataFileHeader(f);
        const std::int64_t rowLimit = entry.dataCount;
        std::int64_t taken = 0;
        const std::int64_t rowBytes = entry.RowSize();
        char fileName[MAX_PATH];
        char path[MAX_PATH];
        BuildDataFileName(fileName, testCode_, entry.triggerNumber, entry.sequenceNumber, entry.kind,
                          triggerNoDigits_);
        JoinPath(path, dataFolder_, fileName);
        DataFileHeader onDisk;
        // A row size of zero or less would break the division for the piece size, so such a file
        // is not opened. A file that cannot be opened is no failure of the load: its records just
        // end with no samples.
        if (rowBytes > 0 && dataFile_->Open(path, "rb") != nullptr) {
            // The contents of onDisk are not used; conversion follows the listed entry. If the
            // header cannot be read, no rows are taken.
            if (dataFile_->ReadHeader(onDisk) == 0) {
                // Whole rows, no more than the file's rows need: a short file gets a short piece.
                const std::int64_t pieceRows = std::clamp<std::int64_t>(
                    rowLimit, 1, std::max<std::int64_t>(1, kLoadPieceBytes / rowBytes));
                const std::int64_t pieceBytes = pieceRows * rowBytes;
                std::unique_ptr<char[]> piece(
                    new (std::nothrow) char[static_cast<std::size_t>(pieceBytes) + 1]);
                if (!piece) {
                    dataFile_->Close();
                    return outOfMemory();
                }
                std::int64_t got = 0;
                while (taken < rowLimit && (got = dataFile_->ReadData(piece.get(), pieceBytes)) > 0) {
                    // Bytes of an incomplete last row are dropped, and rows beyond the listed
                    // count are ignored. With 100000 rows of 20 bytes listed, the second piece
                    // supplies at most 47572.
                    const std::int64_t rows = std::min(got / rowBytes, rowLimit - taken);
                    if (rows <= 0) break;
                    // Rows go to the same place they have in the file. The block must have room
                    // for the row count listed on entry, which is the bound that taken never
                    // passes.
                    if (keepBlockBuffers_ != 0 && entry.pData)
                        std::memcpy(entry.pData.get() + taken * rowBytes, piece.get(),
                                    static_cast<std::size_t>(rows * rowBytes));
                    if (convert) {
                        for (int k = firstColumn[f]; k < firstColumn[f + 1]; ++k) {
                            LoadColumn& column = columns[static_cast<std::size_t>(k)];
                            // Only a column that lies inside the row is read out of it.
                            if (!column.read || column.offset < 0 || column.offset + column.size > rowBytes)
                                continue;
                            if (entry.kind == 0 && column.size >= 2) {
                                ConvertMeasuredColumn(column, piece.get(), rowBytes, rows, taken, flags);
                                column.converted = true;
                            } else if (entry.kind == 1 && column.size >= 4 && column.analog) {
                                // Peaks build up over the pieces, since peakValid stays set in the
                                // record after the first sample.
                                ConvertVirtualColumn(column, piece.get(), rowBytes, rows, taken,
                                                     flags.peakHold);
                                column.converted = true;
                            }
                        }
                    }
                    taken += rows;
                }
            }
            dataFile_->Close();
        }
        // Only the rows actually taken count: a file that ended early, or could not be read,
        // leaves no samples behind its records' counts. What was not written reads zero, as in
        // fresh memory, though the memory held an earlier record.
        entry.dataCount = static_cast<std::int32_t>(taken);
        for (int k = firstColumn[f]; k < firstColumn[f + 1]; ++k) {
            LoadColumn& column = columns[static_cast<std::size_t>(k)];
            if (!column.read) continue;
            ChanData& record = *column.record;
            // A column that was never converted, through raw loading, a bad offset or an
            // unreadable file, is cleared from its first sample, though dtCount still reports the
            // rows taken.
            const std::int64_t values = column.converted ? taken : 0;
            const std::int64_t marks = column.converted && column.marker && column.analog ? taken : 0;
            // This position is in bytes, hence the factor of 4 or 2, while the one for the marks
            // counts entries.
            record.dt.ClearStaleFrom(static_cast<std::size_t>(values) * (column.analog ? 4 : 2));
            record.markBits.ClearStaleFrom(static_cast<std::size_t>(marks));
            record.dtCount = static_cast<std::int32_t>(taken);
        }
    }

    // Has to come before the deletion and the sort, which end the life of the column pointers.
    // Without a range check the records' flags are not written.
    if (convert && flags.rangeCheck) {
        for (LoadColumn& column : columns) column.record->rangeFlag = column.range;
    }

    // Runs from the end so that a deletion does not shift the records still to be visited.
    for (int i = GetChanDataCount() - 1; i >= 0; --i) {
        const int id = GetChanData(i)->chanIndex;
        if (!IsReadChannel(id, true)) DeleteChanData(FindChanData(id));
    }
    // Stable, so records that compare equal keep the order of their files and columns.
    std::stable_sort(chanDatas_.begin(), chanDatas_.end(), ChanDataIdLess);
    if (keepBlockBuffers_ == 0) FreeBlockBuffers();
    spareSamples_.Release();

    // The kept zero points serve a single finished load; they are already built into the converted
    // values, and a later load takes the files' own unless the table is filled again.
    zeroPointTable_.clear();

    MirrorResampling(*this, afterInfo_);

    // Resampled records already present are linked by the channel ids in their own headers,
    // because positions in the freshly mirrored lists may differ from those of the time they were
    // read.
    for (int i = 0; i < GetResampledDataCount(); ++i) {
        ResampledData& data = *GetResampledData(i);
        data.resultId = data.header.resampledChan.resampChannel;
        data.pulseIndex = FindRotationPulse(data.header.pulse.pulseChannel);
        data.resampledChanIndex = FindResampledChan(data.resultId);
        data.pulseChanInfoIndex = FindChanInfo(data.header.pulse.pulseChannel);
        data.sourceChanInfoIndex = FindChanInfo(data.header.resampledChan.srcChanIndex);
    }
    AddMissingResampledData(*this, true);
    return 0;
}

int CDataManager::InitDataFromCondition() {
    // Rate groups of the switched-on channels, in the order their rates first appear.
    struct RateGroup {
        double rate;
        std::vector<const ChanInfo*> channels;
    };
    std::vector<RateGroup> groups;
    // A validFlag of 0 means switched on. Rates are compared exactly: channels at 1000, 200 and
    // 1000 form a first group with channels 0 and 2 and a second with channel 1. The groups hold
    // pointers into the condition and the after-info, neither of which may change until the
    // headers are filled.
    auto join = [&groups](const ChanInfo& info) {
        if (info.validFlag != 0) return;
        const double rate = info.samplingRate;
        auto it =
            std::find_if(groups.begin(), groups.end(), [rate](const RateGroup& g) { return g.rate == rate; });
        if (it == groups.end()) {
            groups.push_back({rate, {}});
            // push_back may move the groups and invalidate the old iterator, so the new one is
            // taken afresh.
            it = groups.end() - 1;
        }
        it->channels.push_back(&info);
    };
    for (int i = 0; i < measCond_.numOfMchannel; ++i) join(measCond_.pMchanInfo[i]);
    for (int i = 0; i < afterInfo_.numOfVchannel; ++i) join(afterInfo_.pVchanInfo[i]);

    MirrorChannels(*this, measCond_, afterInfo_);

    ClearDataFileHeaders();
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const RateGroup& group = groups[g];
        DataFileHeader header;
        // The copied lengths include the terminating zero of each text.
        std::memcpy(header.id, "MXD", 4);
        std::memcpy(header.version, "2.00a", 6);
        header.hardware = measCond_.hardware;
        header.triggerNumber = 0;
        header.sequenceNumber = static_cast<std::int32_t>(g);
        // A group exists only because a channel joined it, so front() is valid.
        header.kind = GetChannelKind(group.channels.front()->chanIndex);
        header.samplingRate = group.rate;
        header.frameSize = 0;
        header.triggerPosition = 0;
        header.postTriggerFrames = 0;
        header.numOfChannel = static_cast<std::int32_t>(group.channels.size());
        header.pDataChannel.reset(new DataChannel[group.channels.size()]);
        for (std::size_t k = 0; k < group.channels.size(); ++k) {
            const ChanInfo& info = *group.channels[k];
            DataChannel& channel = header.pDataChannel[k];
            channel.chanIndex = info.chanIndex;
            channel.hardware = measCond_.hardware;
            channel.type = GetChannelKind(info.chanIndex);
            channel.size = 2;
            channel.sign = 0;
            channel.signal = info.signal;
            channel.samplingRate = info.samplingRate;
            channel.inputConvA = info.inputConvA;
            channel.inputConvB = info.inputConvB;
            channel.subType = info.subType;
            // Conversions that are switched off are stored as neutral figures, 1 and 0, so the
            // data-file record can be applied without looking at the flags.
            channel.euConvA = info.euConvFlag == 0 ? info.euConvA : 1.0;
            channel.euConvB = info.euConvFlag == 0 ? info.euConvB : 0.0;
            // A dB adjustment of 0 is taken as not set and becomes the neutral factor 1.
            channel.dBadjust = info.dBadjust == 0.0 ? 1.0 : info.dBadjust;
            channel.ZeroPointValue = info.zeroPointFlag == 0 ? info.zeroPoint : 0.0;
        }
        header.dataCount = 0;
        // Gives the header a block that is not null although it holds no rows.
        header.pData.reset(new char[2]());
        AddDataFileHeader(header);
    }

    ClearChanData();
    for (int f = 0; f < GetDataFileHeaderCount(); ++f) {
        const DataFileHeader& header = *GetDataFileHeader(f);
        for (int k = 0; k < header.numOfChannel; ++k) {
            ChanData record = NewChanData(*this, header, f, k);
            // Holds no samples yet, but the width is already chosen by signal as in a load: 4
            // bytes for analog, 2 for digital words.
            record.AllocateSamples(0, header.pDataChannel[k].signal == 0 ? 4 : 2);
            AddChanData(record);
        }
    }
    std::stable_sort(chanDatas_.begin(), chanDatas_.end(), ChanDataIdLess);

    MirrorResampling(*this, afterInfo_);
    ClearResampledData();
    // The old resampled records were cleared just before, so there is nothing to keep and every
    // entry with a known source and pulse gets a fresh one.
    AddMissingResampledData(*this, false);
    return 0;
}

// Looks each record up again by channel id, which stays the same when list positions move. Samples
// are untouched. For resampled records only the two channel positions are renewed; pulseIndex and
// resampledChanIndex keep their values, so this does not cover a change of the pulse or resampled
// list.
void CDataManager::RelinkChannels() {
    for (int i = 0; i < GetChanDataCount(); ++i) {
        ChanData& record = *GetChanData(i);
        record.chanInfoIndex = FindChanInfo(record.chanIndex);
        FindDataChannel(&record.fileIndex, &record.dChanIndex, record.chanIndex);
    }
    for (int i = 0; i < GetResampledDataCount(); ++i) {
        ResampledData& data = *GetResampledData(i);
        data.pulseChanInfoIndex = FindChanInfo(data.header.pulse.pulseChannel);
        data.sourceChanInfoIndex = FindChanInfo(data.header.resampledChan.srcChanIndex);
    }
}

int CDataFileManager::LoadData() {
    return CDataManager::LoadData();
}
int CDataFileManager::InitDataFromCondition() {
    return CDataManager::InitDataFromCondition();
}
