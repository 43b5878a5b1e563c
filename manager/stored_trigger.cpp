/*
 * Finds the stretches of recorded data that the trigger settings, or a fixed time pattern, mark,
 * and writes each one out as new data files. The order is Prepare, FindTriggers, WriteSplitFiles:
 * Prepare builds the condition lists and one-chunk buffers, FindTriggers fills segments_, and
 * WriteSplitFiles turns segments_ into files. For triggers, each round copies the next chunk of
 * every channel into its Place, lets trigger_scan::Detect test it through StoredProbe, and turns
 * the result's sample position into milliseconds. Entry i of a condition list and entry i of its
 * Place array belong together, so neither may be reordered alone after Prepare.
 */
#include "manager/stored_trigger.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/util/error_codes.h"
#include "data/util/number_text.h"
#include "data/util/path.h"
#include "dsp/min_max.h"
#include "manager/data_manager.h"
#include "platform/file.h"
#include "recorder/trigger_scan.h"

namespace {

// Milliseconds as whole chunks, saturated to the int range.
std::int32_t MsToFrames(double ms, double frameMs) {
    // Rounds toward zero, so a part of a chunk does not count: 250 ms with chunks of 100 ms gives
    // 2. The caller must rule out a zero frameMs, as Setup does.
    const double v = std::trunc(ms / frameMs);
    // Written as a negated comparison so that a value that is not a number also ends here instead
    // of reaching the integer cast, which is undefined for it and for values out of range.
    if (!(v < static_cast<double>(std::numeric_limits<std::int32_t>::max())))
        return std::numeric_limits<std::int32_t>::max();
    if (!(v > static_cast<double>(std::numeric_limits<std::int32_t>::min())))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// The stored samples of a list's channels: values of analog channels against the level in
// engineering units, words of digital ones bit by bit.
class StoredProbe {
public:
    // Borrows the array and must not outlive it. The index i taken by the methods is the
    // condition's position in its TriggerList, and the place at that position must have been
    // filled by Prepare and ReadChunk.
    explicit StoredProbe(CStoredTriggerDetector::Place* places) : places_(places) {}
    std::int32_t SamplesPerFrame(std::size_t i) const { return places_[i].samplesPerFrame; }
    float At(std::size_t i, std::int32_t index) const {
        const CStoredTriggerDetector::Place& p = places_[i];
        // Prepare allocates just one of the two buffers, so an empty values buffer marks a digital
        // condition. The index counts from the start of the chunk held now, not from the start of
        // the recording.
        return p.values.empty() ? static_cast<float>(p.words[index]) : p.values[index];
    }
    // Compares the sample with the oldest or latest one that PreviousSample picks from the
    // history. Digital history lies in the condition as 16-bit words; analog history lies in the
    // Place as floats, while historyCount and historyIndex come from the condition in both cases.
    bool Passes(const TriggerCondition& c, std::size_t i, float cur) const {
        if (c.isDigital != 0) {
            const std::int16_t prev = trigger_scan::PreviousSample(c.history, c.historyCount, c.historyIndex);
            // Word goes through the unsigned type to keep the bit pattern: the word 0xFFFF arrives
            // as 65535.0 and becomes -1, which has the same 16 bits. A direct cast of 65535.0 to
            // the signed type would be out of range.
            return trigger_scan::PassesBit(c.type, c.digitalBits, prev, Word(cur));
        }
        const float prev = trigger_scan::PreviousSample(places_[i].history, c.historyCount, c.historyIndex);
        return trigger_scan::PassesLevel(c.type, static_cast<double>(prev), static_cast<double>(cur),
                                         c.level);
    }
    // Must store into the same history that Passes reads, words for digital and floats for analog,
    // or the edge tests would compare against samples that were never stored.
    void Remember(TriggerCondition& c, std::size_t i, float cur) const {
        if (c.isDigital != 0) {
            trigger_scan::RememberSample(c.history, c.historyCount, c.historyIndex, Word(cur));
        } else {
            trigger_scan::RememberSample(places_[i].history, c.historyCount, c.historyIndex, cur);
        }
    }
    // Starts the history from the first sample of the chunk held now, so ReadChunk must have
    // filled the buffers before this runs.
    void Arm(TriggerCondition& c, std::size_t i) const {
        if (c.isDigital != 0) {
            trigger_scan::ArmHistory(c.history, c.historyCount, c.historyIndex, Word(At(i, 0)));
        } else {
            trigger_scan::ArmHistory(places_[i].history, c.historyCount, c.historyIndex, At(i, 0));
        }
    }

    // An analog frame wholly on one side of the level, as far as its tests need (the samples
    // before each one are the history's and the frame's own): a whole chunk of recorded data
    // waiting for a level it never reaches is passed over at the speed of finding its extremes.
    bool CannotPass(const TriggerCondition& c, std::size_t i, std::int32_t first, std::int32_t n) const {
        // Bit patterns have no useful order, so extremes say nothing about them and digital chunks
        // are always scanned.
        if (c.isDigital != 0) return false;
        const CStoredTriggerDetector::Place& p = places_[i];
        float lo = 0.0f, hi = 0.0f;
        MinMax(p.values.data() + first, n, &lo, &hi);
        float before = lo, beforeHigh = hi;
        // Widens the chunk's range by the history, since the first samples are compared with
        // values from before the chunk. Extremes do not depend on order, so the ring is read from
        // slot 0 without historyIndex.
        for (std::int32_t k = 0; k < c.historyCount && k < 10; ++k) {
            before = p.history[k] < before ? p.history[k] : before;
            beforeHigh = p.history[k] > beforeHigh ? p.history[k] : beforeHigh;
        }
        const double level = c.level;
        // A rise needs a sample at or above the level and an earlier one below it; a fall is the
        // mirror case. With level 5, a chunk from 1 to 3 and history 2, hi is 3, so noRise holds,
        // and beforeHigh is 3, so noFall holds too. A chunk from 4 to 6 gives neither, and has to
        // be scanned sample by sample.
        const bool noRise = hi < level || before >= level;
        const bool noFall = lo > level || beforeHigh <= level;
        switch (c.type) {
            case kTriggerRise:
                return noRise;
            case kTriggerFall:
                return noFall;
            case kTriggerBoth:
                return noRise && noFall;
            case kTriggerAbove:
                // The level tests look at the current sample alone, so the history does not enter
                // here.
                return hi < level;
            case kTriggerBelow:
                return lo > level;
            default:
                return true;  // a type that never passes
        }
    }

private:
    // A word read as a float holds it exactly.
    static std::int16_t Word(float v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(v)); }

    CStoredTriggerDetector::Place* places_;
};

}  // namespace

