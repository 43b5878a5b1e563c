#include "manager/rt_xy_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "manager/lx_data_manager.h"
#include "monitor_fixture.h"
#include "platform/window_services.h"

namespace {

using mvxtest::MonitorChannel;
using mvxtest::Put;

// Reports a small desktop so that grids stay small.
class SmallDesktop : public plat::WindowServices {
public:
    SmallDesktop() { previous_ = plat::SetWindowServices(this); }
    ~SmallDesktop() override { plat::SetWindowServices(previous_); }
    std::vector<HWND> EnumTopLevelWindows() override { return {}; }
    std::string GetWindowTitle(HWND) override { return {}; }
    bool SetForegroundWindow(HWND) override { return false; }
    bool GetNormalRect(HWND, RECT*) override { return false; }
    bool MoveWindow(HWND, int, int, int, int, bool) override { return false; }
    bool GetWorkArea(RECT* rect) override {
        *rect = RECT{0, 0, 200, 100};
        return true;
    }

private:
    plat::WindowServices* previous_ = nullptr;
};

// Exposes the list, and converts raw counts as 1/250 of a unit so that the grids cover
// -100 .. 100 on both axes.
class XYManager : public CLxDataManager {
public:
    using CDataFileManager::rtXYBuffers;
    using CDataFileManager::rtXYBusy;
    double RawToValue(std::int16_t raw, int /*channelId*/) override { return raw / 250.0; }
};

XYGroup MakeGroup(std::initializer_list<std::pair<int, int>> pairs) {
    XYGroup group;
    for (auto [x, y] : pairs) {
        XYGroupChan& e = group.xChan[group.numOfXYChan++];
        e.xCchannel = x;
        e.yCchannel = y;
    }
    return group;
}

std::vector<std::pair<int, int>> Places(const XYManager& dm) {
    std::vector<std::pair<int, int>> out;
    for (const CRtXYBuffer& b : dm.rtXYBuffers) out.emplace_back(b.group, b.pair);
    return out;
}

// Marked cells as (column, value band counted from the bottom).
std::set<std::pair<int, int>> Marked(CValueGrid& grid) {
    std::set<std::pair<int, int>> out;
    for (int row = 0; row < grid.GetHeight(); ++row)
        for (int column = 0; column < grid.GetWidth(); ++column)
            if (grid.TestCell(column, row)) out.emplace(column, grid.GetHeight() - 1 - row);
    return out;
}

TEST(RtXYBuffers, OneBufferPerPairInGroupOrder) {
    SmallDesktop desktop;
    XYManager dm;
    dm.CreateRtXYBuffers();  // no condition open: nothing
    EXPECT_TRUE(dm.rtXYBuffers.empty());

    dm.SetStateFlags(kStateConditionOpen);
    dm.AddXYGroup(MakeGroup({{0, 1}, {2, 3}}));
    dm.AddXYGroup(MakeGroup({{4, 5}, {6, 7}, {8, 9}}));
    dm.CreateRtXYBuffers();
    EXPECT_EQ(Places(dm), (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}}));
    EXPECT_EQ(dm.CountRtXYBuffers(1), 3);
    EXPECT_EQ(dm.CountRtXYBuffers(2), 0);
    EXPECT_EQ(dm.FindRtXYBuffer(1, 2), &dm.rtXYBuffers[4]);
    EXPECT_EQ(dm.FindRtXYBuffer(0, 2), nullptr);

    const CRtXYBuffer& b = dm.rtXYBuffers[4];
    EXPECT_EQ(b.GetWidth(), 200);
    EXPECT_EQ(b.GetHeight(), 100);
    EXPECT_EQ(+b.settings.xCchannel, 8);
    EXPECT_EQ(+b.xCursor.channelId, 8);
    EXPECT_EQ(+b.yCursor.channelId, 9);
    EXPECT_EQ(+b.xCursor.index, 0);

    dm.ResetRtXYPair(0, 1);  // rebuilt at the end
    EXPECT_EQ(Places(dm), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {1, 1}, {1, 2}, {0, 1}}));
    dm.ResetRtXYPair(0, 5);  // no such pair: removed nothing, added nothing
    dm.ResetRtXYPair(0, -1);
    EXPECT_EQ(dm.rtXYBuffers.size(), 5u);
    dm.ResetRtXYGroup(0);
    EXPECT_EQ(Places(dm), (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}, {1, 2}, {0, 0}, {0, 1}}));

    // A group that no longer exists loses its buffers and the feed is not held up.
    dm.DeleteXYGroup(1);
    dm.ResetRtXYGroup(1);
    EXPECT_EQ(Places(dm), (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}}));
    EXPECT_EQ(dm.rtXYBusy.load(), 0);

    dm.DeleteRtXYBuffers();
    EXPECT_TRUE(dm.rtXYBuffers.empty());
}

