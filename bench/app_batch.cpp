// Batch > CSV出力 of the real program window (offscreen) over 20 short recordings of one
// condition, the main T-Y view in front: the time per file of the whole command (file list,
// folder, every file opened in workspace 1, the view mirrored, its CSV written, the progress
// window) next to the reference in the same run: each file opened in the foreground and its
// CSV asked of the view directly (notice 37). The counter ratio is batch over reference.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ext_classes.h"
#include "app/mvx_main_frame.h"
#include "bench/app_bench_setup.h"
#include "data/files/data_file.h"
#include "data/util/path.h"
#include "graph/core/display_notice.h"
#include "graph/core/notice_codes.h"
#include "graph/core/view_set.h"
#include "manager/lx_data_manager.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/dialog.h"
#include "platform/gui/win_app.h"
#include "platform/message_box.h"
#include "recorder/lx_catalogue.h"
#include "res/command_ids.h"
#include "res/data_file_list_dialog.h"
#include "res/print_dialogs.h"
#include "res/resources.h"
#include "tests/app/progress_presser.h"

namespace {

// Measures the cost per file of CSV output in two passes over the same recordings, inside one
// benchmark iteration. WriteRecordings builds the input with a data manager of its own, then the
// benchmark opens the first recording in the started window and alternates the batch command with
// the direct path. RecordingName ties writer and readers together, so both must go through it.
// Each pass adds to its own total, and the totals become per-file counters after the loop.
constexpr int kRecordings = 20;
constexpr int kRows = 2000;

// The number is padded to four digits, so k = 7 gives BAT_0007_M000.MXD; the prefix is the code
// the condition is created with.
std::string RecordingName(int k) {
    char name[32];
    std::snprintf(name, sizeof name, "BAT_%04d_M000.MXD", k);
    return name;
}

// The default condition and kRecordings recordings of its measured channels, recording k with
// its signals scaled k + 1.
bool WriteRecordings(CMvxApp& app, const std::string& folder) {
    // A view set and manager local to this function, so the window's own manager is not used to
    // make the files. The view set is declared first and so outlives the manager that is given it.
    CViewSet views;
    app.InitViewSet(&views);
    CLxDataManager dm;
    dm.SetViewSet(&views);
    dm.SetDataFolder(folder.c_str());
    if (dm.CreateCondition("MXC", "BAT") != 0 || dm.SaveOpenLxCondition() != 0) return false;
    const LxMeasCond* cond = dm.GetLxMeasCond();
    std::vector<const LxChanInfo*> channels;
    // A validFlag of 0 marks a channel that counts here. The pointers go into the condition's own
    // array, so the condition must not be rebuilt while they are in use.
    for (int c = 0; c < cond->numOfMchannel; ++c)
        if (cond->pMchanInfo[c].validFlag == 0) channels.push_back(&cond->pMchanInfo[c]);
    if (channels.empty()) return false;
    const double rate = LxSamplingRate(cond->DevInfo.sampID, cond->DevInfo.baseSampID);
    // Samples are interleaved by row: row r, channel c sits at r * channels + c, so with 4
    // channels row 2, channel 1 is element 9. The one buffer is refilled for each recording.
    std::vector<std::int16_t> rows(static_cast<std::size_t>(kRows) * channels.size());
    for (int k = 0; k < kRecordings; ++k) {
        DataFileHeader header;
        // The lengths include the terminating zero: 3 + 1 here, 10 + 1 for the date, 8 + 1 for the
        // time.
        std::memcpy(header.id, "MXD", 4);
        std::memcpy(header.date, "2026/12/16", 11);
        std::memcpy(header.time, "10:20:30", 9);
        header.triggerNumber = k;
        header.samplingRate = rate;
        header.frameSize = 1;
        header.triggerPosition = -1;
        header.postTriggerFrames = -1;
        header.numOfChannel = static_cast<std::int32_t>(channels.size());
        header.pDataChannel.reset(new DataChannel[channels.size()]);
        for (std::size_t c = 0; c < channels.size(); ++c) {
            DataChannel& d = header.pDataChannel[c];
            d.chanIndex = channels[c]->chanIndex;
            // Inverse of the 1e4 factor the samples are stored with: in recording 0 a value of 0.4
            // becomes 4000, and 4000 * 1e-4 is 0.4 again.
            d.inputConvA = 1e-4;
            d.size = 2;
            d.samplingRate = rate;
        }
        // Counts rows, not single samples; the data holds this many times the number of channels.
        header.dataCount = kRows;
        for (int r = 0; r < kRows; ++r) {
            const double v = 0.4 * std::sin(2 * 3.141592653589793 * 50 * r / rate);
            for (std::size_t c = 0; c < channels.size(); ++c)
                rows[r * channels.size() + c] = static_cast<std::int16_t>(std::lround((k + 1) * v * 1e4));
        }
        CDataFile file;
        char path[260] = {};
        JoinPath(path, folder, RecordingName(k));
        if (file.Open(path, "wb") == nullptr || file.WriteHeader(header) != 0) return false;
        const auto bytes = static_cast<std::int64_t>(rows.size() * sizeof rows[0]);
        // A short write or a failing close gives up the whole set, so the benchmark never runs on
        // a partial one.
        if (file.WriteData(rows.data(), bytes) != bytes || file.Close() != 0) return false;
    }
    return true;
}

// The arguments may carry addresses of the caller's local buffers, which are read back or reused
// as soon as this returns.
intptr_t Send(CMvxApp& app, HWND hwnd, UINT code, WPARAM wParam, LPARAM lParam = 0) {
    return app.currentViewSet->SendNotice(DisplayNotice{hwnd, code, wParam, lParam});
}

void BM_BatchCsvAgainstOpenAndNotice(benchmark::State& state) {
    // Declared before the application, so the folders are removed only after it is destroyed.
    BenchFolders folders;
    CExtApp app;
    CMvxMainFrame* frame = StartBenchWindow(state, folders, app);
    if (frame == nullptr) return;
    char first[260] = {};
    JoinPath(first, folders.Data(), RecordingName(0));
    // The first recording has to be open before the loop, since the batch command works from the
    // view in front.
    if (!WriteRecordings(app, folders.Data()) || !frame->OpenDataFile(first)) {
        state.SkipWithError("the recordings did not open");
        frame->DestroyWindow();
        app.ExitInstance();
        return;
    }
    const std::string batchOut = folders.Root() + "/batch", referenceOut = folders.Root() + "/reference";
    std::filesystem::create_directories(batchOut);
    std::filesystem::create_directories(referenceOut);

    using Clock = std::chrono::steady_clock;
    double batchMs = 0.0, referenceMs = 0.0;
    int failures = 0;
    for (auto _ : state) {
        {
            // The responders must stand before the command is sent, as its dialogs come up while
            // it runs. They end with this block, so the reference pass runs without them.
            plat::ScopedCommonDialogResponder browse([&](plat::CommonDialogRequest& request) {
                request.paths = {batchOut};
                return true;
            });
            plat::ScopedDialogResponder dialogs;
            dialogs.On(kIdDataFileListDlg, [](CDialog& d) {
                plat::PressDialogButton(d, kDfSelectAllButton);
                plat::PressDialogButton(d, IDOK);
            });
            // From the second iteration on, the CSV files of the previous one are already in the
            // folder.
            dialogs.On(kOverwriteConfirmDlgId, [](CDialog& d) { plat::PressDialogButton(d, kOverwriteAll); });
            plat::ScopedMessageBoxResponder boxes;
            FinishPresser presser("ﾊﾞｯﾁ CSV出力");
            const auto t0 = Clock::now();
            frame->SendMessage(WM_COMMAND, MAKEWPARAM(kCmdBatchCsv, 0), 0);
            batchMs += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            // Each row the presser collected counts as one failure, and a presser that never
            // pressed as one more: 3 rows without a press add 4.
            failures += static_cast<int>(presser.rows.size()) + (presser.pressed ? 0 : 1);
        }
        const auto r0 = Clock::now();
        for (int k = 0; k < kRecordings; ++k) {
            char path[260] = {};
            JoinPath(path, folders.Data(), RecordingName(k));
            if (!frame->OpenDataFile(path)) ++failures;
            char name[260] = {};
            // The view writes the file name into the buffer, which the next step joins to the
            // reference folder.
            Send(app, frame->m_hWnd, kNoticeCsvFileName, reinterpret_cast<WPARAM>(name),
                 kNoticeGroupCsvBatch);
            char csv[260] = {};
            JoinPath(csv, referenceOut, name);
            std::int32_t zero = 0;
            Send(app, frame->m_hWnd, kNoticeGroupCsvBatch, reinterpret_cast<WPARAM>(csv),
                 reinterpret_cast<LPARAM>(&zero));
        }
        referenceMs += std::chrono::duration<double, std::milli>(Clock::now() - r0).count();
        // Outside the timed span: puts the first recording back in front, so each batch pass
        // starts from the same state.
        frame->OpenDataFile(first);
    }
    // Five iterations of 20 recordings make 100 files. The ratio needs no such division, as both
    // totals cover the same number.
    const double files = static_cast<double>(state.iterations()) * kRecordings;
    state.counters["batch_ms_per_file"] = batchMs / files;
    state.counters["reference_ms_per_file"] = referenceMs / files;
    state.counters["ratio"] = referenceMs > 0.0 ? batchMs / referenceMs : 0.0;
    state.counters["failures"] = failures;

    frame->DestroyWindow();
    // Handles messages still queued after the window is destroyed, before the application shuts
    // down.
    plat::PumpMessages();
    app.ExitInstance();
}
BENCHMARK(BM_BatchCsvAgainstOpenAndNotice)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
