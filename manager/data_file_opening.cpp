// Opening recorded data: the headers of one trigger's data files, the open operations that read
// the test condition first and then the samples, stepping through the data-file name list, and
// writing entries back (whole files, cuts of them, headers in place).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <string>

#include "data/files/data_file_list.h"
#include "data/util/data_file_name.h"
#include "data/util/date_text.h"
#include "data/util/error_codes.h"
#include "data/util/number_text.h"
#include "data/util/path.h"
#include "data/util/text_scan.h"
#include "manager/data_manager.h"
#include "platform/file.h"
#include "platform/win_types.h"

namespace {

// The wildcard title of a trigger's files: the name's title cut behind its last "_", which
// becomes "*" (TEST_00012_M000 gives TEST_00012*). False when the title holds no "_".
bool TriggerPatternTitle(const std::string& title, std::string& pattern) {
    const std::size_t cut = FindLastCharOf(title, "_");
    if (cut == std::string::npos) return false;
    pattern = title.substr(0, cut) + "*";
    return true;
}

// The data file `name` names in `folder`, whole even where it does not fit a path buffer: the
// detail of its read error.
std::string NamedDataFilePath(const std::string& folder, const std::string& name) {
    const PathParts parts = SplitPath(name);
    return JoinedPathExt(folder, parts.name, parts.ext);
}

// Rows are walked in whole rows and cut in whole frames, so an entry without either cannot be
// read or written.
bool HasRowLayout(const DataFileHeader& header) {
    return header.frameSize >= 1 && header.RowSize() > 0;
}

// Positions read from a file may say "none" (-1); the open data counts them from 0.
void RaisePositions(DataFileHeader& header) {
    if (header.triggerPosition < 0) header.triggerPosition = 0;
    if (header.postTriggerFrames < 0) header.postTriggerFrames = 0;
}

// The path of entry `header` in `folder` under `testCode`. False when it does not fit a path
// buffer: path is empty then, and `whole` (when given) the text it would be, for the error.
bool EntryPath(char* path, const std::string& folder, const std::string& testCode, int triggerNumber,
               const DataFileHeader& header, int digits, std::string* whole = nullptr) {
    char fileName[MAX_PATH];
    BuildDataFileName(fileName, testCode, triggerNumber, header.sequenceNumber, header.kind, digits);
    const PathParts parts = SplitPath(fileName);
    JoinPathExt(path, folder, parts.name, parts.ext);
    if (path[0] != '\0') return true;
    if (whole) *whole = MakePath("", folder, fileName, "");
    return false;
}

// Opens `path` with `mode`, writes the header and `bytes` bytes of rows behind it, and closes;
// false when any step failed. A whole-file write is put in place by Close, which can fail too.
bool WriteEntryFile(CDataFile& file, const char* path, const char* mode, DataFileHeader& header,
                    const char* rows, std::int64_t bytes) {
    bool ok = file.Open(path, mode) != nullptr;
    ok = ok && file.WriteHeader(header) == 0;
    ok = ok && (bytes == 0 || file.WriteData(rows, bytes) == bytes);
    const bool closed = file.Close() == 0;
    return ok && closed;
}

// Local wall-clock date and time texts moved on by whole seconds.
void AddSecondsToDateTime(char (&date)[11], char (&time)[9], const char* dateText, const char* timeText,
                          long long seconds) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    ParseDateText(year, month, day, dateText);
    ParseTimeText(hour, minute, second, timeText);
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second + static_cast<int>(std::clamp<long long>(seconds, -2000000000LL, 2000000000LL));
    t.tm_isdst = -1;
    std::mktime(&t);  // normalises the fields in place
    char text[32];
    std::snprintf(text, sizeof text, "%4d/%02d/%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    std::snprintf(date, sizeof date, "%.10s", text);
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
    std::snprintf(time, sizeof time, "%.8s", text);
}

}  // namespace

int CDataManager::ReadDataFileHeadersString(const std::string& name) {
    return ReadDataFileHeaders(name.c_str());
}

