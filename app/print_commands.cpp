// The Data menu's output commands: the page print and the long-paper print of the current view
// and the CSV files of the current graph, whole or per channel of its T-Y group. The graphs write the CSV
// contents; the frame chooses the names and folders, asks before overwriting and shows the progress.
#include "app/print_commands.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/batch_progress_dlg.h"
#include "app/mvx_app.h"
#include "app/mvx_main_frame.h"
#include "app/overwrite_confirm_dlg.h"
#include "controls/folder_browser.h"
#include "data/condition/ty_group_rows.h"
#include "data/util/error_info.h"
#include "data/util/path.h"
#include "graph/core/data_print_job.h"
#include "graph/core/graph_family.h"
#include "graph/core/graph_printer.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/long_print_dlg.h"
#include "graph/core/multi_view.h"
#include "graph/core/output_notices.h"
#include "graph/core/view_record.h"
#include "graph/core/view_set.h"
#include "manager/state_flags.h"
#include "manager/view_types.h"
#include "platform/file.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/doc_view.h"
#include "platform/gui/printing.h"
#include "platform/gui/win_app.h"
#include "platform/message_box.h"
#include "res/command_ids.h"

namespace {

constexpr const char* kChannelCsvCaption = "チャネル別CSV出力";

bool DataOpen(CMvxApp* app) {
    return app && (app->currentDataManager->GetStateFlags() & kStateDataOpen) != 0;
}

intptr_t Send(CViewSet* views, HWND hwnd, UINT code, WPARAM wParam, LPARAM lParam) {
    DisplayNotice notice;
    notice.hwnd = hwnd;
    notice.code = code;
    notice.wParam = wParam;
    notice.lParam = lParam;
    return views->SendNotice(notice);
}

// The display group of the T-Y graph on show; -1 when the graph on show shows no T-Y group.
int CurrentTyGroup(CViewSet* views) {
    const ShownGroup shown = FindShownGroup(views->GetCurrentView());
    return shown.kind == DisplayGroupKind::kTy ? shown.group : -1;
}

}  // namespace

void ReportViewPrint(const CPrinterDC& dc, bool ended) {
    if (!ended)
        CGraphPrinter::ReportFailedDocument(dc);
    else if (const std::string path = dc.GetOutputPath(); !path.empty())
        CGraphPrinter::ReportFileDocuments({CGraphPrinter::PrintedFile{"", path}});
}

void CMvxMainFrame::AddPrintCommands() {
    AddCommand(kCmdDataPrint, &CMvxMainFrame::OnDataPrint);
    AddCommand(kCmdDataLongPrint, &CMvxMainFrame::OnDataLongPrint);
    AddCommand(kCmdDataCsvAll, &CMvxMainFrame::OnDataCsvAll);
    AddCommand(kCmdDataCsvRange, &CMvxMainFrame::OnDataCsvRange);
    AddCommand(kCmdDataCsvChannelsAll, &CMvxMainFrame::OnDataCsvChannelsAll);
    AddCommand(kCmdDataCsvChannelsRange, &CMvxMainFrame::OnDataCsvChannelsRange);
}

void CMvxMainFrame::OnDataPrint() {
    if (!DataOpen(GetMvxApp())) return;
    CDataPrintJob job(GetActiveView());
    // Without a printer nothing is printed and nothing is shown.
    if (job.QueryPaperSize() == 1) job.Print(kViewPrintDocName, TRUE);
}

void CMvxMainFrame::OnDataLongPrint() {
    CMvxApp* app = GetMvxApp();
    if (!DataOpen(app)) return;
    // Only a kind with a strip print is asked; the graph asks for the scales and prints itself.
    const GraphKindDescriptor* shown = FindShownKind(app->currentViewSet->GetCurrentView());
    if (shown == nullptr || shown->longPaperMode < 0) return;
    Send(app->currentViewSet, m_hWnd, kNoticeLongPaperPrint, 0, 0);
}

void CMvxMainFrame::OnDataCsvAll() {
    WriteGraphCsv(kNoticeCsvAll);
}

void CMvxMainFrame::OnDataCsvRange() {
    WriteGraphCsv(kNoticeCsvRange);
}

void CMvxMainFrame::OnDataCsvChannelsAll() {
    WriteChannelCsvs(kNoticeChannelCsvAll);
}

void CMvxMainFrame::OnDataCsvChannelsRange() {
    WriteChannelCsvs(kNoticeChannelCsvRange);
}

