#include "manager/monitor_spans.h"

#include <gtest/gtest.h>

#include <vector>

#include "manager/lx_data_manager.h"
#include "monitor_fixture.h"

namespace {

// The newest `count` values ending `skip` before the newest, read one by one through a range
// cursor as the per-sample readers do.
std::vector<float> ReadByCursor(CDataFileManager& dm, int id, int count, int skip) {
    const ChanData& data = *dm.GetChanData(dm.FindChanData(id));
    MonitorRangeCursor range;
    range.channelId = id;
    range.startTime = data.latestTime - (count + skip) * data.deltaTime;
    std::vector<float> out;
    if (range.startTime < 0.0 || dm.SeekMonitorLatest(&range) != 0) return out;
    out.push_back(range.value);
    while (static_cast<int>(out.size()) < count && dm.ReadMonitorRange(&range) == 0)
        out.push_back(range.value);
    return out;
}

std::vector<float> ReadBySpans(const ChanData& data, int count, int skip, int* spanCount) {
    MonitorValueSpans spans;
    if (!GetMonitorLatestSpans(data, count, skip, &spans)) return {};
    *spanCount = spans.second ? 2 : 1;
    EXPECT_EQ(spans.firstCount + spans.secondCount, count);
    std::vector<float> out(static_cast<std::size_t>(count));
    CopyMonitorSpans(spans, out.data());
    return out;
}

// Across every write position of a small ring, before and after its first wrap, the spans give
// the samples the cursor reads; they run across the ring's end only when the samples do.
TEST(MonitorSpans, MatchTheCursorAtEveryWritePosition) {
    CLxDataManager dm;
    mvxtest::MonitorChannel c;
    c.id = 3;
    c.capacity = 10;
    mvxtest::BuildMonitorBlock(dm, {c});
    const ChanData& data = *dm.GetChanData(0);
    int twoSpans = 0;
    for (int pushed = 1; pushed <= 35; ++pushed) {
        mvxtest::Put(dm, 3, {static_cast<std::uint16_t>(pushed)});
        for (int skip : {0, 2}) {
            for (int count : {1, 4, 8}) {
                SCOPED_TRACE(testing::Message() << pushed << " pushed, " << count << " + " << skip);
                int spans = 0;
                const std::vector<float> got = ReadBySpans(data, count, skip, &spans);
                const bool ready = pushed >= count + skip;
                ASSERT_EQ(got.empty(), !ready);
                if (!ready) continue;
                EXPECT_EQ(got, ReadByCursor(dm, 3, count, skip));
                EXPECT_FLOAT_EQ(got.back(), static_cast<float>(pushed - skip));
                const int start = (data.writeIndex - count - skip + 10) % 10;
                EXPECT_EQ(spans, start + count > 10 ? 2 : 1);
                twoSpans += spans == 2 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(twoSpans, 0);
}

TEST(MonitorSpans, RefuseWhatTheRingCannotGive) {
    CLxDataManager dm;
    mvxtest::MonitorChannel c;
    c.id = 1;
    c.capacity = 10;
    mvxtest::BuildMonitorBlock(dm, {c});
    mvxtest::Put(dm, 1, std::vector<std::uint16_t>(25, 7));
    const ChanData& data = *dm.GetChanData(0);
    struct Case {
        int count, skip;
        bool ok;
    };
    // A whole ring is the most it gives; more would hand out overwritten samples again.
    for (const Case& k : {Case{10, 0, true}, Case{8, 2, true}, Case{9, 2, false}, Case{11, 0, false},
                          Case{0, 0, false}, Case{-1, 0, false}, Case{4, -1, false}}) {
        MonitorValueSpans spans;
        spans.first = data.Values();
        EXPECT_EQ(GetMonitorLatestSpans(data, k.count, k.skip, &spans), k.ok) << k.count << " + " << k.skip;
        if (!k.ok) {
            EXPECT_EQ(spans.first, nullptr);
        }
    }
    ChanData empty;
    MonitorValueSpans spans;
    EXPECT_FALSE(GetMonitorLatestSpans(empty, 1, 0, &spans));
    EXPECT_FALSE(GetMonitorLatestSpans(data, 1, 0, nullptr));
}

}  // namespace
