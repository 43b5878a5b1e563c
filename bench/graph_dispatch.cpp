// Display notices through the view set: 10^6 notices broadcast to the default multi view's four
// placeholder panes, and the same notices handed to the four panes by direct virtual calls in
// the same run. "ratio" is the set's time over the direct calls' (a few at most).
#include <benchmark/benchmark.h>

#include <chrono>

#include "graph/core/multi_view.h"
#include "graph/core/view_set.h"

namespace {

constexpr int kNotices = 1000000;

void BM_NoticeDispatch(benchmark::State& state) {
    CViewSet set;
    set.CreateDefaultViews();
    set.SetCurrentView(6);
    auto* multi = dynamic_cast<CMultiView*>(set.GetCurrentView());
    CGraph2D* panes[4];
    for (int i = 0; i < 4; ++i) panes[i] = multi->GetPane(i);
    DisplayNotice notice;
    notice.code = 75;
    double setSeconds = 0;
    double directSeconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kNotices; ++i) {
            notice.wParam = static_cast<WPARAM>(i);
            set.BroadcastNotice(notice);
            benchmark::ClobberMemory();
        }
        auto t1 = std::chrono::steady_clock::now();
        for (int i = 0; i < kNotices; ++i) {
            notice.wParam = static_cast<WPARAM>(i);
            for (CGraph2D* pane : panes) benchmark::DoNotOptimize(pane->HandleNoticeAll(notice));
            benchmark::ClobberMemory();
        }
        auto t2 = std::chrono::steady_clock::now();
        setSeconds += std::chrono::duration<double>(t1 - t0).count();
        directSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio"] = directSeconds > 0 ? setSeconds / directSeconds : 0;
    state.counters["ns_per_notice"] = setSeconds * 1e9 / (static_cast<double>(kNotices) * state.iterations());
    state.SetItemsProcessed(state.iterations() * kNotices);
}
BENCHMARK(BM_NoticeDispatch)->Unit(benchmark::kMillisecond);

}  // namespace
