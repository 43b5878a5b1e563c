// The Batch menu and the trigger run of ｱﾍﾞﾚｰｼﾞﾝｸﾞ: one step over many recordings. Every
// command goes through one loop: the files chosen in the data-file list are opened one after
// another in workspace 1, which takes over the foreground view and its display settings, so that
// the data open in workspace 0 stay as they are; the progress window counts the files and lists
// every failure. The commands that write into the recordings open the foreground file again.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/averaging_dlg.h"
#include "app/batch_progress_dlg.h"
#include "app/data_file_list_dlg.h"
#include "app/extraction_dlg.h"
#include "app/main_road.h"
#include "app/mvx_app.h"
#include "app/mvx_main_frame.h"
#include "app/overwrite_confirm_dlg.h"
#include "app/view_kind.h"
#include "controls/folder_browser.h"
#include "data/condition/condition_records.h"
#include "data/files/data_file_list.h"
#include "data/util/error_codes.h"
#include "data/util/error_info.h"
#include "data/util/path.h"
#include "graph/core/analysis_result_file.h"
#include "graph/core/data_print_job.h"
#include "graph/core/display_notice.h"
#include "graph/core/graph_printer.h"
#include "graph/core/host_messages.h"
#include "graph/core/notice_codes.h"
#include "graph/core/view_record.h"
#include "manager/state_flags.h"
#include "manager/stored_trigger.h"
#include "platform/file.h"
#include "platform/gui/printing.h"
#include "platform/gui/win_app.h"
#include "platform/message_box.h"
#include "res/command_ids.h"

