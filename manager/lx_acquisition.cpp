// The set-up of an acquisition (ring-buffer length, monitor data model, ring layout,
// acquisition table, channel ranges, frame sizes), the per-block helpers of the measurement
// thread, and the pulse-channel corrections of loaded data.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "data/condition/amp_ids.h"
#include "data/condition/device_block.h"
#include "data/util/channel_id.h"
#include "data/util/error_codes.h"
#include "data/util/error_info.h"
#include "data/util/number_text.h"
#include "manager/app_services.h"
#include "manager/channel_conversion.h"
#include "manager/lx_channel_range.h"
#include "manager/lx_data_manager.h"
#include "platform/system_info.h"
#include "recorder/lx_catalogue.h"

namespace {

// Window for the running RMS when the manager has no application services to ask.
constexpr int kDefaultRmsWindow = 5000;
constexpr int kTachoPulseTotal = 1;

// Samples of `seconds` at `rate`, truncated; just `seconds` below 1 Hz.
std::int64_t SamplesOfSeconds(int seconds, double rate) {
    // A slow rate reserves one sample per second, more than it needs: 10 seconds at 0.5 Hz give
    // 10, not 5.
    if (rate < 1.0) return seconds;
    return static_cast<std::int64_t>(std::trunc(seconds * rate));
}

// The LX channel record of a channel id (by its channel number), or null.
const LxChanInfo* LxChannelOfId(const LxMeasCond& cond, int chanId) {
    // Channel numbers count from 1, so number 1 is record 0. A number outside the list gives null,
    // which callers have to expect.
    const int index = GetChannelIndex(chanId) - 1;
    if (cond.pMchanInfo == nullptr || index < 0 || index >= cond.numOfMchannel) return nullptr;
    return &cond.pMchanInfo[index];
}

}  // namespace

// Adds up the samples per minute of the channels with validFlag 0 and lets SetRingSecondsFor
// choose the length. Needs an open condition with channels; otherwise it returns -1 and
// ringSeconds keeps its value.
int CLxDataManager::ChooseRingBufferSeconds() {
    if (GetStateFlags() == 0 || lxMeasCond_.numOfMchannel < 1 || lxMeasCond_.pMchanInfo == nullptr) return -1;
    // Summed in 64 bits: many fast channels overflow a 32-bit sum.
    std::uint64_t perMinute = 0;
    for (int i = 0; i < lxMeasCond_.numOfMchannel; ++i) {
        const LxChanInfo& ch = lxMeasCond_.pMchanInfo[i];
        if (ch.validFlag != 0) continue;
        const double samples = std::trunc(ch.samplingRate * 60.0);
        // The test keeps negative and NaN rates away from the conversion to unsigned, which would
        // be undefined for them.
        if (samples > 0.0) perMinute += static_cast<std::uint64_t>(samples);
    }
    SetRingSecondsFor(perMinute);
    return 0;
}

std::uint64_t CLxDataManager::GetFreeMemory() const {
    return plat::GetAvailablePhysicalMemory();
}

void CLxDataManager::SetRingSecondsFor(std::uint64_t samplesPerMinute) {
    // Eight channels at 10000 Hz make 4.8 million samples a minute and a need of 24 million: more
    // free memory than that gives 30 seconds, more than 12 million gives 15, anything less 10.
    const std::uint64_t need = 5 * samplesPerMinute;
    const std::uint64_t avail = GetFreeMemory();
    if (need < avail)
        ringSeconds = 30;
    else if (need / 2 < avail)
        ringSeconds = 15;
    else
        ringSeconds = 10;
}