int CDataManager::ReadDataFileHeaders(const char* name) {
    ClearError();
    ClearDataFileHeaders();
    const std::string given = name ? name : "";
    const PathParts parts = SplitPath(given);
    bool allocationFailed = false;
    std::string pattern;
    if (TriggerPatternTitle(parts.name, pattern)) {
        char dataPattern[MAX_PATH];
        char resampledPattern[MAX_PATH];
        JoinPathExt(dataPattern, dataFolder_, pattern, parts.ext);
        JoinPathExt(resampledPattern, dataFolder_, pattern, ".MXR");
        dataFileName_ = given;

        bool firstRead = true;
        CDataFileList files;
        files.Find(dataPattern);
        for (int i = 0; i < files.GetCount(); ++i) {
            const std::string listed = files.GetAt(i);
            if (measuredOnly_ != 0 && GetKindLetterOfDataFile(listed) != 'M') continue;
            const PathParts listedParts = SplitPath(listed);
            char path[MAX_PATH];
            JoinPathExt(path, dataFolder_, listedParts.name, listedParts.ext);
            if (dataFile_->Open(path, "rb") == nullptr) continue;
            DataFileHeader header;
            if (dataFile_->ReadHeader(header) != 0 || !HasRowLayout(header)) {
                dataFile_->Close();
                continue;
            }
            if (dataFile_->HeaderDataCount() > header.dataCount && shortDataFile_.headerCount < 0)
                shortDataFile_ = {dataFile_->HeaderDataCount(), header.dataCount};
            RaisePositions(header);
            const double duration = (1000.0 / header.samplingRate) * header.dataCount;
            if (firstRead || duration < dataLength_) dataLength_ = duration;
            firstRead = false;
            if (keepBlockBuffers_ != 0) {
                // The reader cut dataCount to the rows the file holds.
                const std::int64_t bytes = header.RowSize() * header.dataCount + 1;
                header.pData.reset(new (std::nothrow) char[static_cast<std::size_t>(bytes)]);
                if (!header.pData) {
                    dataFile_->Close();
                    ClearDataFileHeaders();
                    allocationFailed = true;
                    break;
                }
            }
            AddDataFileHeader(header);
            dataFile_->Close();
        }

        if (!allocationFailed) {
            CDataFileList resampledFiles;
            resampledFiles.Find(resampledPattern);
            ClearResampledData();
            for (int i = 0; i < resampledFiles.GetCount(); ++i) {
                const PathParts listedParts = SplitPath(resampledFiles.GetAt(i));
                char path[MAX_PATH];
                JoinPathExt(path, dataFolder_, listedParts.name, listedParts.ext);
                // A file passed over leaves its pane without data: the window names it.
                const auto passOver = [&] {
                    unreadResampledFiles_.push_back(NamedDataFilePath(dataFolder_, resampledFiles.GetAt(i)));
                };
                if (resampledFile_->Open(path, "rb") == nullptr) {
                    passOver();
                    continue;
                }
                ResampledData data;
                if (resampledFile_->ReadHeader(data.header) != 0) {
                    resampledFile_->Close();
                    passOver();
                    continue;
                }
                // The reader checked storedCount against the points the file holds.
                const int n = data.header.storedCount;
                data.x.reset(new (std::nothrow) double[static_cast<std::size_t>(n) + 1]());
                data.y.reset(new (std::nothrow) float[static_cast<std::size_t>(n) + 1]());
                if (!data.x || !data.y) {
                    resampledFile_->Close();
                    continue;
                }
                data.pointCount = resampledFile_->ReadPoints(data.x.get(), data.y.get(), n);
                data.resultId = data.header.resampledChan.resampChannel;
                data.pulseIndex = data.resampledChanIndex = data.pulseChanInfoIndex =
                    data.sourceChanInfoIndex = -1;
                AddResampledData(data);
                resampledFile_->Close();
            }
        }
    }

    if (GetDataFileHeaderCount() == 0) {
        SetError(allocationFailed ? kErrorMemory : kErrorDataFileRead,
                 NamedDataFilePath(dataFolder_, given).c_str());
        return -1;
    }
    SetStateBit(kStateDataOpen);
    triggerNoDigits_ = ::GetTriggerNoDigits(dataFileName_);
    return 0;
}

