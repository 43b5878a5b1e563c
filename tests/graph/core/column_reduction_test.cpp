// The per-column reduction of traces: the bulk pass over stored samples gives exactly what the
// sample-by-sample thinner gives, and word columns carry the level of the column before.
#include "graph/core/column_reduction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "graph/core/plot_geometry.h"

namespace {

std::vector<POINT> Thinned(const std::vector<float>& v, std::int64_t i0, std::int64_t i1,
                           const ColumnTiming& t, const ColumnValues& values) {
    std::vector<POINT> buffer(4 * 1000 + 100);
    CColumnThinner thinner;
    thinner.Begin(buffer.data(), buffer.size(), ExtremeOrder::kTopFirst);
    for (std::int64_t i = i0; i <= i1; ++i) {
        int x = 0, y = 0;
        if (!SampleColumn(t, i, &x) || !ValueRow(values, v[i], &y)) continue;
        thinner.Add(x, y);
    }
    buffer.resize(thinner.Finish());
    return buffer;
}

TEST(ColumnReduction, BulkPassEqualsSampleBySample) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    // Offsets and periods that put column edges between samples and, with 0.1, right on them.
    const double timings[][2] = {{0.013, 0.0}, {0.5, 0.0},     {1.0, 0.0},     {7.0, 0.0}, {33.3, 0.0},
                                 {0.1, 0.0},   {0.0977, -3.1}, {0.7143, 0.37}, {1.0, 0.5}};
    for (const auto& [period, offset] : timings) {
        SCOPED_TRACE(testing::Message() << period << " " << offset);
        std::vector<float> v(20000);
        for (float& s : v) s = value(random);
        ColumnTiming t{period, offset, 37.25, 537.25, 700, 10};
        ColumnValues values{-1.0, 1.0, 300, 400};
        const std::int64_t i1 =
            std::min<std::int64_t>(static_cast<std::int64_t>((537.25 - offset) / period) + 1, 19999);
        const std::int64_t i0 =
            std::max<std::int64_t>(static_cast<std::int64_t>((37.25 - offset) / period) - 1, 0);
        const std::vector<POINT> expected = Thinned(v, i0, i1, t, values);
        std::vector<POINT> buffer(4 * 700 + 100);
        CColumnThinner thinner;
        thinner.Begin(buffer.data(), buffer.size(), ExtremeOrder::kTopFirst);
        ReduceAnalogColumns(v.data(), i0, i1, t, values, thinner);
        const int n = thinner.Finish();
        ASSERT_EQ(static_cast<std::size_t>(n), expected.size());
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(buffer[i].x, expected[i].x) << i;
            EXPECT_EQ(buffer[i].y, expected[i].y) << i;
        }
        EXPECT_LE(n, 4 * (700 + 2));
    }
}