namespace {

constexpr int kChannelVirtual = 1;

// What one file's step ended with: done, failed (its error is listed), or the user stopped the
// run inside the step (the loop ends at once, without counting the file).
enum BatchStepResult { kStepDone = 0, kStepFailed = -1, kStepStop = 1 };

struct BatchRun {
    std::string caption;
    // In workspace 1, its data folder set, before the first file.
    std::function<void(CLxDataManager&)> prepare;
    // On the file open in workspace 1.
    std::function<int(ErrorInfo&)> step;
};

struct BatchOutcome {
    bool ran = false;  // false when the open condition could not be saved first
    bool stopped = false;
    std::unique_ptr<CBatchProgressDlg> progress;
};

// Workspace 1 is current only for the time of a run: however the run ends, its data are
// forgotten and workspace 0 is current again.
class Workspace1Scope {
public:
    explicit Workspace1Scope(CMvxApp& app) : app_(app) { app_.SelectWorkspace(1); }
    ~Workspace1Scope() {
        app_.dataManagers[1].Clear();
        app_.SelectWorkspace(0);
    }
    Workspace1Scope(const Workspace1Scope&) = delete;
    Workspace1Scope& operator=(const Workspace1Scope&) = delete;

private:
    CMvxApp& app_;
};

bool DataOpen(CMvxApp* app) {
    return app && (app->currentDataManager->GetStateFlags() & kStateDataOpen) != 0;
}

// The recordings to work on, from the data folder of the open data; null when the user
// cancelled.
std::unique_ptr<CDataFileListDlg> ChooseBatchFiles(CMvxApp& app, CWnd* owner) {
    auto list = std::make_unique<CDataFileListDlg>(0, 0, 0, 0, "", "実行(&E)", "", owner);
    list->SetFolder(app.currentDataManager->GetDataFolderString());
    if (list->DoModal() != IDOK) return nullptr;
    return list;
}

// The one loop of every batch command. The open condition is saved first: the steps read it
// from the recordings' folder, so a failed save ends the command with its error before anything
// is opened.
BatchOutcome RunBatchFiles(CMvxMainFrame& frame, CDataFileListDlg& list, const BatchRun& run) {
    CMvxApp* app = GetMvxApp();
    BatchOutcome outcome;
    CLxDataManager* foreground = app->currentDataManager;
    foreground->UpdateVirtualChannels();
    if (foreground->SaveOpenCondition() == -1) {
        ShowErrorMessage(frame.m_hWnd, *foreground->GetErrorInfo());
        return outcome;
    }
    outcome.ran = true;
    const int count = list.GetSelectedCount();
    outcome.progress = std::make_unique<CBatchProgressDlg>();
    outcome.progress->Create(run.caption.c_str(), frame.m_hWnd ? &frame : nullptr);
    outcome.progress->SetStep(1);
    outcome.progress->SetRange(0, count);

    Workspace1Scope scope(*app);
    CLxDataManager& manager = app->dataManagers[1];
    manager.SetDataFolder(list.folder.c_str());
    if (run.prepare) run.prepare(manager);
    for (int i = 0; i < count; ++i) {
        const std::string name = list.GetSelectedName(i);
        // The progress window runs the messages between files; a paint may have switched
        // workspaces meanwhile.
        app->SelectWorkspace(1);
        const bool opened = manager.OpenSingleDataFile(name.c_str()) != -1;
        if (!opened) outcome.progress->AddError(i + 1, name, *manager.GetErrorInfo());
        RoadResetWorkspaceBlock(frame, 1);
        if (opened) {
            frame.MirrorViewToWorkspace1();
            ErrorInfo error;
            const int result = run.step(error);
            if (result == kStepStop) {
                outcome.stopped = true;
                break;
            }
            if (result == kStepFailed) outcome.progress->AddError(i + 1, name, error);
        }
        if (outcome.progress->StepIt() == -1 && AskStopRun(frame.m_hWnd)) {
            outcome.stopped = true;
            break;
        }
    }
    return outcome;
}

// The common end: the user reads the failures and closes the window, unless the run was
// stopped.
void FinishBatch(BatchOutcome& outcome) {
    if (outcome.ran && !outcome.stopped) outcome.progress->WaitUntilClosed();
    outcome.progress.reset();
}

intptr_t Send(CMvxApp* app, HWND hwnd, UINT code, WPARAM wParam, LPARAM lParam = 0) {
    return app->currentViewSet->SendNotice(DisplayNotice{hwnd, code, wParam, lParam});
}

int FailedWith(const GraphErrorRecord* record, ErrorInfo& error) {
    if (!record || record->code == 0) return kStepDone;
    error = ErrorInfo{record->code, record->text};
    return kStepFailed;
}

// The output folder of an extraction or CSV run, chosen from `setting`, which keeps the choice.
bool ChooseOutputFolder(CMvxApp& app, CWnd* owner, std::string& setting) {
    std::string folder;
    CFolderBrowser browser;
    browser.result = &folder;
    browser.initialFolder = setting;
    browser.title = "CSVファイル保存先フォルダ";
    browser.owner = owner;
    if (!browser.Browse()) return false;
    setting = folder;
    app.WriteSettings();
    return true;
}

// The step of batch 抽出 and CSV出力: the selected pane's own file under the name it gives,
// with the overwrite question kept across the run.
struct ExportStep {
    std::string caption;
    std::string folder;
    UINT exportCode = 0;
    COverwriteConfirmDlg confirm;
    int answer = COverwriteConfirmDlg::kYes;