int CDataManager::LoadTestCodeHeaders(const char* name) {
    ClearError();
    ClearDataFileHeaders();
    const PathParts parts = SplitPath(name ? name : "");
    std::string pattern;
    if (!TriggerPatternTitle(parts.name, pattern)) return -1;
    char dataPattern[MAX_PATH];
    JoinPathExt(dataPattern, dataFolder_, pattern, parts.ext);
    CDataFileList files;
    files.Find(dataPattern);
    for (int i = 0; i < files.GetCount(); ++i) {
        const std::string listed = files.GetAt(i);
        if (measuredOnly_ != 0 && GetKindLetterOfDataFile(listed) != 'M') continue;
        const PathParts listedParts = SplitPath(listed);
        char path[MAX_PATH];
        JoinPathExt(path, dataFolder_, listedParts.name, listedParts.ext);
        if (dataFile_->Open(path, "rb") == nullptr) continue;
        DataFileHeader header;
        if (dataFile_->ReadHeader(header) == 0 && HasRowLayout(header)) {
            RaisePositions(header);
            AddDataFileHeader(header);
        }
        dataFile_->Close();
    }
    return 0;
}

int CDataManager::OpenCondition() {
    COpenRollback rollback(*this);
    return rollback.Finish(OpenConditionSteps());
}

int CDataManager::OpenConditionSteps() {
    const std::string name = condFileName_;
    if (ReadCondition(name.c_str()) == -1) return -1;
    ClearDataFileHeaders();
    ClearReadChannels();
    ClearReadTimeRange();
    if (InitDataFromCondition() == -1) return -1;
    dataFileName_.clear();
    dataLength_ = 0.0;
    triggerNoDigits_ = 4;
    ClearDataFileNames();
    currentDataFileIndex_ = -1;
    ClearStateBit(kStateDataOpen);
    return 0;
}

int CDataManager::OpenDataFileSteps(const char* name, bool clearReadOptions, bool singleFile) {
    COpenRollback rollback(*this);
    return rollback.Finish(ReadDataFileSteps(name, clearReadOptions, singleFile));
}

int CDataManager::ReadDataFileSteps(const char* name, bool clearReadOptions, bool singleFile) {
    const std::string given = name ? name : "";
    char testCode[MAX_PATH] = {};
    GetTestCodeOfDataFile(testCode, given);
    // A name without a test code is no record's: it has no condition to look for, and it is the
    // data file that cannot be read.
    if (testCode[0] == '\0') {
        SetError(kErrorDataFileRead, NamedDataFilePath(dataFolder_, given).c_str());
        return -1;
    }
    char conditionName[MAX_PATH];
    JoinPathExt(conditionName, "", testCode, ".MXC");
    if (ReadCondition(conditionName) == -1) return -1;
    if (clearReadOptions) {
        ClearReadChannels();
        ClearReadTimeRange();
    }
    if (ReadDataFileHeaders(given.c_str()) == -1) {
        // The channel data are rebuilt from the condition all the same, with no file listed.
        LoadData();
        return -1;
    }
    if (LoadData() == -1) return -1;
    if (singleFile) {
        ClearDataFileNames();
        AddDataFileName(given.c_str());
        currentDataFileIndex_ = 0;
    } else {
        ListDataFileNames(testCode);
        currentDataFileIndex_ = FindDataFileName(given.c_str());
    }
    return 0;
}

int CDataManager::OpenDataFileString(const std::string& name) {
    return OpenDataFile(name.c_str());
}
int CDataManager::OpenDataFile(const char* name) {
    return OpenDataFileSteps(name, true, false);
}
int CDataManager::OpenSingleDataFileString(const std::string& name) {
    return OpenSingleDataFile(name.c_str());
}
int CDataManager::OpenSingleDataFile(const char* name) {
    return OpenDataFileSteps(name, true, true);
}

int CDataManager::OpenDataFileWithReadOptionsString(const std::string& name) {
    return OpenDataFileWithReadOptions(name.c_str());
}

int CDataManager::OpenDataFileWithReadOptions(const char* name) {
    return OpenDataFileSteps(name, false, false);
}

int CDataManager::OpenSingleDataFileWithReadOptionsString(const std::string& name) {
    return OpenSingleDataFileWithReadOptions(name.c_str());
}

