// The data files of a trigger record: opening and closing one record's files, and the writers
// that append the interleaved sample rows of a block. Every write appends the rows first and
// then rewrites and flushes the header, so a record file on disk is a valid data file at any
// moment: its header never counts a row that is not yet in the file.
// Measurement thread, with both acquisition mutexes held.
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "data/util/data_file_name.h"
#include "data/util/error_codes.h"
#include "data/util/path.h"
#include "manager/app_services.h"
#include "manager/lx_data_manager.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "recorder/trigger_detector.h"

namespace {

// The trigger state machine compares lxMeasCond_.mode with its own copy of this value, so the two
// constants must stay equal.
constexpr int kModeTime = 3;

}  // namespace

// Yields null when either the services or the detector are absent; the pre- and post-trigger
// writers test for that before touching a file.
CTriggerDetector* CLxDataManager::RecordDetector() {
    CAppServices* services = GetAppServices();
    return services ? services->GetTriggerDetector() : nullptr;
}

// recordingTime is in milliseconds and acqTime in whole seconds, and the quotient is truncated:
// with acqTime 5, 4999 ms gives 4 and is not over, 5000 ms is. An acqTime of 0 or less means no
// limit.
int CLxDataManager::IsAcqTimeOver() {
    const int acqTime = lxMeasCond_.acqTime;
    return acqTime > 0 && acqTime <= static_cast<int>(recordingTime / 1000.0) ? 1 : 0;
}

// Sets the start of a TIME mode series. OpenTriggerDataFiles dates a file from this stamp and then
// moves it on, so it must be set before the first file is opened.
int CLxDataManager::StampTriggerTime() {
    nextFileTime = std::time(nullptr);
    return 0;
}

// Shared by both places that can find a number taken: the check before anything is created and the
// exclusive open itself. fileExists is raised only while the trigger numbers have not wrapped.
void CLxDataManager::RefuseRecord(const char* path) {
    recordRefused_.store(true);
    CDataManagerExt::SetError(kErrorTriggerNumberOverflow, path);
    GetErrorInfo()->fileExists = !numbersWrapped_.load();
}

// Works in two passes: the first builds and checks all names without touching the disk, the second
// creates the files and writes their headers. triggerNumber must already be the number of the new
// record. Returns 0, or -1 with the error set.
int CLxDataManager::OpenTriggerDataFiles() {
    // Outside TIME mode the date is moved back by the pre-trigger time, because the first rows of
    // the file were sampled before the trigger.
    const std::time_t t =
        lxMeasCond_.mode == kModeTime ? nextFileTime : std::time(nullptr) - lxMeasCond_.preTrigMsec / 1000;
    dataFileWriters.clear();

    const int blocks = GetDataFileHeaderCount();
    // Every name first: no record may replace the files of an earlier one, and a refused
    // record must leave nothing of its own behind.
    std::vector<std::string> paths(static_cast<std::size_t>(std::max(blocks, 0)));
    std::vector<std::string> names(paths.size());
    for (int i = 0; i < blocks; ++i) {
        const DataFileHeader* header = GetDataFileHeader(i);
        char name[MAX_PATH];
        char path[MAX_PATH];
        BuildDataFileName(name, testCode_, triggerNumber, header->sequenceNumber, header->kind,
                          GetTriggerNoDigits());
        JoinPath(path, dataFolder_, name);
        // An empty name or path marks one that could not be built; the error then shows whichever
        // text there is.
        if (name[0] == '\0' || path[0] == '\0') {
            SetError(kErrorDataFileWrite, path[0] != '\0' ? path : name);
            return -1;
        }
        if (plat::FileExists(path)) {
            RefuseRecord(path);
            return -1;
        }
        names[static_cast<std::size_t>(i)] = name;
        paths[static_cast<std::size_t>(i)] = path;
    }

    const plat::LocalTime local = plat::ToLocalTime(t);
    for (int i = 0; i < blocks; ++i) {
        DataFileHeader* header = GetDataFileHeader(i);
        const std::string& path = paths[static_cast<std::size_t>(i)];
        std::snprintf(header->date, sizeof header->date, "%4d/%02d/%02d", local.year, local.month, local.day);
        std::snprintf(header->time, sizeof header->time, "%02d:%02d:%02d", local.hour, local.minute,
                      local.second);
        // The headers are used again for every record, and WriteRecordRows adds to dataCount and
        // postTriggerFrames, so counts left from the previous record would be carried into this
        // one.
        header->triggerNumber = triggerNumber;
        header->triggerPosition = 0;
        header->postTriggerFrames = 0;
        header->dataCount = 0;

        // Created exclusively: another copy of the program may take the number after the check
        // above, and its file must neither be replaced nor shared.
        auto writer = std::make_unique<CDataFile>();
        if (!writer->Open(path.c_str(), "w+bx")) {
            // Read before the clean-up, whose own closing and deleting could replace the last
            // error.
            const bool taken = plat::LastFileError() == plat::FileError::kExists;
            // The writer that failed to open is not in the list yet, so this deletes the files
            // created by this call and leaves the one that was already there.
            RemoveOpenedRecordFiles();
            if (taken) {
                RefuseRecord(path.c_str());
            } else {
                SetError(kErrorDataFileWrite, path.c_str());
            }
            return -1;
        }
        dataFileWriters.push_back(std::move(writer));
        if (dataFileWriters.back()->WriteHeader(*header) != 0 || dataFileWriters.back()->Flush() != 0) {
            SetError(kErrorDataFileWrite, path.c_str());
            return -1;
        }
        if (i == 0) currentTriggerName = names[0];
    }
    commentStamp_ = FileStamp::OfFile(CommentFilePath(currentTriggerName));

    // Moves on by the set interval instead of reading the clock again, so processing delays do not
    // add up in the file dates: with an interval of 60, a series begun at 12:00:00 is dated
    // 12:00:00, 12:01:00, 12:02:00.
    if (lxMeasCond_.mode == kModeTime) nextFileTime += lxMeasCond_.SaveInfo.interval;
    recordingTime = 0.0;
    ResetRealtimeSpectra();
    ClearTriggerWaves();
    return 0;
}

