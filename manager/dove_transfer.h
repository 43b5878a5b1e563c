// The file work of the File menu's DOVErad import and export, as functions of their inputs:
// the frame runs the dialogs, shows the progress and the errors, and switches workspaces; these
// run the data managers. User-interface thread.
#pragma once

#include <string>
#include <vector>

#include "data/util/error_info.h"

class CLxDataManager;
class CDoveExporter;

// The highest trigger number an import may hand out is one below this.
inline constexpr int kDoveTriggerLimit = 9999;

// The batch progress dialog as the file work sees it.
class CDoveBatchProgress {
public:
    virtual ~CDoveBatchProgress() = default;
    // One row of the dialog's error list: the running number (from 1), the path or name.
    virtual void AddError(int number, const std::string& name, const ErrorInfo& error) = 0;
    // One step done; false when the user pressed cancel and confirmed the stop.
    virtual bool StepIt() = 0;
    // Whether an existing ".hdr" or ".dat" may be replaced.
    virtual bool ConfirmReplace(const std::string& path) = 0;
    // The background workspace's tracking analyses are cleared after each file it opens.
    virtual void ResetWorkspaceAnalyses() {}
};

// The error of a trigger number at the limit: kErrorDoveImport with the maximum-trigger detail.
ErrorInfo DoveTriggerLimitError();

// The condition an import goes into, chosen as `conditionPath` (".MXC"): opened when the file
// exists, else built from `headerPath` and saved under the file's title. The folder is made
// first. On success *triggerNumber is the first free trigger number of the condition: 0, or
// -1 with `error` (kErrorFolderCreate with the folder, the data manager's error, or
// DoveTriggerLimitError).
int PrepareDoveImportCondition(CLxDataManager& dm, const std::string& conditionPath,
                               const std::string& headerPath, int* triggerNumber, ErrorInfo& error);

struct DoveImportOutcome {
    std::string firstFile;     // name of the first data file written, empty when none was
    int nextTrigger = 0;       // the trigger number the next import would take
    bool stopped = false;      // the user stopped it, or the trigger numbers ran out
    ErrorInfo limitError;      // set when the trigger numbers ran out
    ErrorInfo conditionError;  // set when the condition could not be saved at the end
};

// Imports the headers in name order into the open condition of `dm`, one trigger number each
// (a failed file uses up its number too), and saves the condition at the end (its failure in
// `conditionError`).
DoveImportOutcome ImportDoveFiles(CLxDataManager& dm, std::vector<std::string> headerPaths, int firstTrigger,
                                  CDoveBatchProgress& progress);

// Exports the data files `names` of `folder`, each opened alone in `dm` (the background
// workspace's manager, cleared at the end), as "<title>.hdr" and "<title>.dat" in the folder.
// Both are written under temporary names and put in place together only when both are
// complete; an existing pair is replaced only when the progress allows it. Returns false when
// the user stopped it.
bool ExportDoveFiles(CDoveExporter& exporter, CLxDataManager& dm, const std::string& folder,
                     const std::vector<std::string>& names, CDoveBatchProgress& progress);