// Rebuilds the three lists in the order of their dependence: channel infos, then one data block
// with its channels, then the sample buffers, which look up both. ringSeconds must be set before,
// since it sizes the buffers. Without a channel to acquire it returns -1 before any list is
// touched.
int CLxDataManager::BuildMeasurementData() {
    const LxMeasCond& cond = lxMeasCond_;
    if (GetStateFlags() == 0 || cond.numOfMchannel < 1 || cond.pMchanInfo == nullptr) return -1;
    std::vector<const LxChanInfo*> acquired;
    for (int i = 0; i < cond.numOfMchannel; ++i)
        if (cond.pMchanInfo[i].validFlag == 0) acquired.push_back(&cond.pMchanInfo[i]);
    if (acquired.empty()) return -1;

    try {
        ClearChanInfo();
        // Switched-off channels get a channel info too; only those in acquired get a data channel
        // and a buffer.
        for (int i = 0; i < cond.numOfMchannel; ++i) {
            const LxChanInfo& ch = cond.pMchanInfo[i];
            const LxModInfo* mod = LxModuleOfSlot(cond, ch.SlotNum);
            // A channel of non-zero type is read with -1 even if its slot holds an amplifier, as
            // is one without a module.
            const int ampId = (ch.type != 0 || mod == nullptr) ? -1 : mod->AmpID;
            ChanInfo info;
            ReadLxChanInfo(info, ch, ampId);
            AddChanInfo(info);
        }
        for (int i = 0; i < afterInfo_.numOfVchannel && afterInfo_.pVchanInfo != nullptr; ++i)
            AddChanInfo(afterInfo_.pVchanInfo[i]);

        ClearDataFileHeaders();
        DataFileHeader header;
        // The lengths count the terminator: 3 characters and a zero here, 5 and a zero for the
        // version.
        std::memcpy(header.id, "MXD", 4);
        std::memcpy(header.version, "2.00a", 6);
        header.hardware = cond.hardware;
        header.triggerNumber = 0;
        header.sequenceNumber = 0;
        header.kind = 0;
        header.samplingRate = LxSamplingRate(cond.DevInfo.sampID, cond.DevInfo.baseSampID);
        // Not known yet: SetBlockFrameSizes fills it in from the acquisition table.
        header.frameSize = 0;
        header.triggerPosition = 0;
        header.postTriggerFrames = 0;
        header.dataCount = 0;
        header.numOfChannel = static_cast<std::int32_t>(acquired.size());
        header.pDataChannel = std::make_unique<DataChannel[]>(acquired.size());
        for (std::size_t k = 0; k < acquired.size(); ++k) {
            const LxChanInfo& ch = *acquired[k];
            DataChannel& dc = header.pDataChannel[k];
            dc.chanIndex = ch.chanIndex;
            dc.hardware = cond.hardware;
            dc.type = 0;
            dc.size = 2;
            dc.sign = 0;
            dc.signal = ch.signal;
            dc.samplingRate = ch.samplingRate;
            dc.inputConvA = ch.inputConvA;
            dc.inputConvB = ch.inputConvB;
            dc.subType = ch.subType;
            // A flag other than 0 switches the engineering conversion off, and factor 1 with
            // offset 0 leaves values as they are. The zero point below follows the same pattern,
            // and an adjustment of 0 counts as not set and becomes 1.
            dc.euConvA = ch.euConvFlag == 0 ? ch.euConvA : 1.0;
            dc.euConvB = ch.euConvFlag == 0 ? ch.euConvB : 0.0;
            dc.dBadjust = ch.dBadjust == 0.0 ? 1.0 : ch.dBadjust;
            dc.ZeroPointValue = ch.zeroPointFlag == 0 ? ch.zeroPoint : 0.0;
        }
        // Room for the rows of one record write: the whole ring of every channel. A channel
        // rate below the recorder's would leave the buffer short of the frames the sample
        // blocks hold, so the larger of the two sizes it.
        const double chanRate = acquired[0]->samplingRate;
        const double blockRate = header.samplingRate;
        const double rowRate = std::max(chanRate, blockRate);
        // 30 seconds at 1000 Hz with 4 channels give 120001 words, allocated as 240002 bytes. The
        // extra word keeps the size above zero when the rate is 0.
        const std::int64_t words =
            std::max<std::int64_t>(0, static_cast<std::int64_t>(std::trunc(
                                          ringSeconds * rowRate * static_cast<double>(acquired.size())))) +
            1;
        header.pData.reset(new char[static_cast<std::size_t>(words) * 2]);
        AddDataFileHeader(header);

        ClearChanData();
        const int rmsWindow = appServices_ != nullptr ? appServices_->GetRMSdetectCount() : kDefaultRmsWindow;
        for (int b = 0; b < GetDataFileHeaderCount(); ++b) {
            const DataFileHeader* block = GetDataFileHeader(b);
            // The capacity follows the rate of the block, not that of the single channel, so all
            // buffers of a block have the same length.
            const std::int64_t capacity = SamplesOfSeconds(ringSeconds, block->samplingRate);
            for (int c = 0; c < block->numOfChannel; ++c) {
                const DataChannel& dc = block->pDataChannel[c];
                ChanData data;
                data.type = dc.type;
                data.subType = dc.subType;
                data.chanIndex = dc.chanIndex;
                data.chanInfoIndex = FindChanInfo(dc.chanIndex);
                data.fileIndex = b;
                data.dChanIndex = c;
                // Signal 0 holds 4-byte float values, any other signal 2-byte words. A failed
                // allocation is thrown as bad_alloc so that it ends in the same clean-up as a
                // failing new.
                if (!data.AllocateSamples(capacity, dc.signal == 0 ? 4 : 2)) throw std::bad_alloc();
                if (block->kind == 0 && dc.subType != 0 && !data.AllocateMarkBits()) throw std::bad_alloc();
                data.deltaTime = RateToPeriodMs(block->samplingRate);
                data.slotSize = block->frameSize;
                if (dc.signal == 0) {
                    data.rms.Init(rmsWindow);
                    // Written before it is read: no fill.
                    data.blockValues.reset(new float[static_cast<std::size_t>(capacity) + 1]);
                }
                AddChanData(data);
            }
        }
        // From here the place in the list no longer matches the order in the block; fileIndex and
        // dChanIndex still lead each buffer to its data channel. Being stable, the sort keeps
        // equal ids in their order.
        std::stable_sort(chanDatas_.begin(), chanDatas_.end(), ChanDataIdLess);
    } catch (const std::bad_alloc&) {
        // Both channel lists are emptied, so that no set with some of its buffers missing stays
        // behind.
        SetError(kErrorMemory, "");
        ClearChanInfo();
        ClearChanData();
        return -1;
    }
    return 0;
}