CStoredTriggerDetector::CStoredTriggerDetector(CDataManager& manager) : manager_(manager) {
    ClearConditions();
}

CStoredTriggerDetector::~CStoredTriggerDetector() = default;

// Empties the lists and results but leaves the places, the state and the wait counts. Setup calls
// it first, so a failed Setup leaves empty lists rather than old ones.
void CStoredTriggerDetector::ClearConditions() {
    onList_ = TriggerList{};
    offList_ = TriggerList{};
    onResult = trigger_scan::kNoResult;
    offResult = trigger_scan::kNoResult;
}

void CStoredTriggerDetector::ResetOnTrigger() {
    onResult = trigger_scan::kNoResult;
}

void CStoredTriggerDetector::ResetOffTrigger() {
    offResult = trigger_scan::kNoResult;
}

// Appends to the list, which the caller must have emptied. Entries whose channel is not among the
// loaded data are left out, so a position in the list can differ from the position in the block.
void CStoredTriggerDetector::BuildList(TriggerList& list, const TrigCond& block) {
    list.mode = block.validFlag;
    for (int i = 0; i < kMaxConditions; ++i) {
        const TrigChan entry = block.chan[i];
        TriggerCondition c;
        c.channel = entry.channel;
        c.level = entry.level;
        c.type = entry.type;
        c.digitalBits = entry.digitalBits;
        c.chanDataIndex = manager_.FindChanData(entry.channel);
        if (c.chanDataIndex < 0) continue;
        const ChanData* data = manager_.GetChanData(c.chanDataIndex);
        const DataChannel* channel =
            data ? manager_.GetDataChannel(data->fileIndex, data->dChanIndex) : nullptr;
        if (channel == nullptr) continue;
        c.isDigital = channel->signal;
        // Rates are kept as whole thousandths of a hertz, so they compare exactly: 0.5 Hz becomes
        // 500 and 1000 Hz becomes 1000000.
        c.rateMilliHz = static_cast<std::int32_t>(std::trunc(channel->samplingRate * 1000.0));
        list.conditions.push_back(c);
    }
    if (!list.conditions.empty()) {
        // Puts the fastest channel first, because the list's rate is taken from the front. The
        // stable sort keeps conditions of equal rate in the order of the block.
        std::stable_sort(list.conditions.begin(), list.conditions.end(),
                         [](const TriggerCondition& a, const TriggerCondition& b) {
                             return a.rateMilliHz > b.rateMilliHz;
                         });
        list.rate = list.conditions.front().rateMilliHz;
    }
}

