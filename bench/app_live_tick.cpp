// Live ticks of the real program window (offscreen): a condition of 16 channels at 102.4 kHz
// monitored from the frame's own command, the simulated recorder playing its sine table in real
// time, and every 100 ms (the condition's redraw cycle) the tick that the frame's redraw timer
// runs: "dtAccessMutext" taken without waiting, the copy out of the rings under it, the drawing
// after it, the thread check. 600 ticks are 60 s of signal from the monitor start on, so the
// first seconds (rings and channel arrays touched for the first time) are counted too. Page
// mode at 500 ms/div, fast mode at 20 ms/div. The counters: tick_p95_ms and tick_max_ms over
// the whole tick, lock_p95_ms and lock_max_ms over the time the tick held the data mutex (and
// turn_lock_median_ms, turn_lock_max_ms over the page-mode ticks that turned the page), and
// the ticks that found it busy (skipped, as the frame skips them). The reference is what the
// frame cannot do without: one read of the tick's new samples of every channel. The goals of
// each mode: the tick's p95 and its longest, and the data mutex's p95; the benchmarks named
// ...Max and ...Lock report the last two of the run before them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/ext_classes.h"
#include "app/monitor_redraw.h"
#include "bench/app_bench_setup.h"
#include "bench/goal.h"
#include "data/condition/amp_ids.h"
#include "data/util/channel_id.h"
#include "graph/core/host_messages.h"
#include "graph/core/view_set.h"
#include "graph/timeseries/main_ty_graph.h"
#include "manager/lx_data_manager.h"
#include "manager/state_flags.h"
#include "platform/gui/dialog.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"
#include "platform/message_box.h"
#include "platform/mutex.h"
#include "res/resources.h"

namespace {

constexpr int kChannels = 16;
constexpr int kTicks = 600;
constexpr UINT kCmdMonitorStart = 32872;
constexpr UINT kCmdMonitorStop = 32873;
constexpr int kMonitorStartDialog = 151;

// The default condition made over into 16 channels of one DC module at 102.4 kHz, all of them
// in the T-Y group the main view shows, and written into `folder`.
bool WriteCondition(CMvxApp& app, const std::string& folder, const char* code) {
    CViewSet views;
    app.InitViewSet(&views);
    CLxDataManager dm;
    dm.SetViewSet(&views);
    dm.SetDataFolder(folder.c_str());
    if (dm.CreateCondition("MXC", code) != 0) return false;
    LxMeasCond* cond = dm.GetLxMeasCond();
    cond->DevInfo.sampID = 86;
    cond->DevInfo.baseSampID = 2;
    LxModInfo module = cond->pModInfo[0];
    module.AmpID = kLxAmpDcIn;
    module.numOfChannel = kChannels;
    module.useChannel = kChannels;
    ReplaceLxModules(*cond, &module, 1);
    const LxChanInfo first = cond->pMchanInfo[0];
    LxChanInfo* channels = ReplaceLxChannels(*cond, nullptr, kChannels);
    for (int c = 0; c < kChannels; ++c) {
        channels[c] = first;
        channels[c].chanIndex = MakeChannelId(kChanKindMeasured, static_cast<std::uint32_t>(c + 1));
        channels[c].SlotNum = 0;
    }
    dm.UpdateConditionRanges();
    TYGroup* group = dm.GetTYGroup(0);
    if (group == nullptr) return false;
    group->numOfYChan = kChannels;
    for (int c = 0; c < kChannels; ++c) {
        TYGroupChan& entry = group->yChan[c];
        entry = group->yChan[0];
        entry.channel = MakeChannelId(kChanKindMeasured, static_cast<std::uint32_t>(c + 1));
        entry.line.color = RGB(40 * (c % 6), 255 - 15 * c, 60 + 12 * c);
    }
    return dm.SaveOpenLxCondition() == 0;
}

// What the last run of a mode measured, for the goal benchmarks after it.
struct TickFigures {
    bool measured = false;
    double tickMax = 0.0;
    double lockP95 = 0.0;
};
TickFigures lastFigures[2];

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

const char* ModeName(bool fast) {
    return fast ? "fast" : "page";
}

void RunLiveTicks(benchmark::State& state, double msPerDiv) {
    const bool fastMode = msPerDiv < 100.0;
    lastFigures[fastMode] = TickFigures{};
    BenchFolders folders;
    CExtApp app;
    CMvxMainFrame* frame = StartBenchWindow(state, folders, app);
    if (frame == nullptr) return;
    CLxDataManager& dm = app.dataManagers[0];
    bool started = WriteCondition(app, folders.Data(), "LIVE");
    if (started) {
        dm.SetDataFolder(folders.Data().c_str());
        dm.SetCondFileName("LIVE.MXC");
        started = dm.OpenCondition() == 0;
    }
    auto* view = started ? dynamic_cast<CMainTyGraph*>(app.currentViewSet->GetCurrentView()) : nullptr;
    if (view != nullptr) {
        view->settings().msPerDiv = msPerDiv;
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kMonitorStartDialog, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
        plat::ScopedMessageBoxResponder boxes;
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(kCmdMonitorStart, 0), 0);
        // The ticks are this benchmark's, at the timer's period.
        frame->KillTimer(frame->m_nMonitorTimer);
    }
    if (view == nullptr || (dm.GetStateFlags() & kStateMonitoring) == 0) {
        state.SkipWithError("monitoring did not start");
        frame->DestroyWindow();
        app.ExitInstance();
        return;
    }
    const MeasCond* cond = dm.GetMeasCond();
    const auto period =
        std::chrono::milliseconds(cond != nullptr && cond->redrawCycle > 0 ? cond->redrawCycle : 100);