    int operator()(CMvxApp* app, HWND hwnd, ErrorInfo& error) {
        char name[260] = {};
        Send(app, hwnd, kNoticeCsvFileName, reinterpret_cast<WPARAM>(name), static_cast<LPARAM>(exportCode));
        // Without a name the folder itself would be the target.
        if (name[0] == '\0') {
            error = ErrorInfo{kErrorCsvWrite, folder};
            return kStepFailed;
        }
        char path[260] = {};
        JoinPath(path, folder, name);
        if (!AskOverwriteInRun(confirm, caption, path, answer, hwnd)) return kStepStop;
        if (answer == COverwriteConfirmDlg::kNo) return kStepDone;
        std::int32_t zero = 0;
        const LPARAM argument = exportCode == kNoticeStatisticsBatch
                                    ? static_cast<LPARAM>(app->PickupDataLine)
                                    : reinterpret_cast<LPARAM>(&zero);
        const intptr_t reply = Send(app, hwnd, exportCode, reinterpret_cast<WPARAM>(path), argument);
        return FailedWith(reinterpret_cast<const GraphErrorRecord*>(reply), error);
    }
};

// While a batch print runs into a named PDF file, each recording's page goes into a file of its
// own beside it, "<name>_<recording>.pdf": in the one file each page would replace the one
// before. The printer has its named file again afterwards.
class BatchPrintOutput {
public:
    BatchPrintOutput() {
        PRINTDLG pd;
        if (!plat::GetPrinterDeviceDefaults(&pd) || !pd.hDevNames || pd.hDevNames->output.empty()) return;
        names_ = pd.hDevNames;
        named_ = names_->output;
    }
    ~BatchPrintOutput() {
        if (names_) names_->output = named_;
    }
    BatchPrintOutput(const BatchPrintOutput&) = delete;
    BatchPrintOutput& operator=(const BatchPrintOutput&) = delete;

    void UseFor(const std::string& recording) {
        if (!names_) return;
        const PathParts parts = SplitPath(named_);
        char title[MAX_PATH] = {};
        GetFileTitleOfPath(title, recording);
        names_->output = MakePath(parts.drive, parts.folder, parts.name + "_" + title,
                                  parts.ext.empty() ? std::string_view(".pdf") : std::string_view(parts.ext));
    }

private:
    DEVNAMES* names_ = nullptr;  // the application's current printer
    std::string named_;
};

}  // namespace

void CMvxMainFrame::AddBatchCommands() {
    AddCommand(kCmdBatchExtract, &CMvxMainFrame::OnBatchExtract);
    AddCommand(kCmdBatchCsv, &CMvxMainFrame::OnBatchCsv);
    AddCommand(kCmdBatchPrint, &CMvxMainFrame::OnBatchPrint);
    AddCommand(kCmdBatchCalc, &CMvxMainFrame::OnBatchCalc);
    AddCommand(kCmdBatchFilter, &CMvxMainFrame::OnBatchFilter);
    AddCommand(kCmdBatchSplit, &CMvxMainFrame::OnBatchSplit);
    AddCommand(kCmdBatchResampling, &CMvxMainFrame::OnBatchResampling);
    AddCommand(kCmdBatchEuConversion, &CMvxMainFrame::OnBatchEuConversion);
    AddCommand(kCmdBatchDbCalibration, &CMvxMainFrame::OnBatchDbCalibration);
    auto on = [this](UINT message, void (CMvxMainFrame::*run)()) {
        AddMessageFunction(message, message, [this, run](UINT, WPARAM, LPARAM) -> LRESULT {
            (this->*run)();
            return 0;
        });
    };
    on(kMsgBatchEuConversionRun, &CMvxMainFrame::OnBatchEuConversionRun);
    on(kMsgBatchDbCalibrationRun, &CMvxMainFrame::OnBatchDbCalibrationRun);
}

void CMvxMainFrame::ReopenForegroundData() {
    CLxDataManager* manager = GetMvxApp()->currentDataManager;
    {
        CWaitCursor wait;
        const std::string name = manager->GetDataFileNameString();
        if (manager->OpenDataFile(name.c_str()) == -1) ShowErrorMessage(m_hWnd, *manager->GetErrorInfo());
    }
    RoadRefreshViewCombos(*this, 1);
    RoadResetWorkspaceBlock(*this, -1);
    RepaintWindow();
}

