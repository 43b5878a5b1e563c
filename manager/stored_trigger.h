// Triggers found again in recorded data, and the recording cut into the pieces they mark.
//
// CStoredTriggerDetector scans the loaded channel data of a data manager chunk by chunk (one
// acquisition frame of each trigger channel per chunk) with the same lists, tests and results
// as the live detector; analog channels are tested in engineering units on their stored values,
// digital channels on their words. CTriggerSplitter feeds it, turns its results into segment
// times (or cuts fixed time slices) and writes each segment as new data files with a copy of the
// test condition. User-interface thread, while no monitor runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/util/error_info.h"
#include "recorder/trigger_detector.h"

class CDataManager;

class CStoredTriggerDetector {
public:
    static constexpr int kMaxConditions = CTriggerDetector::kMaxConditions;

    // The detector reads the trigger settings and the channel data of `manager`.
    explicit CStoredTriggerDetector(CDataManager& manager);
    virtual ~CStoredTriggerDetector();

    // Builds both lists from the condition's trigger blocks for chunks of `frameMs`
    // milliseconds: 0, or -1 when the duration is 0.
    std::int32_t Setup(double frameMs);
    // Scans `frames` chunks held in the places' buffers; as the live detector's.
    bool DetectTriggers(std::int32_t frames, std::int32_t& onCounter, std::int32_t& offCounter);

    void ClearConditions();
    void ResetOnTrigger();
    void ResetOffTrigger();

    const TriggerList& GetOnList() const { return onList_; }
    const TriggerList& GetOffList() const { return offList_; }

    TriggerResult onResult;
    TriggerResult offResult;
    std::int32_t state = kTriggerIdle;
    std::int32_t preTrigFrames = 0;
    std::int32_t pstTrigFrames = 0;
    std::int32_t onWaitFrames = 0;
    std::int32_t offWaitFrames = 0;

    // One condition's samples of the current chunk, and where the next chunk starts in its
    // channel's stored samples. Analog conditions keep their history as values here.
    struct Place {
        std::int32_t samplesPerFrame = 0;
        std::vector<float> values;
        std::vector<std::uint16_t> words;
        std::int32_t cursor = 0;
        float history[10] = {};
    };

protected:
    CDataManager& manager_;
    TriggerList onList_;
    TriggerList offList_;
    Place onPlaces_[kMaxConditions];
    Place offPlaces_[kMaxConditions];

private:
    void BuildList(TriggerList& list, const TrigCond& block);
};

// A piece of the recording, in milliseconds from its start; -1 while unset.
struct SplitSegment {
    double startMs = -1.0;
    double endMs = -1.0;
};

class CTriggerSplitter : public CStoredTriggerDetector {
public:
    explicit CTriggerSplitter(CDataManager& manager);
    ~CTriggerSplitter() override;

    // Lists and one chunk's buffers per condition: 0, or -1 with error 0x122.
    int Prepare();
    // The segments of the open data: by the trigger conditions, or fixed time slices in time
    // mode. 0, or -1 with error 0x122 (not prepared) or 0x121 (no segment).
    int FindTriggers();
    // Writes every segment as data files numbered by segment in the folder named after the test
    // code beside the data, with a copy of the condition. Nothing is replaced: a file that
    // exists refuses the whole cut before anything is written (FileExistsError), and a failure
    // removes what this call wrote. 0, or -1 with error 0x122, 0x11 (the folder), the existing
    // file or the data manager's error.
    int WriteSplitFiles(const char* testCode);
    void FreeBuffers();

    const std::vector<SplitSegment>& GetSegments() const { return segments_; }
    const ErrorInfo& GetErrorInfo() const { return error_; }

private:
    int FindTriggerSegments();
    int MakeTimeSegments();
    // Fills every place of a list with its next chunk; false when a channel ran out (the rest
    // of that place's chunk keeps the previous values).
    bool ReadChunk(const TriggerList& list, Place* places);
    void SetError(int code, const std::string& detail);
    void CopyManagerError();

    std::int32_t ready_ = 0;
    double frameMs_ = 0.0;
    std::vector<SplitSegment> segments_;
    ErrorInfo error_;
};
