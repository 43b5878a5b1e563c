// The cross-spectrum and FRF panes: their record and loader, the two plots on the recording
// DC, the geometry, the axes and the side controls, the notices and their registration.
#include "graph/crosschannel/cross_spectrum_graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "graph/core/graph_family.h"
#include "graph/core/notice_codes.h"
#include "graph/crosschannel/crosschannel_fixture.h"
#include "manager/view_types.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"
#include "platform/recording_dc.h"
#include "support/recording_dc_query.h"
#include "support/temp_dir.h"

namespace {

using crosstest::Fixture;

// Used for the test tones and for turning the expected 0.6 rad into degrees.
constexpr double kPi = 3.14159265358979323846;
// A pane whose plot is 300 pixels high with the range bar hidden (12-pixel rows).
constexpr RECT kView{0, 0, 800, 342};

using mvxtest::CallsOf;
using mvxtest::GridLines;
using mvxtest::TextSet;

// The red traces (the default pen), not the inverted marks of the first pick-up.
std::vector<const mvxtest::DcCall*> Traces(const CRecordingDC& dc) {
    return mvxtest::Traces(dc, RGB(255, 0, 0));
}

// Pointers travel in wParam as plain integers, so what they point to has to live until
// HandleNotice or OnMessage has returned.
DisplayNotice Notice(UINT code, WPARAM w = 0, LPARAM l = 0) {
    DisplayNotice n;
    n.code = code;
    n.wParam = w;
    n.lParam = l;
    return n;
}

// Copying bytes allows offsets that are not aligned for T, such as the colour at 184 + 35 = 219.
// There is no bounds check: `at` plus the size of T must stay inside the string.
template <class T>
void Put(std::string& bytes, std::size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// Channel 1 = 1.5 sin and channel 2 = 0.8 sin(+0.6) on 64 Hz, 1 Hz lines at 1024 Hz.
struct SineFixture : Fixture {
    SineFixture() : Fixture({{1, 8192, 1024.0}, {2, 8192, 1024.0}}) {
        for (int i = 0; i < 8192; ++i) {
            Samples(1)[i] = static_cast<float>(1.5 * std::sin(2 * kPi * 64 * i / 1024));
            Samples(2)[i] = static_cast<float>(0.8 * std::sin(2 * kPi * 64 * i / 1024 + 0.6));
        }
    }
};

// The default time is sample 4096, the middle of SineFixture's 8192 samples, where a centred frame
// fits. Tests that want no result pass 0, and tests that want another size call SetRect again
// afterwards.
void Pair(CCrossSpectrumGraph& g, double t = 4000.0) {
    g.settings().analysis.channel = 1;
    g.settings().analysis.inputChannel = 2;
    g.settings().analysis.window = 0;
    g.SetTimePosition(t);
    g.SetRect(kView);
}

TEST(CrossSpectrumGraph, NewPanesStartWithTheirRecordByteForByte) {
    // The record starts as zeros, so each byte the code below does not set is checked to be zero
    // too.
    std::string expected(1821, '\0');
    // The end is ten divisions of the step: 10 x 100 = 1000 for frequency and 10 x 0.1 = 1 for
    // magnitude.
    auto axis = [&](std::size_t at, double end, double step) {
        Put<double>(expected, at + 12, end);
        Put<double>(expected, at + 20, step);
        Put<std::int32_t>(expected, at + 28, 10);
    };
    axis(8, 1000.0, 100.0);
    axis(60, 1.0, 0.1);
    axis(112, 1000.0, 100.0);
    // The name field lies between offsets 4 and 35, so it has 31 bytes. It is copied without a
    // terminator because the zeroed string already supplies one.
    auto line = [&](std::size_t at, std::int32_t state, std::uint32_t colour, std::int32_t width,
                    std::int32_t level, const char* name) {
        Put<std::int32_t>(expected, at, state);
        std::memcpy(expected.data() + at + 4, name, std::strlen(name));
        Put<std::uint32_t>(expected, at + 35, colour);
        Put<std::int32_t>(expected, at + 43, width);
        Put<std::int32_t>(expected, at + 55, level);
    };
    line(184, 0, 0x0000FF, 1, 1, "");
    const std::uint32_t colours[8] = {0x0000FF, 0x00FF00, 0xFF0000, 0x0080FF,
                                      0xFF00FF, 0xFFFF00, 0x800000, 0x008000};
    // The eight entries are 79 bytes apart and end at 271 + 8 x 79 = 903, where the next line
    // record starts. The first two differ from the others in state and level.
    for (int i = 0; i < 8; ++i) line(271 + 79 * i, i < 2 ? 0 : 1, colours[i], 1, i < 2 ? 0 : 1, "");
    line(903, 0, 0x0000FF, 2, 1, "FFT frame");
    line(1486, 0, 0xFF0000, 2, 1, "Range");
    // Pairs of byte offset and value for the remaining integers that are not zero; 994, for
    // example, holds the 400 lines. Offset 1002, the unit, is not listed, so a new pane starts
    // with unit 0.
    const std::pair<std::size_t, std::int32_t> words[] = {
        {168, 1},   {180, 1},  {263, 1},  {982, 1},   {986, 1},  {994, 400}, {998, 1},
        {1010, 10}, {1150, 1}, {1162, 2}, {1166, 10}, {1298, 1}, {1310, 2},  {1314, 10},
        {1446, 1},  {1565, 1}, {1569, 1}, {1573, 1},  {1577, 2}, {1589, 1},  {1741, 1},
    };
    for (const auto& [at, value] : words) Put<std::int32_t>(expected, at, value);
    Put<float>(expected, 1014, 100.0f);
    // Both kinds must start from the same bytes. The kind is not stored in the record but given to
    // the constructor.
    for (bool transfer : {false, true}) {
        CCrossSpectrumGraph g(0, 0, nullptr, transfer);
        EXPECT_EQ(g.GetAnalysisType(), transfer ? kAnalysisTransferFunction : kAnalysisCrossSpectrum);
        const std::span<BYTE> record = g.GetSettingsRecord();
        ASSERT_EQ(record.size(), 1821u);
        for (std::size_t i = 0; i < 1821; ++i)
            ASSERT_EQ(record[i], static_cast<BYTE>(expected[i])) << "byte " << i << " of " << transfer;
        EXPECT_EQ(+g.options().singleFrame, 1);
    }
}

// The length that is read depends on the version text: 870 bytes for 1.00i, 1525 for 1.00j, 1821
// for 1.02g and later letters. The file with 1525 bytes marked 1.01a is too short for its version
// and gives -1. A unit of -1 in the table means that the unit is not checked.
TEST(CrossSpectrumGraph, LoadingFollowsTheVersionAndTheRmsRuleOfTheCrossSpectrum) {
    struct Row {
        const char* version;
        std::size_t bytes;
        int result;
        int crossUnit, frfUnit;  // a 1821-byte record's unit 2 after loading
    } rows[] = {
        {"1.02h", 1821, 0, 5, 2},   {"1.02g", 1821, 0, 5, 2},    {"1.02i", 1821, 0, 2, 2},
        {"1.00j", 1525, 0, -1, -1}, {"1.01a", 1525, -1, -1, -1}, {"1.05\x83\xC0", 870, 0, -1, -1},
        {"1.00i", 870, 0, -1, -1},
    };
    for (const Row& row : rows) {
        for (bool transfer : {false, true}) {
            std::string bytes(row.bytes, '\0');
            // Unit 2 becomes 5 for a cross spectrum saved as 1.02h or earlier, and stays 2 from
            // 1.02i on. An FRF keeps it in both cases, as a ratio reads the same in either unit.
            if (row.bytes == 1821) Put<std::int32_t>(bytes, 1002, 2);
            mvxtest::TempDir dir;
            const std::string path = dir.File("pane.bin");
            ASSERT_TRUE(mvxtest::WriteBytes(path, bytes));
            CCrossSpectrumGraph g(0, 0, nullptr, transfer);
            plat::File file;
            ASSERT_TRUE(file.Open(path, "rb"));
            EXPECT_EQ(g.LoadSettings(&file, row.version), row.result) << row.version;
            const int unit = transfer ? row.frfUnit : row.crossUnit;
            if (unit >= 0) {
                // The unary plus hands gtest a copy. Its macros bind their arguments by reference,
                // which does not work for a field that a packed record may place at an unaligned
                // address.
                EXPECT_EQ(+g.settings().analysis.unit, unit) << row.version << transfer;
            }
        }
    }
    // The placeholder panes of earlier builds saved 1821 zero bytes.
    {
        mvxtest::TempDir dir;
        const std::string path = dir.File("placeholder.bin");
        ASSERT_TRUE(mvxtest::WriteBytes(path, std::string(1821, '\0')));
        CCrossSpectrumGraph g(0, 0, nullptr);
        CCrossSpectrumGraph fresh(0, 0, nullptr);
        plat::File file;
        ASSERT_TRUE(file.Open(path, "rb"));
        EXPECT_EQ(g.LoadSettings(&file, "2.00a"), 0);
        // An all-zero record would mean axes without length or divisions. Loading one must
        // therefore succeed and still leave the pane's defaults in place, compared here with a
        // pane that loaded nothing.
        EXPECT_EQ(std::memcmp(g.GetSettingsRecord().data(), fresh.GetSettingsRecord().data(), 1821), 0);
    }
    mvxtest::TempDir dir;
    const std::string path = dir.File("saved.bin");
    CTransferFunctionGraph g(0, 0, nullptr);
    g.settings().analysis.lines = 1600;
    {
        // The inner scope closes the file, so its buffered bytes are on disk before it is read
        // back.
        plat::File file;
        ASSERT_TRUE(file.Open(path, "wb"));
        EXPECT_EQ(g.SaveSettings(&file), 0);
    }
    const std::string saved = mvxtest::ReadBytes(path);
    ASSERT_EQ(saved.size(), 1821u);
    // Saving writes the current record itself, with no header or conversion, including the line
    // count that was changed above.
    EXPECT_EQ(std::memcmp(saved.data(), g.GetSettingsRecord().data(), 1821), 0);
}

TEST(CrossSpectrumGraph, EachDisplayModePaintsItsPlots) {
    SineFixture f;
    // Mode 0 shows the magnitude, mode 1 the phase and mode 2 both, so mode 2 has two traces and
    // its title names neither quantity.
    struct Row {
        int mode;
        std::size_t traces;
        const char* crossTitle;
        const char* frfTitle;
    } rows[] = {
        {0, 1, "ｸﾛｽｽﾍﾟｸﾄﾗﾑ(Mag", "FRF(Gain"},
        {1, 1, "ｸﾛｽｽﾍﾟｸﾄﾗﾑ(Phase", "FRF(Phase"},
        {2, 2, "ｸﾛｽｽﾍﾟｸﾄﾗﾑ", "FRF"},
    };
    for (const Row& row : rows) {
        for (bool transfer : {false, true}) {
            CCrossSpectrumGraph g(0, 0, nullptr, transfer);
            Pair(g);
            g.settings().graphType = row.mode;
            CRecordingDC dc;
            g.Draw(&dc, 0);
            ASSERT_EQ(g.Result().count, 401);
            RECT plot;
            g.GetPlotRect(&plot);
            ASSERT_EQ(plot.bottom - plot.top, 300);
            const RECT m = g.GetMagnitudePlotRect(), p = g.GetPhasePlotRect();
            // The 300 rows are split into 100 for the phase on top, a gap of 3, and 197 for the
            // magnitude below.
            if (row.mode == 2) {
                EXPECT_EQ(p.top, plot.top);
                EXPECT_EQ(p.bottom, plot.top + 100);
                EXPECT_EQ(m.top, plot.top + 103);
                EXPECT_EQ(m.bottom, plot.bottom);
            }
            EXPECT_EQ(Traces(dc).size(), row.traces) << row.mode;
            std::multiset<int> filledTops;
            // Fills as wide as the plot are taken as plot backgrounds. A multiset keeps
            // duplicates, so painting the same background twice would fail as well.
            for (const auto* call : CallsOf(dc, "FillSolidRect"))
                if (call->rect.left == plot.left && call->rect.right == plot.right + 1)
                    filledTops.insert(call->rect.top);
            const std::multiset<int> shown =
                row.mode == 2 ? std::multiset<int>{p.top, m.top} : std::multiset<int>{plot.top};
            EXPECT_EQ(filledTops, shown) << row.mode;
            const std::set<std::string> texts = TextSet(dc);
            // The degree label stands for the phase axis and "1.0000" for the end of the magnitude
            // axis. Each must be missing when its plot is not shown.
            EXPECT_EQ(texts.count("-180ﾟ"), row.mode != 0 ? 1u : 0u);
            EXPECT_EQ(texts.count("1.0000"), row.mode != 1 ? 1u : 0u);
            std::string title = transfer ? row.frfTitle : row.crossTitle;
            // resize brings the title to exactly 20 bytes: a shorter one is padded with blanks and
            // a longer one is cut, to match the text as drawn.
            title.resize(20, ' ');
            EXPECT_EQ(texts.count(title), 1u) << row.mode;
            EXPECT_TRUE(texts.count("0Hz") && texts.count("1kHz"));
            // The phase plot's grid: -90, 0 and +90 degrees.
            if (row.mode == 2) {
                std::set<int> rows;
                for (const auto* call : GridLines(dc))
                    if (call->points[0].y == call->points[1].y && call->points[0].y <= p.bottom)
                        rows.insert(p.bottom - call->points[0].y);
                EXPECT_EQ(rows, (std::set<int>{25, 50, 75}));
            }
        }
    }
}

TEST(CrossSpectrumGraph, TracesReachTheirValuesOnTheAxes) {
    SineFixture f;
    CCrossSpectrumGraph g(0, 0, nullptr);
    Pair(g);
    g.settings().graphType = 2;
    g.settings().ampAxis.end = 2.0;
    g.settings().ampAxis.perDiv = 0.2;
    g.settings().freqAxis.end = 128.0;
    g.settings().freqAxis.perDiv = 12.8;
    CRecordingDC dc;
    g.Draw(&dc, 0);
    const auto traces = Traces(dc);
    ASSERT_EQ(traces.size(), 2u);
    const RECT m = g.GetMagnitudePlotRect(), p = g.GetPhasePlotRect();
    // The phase trace comes first (the magnitude trace is drawn first but lies lower).
    const auto* phase = traces[0]->points.front().y <= p.bottom ? traces[0] : traces[1];
    const auto* magnitude = phase == traces[0] ? traces[1] : traces[0];
    const int w = m.right - m.left;
    // The division by Hz per pixel and the cut to an integer follow the expected rounding of the
    // pane; rounding to the nearest pixel could be off by one column.
    auto column = [&](double hz) { return m.left + static_cast<int>(hz / (128.0 / w)); };
    // Lines 0 .. 129: one beyond the axis end.
    EXPECT_EQ(magnitude->points.front().x, column(0));
    EXPECT_EQ(magnitude->points.back().x, column(129));
    int top = m.bottom;
    for (const POINT& pt : magnitude->points) top = std::min(top, static_cast<int>(pt.y));
    // 1.2 on an axis of 2.0 over 197 pixels is 118.2, so the peak must lie 118 pixels above the
    // bottom. The smallest y is the highest point because y grows downward.
    EXPECT_EQ(top, m.bottom - static_cast<int>(1.2 / (2.0 / (m.bottom - m.top))));  // 1.5 x 0.8
    bool atPhase = false;
    // The phase axis starts at -180 degrees: (34.4 + 180) / 3.6 is about 59.5, so the point is
    // expected 59 pixels above the bottom, give or take one.
    const int want = p.bottom - static_cast<int>((0.6 * 180 / kPi + 180) / (360.0 / (p.bottom - p.top)));
    for (const POINT& pt : phase->points)
        atPhase = atPhase || (pt.x == column(64) && std::abs(pt.y - want) <= 1);
    EXPECT_TRUE(atPhase);
}

TEST(CrossSpectrumGraph, ThousandsOfLinesKeepFourPointsAColumnAndANarrowPeak) {
    // 3200 lines at 8192 Hz: 2.56 Hz lines; one line stands out.
    Fixture f({{1, 32768, 8192.0}, {2, 32768, 8192.0}});
    crosstest::Noise noise(4);
    for (int i = 0; i < 32768; ++i) {
        const float tone = static_cast<float>(std::sin(2 * kPi * 1001 * i / 8192.0));  // on line 1001
        // The tone is far above the 0.01 noise and in both channels, so its line has a magnitude
        // near 1 x 1 = 1, just about the end of the axis.
        f.Samples(1)[i] = 0.01f * noise.Next() + tone;
        f.Samples(2)[i] = f.Samples(1)[i];
    }
    CCrossSpectrumGraph g(0, 0, nullptr);
    Pair(g, 2000.0);
    g.settings().analysis.lines = 3200;
    g.settings().analysis.window = 0;
    g.settings().freqAxis.end = 8192.0;
    g.settings().freqAxis.perDiv = 819.2;
    // This replaces the rectangle set in Pair. On 400 pixels about eight lines in ten or more
    // share columns, so the trace has to be thinned out.
    g.SetRect(RECT{0, 0, 712, 342});  // a 400-pixel plot
    CRecordingDC dc;
    g.Draw(&dc, 0);
    const auto traces = Traces(dc);
    ASSERT_EQ(traces.size(), 1u);
    RECT m = g.GetMagnitudePlotRect();
    ASSERT_EQ(m.right - m.left, 400);
    std::map<int, int> perColumn;
    int top = m.bottom;
    for (const POINT& pt : traces[0]->points) {
        ++perColumn[pt.x];
        top = std::min(top, static_cast<int>(pt.y));
    }
    // Thinning must limit the points in a column, and the check after it shows that this did not
    // cost the peak, which is a single line wide.
    for (const auto& [x, n] : perColumn) EXPECT_LE(n, 4) << x;
    const auto& v = g.Result().values;
    // The search stops at `count`, since the vector may be longer than the valid part of the
    // result.
    const float peak = *std::max_element(v.begin(), v.begin() + g.Result().count);
    ASSERT_GT(peak, 0.99f);
    // The axis ends at 1.0 over 300 pixels, so one pixel is 1/300. The highest point drawn must be
    // the largest computed value, not a mean of its column.
    EXPECT_EQ(top, m.bottom - static_cast<int>(peak / (1.0 / 300)));
}

TEST(CrossSpectrumGraph, LogarithmicAxesGridLabelsAndLeaveOutZeroHertz) {
    SineFixture f;
    CCrossSpectrumGraph g(0, 0, nullptr);
    Pair(g);
    g.settings().freqAxis.scale = 1;
    g.settings().freqAxis.position = 10.0;
    g.settings().freqAxis.end = 1000.0;
    // On a logarithmic axis perDiv holds the number of decades: 2 for 10 to 1000 Hz, and 3 for
    // 0.001 to 1 below.
    g.settings().freqAxis.perDiv = 2.0;
    g.settings().ampAxis.scale = 1;
    g.settings().ampAxis.position = 0.001;
    g.settings().ampAxis.end = 1.0;
    g.settings().ampAxis.perDiv = 3.0;
    CRecordingDC dc;
    g.Draw(&dc, 0);
    const RECT m = g.GetMagnitudePlotRect();
    const int w = m.right - m.left;
    std::set<int> columns;
    for (const auto* call : GridLines(dc))
        if (call->points[0].x == call->points[1].x) columns.insert(call->points[0].x - m.left);
    std::set<int> expected;
    // Each decade takes half the width. In the first one j starts at 2 because j = 1 would be 10
    // Hz, the left edge: 20 Hz lies at 0.301 x w / 2.
    for (int d = 0; d < 2; ++d)
        for (int j = (d == 0 ? 2 : 1); j <= 9; ++j)
            expected.insert(static_cast<int>((std::log10(j * std::pow(10.0, d) * 10.0) - 1.0) * (w / 2.0)));
    EXPECT_EQ(columns, expected);  // 20 .. 90, 100 .. 900 Hz; none on the 10 Hz edge
    const std::set<std::string> texts = TextSet(dc);
    EXPECT_TRUE(texts.count("1E-3") && texts.count("1E+0") && texts.count("10Hz") && texts.count("1kHz"));
    const auto traces = Traces(dc);
    ASSERT_EQ(traces.size(), 1u);
    for (const POINT& pt : traces[0]->points) EXPECT_GE(pt.x, m.left - w);  // no point for 0 Hz
}

TEST(CrossSpectrumGraph, PixelsFrequenciesAndLines) {
    SineFixture f;
    CCrossSpectrumGraph g(0, 0, nullptr);
    g.SetRect(kView);
    const RECT m = g.GetMagnitudePlotRect();
    EXPECT_DOUBLE_EQ(g.PixelToXValue(m.left), 0.0);
    // Pixels outside the plot give the value at the nearer edge, so a drag that leaves the plot
    // still yields a value on the axis.
    EXPECT_DOUBLE_EQ(g.PixelToXValue(m.right + 50), 1000.0);
    EXPECT_DOUBLE_EQ(g.PixelToYValue(m.bottom), 0.0);
    EXPECT_DOUBLE_EQ(g.PixelToYValue(m.top - 5), 1.0);
    g.settings().freqAxis.scale = 1;
    g.settings().freqAxis.position = 1.0;
    g.settings().freqAxis.end = 1000.0;
    g.settings().freqAxis.perDiv = 3.0;
    // Half of three decades above 1 Hz is 10^1.5 = 31.6 Hz, the geometric and not the arithmetic
    // middle.
    EXPECT_NEAR(g.PixelToXValue((m.left + m.right) / 2), 31.6, 0.5);

    EXPECT_EQ(g.FrequencyToLine(25.0), -1);  // no result yet
    Pair(g);
    g.settings().analysis.lines = 100;  // 10.24 Hz lines would not do: 10 Hz at 2560 Hz
    // A second fixture is made while the first still lives, and its 2560 Hz channels are the ones
    // computed here: 100 lines need 256 points, so the step is 10 Hz.
    Fixture ten({{1, 8192, 2560.0}, {2, 8192, 2560.0}});
    g.computation().ComputeFrame(1500.0);
    ASSERT_DOUBLE_EQ(g.Result().step, 10.0);
    const std::pair<double, int> cases[] = {{25.0, 2}, {20.0, 2}, {-5.0, 0}, {0.0, 0}, {5000.0, 100}};
    for (const auto& [hz, line] : cases) EXPECT_EQ(g.FrequencyToLine(hz), line) << hz;
}

TEST(CrossSpectrumGraph, ZoomAndAutoScaleOfBothAxes) {
    SineFixture f;
    struct Row {
        const char* what;
        int xScale, yScale;
        double low, high;  // Hz, or the values the result holds
        double start, end, perDiv;
        bool yAxis;
    } rows[] = {
        {"linear X zoom 0 .. 730 Hz", 0, 0, 0.0, 730.0, 0.0, 800.0, 80.0, false},
        {"log X zoom 20 .. 3000 Hz", 1, 0, 20.0, 3000.0, 10.0, 10000.0, 3.0, false},
    };
    for (const Row& row : rows) {
        CCrossSpectrumGraph g(0, 0, nullptr);
        Pair(g);
        SpectrumAxis& x = g.settings().freqAxis;
        x.scale = row.xScale;
        x.position = row.xScale ? 1.0 : 0.0;
        x.end = row.xScale ? 10000.0 : 1000.0;
        x.perDiv = row.xScale ? 4.0 : 100.0;
        x.divisions = row.xScale ? 4 : 10;
        const RECT m = g.GetMagnitudePlotRect();
        // The inverse of the pane's pixel conversion. ceil makes the pixel stand at or just above
        // the wanted frequency. The logarithmic case needs no offset, as that axis starts at 1 Hz,
        // whose logarithm is 0.
        auto pixel = [&](double hz) {
            const int w = m.right - m.left;
            return row.xScale ? m.left + static_cast<int>(std::ceil(std::log10(hz) * w / 4.0))
                              : m.left + static_cast<int>(std::ceil(hz * w / 1000.0));
        };
        RECT r{pixel(row.low), m.top + 10, pixel(row.high), m.bottom - 10};
        g.HandleNotice(Notice(kNoticeZoomToRect, reinterpret_cast<WPARAM>(&r)));
        // The zoomed range is widened to round limits: 730 Hz needs 73 per division, which becomes
        // 80 and ends at 800; 20 to 3000 Hz grows to the whole decades from 10 to 10000.
        EXPECT_NEAR(+x.position, row.start, 1e-9) << row.what;
        EXPECT_NEAR(+x.end, row.end, 1e-6) << row.what;
        EXPECT_DOUBLE_EQ(+x.perDiv, row.perDiv) << row.what;
        // The query tells whether there is a zoom to go back to. One step back must restore the
        // old division and leave nothing more to undo.
        EXPECT_EQ(g.HandleNotice(Notice(kNoticeZoomQuery)), 1);
        g.HandleNotice(Notice(kNoticeZoomBack));
        EXPECT_EQ(g.HandleNotice(Notice(kNoticeZoomQuery)), 0);
        EXPECT_DOUBLE_EQ(+x.perDiv, row.xScale ? 4.0 : 100.0);
    }
    // In mode 2 a rectangle over the phase plot zooms nothing.
    CCrossSpectrumGraph g(0, 0, nullptr);
    Pair(g);
    g.settings().graphType = 2;
    const RECT p = g.GetPhasePlotRect();
    RECT r{p.left + 10, p.top + 10, p.left + 100, p.bottom - 10};
    g.HandleNotice(Notice(kNoticeZoomToRect, reinterpret_cast<WPARAM>(&r)));
    EXPECT_DOUBLE_EQ(+g.settings().freqAxis.end, 1000.0);
    EXPECT_EQ(g.HandleNotice(Notice(kNoticeZoomQuery)), 0);

    // Auto-scale: a logarithmic X over 5 kHz keeps the six decades under 10 kHz; a linear
    // magnitude axis from -37.5 to 12 takes steps of 5.
    Fixture wide({{1, 32768, 12800.0}, {2, 32768, 12800.0}});
    for (int i = 0; i < 32768; ++i) {
        wide.Samples(1)[i] = static_cast<float>(std::sin(i * 0.3));
        wide.Samples(2)[i] = wide.Samples(1)[i];
    }
    CCrossSpectrumGraph a(0, 0, nullptr);
    Pair(a, 1000.0);
    a.settings().freqAxis.scale = 1;
    a.settings().ampAxis.scale = 1;
    a.computation().ComputeFrame(1000.0);  // 401 lines of 12.5 Hz: 5012.5 Hz
    a.HandleNotice(Notice(kNoticeAutoscale));
    // The last line, 5012.5 Hz, lies under 10^4, and six decades below that is 0.01 Hz.
    EXPECT_NEAR(+a.settings().freqAxis.position, 0.01, 1e-12);
    EXPECT_NEAR(+a.settings().freqAxis.end, 10000.0, 1e-6);
    EXPECT_DOUBLE_EQ(+a.settings().freqAxis.perDiv, 6.0);
    EXPECT_GT(+a.settings().ampAxis.end, 0.0);
    // The axis is made anew, which also sets its type back to linear before the second auto-scale.
    a.settings().freqAxis = SpectrumAxis{};
    SetSpectrumAxis(a.settings().freqAxis, 0.0, 1000.0, 100.0);
    a.HandleNotice(Notice(kNoticeAutoscale));
    // 5012.5 Hz over ten divisions asks for 501.25 each, which is raised to the next round step,
    // 800.
    EXPECT_DOUBLE_EQ(+a.settings().freqAxis.perDiv, 800.0);  // 5012.5 Hz over 10 divisions
    EXPECT_DOUBLE_EQ(+a.settings().freqAxis.end, 8000.0);
}

TEST(CrossSpectrumGraph, LinearAutoScaleSnapsTheLowestValueTowardZero) {
    Fixture f({{1, 8192, 1024.0}, {2, 8192, 1024.0}});
    CCrossSpectrumGraph g(0, 0, nullptr);
    Pair(g);
    g.settings().ampAxis.scale = 0;
    // A result of -37.5 .. 12 as the dB display would hold it.
    CrossChannelResult& d = g.computation().display();
    // The vector has four elements but the result three. The values are written straight into the
    // display, as no recording would give exactly these limits.
    d.values = {-37.5f, 3.0f, 12.0f, 0.0f};
    d.count = 3;
    d.step = 1.0;
    g.HandleNotice(Notice(kNoticeAutoscale));
    // The span of 49.5 over ten divisions gives 4.95, rounded up to 5. The start -37.5 is cut to
    // -35, the multiple of 5 nearer to zero, and ten steps from there reach 15, which still holds
    // the 12.
    EXPECT_DOUBLE_EQ(+g.settings().ampAxis.perDiv, 5.0);
    EXPECT_DOUBLE_EQ(+g.settings().ampAxis.position, -35.0);
    EXPECT_DOUBLE_EQ(+g.settings().ampAxis.end, 15.0);
}

TEST(CrossSpectrumGraph, SideControlsScaleTheAxesAndDbFixesTheMagnitudeAxis) {
    SineFixture f;
    CWnd host;
    ASSERT_TRUE(host.Create("host", 0, kView, nullptr));
    // The pane gets a parent window and index 2 here, both needed further down: the controls are
    // children of the host, and messages are told apart by the index.
    CCrossSpectrumGraph g(0, 2, &host);
    Pair(g);
    g.settings().analysis.unit = 4;
    g.settings().ampAxis.scale = 1;
    // The printer comes first to show that drawing on it creates no controls; they appear with the
    // first drawing on a screen DC.
    CRecordingDC printer(DC_KIND_PRINTER);
    g.Draw(&printer, 0);
    EXPECT_EQ(g.XScaleCombo(), nullptr);
    EXPECT_EQ(+g.settings().ampAxis.scale, 0);  // dB is shown on a linear axis
    CRecordingDC screen;
    g.Draw(&screen, 0);
    ASSERT_NE(g.YTypeCombo(), nullptr);
    EXPECT_EQ(g.YTypeCombo()->GetDlgCtrlID(), 5132);
    EXPECT_EQ(g.XScaleCombo()->GetDlgCtrlID(), 5122);
    // With dB the magnitude axis is fixed to linear, so its type control shows the linear entry
    // and is disabled. It becomes usable again once the unit is changed back.
    EXPECT_FALSE(g.YTypeCombo()->IsWindowEnabled());
    EXPECT_EQ(g.YTypeCombo()->GetCurSel(), 0);
    g.settings().analysis.unit = 0;
    g.HandleNotice(Notice(kNoticeParametersChanged));
    g.Draw(&screen, 0);
    ASSERT_NE(g.YTypeCombo(), nullptr);
    EXPECT_TRUE(g.YTypeCombo()->IsWindowEnabled());

    // Messages of the side controls carry the pane index in the high word and the view type in the
    // low word, so panes of one view can share the same control codes.
    const WPARAM mine = (2u << 16) | kViewMulti;
    // Linear X, step 50 from 120: 100 .. 600.
    g.settings().freqAxis.position = 120.0;
    CComboBox* xScale = g.XScaleCombo();
    for (int i = 0; i < xScale->GetCount(); ++i)
        if (xScale->GetItemData(i) == 50u) xScale->SetCurSel(i);
    // The start of 120 is brought down to a multiple of the new step, 100, and ten steps of 50
    // then end at 600.
    g.OnMessage(Notice(SideControlCode(5120), mine));
    EXPECT_DOUBLE_EQ(+g.settings().freqAxis.position, 100.0);
    EXPECT_DOUBLE_EQ(+g.settings().freqAxis.end, 600.0);
    // A spin value of +1 moves the axis down by one step, from 100 to 50. The same message with
    // index 1 must leave this pane alone.
    g.OnMessage(Notice(SideControlCode(5110), mine, 1));
    EXPECT_DOUBLE_EQ(+g.settings().freqAxis.position, 50.0);
    g.OnMessage(Notice(SideControlCode(5110), (1u << 16) | kViewMulti, 1));  // another pane's
    EXPECT_DOUBLE_EQ(+g.settings().freqAxis.position, 50.0);
    // X to logarithmic: 1 .. 1000 Hz over 3 decades; the same type again changes nothing.
    auto* xType = dynamic_cast<CComboBox*>(host.GetDlgItem(5117));
    ASSERT_NE(xType, nullptr);
    xType->SetCurSel(1);
    g.OnMessage(Notice(SideControlCode(5115), mine));
    EXPECT_EQ(+g.settings().freqAxis.scale, 1);
    EXPECT_DOUBLE_EQ(+g.settings().freqAxis.position, 1.0);
    EXPECT_DOUBLE_EQ(+g.settings().freqAxis.end, 1000.0);
    EXPECT_EQ(g.XScaleCombo()->GetCount(), 6);
    // The odd start of 2.0 serves as a marker: if choosing the current type again reset the axis,
    // it would go back to 1.
    g.settings().freqAxis.position = 2.0;
    g.OnMessage(Notice(SideControlCode(5115), mine));
    EXPECT_DOUBLE_EQ(+g.settings().freqAxis.position, 2.0);
    // The Y type: logarithmic 0.001 .. 1.
    g.YTypeCombo()->SetCurSel(1);
    g.OnMessage(Notice(SideControlCode(5130), mine));
    EXPECT_EQ(+g.settings().ampAxis.scale, 1);
    EXPECT_DOUBLE_EQ(+g.settings().ampAxis.position, 0.001);
    // On a logarithmic axis one spin step is a decade, so -1 raises the start from 0.001 to 0.01.
    g.OnMessage(Notice(SideControlCode(5125), mine, -1));
    EXPECT_DOUBLE_EQ(+g.settings().ampAxis.position, 0.01);
}

TEST(CrossSpectrumGraph, AutoScaleWithoutAResultKeepsTheFrequencyAxis) {
    SineFixture f;
    CCrossSpectrumGraph g(0, 0, nullptr);
    Pair(g, 0.0);  // a centred frame at 0 ms does not fit: no result
    const double ampEnd = g.settings().ampAxis.end;
    g.HandleNotice(Notice(kNoticeParametersChanged));
    ASSERT_EQ(g.Result().count, 0);
    EXPECT_DOUBLE_EQ(+g.settings().freqAxis.end, 1000.0);
    EXPECT_DOUBLE_EQ(+g.settings().ampAxis.end, ampEnd);  // auto-scale waits for a result
}

TEST(CrossSpectrumGraph, APrintedPaneDrawsBothPlotsOnItsOwnBackground) {
    SineFixture f;
    CCrossSpectrumGraph g(0, 0, nullptr);
    Pair(g);
    g.settings().graphType = 2;
    g.SetCharSize(SIZE{6, -12});  // the printer's y axis points up
    // Top is greater than bottom here, in keeping with the negative character height, so this test
    // covers the geometry with the y axis reversed.
    g.SetRect(RECT{0, 342, 800, 0});
    CRecordingDC printer(DC_KIND_PRINTER);
    g.Draw(&printer, 0);
    EXPECT_EQ(Traces(printer).size(), 2u);
    // Only the two plots are filled (beside the pane's edges): no label cell.
    RECT plot;
    g.GetPlotRect(&plot);
    int areas = 0;
    for (const auto* call : CallsOf(printer, "FillSolidRect")) {
        // Fills up to two units thin are edges and not areas. What is left must be the two plot
        // backgrounds.
        if (call->rect.right - call->rect.left <= 2 || call->rect.bottom - call->rect.top <= 2) continue;
        ++areas;
        EXPECT_EQ(call->rect.left, plot.left);
    }
    EXPECT_EQ(areas, 2);
    EXPECT_EQ(TextSet(printer).count("180ﾟ"), 1u);
}

TEST(CrossSpectrumGraph, SettingsNoticeComputesAndScalesOnce) {
    SineFixture f;
    CCrossSpectrumGraph g(0, 0, nullptr);
    // A centred frame at 0 ms would not fit, so getting a result proves that the frame was taken
    // from rangeStart instead.
    Pair(g, 0.0);
    // Following a T-Y graph's range (notice 10 not ignored), the frame is at the range start.
    g.settings().rangeStart = 4000.0;
    g.HandleNotice(Notice(kNoticeParametersChanged));
    ASSERT_EQ(g.Result().count, 401);
    // The first auto-scale sets this flag itself, which is what keeps later notices from changing
    // an axis the user has adjusted.
    EXPECT_EQ(+g.settings().autoScaleOff, 1);
    EXPECT_NEAR(g.Result().values[64], 1.2, 1e-3);
    const double end = g.settings().ampAxis.end;
    EXPECT_GE(end, 1.2);
    g.settings().ampAxis.perDiv = 0.5;
    g.HandleNotice(Notice(kNoticeParametersChanged));
    // The end is still derived from the division, 10 x 0.5 = 5. A second auto-scale would have
    // replaced the 0.5.
    EXPECT_DOUBLE_EQ(+g.settings().ampAxis.end, 5.0);  // ten divisions, no second auto-scale
    char kind[8] = {};
    g.HandleNotice(Notice(kNoticeKindName, reinterpret_cast<WPARAM>(kind)));
    EXPECT_STREQ(kind, "CRS");
    CTransferFunctionGraph frf(0, 1, nullptr);
    frf.HandleNotice(Notice(kNoticeKindName, reinterpret_cast<WPARAM>(kind)));
    EXPECT_STREQ(kind, "FRF");
}

TEST(CrossSpectrumGraph, AveragingOverAFrameCountSetsTheRange) {
    SineFixture f;
    CCrossSpectrumGraph g(0, 0, nullptr);
    Pair(g);
    g.settings().rangeStart = 1000.0;
    // A copy is edited and handed over by pointer, so the pane's own settings change through the
    // notice alone.
    SpectrumAveraging averaging = g.settings().rangeAveraging;
    averaging.mode = 1;
    averaging.overlap = 50;
    averaging.frameCount = 4;
    g.HandleNotice(Notice(kNoticeAveragingApply, reinterpret_cast<WPARAM>(&averaging)));
    EXPECT_EQ(+g.options().singleFrame, 0);
    // Four frames of 1024 samples with a hop of 512 span 3 x 512 + 1024 = 2560 samples. With one
    // more sample that is about 2501 ms, so the range ends near 3501 ms.
    EXPECT_DOUBLE_EQ(+g.settings().rangeEnd, 1000.0 + (512.0 * 3 + 1024 + 1) * 1000.0 / 1024.0);
    EXPECT_EQ(g.Result().averagedFrameCount, 4);
    averaging.mode = 0;  // not an average of these panes
    g.HandleNotice(Notice(kNoticeAveragingApply, reinterpret_cast<WPARAM>(&averaging)));
    // Mode 0 must clear the four-frame result rather than leave it on display under settings it
    // does not belong to.
    EXPECT_EQ(g.Result().count, 0);
}

// The "ｶｰｿﾙ　ｼﾝｸﾛ" switch alone decides whether a frequency record moves the pickups, whatever
// the frequency axis shows.
TEST(CrossSpectrumGraph, CursorSyncFollowsItsSwitchNotTheAxisType) {
    SineFixture f;
    struct Case {
        std::int32_t syncOff, logAxis;
        double expected;  // pickup 0 after a record at 64.4 Hz
    };
    for (const Case& c : {Case{0, 0, 64.0}, {0, 1, 64.0}, {1, 0, -1.0}, {1, 1, -1.0}}) {
        CCrossSpectrumGraph g(0, 0, nullptr);
        Pair(g);
        CRecordingDC dc;
        // Drawing computes the result, which the notice needs to turn a frequency into a line.
        g.Draw(&dc, 0);
        ASSERT_GT(g.Result().count, 64);
        // -1 marks an untouched pickup, so a record that is ignored can be told from one that was
        // applied.
        g.settings().pickup[0].position = -1.0;
        g.settings().cursorSyncOff = c.syncOff;
        g.settings().freqAxis.scale = c.logAxis;
        CursorSyncRecord r;
        r.valid = kCursorSyncFrequency;
        r.count = 1;
        // The slots are set to -1 and the first is then pointed at pickup 0, so the record moves
        // one pickup and names no other.
        for (int& i : r.index) i = -1;
        r.index[0] = 0;
        r.position[0] = 64.4;
        g.HandleNotice(Notice(kNoticeCursorSync, reinterpret_cast<WPARAM>(&r)));
        EXPECT_EQ(+g.settings().pickup[0].position, c.expected) << c.syncOff << " " << c.logAxis;
    }
}

TEST(CrossSpectrumGraph, RegisteredKindsBuildTheirPanes) {
    for (int kind : {kAnalysisTransferFunction, kAnalysisCrossSpectrum}) {
        const GraphKindDescriptor* d = GraphFamilies().FindPane(kind);
        ASSERT_NE(d, nullptr) << kind;
        ASSERT_NE(d->createPane, nullptr) << kind;
        // createPane returns a raw pointer that the caller owns, so it goes straight into a
        // unique_ptr.
        std::unique_ptr<CGraph2D> pane(d->createPane(0, 0, nullptr));
        EXPECT_EQ(pane->GetAnalysisType(), kind);
        // Both kinds are built on the same class and are told apart by IsTransfer, so a factory
        // registered under the wrong kind would fail here.
        auto* graph = dynamic_cast<CCrossSpectrumGraph*>(pane.get());
        ASSERT_NE(graph, nullptr);
        EXPECT_EQ(graph->IsTransfer(), kind == kAnalysisTransferFunction);
    }
}

}  // namespace
