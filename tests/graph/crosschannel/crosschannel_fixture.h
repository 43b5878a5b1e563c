// Channels built by hand for the cross-channel panes' tests: analog channels of given lengths
// and rates, filled by the test, made the graphs' current data manager while the fixture lives.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "graph/core/display_notice.h"
#include "graph/core/graph_context.h"
#include "manager/lx_data_manager.h"
#include "manager/monitor_fixture.h"
#include "platform/recording_dc.h"
#include "support/recording_dc_query.h"

namespace crosstest {

inline DisplayNotice Notice(UINT code, WPARAM w = 0, LPARAM l = 0) {
    DisplayNotice n;
    n.code = code;
    n.wParam = w;
    n.lParam = l;
    return n;
}

// A mouse message at (x, y) of the host window, as the view relays it.
inline DisplayNotice Mouse(UINT code, int x, int y) {
    return Notice(code, 0,
                  static_cast<LPARAM>((static_cast<std::uint32_t>(y) << 16) | static_cast<std::uint16_t>(x)));
}

struct ChannelSpec {
    int id;
    int samples;
    double rate = 1000.0;
};

// A data manager whose open data file, data folder and data length the test may name (files
// named after them are written); what is left unnamed is the manager's own.
class NamedManager : public CLxDataManager {
public:
    char* GetDataFileName(char* buffer) override {
        if (fileName.empty()) return CLxDataManager::GetDataFileName(buffer);
        fileName.copy(buffer, fileName.size());
        buffer[fileName.size()] = '\0';
        return buffer;
    }
    char* GetDataFolder(char* buffer) override {
        if (dataFolder.empty()) return CLxDataManager::GetDataFolder(buffer);
        dataFolder.copy(buffer, dataFolder.size());
        buffer[dataFolder.size()] = '\0';
        return buffer;
    }
    double GetDataLength() override {
        return dataLength >= 0.0 ? dataLength : CLxDataManager::GetDataLength();
    }
    std::string fileName;
    std::string dataFolder;
    double dataLength = -1.0;  // ms; below 0 the manager's own
};

struct Fixture {
    explicit Fixture(const std::vector<ChannelSpec>& specs) {
        std::vector<mvxtest::MonitorChannel> channels;
        for (const ChannelSpec& spec : specs) {
            mvxtest::MonitorChannel c;
            c.id = spec.id;
            c.capacity = spec.samples;
            c.rate = spec.rate;
            channels.push_back(c);
        }
        mvxtest::BuildMonitorBlock(dm, channels);
        previous = SetGraphDataManager(&dm);
        SetGraphAppSettings(GraphAppSettings{});
    }
    ~Fixture() {
        SetGraphDataManager(previous);
        SetGraphAppSettings(GraphAppSettings{});
    }
    float* Samples(int id) { return dm.GetChanData(dm.FindChanData(id))->Values(); }
    void Fill(int id, float (*value)(int), int count) {
        float* v = Samples(id);
        for (int i = 0; i < count; ++i) v[i] = value(i);
    }

    NamedManager dm;
    CDataManager* previous = nullptr;
};

// Deterministic white noise in -1 .. 1.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<double>(state_) / 2147483648.0 - 1.0);
    }

private:
    std::uint32_t state_;
};

// The circular correlation coefficient of frames x and y at lag tau, straight from its sum:
// (1/N) sum x'[m] y'[(m - tau) mod N] over the mean-free frames scaled to unit energy, times N.
inline double DirectCorrelation(const float* x, const float* y, int n, int tau) {
    auto prepare = [n](const float* in) {
        double mean = 0.0;
        for (int i = 0; i < n; ++i) mean += in[i];
        mean /= n;
        std::vector<double> out(static_cast<std::size_t>(n));
        double energy = 0.0;
        for (int i = 0; i < n; ++i) {
            out[i] = in[i] - mean;
            energy += out[i] * out[i];
        }
        for (double& v : out) v /= std::sqrt(energy);
        return out;
    };
    const std::vector<double> a = prepare(x), b = prepare(y);
    double sum = 0.0;
    for (int m = 0; m < n; ++m) sum += a[m] * b[((m - tau) % n + n) % n];
    return sum;
}

}  // namespace crosstest