std::int32_t CStoredTriggerDetector::Setup(double frameMs) {
    ClearConditions();
    if (frameMs == 0.0) return -1;
    const AfterInfo* after = manager_.GetAfterInfo();
    if (after == nullptr) return -1;
    BuildList(onList_, after->onnTrigger);
    BuildList(offList_, after->offTrigger);
    preTrigFrames = MsToFrames(after->preTrigMsec, frameMs);
    pstTrigFrames = MsToFrames(after->pstTrigMsec, frameMs);
    // A start condition has no delay of its own; only the end condition waits, for
    // offTrigDelayTime in whole chunks.
    onWaitFrames = 0;
    offWaitFrames = MsToFrames(after->offTrigDelayTime, frameMs);
    return 0;
}

bool CStoredTriggerDetector::DetectTriggers(std::int32_t frames, std::int32_t& onCounter,
                                            std::int32_t& offCounter) {
    StoredProbe on(onPlaces_), off(offPlaces_);
    // The splitter passes 1 for frames, since Prepare gives each buffer room for a single chunk.
    // Positions in the results therefore count from the start of that chunk.
    return trigger_scan::Detect(onList_, on, offList_, off, state, frames, onCounter, offCounter,
                                onWaitFrames, offWaitFrames, onResult, offResult);
}

CTriggerSplitter::CTriggerSplitter(CDataManager& manager) : CStoredTriggerDetector(manager) {}

CTriggerSplitter::~CTriggerSplitter() {
    FreeBuffers();
}

void CTriggerSplitter::SetError(int code, const std::string& detail) {
    error_.code = code;
    error_.detail = detail;
}

void CTriggerSplitter::CopyManagerError() {
    // Leaves error_ as it was when the manager hands back no record.
    if (const ErrorInfo* e = manager_.GetErrorInfo()) error_ = *e;
}

void CTriggerSplitter::FreeBuffers() {
    for (Place* places : {onPlaces_, offPlaces_}) {
        for (int i = 0; i < kMaxConditions; ++i) places[i] = Place{};
    }
    segments_.clear();
    ready_ = 0;
}

// Clears ready_ first, so after any failure FindTriggers and WriteSplitFiles refuse to run. Empty
// condition lists are accepted, because time mode needs none.
int CTriggerSplitter::Prepare() {
    ready_ = 0;
    const ChanData* first = manager_.GetChanDataCount() > 0 ? manager_.GetChanData(0) : nullptr;
    if (first == nullptr) {
        SetError(kErrorTriggerDetection, "");
        return -1;
    }
    // The first channel sets the chunk length for the whole scan: 1000 samples 0.1 ms apart make
    // 100 ms. Each channel advances by its own slotSize per chunk.
    frameMs_ = first->slotSize * first->deltaTime;
    // Setup refuses only zero; the second test also stops negative lengths and values that are not
    // numbers, which would make the later divisions and time steps meaningless.
    if (Setup(frameMs_) == -1 || !(frameMs_ > 0.0)) {
        SetError(kErrorTriggerDetection, "");
        return -1;
    }
    // Has to come before the buffers are made and before ready_ is set, as it resets both, along
    // with the segments of an earlier run.
    FreeBuffers();
    auto place = [this](const TriggerList& list, Place* places) {
        for (std::size_t i = 0; i < list.conditions.size(); ++i) {
            const ChanData* data = manager_.GetChanData(list.conditions[i].chanDataIndex);
            // A chunk of no samples would never reach the end of the data.
            if (data == nullptr || data->slotSize < 1 || !data->dt) return false;
            Place& p = places[i];
            p.samplesPerFrame = data->slotSize;
            if (list.conditions[i].isDigital != 0) {
                p.words.assign(static_cast<std::size_t>(data->slotSize), 0);
            } else {
                p.values.assign(static_cast<std::size_t>(data->slotSize), 0.0f);
            }
            p.cursor = 0;
        }
        return true;
    };
    if (!place(onList_, onPlaces_) || !place(offList_, offPlaces_)) {
        FreeBuffers();
        SetError(kErrorTriggerDetection, "");
        return -1;
    }
    ready_ = 1;
    return 0;
}