void CMvxMainFrame::RunBatchExport(UINT exportCode) {
    CMvxApp* app = GetMvxApp();
    if (!DataOpen(app)) return;
    const bool extract = exportCode == kNoticeStatisticsBatch;
    auto list = ChooseBatchFiles(*app, this);
    if (!list) return;
    std::string& folder = extract ? app->PickupPath : app->CSVpath;
    if (!ChooseOutputFolder(*app, this, folder)) return;
    if (extract && IsTimeGraphView()) {
        CExtractionDlg dialog(this);
        dialog.SetParams(app->PickupDataLine, app->PeakDetectCoef, app->PickupParam_Averaging);
        if (dialog.DoModal() != IDOK) return;
        dialog.GetParams(&app->PickupDataLine, &app->PeakDetectCoef, app->PickupParam_Averaging);
        app->ShareGraphSettings();
    }
    ExportStep exporter;
    exporter.caption = extract ? "ﾊﾞｯﾁ 抽出" : "ﾊﾞｯﾁ CSV出力";
    exporter.folder = folder;
    exporter.exportCode = exportCode;
    BatchRun run{exporter.caption, nullptr, [&](ErrorInfo& error) { return exporter(app, m_hWnd, error); }};
    BatchOutcome outcome = RunBatchFiles(*this, *list, run);
    FinishBatch(outcome);
}

void CMvxMainFrame::OnBatchExtract() {
    RunBatchExport(kNoticeStatisticsBatch);
}

void CMvxMainFrame::OnBatchCsv() {
    RunBatchExport(kNoticeGroupCsvBatch);
}

void CMvxMainFrame::OnBatchPrint() {
    CMvxApp* app = GetMvxApp();
    if (!DataOpen(app)) return;
    // The view prints the view set of the current workspace: workspace 1's recording during the
    // run. The files printed into are told once, at the end.
    CDataPrintJob job(GetActiveView());
    job.SetReportDocuments(false);
    auto list = ChooseBatchFiles(*app, this);
    if (!list) return;
    if (job.QueryPaperSize() != 1) return;
    BatchPrintOutput output;
    std::vector<CGraphPrinter::PrintedFile> printed;
    BatchRun run{"ﾊﾞｯﾁ 印刷", nullptr, [&](ErrorInfo& error) {
                     const std::string name = app->currentDataManager->GetDataFileNameString();
                     output.UseFor(name);
                     job.Print(kViewPrintDocName, TRUE);
                     const std::string& path = job.GetOutputPath();
                     if (job.GetOutcome() == PrintOutcome::kFailed) {
                         error = ErrorInfo{kErrorFileWrite, path.empty() ? kViewPrintDocName : path};
                         return int{kStepFailed};
                     }
                     if (job.GetOutcome() == PrintOutcome::kSent && !path.empty())
                         printed.push_back({name, path});
                     return int{kStepDone};
                 }};
    BatchOutcome outcome = RunBatchFiles(*this, *list, run);
    FinishBatch(outcome);
    CGraphPrinter::ReportFileDocuments(printed);
}

// The commands that write into the recordings: their settings have been taken, the files are
// chosen, the step runs on each, and the foreground data are read again from their files.
void CMvxMainFrame::RunBatchRewrite(const char* caption, const std::function<int(ErrorInfo&)>& step) {
    CMvxApp* app = GetMvxApp();
    auto list = ChooseBatchFiles(*app, this);
    if (!list) return;
    BatchOutcome outcome =
        RunBatchFiles(*this, *list, BatchRun{caption, nullptr, [&](ErrorInfo& error) {
                                                 return step(error) == 0 ? int{kStepDone} : int{kStepFailed};
                                             }});
    const bool ran = outcome.ran;
    FinishBatch(outcome);
    if (ran) ReopenForegroundData();
}

void CMvxMainFrame::OnBatchCalc() {
    if (!DataOpen(GetMvxApp())) return;
    if (RunCalcListDialog() != IDOK) return;
    RunBatchRewrite("ﾊﾞｯﾁ 演算", [this](ErrorInfo& error) { return RunCalcDefinitions(error, 0); });
}