// The column of every sample straight from the conversion, t(i) = i x period + offset, against
// the runs' column ends found from the inverse mapping: windows reversed, starting before the
// samples or far into them, columns narrower and wider than a sample, and the runs handed over
// in pieces of odd sizes, so that a column is split between two of them.
TEST(ColumnReduction, RunsInPiecesGiveTheColumnsOfEachSample) {
    struct Case {
        double period, offset, start, end;
        int width, left;
        std::int64_t firstIndex;
        int piece;
    };
    const Case cases[] = {
        {1.0 / 102.4, 0.0, 100.0, 300.0, 997, 53, 10240, 4096},  // the live fast window
        {1.0 / 102.4, 0.0, 100.0, 300.0, 997, 53, 10239, 1},     // sample by sample
        {0.1, 0.0, 0.0, 100.0, 1000, 0, 0, 4095},                // edges right on samples
        {0.1, 0.05, 0.3, 100.3, 999, 7, 0, 33},                  // and half a sample off
        {3.0, 0.0, 0.0, 100.0, 997, 0, 0, 7},                    // samples wider than columns
        {0.0977, -3.1, 37.25, 537.25, 701, 10, 300, 4097},       // window after the first samples
        {0.7143, 0.37, -40.0, 200.0, 333, -20, 0, 100},          // window before the samples
        {0.013, 0.0, 300.0, 100.0, 640, 0, 7700, 999},           // reversed window
        {1.0 / 48000.0, 0.0, 1.0e5, 1.0e5 + 200.0, 1601, 0, 4800000000, 4096},  // late samples
    };
    std::mt19937 random(11);
    std::uniform_real_distribution<float> value(-1.2f, 1.2f);
    std::uniform_int_distribution<int> word(0, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.period << " " << c.offset << " " << c.start << " "
                                        << c.firstIndex << " " << c.piece);
        const ColumnTiming t{c.period, c.offset, c.start, c.end, c.width, c.left};
        const ColumnValues values{-1.0, 1.0, 301, 400};
        const std::int64_t n = 30000;
        std::vector<float> v(n);
        std::vector<std::uint16_t> w(n);
        for (std::int64_t i = 0; i < n; ++i) {
            v[i] = value(random);
            w[i] = static_cast<std::uint16_t>(word(random));
        }
        std::vector<POINT> expected(4 * n), got(4 * n);
        std::vector<WordColumn> expectedWords(n), gotWords(n);
        CColumnThinner one, bulk;
        one.Begin(expected.data(), expected.size(), ExtremeOrder::kTopFirst);
        bulk.Begin(got.data(), got.size(), ExtremeOrder::kTopFirst);
        CWordColumns oneWords, bulkWords;
        oneWords.Begin(expectedWords.data(), expectedWords.size());
        bulkWords.Begin(gotWords.data(), gotWords.size());
        for (std::int64_t k = 0; k < n; ++k) {
            int offset = 0, y = 0;
            const double time = static_cast<double>(c.firstIndex + k) * c.period + c.offset;
            ASSERT_TRUE(ValueToOffset(time, c.start, c.end, c.width, &offset));
            ASSERT_TRUE(ValueToOffset(v[k], values.min, values.max, values.height, &y));
            one.Add(c.left + offset, values.bottom - y);
            oneWords.Add(c.left + offset, w[k]);
        }
        for (std::int64_t k = 0; k < n; k += c.piece) {
            const std::int64_t m = std::min<std::int64_t>(c.piece, n - k);
            ReduceAnalogRun(v.data() + k, c.firstIndex + k, m, t, values, bulk);
            ReduceWordRun(w.data() + k, c.firstIndex + k, m, t, bulkWords);
        }
        const int count = one.Finish();
        ASSERT_EQ(bulk.Finish(), count);
        EXPECT_GT(count, 4);
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(got[i].x, expected[i].x) << i;
            ASSERT_EQ(got[i].y, expected[i].y) << i;
        }
        ASSERT_EQ(bulkWords.Count(), oneWords.Count());
        for (int i = 0; i < oneWords.Count(); ++i) {
            ASSERT_EQ(gotWords[i].x, expectedWords[i].x) << i;
            ASSERT_EQ(gotWords[i].first, expectedWords[i].first) << i;
            ASSERT_EQ(gotWords[i].last, expectedWords[i].last) << i;
            ASSERT_EQ(gotWords[i].any, expectedWords[i].any) << i;
            ASSERT_EQ(gotWords[i].all, expectedWords[i].all) << i;
        }
    }
}