TEST(RtXYBuffers, FramesOfDifferentSizesPairByPosition) {
    XYManager dm;
    MonitorChannel x, y;
    x.id = 0;
    x.capacity = 16;
    y.id = 1;
    y.capacity = 16;
    mvxtest::BuildMonitorBlock(dm, {x}, 4);
    mvxtest::BuildMonitorBlock(dm, {y}, 2);
    Put(dm, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8});  // one sample beyond the second frame
    Put(dm, 1, {10, 20, 30, 40});

    CRtXYBuffer buffer;
    XYGroupChan entry;
    entry.xCchannel = 0;
    entry.yCchannel = 1;
    buffer.Setup(10, 50, 10.0, 0.0, 50.0, 0.0, 0, 0, &entry);
    dm.PlotRtXYBuffer(&buffer, &buffer.xCursor, &buffer.yCursor, 4, 2);
    EXPECT_EQ(Marked(buffer), (std::set<std::pair<int, int>>{
                                  {0, 10}, {1, 10}, {2, 20}, {3, 20}, {4, 30}, {5, 30}, {6, 40}, {7, 40}}));
    EXPECT_EQ(+buffer.xCursor.index, 8);  // the ninth sample waits for its frame
    EXPECT_EQ(+buffer.yCursor.index, 4);

    // The other way round, and a frame of no samples plots nothing.
    CRtXYBuffer swapped;
    XYGroupChan back;
    back.xCchannel = 1;
    back.yCchannel = 0;
    swapped.Setup(50, 10, 50.0, 0.0, 10.0, 0.0, 0, 1, &back);
    dm.PlotRtXYBuffer(&swapped, &swapped.xCursor, &swapped.yCursor, 0, 4);
    EXPECT_TRUE(Marked(swapped).empty());
    dm.PlotRtXYBuffer(&swapped, &swapped.xCursor, &swapped.yCursor, 2, 4);
    EXPECT_EQ(Marked(swapped), (std::set<std::pair<int, int>>{
                                   {10, 0}, {10, 1}, {20, 2}, {20, 3}, {30, 4}, {30, 5}, {40, 6}, {40, 7}}));
}

TEST(RtXYBuffers, FeedPlotsTheNewSamplesOfAnalogPairs) {
    SmallDesktop desktop;
    XYManager dm;
    MonitorChannel x, y, digital;
    x.id = 0;
    y.id = 1;
    digital.id = 2;
    digital.signal = 1;
    for (MonitorChannel* c : {&x, &y, &digital}) {
        c->capacity = 64;
        c->inputConvA = 1.0 / 250.0;
    }
    mvxtest::BuildMonitorBlock(dm, {x, y, digital});
    dm.SetStateFlags(kStateConditionOpen);
    dm.AddXYGroup(MakeGroup({{0, 1}, {0, 2}, {0, 9}}));
    dm.CreateRtXYBuffers();
    ASSERT_EQ(dm.rtXYBuffers.size(), 3u);

    // Raw 2500 is 10 units: with cells of 1 unit across and 2 upward, column 110 and band 55.
    Put(dm, 0, {2500, 2500});
    Put(dm, 1, {2500});  // the Y channel is one sample behind
    dm.FeedRtXYBuffers();
    EXPECT_EQ(Marked(dm.rtXYBuffers[0]), (std::set<std::pair<int, int>>{{110, 55}}));
    EXPECT_EQ(+dm.rtXYBuffers[0].xCursor.index, 1);  // no X sample without its Y partner
    EXPECT_TRUE(Marked(dm.rtXYBuffers[1]).empty());  // digital Y channel
    EXPECT_TRUE(Marked(dm.rtXYBuffers[2]).empty());  // Y channel without data

    dm.rtXYBusy.store(1);
    Put(dm, 1, {5000});
    dm.FeedRtXYBuffers();
    EXPECT_EQ(+dm.rtXYBuffers[0].xCursor.index, 1);
    dm.rtXYBusy.store(0);
    dm.FeedRtXYBuffers();
    EXPECT_EQ(Marked(dm.rtXYBuffers[0]), (std::set<std::pair<int, int>>{{110, 55}, {110, 60}}));

    dm.ClearRtXYGroup(1);  // another group: untouched
    EXPECT_EQ(Marked(dm.rtXYBuffers[0]).size(), 2u);
    dm.ClearRtXYBuffers();
    EXPECT_TRUE(Marked(dm.rtXYBuffers[0]).empty());
}

}  // namespace