void CLxDataManager::RemoveOpenedRecordFiles() {
    for (auto& writer : dataFileWriters) {
        if (!writer || !writer->IsOpen()) continue;
        // The path is copied while the writer is still open, and the file is closed before it is
        // deleted, since Windows normally refuses to delete an open file.
        const std::string path = writer->path();
        writer->Close();
        plat::DeleteFile(path);
    }
    dataFileWriters.clear();
}

// Returns 1 only if a file was really open. Callers advance the trigger number on that result, so
// closing again after the record has ended counts nothing twice.
int CLxDataManager::CloseTriggerDataFiles() {
    bool wasOpen = false;
    for (auto& writer : dataFileWriters) {
        if (writer && writer->IsOpen()) {
            writer->Close();
            wasOpen = true;
        }
    }
    dataFileWriters.clear();
    if (!wasOpen) return 0;
    StoreTriggerWaves();
    return 1;
}

// Writes the same frame range of blockBuffers to each block's file, pairing header and writer by
// index. Frames are converted with the block's own frameSize, so blocks may differ in samples per
// frame.
int CLxDataManager::WriteRecordRows(int firstFrame, int frames, RecordHeaderUpdate update, int value) {
    const int blocks = GetDataFileHeaderCount();
    for (int i = 0; i < blocks; ++i) {
        // A stop that met no open record writes nothing.
        if (static_cast<std::size_t>(i) >= dataFileWriters.size()) break;
        CDataFile& writer = *dataFileWriters[static_cast<std::size_t>(i)];
        if (!writer.IsOpen()) continue;
        DataFileHeader& header = *GetDataFileHeader(i);

        const int channels = header.numOfChannel;
        recordSources_.clear();
        for (int c = 0; c < channels; ++c) {
            // Channels are looked up for each call and kept in file order, which fixes the column
            // order of the rows.
            const int k = FindAcquiredChannel(header.pDataChannel[c].chanIndex);
            if (k < 0) {
                SetError(kErrorDataFileWrite, "");
                return -1;
            }
            recordSources_.push_back(blockBuffers[k].samples);
        }

        // Widened before multiplying, so the product cannot overflow an int. With firstFrame 3,
        // frames 2 and frameSize 4, samples 12 to 19 of each channel are written.
        const std::int64_t first = static_cast<std::int64_t>(firstFrame) * header.frameSize;
        const std::int64_t samples = static_cast<std::int64_t>(frames) * header.frameSize;
        // With no rows the header update is skipped too, so a trigger position or post-trigger
        // count passed along with zero frames is not stored.
        if (samples <= 0 || channels <= 0) continue;
        if (!header.pData) {
            SetError(kErrorDataFileWrite, "");
            return -1;
        }
        // pData serves as the staging buffer and must have room for samples times channels words.
        // Two channels come out as a[12], b[12], a[13], b[13] and so on.
        auto* out = reinterpret_cast<std::uint16_t*>(header.pData.get());
        std::int64_t w = 0;
        for (std::int64_t s = first; s < first + samples; ++s)
            for (int c = 0; c < channels; ++c) out[w++] = recordSources_[c][s];
        // The rows reach the file before the header that counts them.
        const std::int64_t bytes = w * static_cast<std::int64_t>(sizeof(std::uint16_t));
        if (writer.AppendData(out, bytes) != bytes || writer.Flush() != 0) {
            SetError(kErrorDataFileWrite, writer.path().c_str());
            return -1;
        }
        switch (update) {
            case RecordHeaderUpdate::kNone:
                break;
            case RecordHeaderUpdate::kAddPostFrames:
                header.postTriggerFrames += frames;
                break;
            case RecordHeaderUpdate::kSetPostFrames:
                header.postTriggerFrames = value;
                break;
            case RecordHeaderUpdate::kSetTriggerPosition:
                header.triggerPosition = value;
                break;
        }
        // Counts samples per channel, not words and not frames, unlike postTriggerFrames, which
        // counts frames.
        header.dataCount += static_cast<std::int32_t>(samples);
        if (writer.WriteHeader(header) != 0 || writer.Flush() != 0) {
            SetError(kErrorDataFileWrite, writer.path().c_str());
            return -1;
        }
    }
    return 0;
}