int CTriggerSplitter::FindTriggers() {
    if (ready_ == 0) {
        SetError(kErrorTriggerDetection, "");
        return -1;
    }
    const AfterInfo* after = manager_.GetAfterInfo();
    if (after == nullptr) {
        SetError(kErrorTriggerDetection, "");
        return -1;
    }
    SetError(0, "");
    // Both ways fill segments_ and return its size, so an empty result is reported in one place.
    const int found = after->trigMode == kTriggerModeTime ? MakeTimeSegments() : FindTriggerSegments();
    if (found <= 0) {
        SetError(kErrorNoTriggerFound, "");
        return -1;
    }
    return 0;
}

// Copies what is left of each channel, up to one chunk, and moves its cursor by that amount. With
// 2500 samples and chunks of 1000 it copies 1000, 1000 and 500, and the third call returns false;
// with 2000 samples the third call copies nothing and returns false. An empty list returns true.
bool CTriggerSplitter::ReadChunk(const TriggerList& list, Place* places) {
    bool complete = true;
    for (std::size_t i = 0; i < list.conditions.size(); ++i) {
        Place& p = places[i];
        // Used without a null test because Prepare checked the same index; the data must stay
        // loaded between the two.
        const ChanData& data = *manager_.GetChanData(list.conditions[i].chanDataIndex);
        const std::int32_t left = std::max(0, data.dtCount - p.cursor);
        const std::int32_t n = std::min(left, p.samplesPerFrame);
        if (p.values.empty()) {
            std::copy_n(data.Words() + p.cursor, n, p.words.begin());
        } else {
            std::copy_n(data.Values() + p.cursor, n, p.values.begin());
        }
        p.cursor += n;
        if (n < p.samplesPerFrame) complete = false;
    }
    return complete;
}

int CTriggerSplitter::FindTriggerSegments() {
    segments_.clear();
    const AfterInfo& after = *manager_.GetAfterInfo();
    state = kTriggerWaitingStart;
    ResetOnTrigger();
    ResetOffTrigger();
    for (Place* places : {onPlaces_, offPlaces_}) {
        for (int i = 0; i < kMaxConditions; ++i) places[i].cursor = 0;
    }
    for (TriggerList* list : {&onList_, &offList_}) {
        // Together with the cursors and results, this puts the scan back to its beginning, so the
        // search can be repeated after one Prepare.
        for (TriggerCondition& c : list->conditions) c.armed = 0;
    }
    std::int32_t onCounter = 0, offCounter = 0;
    double t = 0.0;         // start of the chunk, ms
    double recorded = 0.0;  // time inside the open segment, ms
    SplitSegment current;
    // An empty list never runs out of data in ReadChunk, so with both lists empty the loop below
    // would not end.
    if (onList_.conditions.empty() && offList_.conditions.empty()) return 0;
    for (bool last = false; !last;) {
        // A short start chunk ends the search before it is tested, while a short end chunk is
        // still tested once and makes this round the last.
        if (!ReadChunk(onList_, onPlaces_)) break;
        last = !ReadChunk(offList_, offPlaces_);
        DetectTriggers(1, onCounter, offCounter);
        if (state == kTriggerWaitingStart && onResult.position >= 0) {
            // Dividing by 1000 turns the stored rate back into hertz. A chunk starting at 300 ms
            // with position 250, subIndex 0 and a rate of 1000000 gives 300 + 250 * 1 = 550 ms.
            current.startMs =
                t + (onResult.position + onResult.subIndex) * RateToPeriodMs(onResult.rate / 1000.0);
            state = kTriggerRecording;
            recorded = 0.0;
            onCounter = 0;
        }
        // Not an else branch, so a segment opened in this round can also be closed by an end found
        // in the same chunk.
        if (state == kTriggerRecording) {
            if (offResult.position >= 0) {
                current.endMs =
                    t + (offResult.position + offResult.subIndex) * RateToPeriodMs(offResult.rate / 1000.0);
                segments_.push_back(current);
                state = kTriggerWaitingStart;
                offCounter = 0;
                ResetOnTrigger();
                ResetOffTrigger();
                current = SplitSegment{};
            } else if (after.trigAcqTime <= 0 ||
                       after.trigAcqTime > static_cast<std::int64_t>(recorded / 1000.0)) {
                // The limit trigAcqTime is in seconds and counted in whole chunks from the one
                // holding the start; 0 or less means no limit. With a limit of 2 and chunks of 500
                // ms, a segment opened in the chunk at 0 ms reaches recorded = 2000 after four
                // rounds and is closed at t = 2000.
                recorded += frameMs_;
            } else {
                current.endMs = t;
                segments_.push_back(current);
                state = kTriggerWaitingStart;
                offCounter = 0;
                ResetOnTrigger();
                ResetOffTrigger();
                current = SplitSegment{};
            }
        }
        t += frameMs_;
    }
    // A segment still open at the end of the data has no end: it is dropped. Too short ones go.
    std::erase_if(segments_, [&after](const SplitSegment& s) {
        // Cuts the length to whole milliseconds, then drops it when it equals the limit: with
        // trashDataTime 500, a segment of 500.9 ms goes and one of 501 ms stays.
        return static_cast<std::int64_t>(s.endMs - s.startMs) <= after.trashDataTime;
    });
    return static_cast<int>(segments_.size());
}

