/*
 * Runs the batches that bring DOVErad headers into a condition and write data files out as pairs
 * of header and samples. An import calls PrepareDoveImportCondition first, which leaves the
 * condition open in the data manager and yields the trigger number that ImportDoveFiles starts
 * from. ExportDoveFiles opens one data file at a time and drives the exporter through header, save
 * and samples. In both batches a failed file is reported to the progress object and the next one
 * follows, and a cancel takes effect only between files.
 */
#include "manager/dove_transfer.h"

#include <algorithm>
#include <string>

#include "data/util/error_codes.h"
#include "data/util/path.h"
#include "manager/dove_exporter.h"
#include "manager/lx_data_manager.h"
#include "manager/wait_cursor.h"
#include "platform/file.h"
#include "platform/win_types.h"

namespace {

// Added behind the full name, as in "a.hdr.~tmp", so the temporary file lies in the same folder as
// the file it will replace.
constexpr const char* kTemporarySuffix = ".~tmp";

std::string WithExtension(const std::string& folder, const std::string& title, const char* ext) {
    char path[MAX_PATH];
    JoinPathExt(path, folder, title, ext);
    return path;
}

// The exporter's error, named by the final path where it names the temporary one.
ErrorInfo ExportError(const CDoveExporter& exporter, const std::string& temporary, const std::string& path) {
    ErrorInfo e = exporter.GetErrorInfo();
    // An error whose detail is something else, such as the empty one of a missing data manager,
    // passes unchanged.
    if (e.detail == temporary) e.detail = path;
    return e;
}

}  // namespace

ErrorInfo DoveTriggerLimitError() {
    return ErrorInfo{kErrorDoveImport, "最大トリガ番号 = " + std::to_string(kDoveTriggerLimit)};
}

// An existing condition file wins: it is opened and the header is not read. Otherwise the header
// builds the condition, which is saved at once. Both ways leave their outcome in result, so one
// test copies the data manager's error.
int PrepareDoveImportCondition(CLxDataManager& dm, const std::string& conditionPath,
                               const std::string& headerPath, int* triggerNumber, ErrorInfo& error) {
    char folder[MAX_PATH];
    char fileName[MAX_PATH];
    char title[MAX_PATH];
    GetFolderOfPath(folder, conditionPath);
    GetFileNameOfPath(fileName, conditionPath);
    GetFileTitleOfPath(title, conditionPath);
    if (MakeFolderTree(folder) != 0) {
        error = ErrorInfo{kErrorFolderCreate, folder};
        return -1;
    }
    dm.SetDataFolder(folder);
    {
        // The block limits the life of the cursor: it ends before the search for a trigger number,
        // and on the early return too.
        WaitCursor cursor(dm.GetAppServices());
        int result = 0;
        if (plat::FileExists(conditionPath)) {
            dm.SetCondFileName(fileName);
            result = dm.OpenCondition();
        } else if (dm.ImportDoveCondition(headerPath.c_str(), title) == 0) {
            dm.UpdateVirtualChannels();
            result = dm.SaveOpenLxCondition();
        } else {
            result = -1;
        }
        if (result == -1) {
            error = *dm.GetErrorInfo();
            return -1;
        }
    }
    *triggerNumber = dm.FindNextTriggerNumber();
    // 9998 is the last start accepted. The number found is stored in *triggerNumber even when it
    // is refused here.
    if (*triggerNumber >= kDoveTriggerLimit) {
        error = DoveTriggerLimitError();
        return -1;
    }
    return 0;
}