void CMvxMainFrame::OnBatchFilter() {
    if (!DataOpen(GetMvxApp())) return;
    if (RunFilterDialog(m_filterDef) != IDOK) return;
    RunBatchRewrite("ﾊﾞｯﾁ ﾌｨﾙﾀｰ",
                    [this](ErrorInfo& error) { return RunFilterDefinition(error, m_filterDef); });
}

void CMvxMainFrame::OnBatchResampling() {
    if (!DataOpen(GetMvxApp())) return;
    if (RunResamplingDialog() != IDOK) return;
    RunBatchRewrite("ﾊﾞｯﾁ ﾘｻﾝﾌﾟﾘﾝｸﾞ", [this](ErrorInfo& error) { return RunResampling(error); });
}

void CMvxMainFrame::OnBatchSplit() {
    CMvxApp* app = GetMvxApp();
    if (!DataOpen(app)) return;
    if (RunSplitTriggerDialog() != IDOK) return;
    auto list = ChooseBatchFiles(*app, this);
    if (!list) return;
    // The split of one recording keeps its blocks, writes beside it and takes back what it
    // wrote when it fails; the splitter works on workspace 1's data.
    BatchRun run{"ﾊﾞｯﾁ 分割", nullptr, [&](ErrorInfo& error) {
                     CTriggerSplitter splitter(*app->currentDataManager);
                     const int result = SplitTriggers(splitter, error);
                     splitter.FreeBuffers();
                     return result == 0 ? int{kStepDone} : int{kStepFailed};
                 }};
    BatchOutcome outcome = RunBatchFiles(*this, *list, run);
    FinishBatch(outcome);
}

void CMvxMainFrame::OnBatchEuConversion() {
    CMvxApp* app = GetMvxApp();
    if (!DataOpen(app)) return;
    CViewGraph* view = app->currentViewSet->GetCurrentView();
    if (!view) return;
    app->m_euConvRequest = EuConvRequest{};
    app->m_euConvRequest.option = 1;
    const int graphId = CursorEuGraphId(view);
    if (graphId < 0 || OpenCursorEuCoefDlg(graphId) == -1) return;
    RefreshViewCombos(TRUE);
    app->currentViewSet->SendNotice(DisplayNotice{m_hWnd, kNoticeRefresh, 1});
}

void CMvxMainFrame::OnBatchDbCalibration() {
    CMvxApp* app = GetMvxApp();
    if (!DataOpen(app)) return;
    CViewGraph* view = app->currentViewSet->GetCurrentView();
    if (!view) return;
    app->m_dbCalRequest = DbCalRequest{};
    app->m_dbCalRequest.flag = 1;
    const int graphId = SelectedPaneId(view, kAnalysisFft2D);
    if (graphId < 0 || OpenCursorDbCalDlg(graphId) == -1) return;
    RefreshViewCombos(TRUE);
    app->currentViewSet->SendNotice(DisplayNotice{m_hWnd, kNoticeRefresh, 1});
}

void CMvxMainFrame::OnBatchEuConversionRun() {
    RunBatchRewrite("ﾊﾞｯﾁ 工学値変換", [this](ErrorInfo& error) { return BatchStep(error); });
}

void CMvxMainFrame::OnBatchDbCalibrationRun() {
    RunBatchRewrite("ﾊﾞｯﾁ dB校正", [this](ErrorInfo& error) { return BatchStep2(error); });
}