int CDataManager::OpenSingleDataFileWithReadOptions(const char* name) {
    return OpenDataFileSteps(name, false, true);
}

int CDataManager::OpenListedDataFile(int index) {
    if (index < 0 || index >= GetDataFileNameCount()) return -1;
    const std::string name = dataFileNames_[static_cast<std::size_t>(index)];
    COpenRollback rollback(*this);
    if (ReadDataFileHeadersString(name) == -1) {
        LoadData();
        return rollback.Finish(-1);
    }
    if (LoadData() == -1) return rollback.Finish(-1);
    currentDataFileIndex_ = index;
    return rollback.Finish(0);
}

// Next and previous move the index before opening, so a failed open leaves it on the entry
// that failed and the user can step on past it.
int CDataManager::OpenNextDataFile() {
    if (currentDataFileIndex_ < 0 || currentDataFileIndex_ + 1 >= GetDataFileNameCount()) return -1;
    ++currentDataFileIndex_;
    return OpenListedDataFile(currentDataFileIndex_);
}

int CDataManager::OpenPreviousDataFile() {
    if (currentDataFileIndex_ < 1) return -1;
    --currentDataFileIndex_;
    return OpenListedDataFile(currentDataFileIndex_);
}

int CDataManager::ReopenDataFile() {
    if (currentDataFileIndex_ < 1) return -1;
    return OpenListedDataFile(currentDataFileIndex_);
}

int CDataManager::SaveDataFiles() {
    for (int i = 0; i < GetDataFileHeaderCount(); ++i) {
        if (SaveDataFile(i) == -1) return -1;
    }
    return 0;
}

int CDataManager::SaveDataFile(int index) {
    ClearError();
    DataFileHeader* entry = GetDataFileHeader(index);
    if (entry == nullptr) return -1;
    char path[MAX_PATH];
    std::string whole;
    if (!EntryPath(path, dataFolder_, testCode_, entry->triggerNumber, *entry, triggerNoDigits_, &whole)) {
        SetError(kErrorDataFileWrite, whole.c_str());
        return -1;
    }
    const std::int64_t bytes = entry->RowSize() * std::int64_t{entry->dataCount};
    // Rows are written from the entry's own block; an entry without one would leave a file
    // whose header promises rows it does not hold.
    if (!HasRowLayout(*entry) || entry->dataCount < 0 || (bytes > 0 && !entry->pData)) {
        SetError(kErrorDataFileWrite, path);
        return -1;
    }
    if (!WriteEntryFile(*dataFile_, path, "wb", *entry, entry->pData.get(), bytes)) {
        SetError(kErrorDataFileWrite, path);
        return -1;
    }
    return 0;
}

int CDataManager::UpdateDataFileHeaders() {
    for (int i = 0; i < GetDataFileHeaderCount(); ++i) {
        if (UpdateDataFileHeader(i) == -1) return -1;
    }
    return 0;
}

int CDataManager::UpdateDataFileHeader(int index) {
    ClearError();
    DataFileHeader* entry = GetDataFileHeader(index);
    if (entry == nullptr) return -1;
    char path[MAX_PATH];
    std::string whole;
    if (!EntryPath(path, dataFolder_, testCode_, entry->triggerNumber, *entry, triggerNoDigits_, &whole)) {
        SetError(kErrorDataFileWrite, whole.c_str());
        return -1;
    }
    if (!HasRowLayout(*entry)) {
        SetError(kErrorDataFileWrite, path);
        return -1;
    }
    if (!WriteEntryFile(*dataFile_, path, "r+b", *entry, nullptr, 0)) {
        SetError(kErrorDataFileWrite, path);
        return -1;
    }
    return 0;
}

int CDataManager::SplitDataFiles(const char* folder, const char* testCode, int triggerNumber,
                                 double triggerTime, double stopTime, int preTime, int postTime) {
    for (int i = 0; i < GetDataFileHeaderCount(); ++i) {
        if (SplitDataFile(folder, testCode, triggerNumber, i, triggerTime, stopTime, preTime, postTime) == -1)
            return -1;
    }
    return 0;
}