TEST(ColumnReduction, ColumnOrderAndFullBuffer) {
    // One column: first 0.5, then up to 1, down to -1, last 0.
    const std::vector<float> v = {0.5f, 1.0f, -1.0f, 0.0f};
    ColumnTiming t{1.0, 0.0, 0.0, 100.0, 10, 0};
    ColumnValues values{-1.0, 1.0, 100, 100};
    std::vector<POINT> buffer(8);
    CColumnThinner thinner;
    thinner.Begin(buffer.data(), buffer.size(), ExtremeOrder::kTopFirst);
    ReduceAnalogColumns(v.data(), 0, 3, t, values, thinner);
    ASSERT_EQ(thinner.Finish(), 4);
    EXPECT_EQ(buffer[0].y, 25);
    EXPECT_EQ(buffer[1].y, 0);
    EXPECT_EQ(buffer[2].y, 100);
    EXPECT_EQ(buffer[3].y, 50);
    // A buffer too small for a column takes none; no window, no range: nothing.
    CColumnThinner small;
    small.Begin(buffer.data(), 3, ExtremeOrder::kTopFirst);
    ReduceAnalogColumns(v.data(), 0, 3, t, values, small);
    EXPECT_EQ(small.Finish(), 0);
    for (ColumnTiming bad :
         {ColumnTiming{1.0, 0.0, 5.0, 5.0, 10, 0}, ColumnTiming{1.0, 0.0, 0.0, 10.0, 0, 0}}) {
        thinner.Begin(buffer.data(), buffer.size(), ExtremeOrder::kTopFirst);
        ReduceAnalogColumns(v.data(), 0, 3, bad, values, thinner);
        EXPECT_EQ(thinner.Finish(), 0);
    }
    thinner.Begin(buffer.data(), buffer.size(), ExtremeOrder::kTopFirst);
    ReduceAnalogColumns(v.data(), 0, 3, t, ColumnValues{1.0, 1.0, 100, 100}, thinner);
    EXPECT_EQ(thinner.Finish(), 0);
}

TEST(ColumnReduction, WordColumnsCarryTheLevelBefore) {
    // Two samples per column; bit 0 rises in the second column's second sample.
    const std::vector<std::uint16_t> w = {0, 0, 0, 1, 1, 1};
    ColumnTiming t{1.0, 0.0, 0.0, 6.0, 3, 0};
    std::vector<WordColumn> storage(8);
    CWordColumns columns;
    columns.Begin(storage.data(), storage.size());
    ReduceWordColumns(w.data(), 0, 5, t, columns);
    ASSERT_EQ(columns.Count(), 3);
    std::vector<POINT> buffer(16);
    CColumnThinner thinner;
    thinner.Begin(buffer.data(), buffer.size(), ExtremeOrder::kBottomFirst);
    WordColumnsToPoints(columns, 1, 50, 40, thinner);  // set at 50, clear at 40
    ASSERT_EQ(thinner.Finish(), 12);
    const int expected[12] = {40, 40, 40, 40, 40, 50, 40, 50, 50, 50, 50, 50};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(buffer[i].y, expected[i]) << i;

    // Sample by sample the same columns come out.
    CWordColumns one;
    std::vector<WordColumn> storage2(8);
    one.Begin(storage2.data(), storage2.size());
    for (int i = 0; i < 6; ++i) {
        int x = 0;
        ASSERT_TRUE(SampleColumn(t, i, &x));
        one.Add(x, w[i]);
    }
    ASSERT_EQ(one.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(storage2[i].first, storage[i].first);
        EXPECT_EQ(storage2[i].any, storage[i].any);
        EXPECT_EQ(storage2[i].all, storage[i].all);
        EXPECT_EQ(storage2[i].last, storage[i].last);
    }
    // A step at a column boundary: the later column starts at the earlier level.
    const std::vector<std::uint16_t> step = {0, 0, 1, 1};
    CWordColumns edge;
    edge.Begin(storage.data(), storage.size());
    ReduceWordColumns(step.data(), 0, 3, ColumnTiming{1.0, 0.0, 0.0, 4.0, 2, 0}, edge);
    ASSERT_EQ(edge.Count(), 2);
    EXPECT_EQ(storage[1].first, 0);
    EXPECT_EQ(storage[1].any, 1);
    EXPECT_EQ(storage[1].all, 0);
}

}  // namespace