// Lists the ids in record order, which becomes their order within a frame. The choice is stricter
// than in BuildMeasurementData, which looks at the channel's validFlag alone, so a channel can
// have a buffer there and no place here.
std::vector<int> CLxDataManager::ScanChannelIds() const {
    const LxMeasCond& cond = lxMeasCond_;
    std::vector<int> ids;
    for (int p = 0; p < cond.numOfMchannel && cond.pMchanInfo != nullptr; ++p) {
        const LxChanInfo& ch = cond.pMchanInfo[p];
        const LxModInfo* mod = LxModuleOfSlot(cond, ch.SlotNum);
        if (mod == nullptr || mod->validFlag == 1 || mod->useFlag == 1) continue;
        // For slot 0 the place in the whole record list is compared with the module's channel
        // count: with useChannel 4, records 0 to 3 stay.
        if (ch.SlotNum == 0 && p >= mod->useChannel) continue;
        // Switched-off channels and the output channels the recorder plays out take no place.
        if (ch.validFlag != 0 || CLX01::IsOutputAmp(mod->AmpID)) continue;
        // The unary plus makes a temporary value, so push_back does not bind a reference to the
        // record's field.
        ids.push_back(+ch.chanIndex);
    }
    return ids;
}

// Fills the single ring entry, starts the ring buffer and then allocates the block buffers. The
// status of the ring buffer is returned only after that, so the block buffers exist even when it
// reports a failure; FreeAcquisitionBuffers releases them.
int CLxDataManager::SetupAcquisitionChannels() {
    const LxMeasCond& cond = lxMeasCond_;
    RingModuleEntry& entry = ringLayout[0];
    entry = RingModuleEntry{};
    // A frame holds exactly the recorder's scan.
    const std::vector<int> ids = ScanChannelIds();
    // With the count at 0, the loops over the acquisition table find nothing, and the ring buffer
    // is not started.
    if (ids.size() > static_cast<std::size_t>(kMaxAcqChannels)) {
        // More than the acquisition table holds: refused as the ring buffer refuses it.
        acqChannelCount = 0;
        return -99;
    }
    const int positions = static_cast<int>(ids.size());
    // Places are filled from 0 without gaps, whatever the channel numbers are.
    for (int p = 0; p < positions; ++p) entry.channelEnabled[p] = 1;
    entry.channelCount = positions;
    const double rate = LxSamplingRate(cond.DevInfo.sampID, cond.DevInfo.baseSampID);
    // In thousandths of a hertz, so 2.5 Hz is kept as 2500; finer parts are cut off.
    entry.rateMilliHz = static_cast<std::int32_t>(std::trunc(rate * 1000.0));
    acqChannelCount = static_cast<int>(ids.size());
    const std::int32_t status = ringBuffer.Init(ringLayout.data(), 1, ringSeconds);
    framePeriodMs = RateToPeriodMs(rate);
    // Has to follow Init: it copies samplesPerFrame from the ring entry, which this method resets
    // and does not set itself.
    AllocAcquisitionBuffers(ids, rate);
    return status;
}