// The conversion of the open data with the current request, written back: the batch step, and
// the cursor dialog's OK on the foreground data. A failed save fails the step with its error.
int CMvxMainFrame::BatchStep(ErrorInfo& error) {
    CMvxApp* app = GetMvxApp();
    CLxDataManager* manager = app->currentDataManager;
    if (manager->ConvertEngineeringUnit(&app->m_euConvRequest) != 0) {
        error = *manager->GetErrorInfo();
        return -1;
    }
    const int index = manager->FindChanData(app->m_euConvRequest.channelId);
    if (index < 0) {
        error = ErrorInfo{kErrorBadEuChannel, ""};
        return -1;
    }
    // A virtual channel's samples live in its own data file.
    if (manager->GetChanData(index)->type == kChannelVirtual &&
        manager->SaveVirtualChannelData(app->m_euConvRequest.channelId) == -1) {
        error = *manager->GetErrorInfo();
        return -1;
    }
    manager->UpdateMeasChannels();
    manager->UpdateVirtualChannels();
    if (manager->SaveOpenCondition() == -1) {
        error = *manager->GetErrorInfo();
        return -1;
    }
    return 0;
}

// The dB calibration of the open data with the current request, its header written back: the
// batch step, and the cursor dialog's OK on the foreground data.
int CMvxMainFrame::BatchStep2(ErrorInfo& error) {
    CMvxApp* app = GetMvxApp();
    CLxDataManager* manager = app->currentDataManager;
    if (manager->CalibrateDb(&app->m_dbCalRequest) != 0) {
        error = *manager->GetErrorInfo();
        return -1;
    }
    const int index = manager->FindChanData(app->m_dbCalRequest.channelId);
    if (index < 0) {
        error = ErrorInfo{kErrorBadDbChannel, ""};
        return -1;
    }
    // The new dB values live in the recording's header; a header that cannot be written back
    // fails the step with its path.
    if (manager->UpdateDataFileHeader(manager->GetChanData(index)->fileIndex) == -1) {
        error = *manager->GetErrorInfo();
        return -1;
    }
    return 0;
}

void CMvxMainFrame::RunBatchAnalysis(AveragingSettings& settings) {
    CMvxApp* app = GetMvxApp();
    auto list = ChooseBatchFiles(*app, this);
    if (!list) return;
    const LPARAM trigger = settings.direction == 1 ? 1 : 0;
    int produced = 0;
    BatchRun run;
    run.caption = std::string("ｱﾍﾞﾚｰｼﾞﾝｸﾞ(ﾄﾘｶﾞ) ") + AveragingModeName(settings.mode);
    // Results of earlier runs would be averaged in with this run's.
    run.prepare = [](CLxDataManager& manager) {
        const std::string folder = AnalysisFolder(&manager);
        char pattern[MAX_PATH] = {};
        JoinPath(pattern, folder, "*_Analysis.CSV");
        CDataFileList old;
        old.Find(pattern);
        for (int i = 0; i < old.GetCount(); ++i) {
            char path[MAX_PATH] = {};
            JoinPath(path, folder, old.GetAt(i));
            plat::DeleteFile(path);
        }
        MakeFolderTree(folder);
    };
    run.step = [&](ErrorInfo& error) {
        const intptr_t reply = app->currentViewSet->SendNotice(
            DisplayNotice{m_hWnd, kNoticeAveragingBatch, reinterpret_cast<WPARAM>(&settings), trigger});
        // The answer is the graph's error record; a graph without one wrote nothing.
        const int result = FailedWith(reinterpret_cast<const GraphErrorRecord*>(reply), error);
        if (result == kStepDone && reply != 0) ++produced;
        return result;
    };
    BatchOutcome outcome = RunBatchFiles(*this, *list, run);
    if (!outcome.ran || outcome.stopped) return;
    // The user reads the files that gave no result before the graph combines the others; without
    // a single result the graph keeps its averaging.
    if (produced == 0 || outcome.progress->GetErrorCount() > 0)
        FinishBatch(outcome);
    else
        outcome.progress->DestroyWindow();
    if (produced == 0) return;
    app->currentViewSet->SendNotice(
        DisplayNotice{m_hWnd, kNoticeAveragingApply, reinterpret_cast<WPARAM>(&settings)});
}