// The cut runs from pre time before the trigger to post time after the stop, both clamped to
// the data and rounded down to whole frames; the trigger position is counted from the cut's
// first row (-1 when the trigger lies before it).
bool CDataManager::SplitFilePath(char* path, const char* folder, const char* testCode, int triggerNumber,
                                 int index) {
    const DataFileHeader* entry = GetDataFileHeader(index);
    if (entry == nullptr) {
        path[0] = '\0';
        return false;
    }
    return EntryPath(path, folder ? folder : "", testCode ? testCode : "", triggerNumber, *entry,
                     triggerNoDigits_);
}

int CDataManager::SplitDataFile(const char* folder, const char* testCode, int triggerNumber, int index,
                                double triggerTime, double stopTime, int preTime, int postTime) {
    ClearError();
    DataFileHeader* entry = GetDataFileHeader(index);
    if (entry == nullptr) return -1;
    char path[MAX_PATH];
    std::string whole;
    if (!EntryPath(path, folder ? folder : "", testCode ? testCode : "", triggerNumber, *entry,
                   triggerNoDigits_, &whole)) {
        SetError(kErrorDataFileWrite, whole.c_str());
        return -1;
    }
    // A cut never replaces a data file that is there already.
    if (plat::FileExists(path)) {
        SetFileExistsError(path);
        return -1;
    }
    const std::int64_t row = entry->RowSize();
    if (!HasRowLayout(*entry) || entry->dataCount < 0 || (entry->dataCount > 0 && !entry->pData)) {
        SetError(kErrorDataFileWrite, path);
        return -1;
    }

    const double dt = 1000.0 / entry->samplingRate;
    const std::int64_t n = entry->dataCount;
    const std::int64_t s = entry->frameSize;
    std::int64_t first = RoundToInt64((triggerTime - preTime) / dt);
    if (first < 0) first = 0;
    std::int64_t last = RoundToInt64((stopTime + postTime) / dt);
    if (last >= n) last = n - 1;
    std::int64_t trig = RoundToInt64(triggerTime / dt);
    if (trig < 0) trig = 0;
    std::int64_t stop = RoundToInt64(stopTime / dt);
    if (stop >= n) stop = n - 1;
    auto toFrame = [s](std::int64_t v) { return v / s * s; };
    first = toFrame(first);
    last = toFrame(last);
    trig = toFrame(trig);
    stop = toFrame(stop);
    const std::int64_t rows = last >= first ? last - first + 1 : 0;

    // The cut is written straight from the entry's block: the header copy leaves the rows out.
    std::unique_ptr<char[]> block = std::move(entry->pData);
    DataFileHeader cut(*entry);
    entry->pData = std::move(block);
    const char* rowsFrom = rows > 0 ? entry->pData.get() + first * row : nullptr;

    char dateText[MAX_PATH];
    char timeText[MAX_PATH];
    GetDataDateText(dateText);
    GetDataTimeText(timeText);
    AddSecondsToDateTime(cut.date, cut.time, dateText, timeText,
                         static_cast<long long>(static_cast<double>(first) * dt / 1000.0));

    cut.triggerNumber = triggerNumber;
    cut.dataCount = static_cast<std::int32_t>(rows);
    cut.triggerPosition = trig >= first ? static_cast<std::int32_t>((trig - first) / s) : -1;
    cut.postTriggerFrames = static_cast<std::int32_t>((last >= stop ? last - stop : stop - last) / s);

    if (!WriteEntryFile(*dataFile_, path, "wb", cut, rowsFrom, rows * row)) {
        SetError(kErrorDataFileWrite, path);
        return -1;
    }
    return 0;
}

void CDataManager::AddReadChannel(int channelId) {
    if (!IsReadChannel(channelId, false)) readChannels_.push_back(channelId);
}

bool CDataManager::IsReadChannel(int channelId, bool emptyMeansAll) {
    if (emptyMeansAll && readChannels_.empty()) return true;
    return std::find(readChannels_.begin(), readChannels_.end(), channelId) != readChannels_.end();
}

void CDataManager::SetReadTimeRange(std::int32_t first, std::int32_t second) {
    readTimeFrom_ = first;
    readTimeTo_ = second;
}