// Cuts interval and time, given in seconds, down to whole chunks. With chunks of 400 ms, an
// interval of 10 gives 25 chunks and a time of 3 gives 7, so 25000 ms of data yields 0 to 2800,
// 10000 to 12800 and 20000 to 22800.
int CTriggerSplitter::MakeTimeSegments() {
    segments_.clear();
    const AfterInfo& after = *manager_.GetAfterInfo();
    const double intervalFrames = std::trunc(after.SaveInfo.interval * 1000.0 / frameMs_);
    const double timeFrames = std::trunc(after.SaveInfo.time * 1000.0 / frameMs_);
    // An interval shorter than one chunk would never move on.
    if (!(intervalFrames >= 1.0)) return 0;
    const double length = manager_.GetDataLength();
    for (std::int64_t i = 0;; ++i) {
        // Multiplied from the index each time, so rounding errors do not add up over many slices.
        const double start = static_cast<double>(i) * intervalFrames * frameMs_;
        if (!(length > start)) break;
        // Without the flag each slice lasts the full interval and touches the next. The last end
        // may then lie beyond the data, as it is not clipped here.
        const double span = after.SaveInfo.diveideFlag != 0 ? timeFrames : intervalFrames;
        segments_.push_back({start, start + span * frameMs_});
    }
    return static_cast<int>(segments_.size());
}

// Writes the segments of the last FindTriggers. With none found it still saves the condition and
// returns 0.
int CTriggerSplitter::WriteSplitFiles(const char* testCode) {
    if (ready_ == 0 || manager_.GetAfterInfo() == nullptr) {
        SetError(kErrorTriggerDetection, "");
        return -1;
    }
    SetError(0, "");
    const std::string code = testCode ? testCode : "";
    char folder[MAX_PATH];
    JoinPath(folder, manager_.GetDataFolderString(), code);
    if (MakeFolderTree(folder) != 0) {
        SetError(kErrorFolderCreate, folder);
        return -1;
    }
    char conditionPath[MAX_PATH];
    JoinPathExt(conditionPath, folder, code, ".MXC");
    // Every file of the cut is looked for first: an existing one refuses it before any write.
    std::vector<std::string> targets;
    for (std::size_t s = 0; s < segments_.size(); ++s) {
        for (int k = 0; k < manager_.GetDataFileHeaderCount(); ++k) {
            char path[MAX_PATH];
            if (!manager_.SplitFilePath(path, folder, code.c_str(), static_cast<int>(s), k)) continue;
            if (plat::FileExists(path)) {
                error_ = FileExistsError(path);
                return -1;
            }
            targets.emplace_back(path);
        }
    }
    const bool conditionExisted = plat::FileExists(conditionPath);
    // The targets can all be deleted because each was checked to be absent before the first write.
    // A condition file that was there before is kept, and the folder stays.
    auto undo = [&] {
        for (const std::string& path : targets) plat::DeleteFile(path);
        if (!conditionExisted) plat::DeleteFile(conditionPath);
    };
    if (manager_.SaveConditionAs(conditionPath) != 0) {
        CopyManagerError();
        undo();
        return -1;
    }
    const AfterInfo& after = *manager_.GetAfterInfo();
    for (std::size_t s = 0; s < segments_.size(); ++s) {
        // Segment times are handed over without lead or tail; the two margins go along in
        // milliseconds, in time mode as well.
        if (manager_.SplitDataFiles(folder, code.c_str(), static_cast<int>(s), segments_[s].startMs,
                                    segments_[s].endMs, after.preTrigMsec, after.pstTrigMsec) != 0) {
            CopyManagerError();
            undo();
            return -1;
        }
    }
    return 0;
}