// Throws bad_alloc when a buffer cannot be had, and SetupAcquisitionChannels lets it pass to its
// caller. acqChannelCount is set by then, so FreeAcquisitionBuffers reaches the buffers already
// made.
void CLxDataManager::AllocAcquisitionBuffers(const std::vector<int>& ids, double rate) {
    const int n = std::min<int>(static_cast<int>(ids.size()), kMaxAcqChannels);
    for (int i = 0; i < n; ++i)
        acqTable[i] = AcqChannel{ids[i], ringLayout[0].samplesPerFrame, ringLayout[0].rateMilliHz};
    // Each channel gets room for the whole ring: 30 seconds at 1000 Hz are 30000 words.
    const std::int64_t words = SamplesOfSeconds(ringSeconds, rate);
    for (int i = 0; i < acqChannelCount && i < kMaxAcqChannels; ++i) {
        blockStorage_[i] = plat::ZeroedArray<std::uint16_t>::Make(static_cast<std::size_t>(words));
        if (!blockStorage_[i]) throw std::bad_alloc();
        blockBuffers[i].samples = blockStorage_[i].get();
        blockBuffers[i].count = 0;
    }
}

int CLxDataManager::FreeAcquisitionBuffers() {
    for (int i = 0; i < acqChannelCount && i < kMaxAcqChannels; ++i) {
        blockStorage_[i].reset();
        blockBuffers[i] = SampleBlock{};
    }
    // Cleared only after the loop, which needs the count to find the buffers.
    acqChannelCount = 0;
    return ringBuffer.Term();
}

// Overwrites the input conversion that BuildMeasurementData copied from the channel records with
// the one of the module and range, so it has to run after that method. Channels of other types, or
// without an info or data channel, keep what they have.
void CLxDataManager::SetupChannelRanges() {
    const LxMeasCond& cond = lxMeasCond_;
    for (int i = 0; i < GetChanDataCount(); ++i) {
        const ChanData* data = GetChanData(i);
        if (data == nullptr || data->type != 0) continue;
        const ChanInfo* info = GetChanInfo(data->chanInfoIndex);
        DataChannel* dc = GetDataChannel(data->fileIndex, data->dChanIndex);
        if (info == nullptr || dc == nullptr) continue;
        const LxRangeConversion conversion = LxChannelRangeConversion(
            LxModuleOfSlot(cond, info->SlotNum), LxChannelOfId(cond, data->chanIndex), info->rangeID);
        dc->inputConvA = conversion.perCount;
        dc->inputConvB = conversion.offset;
    }
}

// The first channel of a block speaks for all of it; if the acquisition table does not hold it,
// the size becomes 0. Both BuildMeasurementData and SetupAcquisitionChannels must have run, as one
// makes the blocks and the other the table.
void CLxDataManager::SetBlockFrameSizes() {
    for (int b = 0; b < GetDataFileHeaderCount(); ++b) {
        DataFileHeader* block = GetDataFileHeader(b);
        if (block == nullptr) continue;
        int size = 0;
        if (block->numOfChannel > 0 && block->pDataChannel != nullptr) {
            const int k = FindAcquiredChannel(block->pDataChannel[0].chanIndex);
            if (k >= 0) size = acqTable[k].samplesPerFrame;
        }
        block->frameSize = size;
    }
}

// Writes count zeros into the ring of each channel marked as not acquired and moves its index,
// times and sample count along, as if samples had arrived.
void CLxDataManager::PadUnacquiredChannels(int count) {
    if (count <= 0) return;
    for (int i = 0; i < GetChanDataCount(); ++i) {
        ChanData* data = GetChanData(i);
        if (data == nullptr || data->notAcquired == 0 || data->dt == nullptr || data->dtCount < 1) continue;
        const DataChannel* dc = GetDataChannel(data->fileIndex, data->dChanIndex);
        // Without a data channel the buffer is treated as float values.
        const bool analog = dc == nullptr || dc->signal == 0;
        for (int k = 0; k < count; ++k) {
            if (analog)
                data->Values()[data->writeIndex] = 0.0f;
            else
                data->Words()[data->writeIndex] = 0;
            // dtCount is the length of the ring here: with 30000, the write at 29999 sends the
            // index back to 0 and marks the ring as wrapped.
            if (++data->writeIndex >= data->dtCount) {
                data->writeIndex = 0;
                data->wrapped = 1;
            }
            data->writeTime += data->deltaTime;
            ++data->sampleCount;
            // Computed from the count each time, so rounding errors do not add up as they can in
            // the summed writeTime.
            data->latestTime = static_cast<double>(data->sampleCount) * data->deltaTime;
        }
        if (analog) {
            data->lastInputValue = 0.0f;
            data->lastValue = 0.0f;
        } else {
            data->lastRawWord = 0;
            data->lastDigitalWord = 0;
        }
    }
}