    using Clock = std::chrono::steady_clock;
    std::vector<double> tickMs, lockMs, turnLockMs, readMs;
    int skipped = 0;
    std::vector<int> lastWrite(kChannels, 0);
    auto next = Clock::now() + period;
    for (auto _ : state) {
        std::this_thread::sleep_until(next);
        next += period;
        const auto t0 = Clock::now();
        const double shownFrom = view->settings().viewStart;
        bool owned = false;
        double held = 0.0;
        {
            plat::MutexLock data("dtAccessMutext", 0);
            if (data.Owns()) {
                owned = true;
                const auto locked = Clock::now();
                frame->SendMessage(kMsgMonitorRedraw);
                held = std::chrono::duration<double, std::milli>(Clock::now() - locked).count();
            }
        }
        DrawCopiedMonitorTick(*frame);
        frame->SendMessage(kMsgThreadCheck);
        const auto t1 = Clock::now();
        if (!owned) {
            ++skipped;
        } else {
            tickMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            lockMs.push_back(held);
            if (view->settings().viewStart != shownFrom && !view->IsFastMode()) turnLockMs.push_back(held);
        }
        // Reference: the new samples of every channel read once, under the mutex like the copy,
        // in at most two runs (up to the ring's end, then from its start).
        {
            plat::MutexLock data("dtAccessMutext", 1000);
            const auto r0 = Clock::now();
            float sum = 0.0f;
            for (int c = 0; c < kChannels && c < dm.GetChanDataCount(); ++c) {
                const ChanData* d = dm.GetChanData(c);
                if (d->dtCount <= 0) continue;
                const float* values = d->Values();
                const int from = lastWrite[c], to = d->writeIndex;
                for (int at = from; at < (to >= from ? to : d->dtCount); ++at) sum += values[at];
                if (to < from)
                    for (int at = 0; at < to; ++at) sum += values[at];
                lastWrite[c] = to;
            }
            benchmark::DoNotOptimize(sum);
            readMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - r0).count());
        }
        // What the window does between ticks: its messages and repaints.
        plat::PumpMessages();
    }
    state.counters["tick_p95_ms"] = Percentile(tickMs, 0.95);
    state.counters["tick_max_ms"] = Percentile(tickMs, 1.0);
    state.counters["tick_median_ms"] = Percentile(tickMs, 0.5);
    state.counters["lock_p95_ms"] = Percentile(lockMs, 0.95);
    state.counters["lock_max_ms"] = Percentile(lockMs, 1.0);
    state.counters["turn_lock_median_ms"] = Percentile(turnLockMs, 0.5);
    state.counters["turn_lock_max_ms"] = Percentile(turnLockMs, 1.0);
    state.counters["turns"] = static_cast<double>(turnLockMs.size());
    state.counters["skipped_ticks"] = skipped;
    state.counters["read_p95_ms"] = Percentile(readMs, 0.95);
    state.counters["fast_mode"] = view->IsFastMode() ? 1 : 0;
    ReportGoal(state, std::string("5a live tick p95 ms (") + ModeName(fastMode) + ")",
               Percentile(tickMs, 0.95), 5.0);
    lastFigures[fastMode] = {!tickMs.empty(), Percentile(tickMs, 1.0), Percentile(lockMs, 0.95)};

    plat::ScopedMessageBoxResponder boxes;
    boxes.Push(IDYES);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(kCmdMonitorStop, 0), 0);
    frame->DestroyWindow();
    plat::PumpMessages();
    app.ExitInstance();
}

void BM_FrameLiveTickPageMode(benchmark::State& state) {
    RunLiveTicks(state, 500.0);
}
BENCHMARK(BM_FrameLiveTickPageMode)->Iterations(kTicks)->Unit(benchmark::kMillisecond);

void BM_FrameLiveTickFastMode(benchmark::State& state) {
    RunLiveTicks(state, 20.0);
}
BENCHMARK(BM_FrameLiveTickFastMode)->Iterations(kTicks)->Unit(benchmark::kMillisecond);

// The longest tick and the data mutex's p95 of the mode's last run, each as a goal of its own.
void ReportLastRun(benchmark::State& state, bool fast, bool lock) {
    for (auto _ : state) {
    }
    const TickFigures& figures = lastFigures[fast];
    if (!figures.measured) {
        state.SkipWithError("the mode's live ticks did not run before");
        return;
    }
    const std::string mode = std::string(" (") + ModeName(fast) + ")";
    if (lock) {
        ReportGoal(state, "5c data mutex p95 ms" + mode, figures.lockP95, 1.0);
    } else {
        ReportGoal(state, "5b live tick max ms" + mode, figures.tickMax, 30.0);
    }
}

void BM_FrameLiveTickPageModeMax(benchmark::State& state) {
    ReportLastRun(state, false, false);
}
void BM_FrameLiveTickPageModeLock(benchmark::State& state) {
    ReportLastRun(state, false, true);
}
void BM_FrameLiveTickFastModeMax(benchmark::State& state) {
    ReportLastRun(state, true, false);
}
void BM_FrameLiveTickFastModeLock(benchmark::State& state) {
    ReportLastRun(state, true, true);
}
BENCHMARK(BM_FrameLiveTickPageModeMax)->Iterations(1);
BENCHMARK(BM_FrameLiveTickPageModeLock)->Iterations(1);
BENCHMARK(BM_FrameLiveTickFastModeMax)->Iterations(1);
BENCHMARK(BM_FrameLiveTickFastModeLock)->Iterations(1);

}  // namespace
