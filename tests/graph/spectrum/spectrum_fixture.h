// A data manager with channels built by hand for the FFT-2D pane's tests: recorded samples of
// an analog channel (1000 Hz unless told), optionally a digital channel, made the graphs'
// current data manager while the fixture lives; and the application settings of the pane.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "graph/core/fake_host.h"
#include "graph/core/graph_context.h"
#include "graph/spectrum/fft2d_graph.h"
#include "manager/monitor_fixture.h"

namespace spectrumtest {

constexpr int kAnalog = 1;  // channel ids
constexpr int kDigital = 2;
constexpr int kMissing = 99;

// The test signal: a DC part and three tones, not all on a line.
inline float Signal(int i) {
    const double pi = 3.14159265358979323846;
    return static_cast<float>(0.8 + 1.5 * std::sin(2 * pi * 5.25 * i / 64) +
                              0.6 * std::cos(2 * pi * 12 * i / 64 + 0.3) +
                              0.2 * std::sin(2 * pi * 20.5 * i / 64));
}

// A data manager whose open data file is named by the test.
class TestManager : public CLxDataManager {
public:
    char* GetDataFileName(char* buffer) override {
        fileName.copy(buffer, fileName.size());
        buffer[fileName.size()] = '\0';
        return buffer;
    }
    double GetDataLength() override { return dataLength; }
    std::string fileName = "TEST_0001_M001.MXD";
    double dataLength = 2000.0;  // ms
};

struct Fixture {
    explicit Fixture(int samples, double rate = 1000.0, bool withDigital = false) {
        std::vector<mvxtest::MonitorChannel> channels(1);
        channels[0].id = kAnalog;
        channels[0].capacity = samples;
        channels[0].rate = rate;
        if (withDigital) {
            mvxtest::MonitorChannel digital;
            digital.id = kDigital;
            digital.capacity = samples;
            digital.signal = 1;
            digital.rate = rate;
            channels.push_back(digital);
        }
        mvxtest::BuildMonitorBlock(dm, channels);
        float* values = Data().Values();
        for (int i = 0; i < samples; ++i) values[i] = Signal(i);
        previous = SetGraphDataManager(&dm);
        SetGraphAppSettings(GraphAppSettings{});
        graph.settings().analysis.channel = kAnalog;
        graph.settings().analysis.lines = 25;  // frames of 64 samples
    }
    ~Fixture() {
        SetGraphDataManager(previous);
        SetGraphAppSettings(GraphAppSettings{});
    }
    ChanData& Data() { return *dm.GetChanData(dm.FindChanData(kAnalog)); }
    DataChannel& Channel() {
        ChanData& d = Data();
        return *dm.GetDataChannel(d.fileIndex, d.dChanIndex);
    }
    // A pane of 800 x 300 pixels with a display spectrum of `lines` values of `spacing` Hz
    // given by the test, so that the first draw computes nothing; its plot is
    // {132, 18, 620, 276} (488 x 258 pixels).
    void UseDisplay(int lines, double spacing, float (*value)(int)) {
        UseDisplay(graph, lines, spacing, value);
    }
    static void UseDisplay(CFft2DGraph& g, int lines, double spacing, float (*value)(int)) {
        g.SetRect(RECT{0, 0, 800, 300});
        std::vector<float> display(static_cast<std::size_t>(lines) + 1, 0.0f);
        for (int k = 0; k < lines; ++k) display[k] = value(k);
        g.analysis().ShowSpectrum(std::move(display), lines, spacing);
    }
    void SetApp(void (*change)(GraphAppSettings&)) {
        GraphAppSettings s = GetGraphAppSettings();
        change(s);
        SetGraphAppSettings(s);
    }

    TestManager dm;
    CDataManager* previous = nullptr;
    graphtest::FakeHost host;  // records what the graph sends it
    CFft2DGraph graph{0, 0, &host};
};

// Each value within a small part of the largest reference value (float spectra).
inline void ExpectSpectrum(const float* actual, int count, const std::vector<double>& expected,
                           double relative = 2e-5) {
    ASSERT_EQ(count, static_cast<int>(expected.size()));
    double peak = 0.0;
    for (double v : expected) peak = std::max(peak, std::fabs(v));
    for (int k = 0; k < count; ++k) EXPECT_NEAR(actual[k], expected[k], relative * peak) << "line " << k;
}

}  // namespace spectrumtest