// The list is taken by value because it is sorted here; the numbers in the error list count in
// that sorted order, from 1.
DoveImportOutcome ImportDoveFiles(CLxDataManager& dm, std::vector<std::string> headerPaths, int firstTrigger,
                                  CDoveBatchProgress& progress) {
    std::sort(headerPaths.begin(), headerPaths.end());
    DoveImportOutcome outcome;
    int trigger = firstTrigger;
    for (std::size_t i = 0; i < headerPaths.size(); ++i) {
        // Checked before each header: starting at 9997 with three headers, the first two take 9997
        // and 9998 and the third ends the batch with the limit error.
        if (trigger >= kDoveTriggerLimit) {
            outcome.limitError = DoveTriggerLimitError();
            outcome.stopped = true;
            break;
        }
        const std::string& path = headerPaths[i];
        if (dm.ImportDoveData(path.c_str(), trigger) == -1) {
            progress.AddError(static_cast<int>(i + 1), path, *dm.GetErrorInfo());
        } else if (outcome.firstFile.empty()) {
            outcome.firstFile = dm.GetLastRecordName();
        }
        // Every header uses up its trigger number, imported or not.
        ++trigger;
        // Asked after the trigger number was raised, so a stop here leaves nextTrigger past the
        // file just handled.
        if (!progress.StepIt()) {
            outcome.stopped = true;
            break;
        }
    }
    outcome.nextTrigger = trigger;
    // Reached after a cancel or the limit as well, so that what was imported until then is saved
    // with the condition.
    dm.UpdateVirtualChannels();
    if (dm.SaveOpenLxCondition() == -1) outcome.conditionError = *dm.GetErrorInfo();
    return outcome;
}

bool ExportDoveFiles(CDoveExporter& exporter, CLxDataManager& dm, const std::string& folder,
                     const std::vector<std::string>& names, CDoveBatchProgress& progress) {
    dm.SetDataFolder(folder.c_str());
    bool stopped = false;
    for (std::size_t i = 0; i < names.size() && !stopped; ++i) {
        const int number = static_cast<int>(i + 1);
        const std::string& name = names[i];
        const bool opened = dm.OpenSingleDataFile(name.c_str()) == 0;
        if (!opened) progress.AddError(number, name, *dm.GetErrorInfo());
        // Called after a failed open too, before anything is exported.
        progress.ResetWorkspaceAnalyses();
        if (opened) {
            char title[MAX_PATH];
            GetFileTitleOfPath(title, name);
            const std::string hdr = WithExtension(folder, title, ".hdr");
            const std::string dat = WithExtension(folder, title, ".dat");
            const bool exists = plat::FileExists(hdr) || plat::FileExists(dat);
            // One question covers the pair; it names the header if that exists, else the sample
            // file. A refusal skips the file but still counts as a step.
            if (!exists || progress.ConfirmReplace(plat::FileExists(hdr) ? hdr : dat)) {
                const std::string hdrTemp = hdr + kTemporarySuffix;
                const std::string datTemp = dat + kTemporarySuffix;
                exporter.SetDataManager(&dm);
                // The exporter is reused for the whole batch and building a header only adds
                // lines, so without this, lines of the previous file, such as those of its slots,
                // could stay in the store.
                exporter.Clear();
                // Each step is tried even after an earlier one failed, so every failure is listed.
                bool ok = true;
                if (exporter.BuildDoveHeader(title) == -1) {
                    progress.AddError(number, name, exporter.GetErrorInfo());
                    ok = false;
                }
                if (exporter.SaveFile(hdrTemp) == -1) {
                    progress.AddError(number, name, ExportError(exporter, hdrTemp, hdr));
                    ok = false;
                }
                if (exporter.WriteData(datTemp, 0) == -1) {
                    progress.AddError(number, name, ExportError(exporter, datTemp, dat));
                    ok = false;
                }
                // Nothing is put in place unless all three steps succeeded, so an earlier pair
                // survives a failed export. The result is kept because it tells which of the two
                // replacements failed.
                const bool headerPlaced = ok && plat::ReplaceFile(hdrTemp, hdr);
                if (ok && !(headerPlaced && plat::ReplaceFile(datTemp, dat))) {
                    progress.AddError(number, name, ErrorInfo{kErrorDoveWrite, headerPlaced ? dat : hdr});
                    // A header without its samples would describe other data.
                    if (headerPlaced) plat::DeleteFile(hdr);
                }
                // Runs whatever the outcome, so a failed step leaves no temporary files behind.
                plat::DeleteFile(hdrTemp);
                plat::DeleteFile(datTemp);
            }
        }
        stopped = !progress.StepIt();
    }
    // Also done after a stop, so the manager does not keep the last exported file open.
    dm.Clear();
    return !stopped;
}
