// DOVErad data import: the samples of a DOVErad recording (header and ".DAT" file beside it)
// become one measured-data file of the open LX condition under a new trigger number. The
// counts are copied unchanged, one frame at a time; the header's SLOPE and Y_OFFSET become the
// channels' coefficients. The data file is written whole under a temporary name and put in
// place only when every row and the final header are on disk, and it never replaces a file.
#include <cstdio>
#include <memory>
#include <string>

#include "data/util/data_file_name.h"
#include "data/util/date_text.h"
#include "data/util/error_codes.h"
#include "data/util/error_info.h"
#include "data/util/path.h"
#include "manager/dove_values.h"
#include "manager/lx_data_manager.h"
#include "manager/wait_cursor.h"
#include "platform/file.h"

namespace {

// The header path with its extension replaced (drive, folder and title kept).
std::string WithExtension(const std::string& path, const char* ext) {
    const PathParts parts = SplitPath(path);
    return parts.drive + parts.folder + parts.name + ext;
}

}  // namespace

int CLxDataManager::BuildImportData() {
    // The rows go straight from the ".DAT" file into the data file: the data model needs no
    // monitor rings, which for many fast channels would take gigabytes.
    const int kept = ringSeconds;
    ringSeconds = 0;
    const int result = BuildMeasurementData();
    ringSeconds = kept;
    return result;
}

int CLxDataManager::ImportDoveData(const char* headerPath, int trigger) {
    if ((GetStateFlags() & kStateConditionOpen) == 0) return -1;
    const int hardware = GetHardware();
    if (hardware < 1 || hardware > 6) {
        // The detail is the message of a condition made for other hardware.
        char text[MAX_PATH];
        SetError(kErrorDoveImport, GetErrorText(text, kErrorConditionHardware));
        return -1;
    }
    const std::string path = headerPath ? headerPath : "";
    WaitCursor cursor(appServices_);
    ClearError();

    doveHeader_.Clear();
    if (doveHeader_.LoadFile(path) != 0) {
        const ErrorInfo& e = doveHeader_.GetErrorInfo();
        SetError(e.code, e.detail.c_str());
    } else if (CheckDoveSeriesCount() == -1 || BuildImportData() == -1) {
        SetError(kErrorDoveImport, path.c_str());
    } else {
        std::string rateText;
        DataFileHeader* header = GetDataFileHeaderCount() > 0 ? GetDataFileHeader(0) : nullptr;
        if (header != nullptr && doveHeader_.GetValue(rateText, "RATE", 0) == 0) {
            const double rate = DoveDouble(rateText);
            header->samplingRate = rate;
            for (int c = 0; c < header->numOfChannel; ++c) header->pDataChannel[c].samplingRate = rate;
        }
        triggerNumber = trigger >= 0 ? trigger : FindNextTriggerNumber();
        lastTriggerName.clear();
        currentTriggerName.clear();
        shownTriggerNumber = -1;
        if (CreateDoveDataFiles() == -1) {
            if (GetErrorCode() == 0) SetError(kErrorDoveImport, path.c_str());
        } else {
            // Our own exports name the sample file ".dat", the recorders ".DAT".
            std::string datPath = WithExtension(path, ".DAT");
            if (!plat::FileExists(datPath) && plat::FileExists(WithExtension(path, ".dat")))
                datPath = WithExtension(path, ".dat");
            ImportDoveSamples(datPath.c_str());
        }
    }

    // A writer still open here belongs to a failed import: dropping it removes its file.
    if (GetErrorCode() != 0) dataFileWriters.clear();
    CloseTriggerDataFiles();
    ClearChanInfo();
    ClearChanData();
    ClearDataFileHeaders();
    return GetErrorCode() == 0 ? 0 : -1;
}

int CLxDataManager::CreateDoveDataFiles() {
    std::string dateText, timeText;
    if (doveHeader_.GetValue(dateText, "DATE", 0) != 0) return -1;
    int year = 0, month = 0, day = 0;
    ParseDashDateText(year, month, day, dateText.c_str());
    if (doveHeader_.GetValue(timeText, "TIME", 0) != 0) return -1;
    int hour = 0, minute = 0, second = 0;
    ParseTimeText(hour, minute, second, timeText.c_str());
    dataFileWriters.clear();

    DataFileHeader* header = GetDataFileHeaderCount() > 0 ? GetDataFileHeader(0) : nullptr;
    if (header == nullptr) return -1;
    std::snprintf(header->date, sizeof header->date, "%4d/%02d/%02d", year, month, day);
    std::snprintf(header->time, sizeof header->time, "%02d:%02d:%02d", hour, minute, second);
    header->triggerNumber = triggerNumber;
    header->frameSize = 1;
    header->triggerPosition = 0;
    header->postTriggerFrames = 0;
    header->dataCount = 0;
    for (int c = 0; c < header->numOfChannel; ++c) {
        std::string slope, offset;
        if (doveHeader_.GetValue(slope, "SLOPE", c) != 0 || doveHeader_.GetValue(offset, "Y_OFFSET", c) != 0)
            return -1;
        header->pDataChannel[c].inputConvA = DoveDouble(slope);
        header->pDataChannel[c].inputConvB = DoveDouble(offset);
    }

    char name[MAX_PATH];
    char path[MAX_PATH];
    BuildDataFileName(name, testCode_, triggerNumber, header->sequenceNumber, header->kind,
                      GetTriggerNoDigits());
    JoinPath(path, dataFolder_, name);
    if (name[0] == '\0' || path[0] == '\0') {
        SetError(kErrorDataFileWrite, path[0] != '\0' ? path : name);
        return -1;
    }
    // An import adds data and never replaces a record.
    if (plat::FileExists(path)) {
        SetFileExistsError(path);
        return -1;
    }
    auto writer = std::make_unique<CDataFile>();
    if (!writer->Open(path, "wb")) {
        SetError(kErrorDataFileWrite, path);
        return -1;
    }
    dataFileWriters.push_back(std::move(writer));
    if (dataFileWriters.back()->WriteHeader(*header) != 0) {
        SetError(kErrorDataFileWrite, path);
        return -1;
    }
    currentTriggerName = name;
    return 0;
}

int CLxDataManager::ImportDoveSamples(const char* datPath) {
    plat::File dat;
    if (datPath == nullptr || !dat.Open(datPath, "rb")) {
        SetError(kErrorDoveRead, datPath ? datPath : "");
        return -1;
    }
    DataFileHeader* header = GetDataFileHeaderCount() > 0 ? GetDataFileHeader(0) : nullptr;
    if (header == nullptr || dataFileWriters.empty() || header->numOfChannel < 1) {
        SetError(kErrorDataFileWrite, "");
        return -1;
    }
    CDataFile& writer = *dataFileWriters.front();
    const std::size_t frame = 2 * static_cast<std::size_t>(header->numOfChannel);
    std::unique_ptr<char[]> buffer = std::make_unique<char[]>(frame);
    int result = 0;
    // The bytes of an incomplete last frame are dropped.
    while (dat.ReadSome(buffer.get(), frame) == frame) {
        if (header->dataCount == INT32_MAX ||
            writer.AppendData(buffer.get(), static_cast<std::int64_t>(frame)) !=
                static_cast<std::int64_t>(frame)) {
            SetError(kErrorDataFileWrite, "");
            result = -1;
            break;
        }
        ++header->dataCount;
    }
    if (result == 0 && (writer.WriteHeader(*header) != 0 || writer.Close() != 0)) {
        SetError(kErrorDataFileWrite, "");
        result = -1;
    }
    if (result == 0) lastTriggerName = currentTriggerName;
    return result;
}