// The range is half open and in frames; a negative firstFrame hands on -1, -1 instead of a range.
// Both consumers read blockBuffers, so this must run before the buffers are refilled.
void CLxDataManager::FeedRecordedSamples(int firstFrame, int endFrame) {
    const bool spectra = spectraOff == 0;
    const bool waves = waveCaptureOff == 0;
    if (!spectra && !waves) return;
    for (int k = 0; k < acqChannelCount; ++k) {
        const int chanId = acqTable[k].chanId;
        int from = -1;
        int to = -1;
        if (firstFrame >= 0) {
            const int h = FindDataFileHeaderOfChannel(chanId);
            const DataFileHeader* header = h >= 0 ? GetDataFileHeader(h) : nullptr;
            // A channel that is in no data file has no header, so its frame size comes from the
            // acquisition table.
            const int frameSize = header ? header->frameSize : acqTable[k].samplesPerFrame;
            from = firstFrame * frameSize;
            to = endFrame * frameSize;
        }
        if (spectra) FeedRealtimeSpectra(&blockBuffers[k], chanId, from, to);
        if (waves) AppendTriggerWave(&blockBuffers[k], chanId, from, to);
    }
}

int CLxDataManager::WriteTriggerData(int frames, int limit, int postPart) {
    // In the post-trigger part the limit is the number of frames still owed: with 30 left, a block
    // of 100 frames adds 30 rows.
    const int n = std::min(frames, limit);
    if (WriteRecordRows(0, n, postPart != 0 ? RecordHeaderUpdate::kAddPostFrames : RecordHeaderUpdate::kNone,
                        0) != 0)
        return -1;
    // Post-trigger frames do not count towards the recording time.
    if (postPart == 0) recordingTime += n * framePeriodMs;
    FeedRecordedSamples(-1, -1);
    return 0;
}

int CLxDataManager::WritePreTriggerData(int frames) {
    CTriggerDetector* live = RecordDetector();
    if (!live) {
        SetError(kErrorDataFileWrite, "");
        return -1;
    }
    CTriggerDetector& detector = *live;
    const int s = detector.onResult.position;
    const int e = detector.offResult.position;
    const int p = detector.preTrigSamples;
    // Counted back from the newest frame in the ring. With 100 frames, a trigger at 30 and 50
    // pre-trigger frames, back is 120, which is 20 frames before this block.
    const int back = p - s + frames;
    // Without a stop the rows run to the end of the block. With a stop at 60 in the same example
    // count is 80, ending just before the stop frame, which WritePostTriggerData reads next.
    const int count = e < 0 ? back : p - s + e;
    int got = count > 0 ? ringBuffer.Get(blockBuffers, count, back) : 0;
    if (got < 0) got = 0;
    preTriggerPass_ = true;
    // If the ring yields fewer frames than asked, the shortage is taken off the front: 90 of 120
    // frames with p 50 puts the trigger at row 20.
    if (WriteRecordRows(0, got, RecordHeaderUpdate::kSetTriggerPosition, p - count + got) != 0) return -1;
    FeedRecordedSamples(-1, -1);
    return 0;
}