void CMvxMainFrame::WriteGraphCsv(UINT code) {
    CMvxApp* app = GetMvxApp();
    if (!DataOpen(app)) return;
    CViewSet* views = app->currentViewSet;
    char name[260] = {};
    Send(views, m_hWnd, kNoticeCsvFileName, reinterpret_cast<WPARAM>(name), static_cast<LPARAM>(code));
    CFileDialog dialog(FALSE, "csv", name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "CSV (*.csv)|*.csv|",
                       this);
    dialog.m_title = "CSVファイルを保存";
    dialog.m_initialFolder = app->CSVpath;
    if (dialog.DoModal() != IDOK) return;
    char folder[260] = {};
    app->CSVpath = GetFolderOfPath(folder, dialog.GetPathName());
    app->WriteSettings();
    char path[260] = {};
    std::strncpy(path, dialog.GetPathName().c_str(), sizeof path - 1);
    std::int32_t zero = 0;
    intptr_t reply = 0;
    {
        CWaitCursor wait;
        reply = Send(views, m_hWnd, code, reinterpret_cast<WPARAM>(path), reinterpret_cast<LPARAM>(&zero));
    }
    // The graph answers with its error record; a failed write would otherwise pass in silence.
    if (const auto* error = reinterpret_cast<const GraphErrorRecord*>(reply); error && error->code != 0)
        ShowErrorMessage(m_hWnd, ErrorInfo{error->code, error->text});
}

void CMvxMainFrame::WriteChannelCsvs(UINT code) {
    CMvxApp* app = GetMvxApp();
    if (!DataOpen(app)) return;
    CViewSet* views = app->currentViewSet;
    CDataManager* manager = app->currentDataManager;
    const int groupIndex = CurrentTyGroup(views);
    TYGroup* group = groupIndex >= 0 ? manager->GetTYGroup(groupIndex) : nullptr;
    if (!group) return;
    std::vector<TYGroupChan> entries;
    const int rows = TyGroupRows(*group);
    for (int i = 0; i < rows; ++i) {
        if (manager->FindChanData(group->yChan[i].channel) >= 0) entries.push_back(group->yChan[i]);
    }
    if (entries.empty()) return;
    std::string folder;
    CFolderBrowser browser;
    browser.result = &folder;
    browser.initialFolder = app->CSVpath;
    browser.title = "CSVファイル保存先フォルダ";
    browser.owner = this;
    if (!browser.Browse()) return;
    app->CSVpath = folder;
    app->WriteSettings();
    manager->UpdateVirtualChannels();
    if (manager->SaveOpenCondition() == -1) {
        ShowErrorMessage(m_hWnd, *manager->GetErrorInfo());
        return;
    }

    auto progress = std::make_unique<CBatchProgressDlg>();
    progress->Create(kChannelCsvCaption, m_hWnd ? this : nullptr);
    progress->SetStep(1);
    progress->SetRange(0, static_cast<int>(entries.size()));
    COverwriteConfirmDlg confirm;

    int answer = COverwriteConfirmDlg::kYes;
    bool stopped = false;
    for (std::size_t i = 0; i < entries.size() && !stopped; ++i) {
        char name[260] = {};
        Send(views, m_hWnd, kNoticeChannelCsvName, reinterpret_cast<WPARAM>(name),
             static_cast<LPARAM>(entries[i].channel));
        char path[260] = {};
        JoinPath(path, app->CSVpath, name);
        if (!AskOverwriteInRun(confirm, kChannelCsvCaption, path, answer, m_hWnd)) {
            stopped = true;
            break;
        }
        if (answer == COverwriteConfirmDlg::kYes || answer == COverwriteConfirmDlg::kAll) {
            // The same channel id as the name request, so the file written is the one asked about.
            ChannelCsvRequest request{app->CSVpath, entries[i].channel, 0};
            const intptr_t reply = Send(views, m_hWnd, code, reinterpret_cast<WPARAM>(&request), 0);
            if (const auto* error = reinterpret_cast<const GraphErrorRecord*>(reply);
                error && error->code != 0)
                progress->AddError(static_cast<int>(i) + 1, name, ErrorInfo{error->code, error->text});
        }
        if (progress->StepIt() == -1 && AskStopRun(m_hWnd)) stopped = true;
    }
    // The user reads the failures and closes the window.
    if (!stopped) progress->WaitUntilClosed();
}
