// One live pass of the bar graph (DrawMonitor) over a page of 32 analog channels with alarms and
// peak hold on, into a 1280 x 1024 screen image, against the plain drawing of the same figures
// (32 bar fills over white frames and 32 value texts) on the same DC in the same loop
// (dsp_ratio.h). The goal is a pass well under 2 ms (ours_us).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/dsp_ratio.h"
#include "data/condition/amp_ids.h"
#include "data/util/channel_id.h"
#include "graph/core/graph_context.h"
#include "graph/timeseries/bar_graph.h"
#include "manager/lx_data_manager.h"
#include "manager/state_flags.h"
#include "platform/gui/image_dc.h"

namespace {

constexpr int kChannels = 32;

// 32 DC channels in -5 .. 5 V on four modules, each with an alarm at 4 V.
void PutChannels(CLxDataManager& dm) {
    dm.SetHardware(1);
    dm.SetStateFlags(kStateConditionOpen);
    LxMeasCond* cond = dm.GetLxMeasCond();
    LxModInfo* mods = ReplaceLxModules(*cond, nullptr, kChannels / 8);
    for (int m = 0; m < kChannels / 8; ++m) {
        mods[m].AmpID = kLxAmpDcIn;
        mods[m].numOfChannel = 8;
    }
    LxChanInfo* chans = ReplaceLxChannels(*cond, nullptr, kChannels);
    for (int i = 0; i < kChannels; ++i) {
        const int id = MakeChannelId(kChanKindMeasured, static_cast<std::uint32_t>(i + 1));
        chans[i].chanIndex = id;
        chans[i].SlotNum = i / 8;
        chans[i].rangeID = 3;
        ChanInfo info;
        InitChanInfo(info);
        info.chanIndex = id;
        info.SlotNum = i / 8;
        info.rangeID = 3;
        std::snprintf(info.name, sizeof info.name, "ch%d", i + 1);
        info.alarmFlag = 0;
        info.alarmLevel = 4.0;
        dm.AddChanInfo(info);
        ChanData data;
        data.chanIndex = id;
        data.chanInfoIndex = i;
        data.deltaTime = 1.0;
        dm.AddChanData(data);
    }
}

void BM_BarGraphMonitorPass(benchmark::State& state) {
    CLxDataManager dm;
    PutChannels(dm);
    CDataManager* previous = SetGraphDataManager(&dm);
    CBarGraph graph(0, nullptr);
    graph.GetSettings().channelsPerPage = kChannels;
    graph.GetSettings().peakHoldOff = 0;
    graph.SetRect(RECT{0, 0, 1280, 1024});
    graph.SetCharSize(SIZE{7, 14});
    CImageDC image(1280, 1024);
    CDC* dc = image.GetDC();
    graph.Draw(dc, 1);
    CFont font;
    font.CreateFont(14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FIXED_PITCH, "ＭＳ ゴシック");
    // The alarms would sound on every pass; the values stay below them.
    int tick = 0;
    auto ours = [&] {
        ++tick;
        for (int i = 0; i < kChannels; ++i)
            dm.GetChanData(i)->lastValue = static_cast<float>(3.9 * std::sin(0.1 * tick + i));
        graph.DrawMonitor(dc);
        return tick;
    };
    auto plain = [&] {
        CFont* old = dc->SelectObject(&font);
        for (int i = 0; i < kChannels; ++i) {
            const BarCellLayout& cell = graph.GetCell(i);
            const RECT& f = cell.frame;
            const int top = (f.top + f.bottom) / 2 - static_cast<int>(20 * std::sin(0.1 * tick + i));
            dc->FillSolidRect(RECT{f.left + 1, f.top + 1, f.right, f.bottom}, RGB(255, 255, 255));
            dc->FillSolidRect(RECT{f.left + 1, top, f.right, f.bottom}, 0x00800000);
            char text[16];
            std::snprintf(text, sizeof text, "%10.3f", 3.9 * std::sin(0.1 * tick + i));
            RECT area = cell.value;
            dc->DrawText(text, &area, DT_CENTER);
        }
        dc->SelectObject(old);
        return tick;
    };
    RunAgainstReference(state, "plain", ours, plain);
    SetGraphDataManager(previous);
}
BENCHMARK(BM_BarGraphMonitorPass)->Unit(benchmark::kMicrosecond);

}  // namespace