void CLxDataManager::AddRecordingTime(int frames) {
    // In milliseconds, from the frame period that SetupAcquisitionChannels stored.
    recordingTime += frames * framePeriodMs;
}

// Returns the place in the acquisition table, not a channel number; only the places in use are
// searched.
int CLxDataManager::FindAcquiredChannel(int chanId) {
    for (int i = 0; i < acqChannelCount && i < kMaxAcqChannels; ++i)
        if (acqTable[i].chanId == chanId) return i;
    return -1;
}

namespace {

// A measured channel counting tacho pulses in total.
bool IsPulseChannel(const LxMeasCond& cond, const ChanInfo* info, int chanId) {
    if (info == nullptr) return false;
    // The module is found by the slot of the channel info, the tacho mode by the channel id; if
    // either record is missing, the channel is no pulse channel.
    const LxModInfo* mod = LxModuleOfSlot(cond, info->SlotNum);
    const LxChanInfo* lx = LxChannelOfId(cond, chanId);
    return mod != nullptr && lx != nullptr && (mod->AmpID & 0xFF) == kLxAmpTacho &&
           lx->tachoInfo.modeID == kTachoPulseTotal;
}

}  // namespace

int CLxDataManager::LoadData() {
    if (CDataManagerExt::LoadData() == -1) return -1;
    // The sum has to come before the zeroing. In the other order, a counter wrap before the
    // trigger would add its step again and the trigger sample would no longer be 0.
    if (appServices_ != nullptr && appServices_->GetPulseAdditionDisp() != 0) AccumulatePulseChannels();
    if (appServices_ != nullptr && appServices_->GetPulseTposZero() != 0) ZeroPulseAtTrigger();
    return 0;
}

// Undoes the wraps of the pulse counter in place: when a value falls below its predecessor, one
// more step is added from there on. With a step of 100 the values 40, 90, 10, 60, 5 become 40, 90,
// 110, 160, 205.
void CLxDataManager::AccumulatePulseChannels() {
    for (int i = 0; i < GetChanDataCount(); ++i) {
        ChanData* data = GetChanData(i);
        if (data == nullptr || data->type != 0 || data->dt == nullptr || data->dtCount < 1) continue;
        const ChanInfo* info = GetChanInfo(data->chanInfoIndex);
        if (!IsPulseChannel(lxMeasCond_, info, data->chanIndex)) continue;
        const DataChannel* dc = GetDataChannel(data->fileIndex, data->dChanIndex);
        if (dc != nullptr && dc->signal != 0) continue;  // words, not values
        // The engineering value of the full positive count: one wrap of the pulse counter.
        const ChannelConversion conv(dc, info);
        const float step = static_cast<float>(conv.Value(conv.Input(32767)));
        float* v = data->Values();
        float m = 0.0f;
        // Starting from the first sample itself means that it cannot count as a wrap.
        float prev = v[0];
        for (int k = 0; k < data->dtCount; ++k) {
            // Adds at most one step per sample, so several wraps between two samples count as one.
            if (m * step + v[k] < prev) m += 1.0f;
            v[k] = m * step + v[k];
            prev = v[k];
        }
    }
}

void CLxDataManager::ZeroPulseAtTrigger() {
    for (int i = 0; i < GetChanDataCount(); ++i) {
        ChanData* data = GetChanData(i);
        if (data == nullptr || data->type != 0 || data->dt == nullptr || data->dtCount < 1) continue;
        if (!IsPulseChannel(lxMeasCond_, GetChanInfo(data->chanInfoIndex), data->chanIndex)) continue;
        const DataFileHeader* block = GetDataFileHeader(data->fileIndex);
        const DataChannel* dc = GetDataChannel(data->fileIndex, data->dChanIndex);
        if (block == nullptr || (dc != nullptr && dc->signal != 0)) continue;
        // The trigger position counts frames: position 20 with 100 samples per frame is sample
        // 2000. The product is formed in 64 bits so that it cannot overflow before the range test.
        const std::int64_t at = static_cast<std::int64_t>(block->triggerPosition) * block->frameSize;
        // A trigger position outside the loaded samples (none recorded) leaves the channel alone.
        if (at < 0 || at >= data->dtCount) continue;
        float* v = data->Values();
        // Copied before the loop, which sets v[at] itself to 0; read from there, the later samples
        // would have nothing subtracted. Samples below the trigger value turn negative.
        const float z = v[at];
        for (int k = 0; k < data->dtCount; ++k) v[k] -= z;
    }
}