int CLxDataManager::WritePostTriggerData(int frames, int* remaining) {
    CTriggerDetector* live = RecordDetector();
    if (!live) {
        SetError(kErrorDataFileWrite, "");
        return -1;
    }
    CTriggerDetector& detector = *live;
    const int e = detector.offResult.position;
    const int q = detector.pstTrigSamples;
    int written = 0;
    int post = 0;
    int rest = 0;
    if (detector.onResult.position >= 0 && preTriggerPass_) {
        // The pre-trigger part has just replaced the sample blocks: read the frames from the
        // stop trigger on again.
        if (e < 0) {
            // No stop frame in this block: the pre-trigger part took all of it, so the
            // post-trigger part begins with the next block.
            rest = q;
        } else {
            // The stop frame plus q frames must fit. With 100 frames, a stop at 60 and q 70, count
            // is 40 and rest 31; 39 of the 40 count as post-trigger, and 39 + 31 gives 70.
            const bool fits = e + q + 1 <= frames;
            const int count = fits ? q + 1 : frames - e;
            rest = fits ? 0 : e + q + 1 - frames;
            written = ringBuffer.Get(blockBuffers, count, frames - e);
            if (written < 0) written = 0;
            // The stop frame itself is the first one read; only the frames behind it count.
            post = std::max(written - 1, 0);
        }
    } else if (e + q + 1 <= frames) {
        // The block is still as acquired, so rows are taken from its start and include the
        // recorded frames before the stop: a stop at 60 with q 20 writes 81 rows, 20 of them
        // post-trigger.
        written = e + q + 1;
        post = q;
    } else {
        written = frames;
        rest = e + q + 1 - frames;
        post = frames - e - 1;
    }
    if (written < 0) written = 0;
    if (WriteRecordRows(0, written, RecordHeaderUpdate::kSetPostFrames, post) != 0) return -1;
    if (remaining) *remaining = rest;
    if (written > 0) FeedRecordedSamples(0, written);
    return 0;
}

// Splits a block at the end of the save interval. With 10 ms frames, a 2500 ms interval and 2000
// ms elapsed, a block of 100 frames gives 50 to the current file and 50 to the next.
int CLxDataManager::WriteTimeTriggerData(int frames) {
    const double end = recordingTime + frames * framePeriodMs;
    bool complete = false;
    int k = frames;
    if (end >= saveIntervalMs) {
        complete = true;
        k = std::clamp(static_cast<int>((saveIntervalMs - recordingTime) / framePeriodMs), 0, frames);
    }
    // Fixed before the save time is looked at, so reaching the save time closes the file without
    // opening the next one. A block ending exactly on the interval leaves no rest; the next call
    // then gets k = 0 and opens the file.
    const bool hasRest = complete && k < frames;

    int w = k;
    if (lxMeasCond_.SaveInfo.diveideFlag == 1) {
        // The save time has passed and the file is closed: nothing is written, but time runs on
        // until the interval ends.
        if (recordingTime > saveTimeMs) {
            w = 0;
        } else if (end >= saveTimeMs) {
            w = std::clamp(static_cast<int>((saveTimeMs - recordingTime) / framePeriodMs), 0, k);
            complete = true;
        }
    }

    if (w > 0) {
        if (WriteRecordRows(0, w, RecordHeaderUpdate::kNone, 0) != 0) return -1;
        FeedRecordedSamples(0, w);
    }
    if (complete) {
        if (CloseTriggerDataFiles() == 1) {
            lastTriggerName = currentTriggerName;
            // Must come before the next open, which would otherwise build the names of the files
            // just closed and refuse the record.
            ++triggerNumber;
            ++triggerCount;
            UpdateCommentFile();
        }
        WrapTriggerNumber();
    }
    // Advances by k, not by the w rows written, so the interval keeps its length when only part of
    // it is saved.
    recordingTime += k * framePeriodMs;

    if (hasRest) {
        if (OpenTriggerDataFiles() != 0) {
            if (CAppServices* services = GetAppServices())
                services->TriggerState().store(kTriggerEndOfRecord);
            return -1;
        }
        if (WriteRecordRows(k, frames - k, RecordHeaderUpdate::kNone, 0) != 0) return -1;
        // Opening the file set recordingTime to 0, so the new interval starts with just the frames
        // of the rest.
        recordingTime += (frames - k) * framePeriodMs;
        FeedRecordedSamples(k, frames);
    }
    return 0;
}
