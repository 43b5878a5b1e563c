// A recorded run-up in a data manager for the tracking panes: 4096 Hz, 20 s, 600 -> 6000 rpm
// unless the test names another;
// ch1 the rotation as analog pulses (4 a turn), ch2 orders 1 to 3 of amplitude 1.0, 0.5 and
// 0.25, ch3 the rpm as a signal, ch4 a tacho marker in bit 0 of its marks (4 a turn). The data
// and analysis managers are the graphs' current ones while the fixture lives.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/condition/after_info.h"
#include "data/files/data_file_header.h"
#include "data/util/channel_id.h"
#include "data/util/error_info.h"
#include "dsp/analysis/analysis_manager.h"
#include "dsp/run_up.h"
#include "graph/core/graph_context.h"
#include "graph/tracking/track_graph_settings.h"
#include "manager/lx_data_manager.h"
#include "manager/monitor_fixture.h"
#include "manager/pulse_resampling.h"
#include "platform/recording_dc.h"
#include "support/recording_dc_query.h"

namespace tracktest {

inline constexpr int kTacho = 1, kSignal = 2, kRpm = 3, kMarker = 4;

// A data manager whose open data file is named by the test.
class RunUpManager : public CLxDataManager {
public:
    char* GetDataFileName(char* buffer) override {
        fileName.copy(buffer, fileName.size());
        buffer[fileName.size()] = '\0';
        return buffer;
    }
    std::string fileName = "T001_00003_M001.MXD";
};

struct RunUpFixture {
    explicit RunUpFixture(const RunUp& r = RunUp{4096.0, 20.0, 600.0, 6000.0}) : run(r) {
        std::vector<mvxtest::MonitorChannel> channels;
        for (int id : {kTacho, kSignal, kRpm, kMarker}) {
            mvxtest::MonitorChannel c;
            c.id = id;
            c.capacity = run.Count();
            c.rate = run.rate;
            c.subType = id == kMarker ? 1 : 0;
            channels.push_back(c);
        }
        mvxtest::BuildMonitorBlock(dm, channels);
        dm.SetStateFlags(kStateConditionOpen | kStateDataOpen);
        Fill(kTacho, run.Tacho(4.0));
        Fill(kSignal, run.Orders({1.0, 0.5, 0.25}));
        std::vector<float> rpm(static_cast<std::size_t>(run.Count()));
        for (int i = 0; i < run.Count(); ++i) rpm[i] = static_cast<float>(run.Rpm(i / run.rate));
        Fill(kRpm, rpm);
        const std::vector<float> tacho = run.Tacho(4.0);
        ChanData* marker = dm.GetChanData(dm.FindChanData(kMarker));
        for (int i = 0; i < run.Count(); ++i) marker->markBits.get()[i] = tacho[i] > 0.5f ? 1 : 0;
        previousData = SetGraphDataManager(&dm);
        previousAnalysis = SetGraphAnalysisManager(&analysis);
        SetGraphAppSettings(GraphAppSettings{});
    }
    ~RunUpFixture() {
        SetGraphDataManager(previousData);
        SetGraphAnalysisManager(previousAnalysis);
        SetGraphAppSettings(GraphAppSettings{});
    }
    void Fill(int id, const std::vector<float>& values) {
        float* v = dm.GetChanData(dm.FindChanData(id))->Values();
        for (std::size_t i = 0; i < values.size(); ++i) v[i] = values[i];
    }

    // A constant-bandwidth order analysis of ch2 against ch1: 1000 .. 3000 rpm by 100, orders to
    // 10 at resolution 1, 400 lines, Hanning, 0-P, DC included.
    static TrackGraphSettings OrderSettings() {
        TrackGraphSettings s;
        InitTrackGraphSettings(s, TrackVariant::kConstantBandwidth);
        s.analysisChannel = kSignal;
        s.rotationUnit = 0;
        s.rangeStart = 1000.0;
        s.rangeEnd = 3000.0;
        s.rangeStep = 100.0;
        s.fftLines = 400;
        s.windowKind = 1;
        s.amplitudeType = 1;
        s.weighting = 0;
        s.dcIncluded = 1;
        s.maxOrder = 10.0f;
        s.orderResolution = 1;
        s.orderPeakWidth = 3;
        s.rotationSource.channel = kTacho;
        s.rotationSource.threshold = 0.5;
        s.rotationSource.edge = 3;
        s.rotationSource.pulsesPerRev = 4.0;
        s.rotationSource.inputKind = 0;
        s.rotationSource.smoothing = 0;
        return s;
    }

    // The same analysis as a frequency one: the frequency graphs' X axis (0 .. 1000 Hz) over
    // the rotation steps start .. end by step.
    static TrackGraphSettings FrequencySettings(double start, double end, double step) {
        TrackGraphSettings s = OrderSettings();
        TrackGraphSettings defaults;
        InitTrackGraphSettings(defaults, TrackVariant::kFrequency);
        s.xAxis = defaults.xAxis;
        s.rangeStart = start;
        s.rangeEnd = end;
        s.rangeStep = step;
        return s;
    }

    // A constant-ratio analysis of a resampled-data record: 1000 .. 3000 rpm by 100, orders at
    // resolution 2, 0-P.
    static TrackGraphSettings RatioSettings(std::int32_t resampled) {
        TrackGraphSettings s = OrderSettings();
        InitTrackGraphSettings(s, TrackVariant::kConstantRatio);
        s.analysisChannel = resampled;
        s.rangeStart = 1000.0;
        s.rangeEnd = 3000.0;
        s.rangeStep = 100.0;
        s.orderResolution = 2;
        s.amplitudeType = 1;
        return s;
    }

    const RunUp run;
    RunUpManager dm;
    CAnalysisManager analysis;
    CDataManager* previousData = nullptr;
    CAnalysisManager* previousAnalysis = nullptr;
};

// The time at which the run-up has made `turns` turns.
inline double TimeAtTurns(const RunUp& run, double turns) {
    const double a = (run.rpm1 - run.rpm0) / 60.0 / (2.0 * run.seconds), b = run.rpm0 / 60.0;
    return (-b + std::sqrt(b * b + 4.0 * a * turns)) / (2.0 * a);
}

// A resampled-data record of the run-up added through the data manager: `perTurn` analytic
// angle points a turn of orders 1 to 3 (1.0, 0.5, 0.25) of ch2, pulses from ch1; its channel id.
// With `growing`, order 1's amplitude is rpm / 6000 instead.
inline std::int32_t AddResampledRunUp(RunUpFixture& f, float maxOrder = 25.0f, int perTurn = 64,
                                      bool growing = false) {
    const double amplitude[] = {1.0, 0.5, 0.25};
    const int turns = static_cast<int>(f.run.Turns(f.run.seconds)) - 1;
    std::vector<double> x;
    std::vector<float> y;
    for (int j = 0; j < turns * perTurn; ++j) {
        const double turn = static_cast<double>(j) / perTurn;
        x.push_back(TimeAtTurns(f.run, turn));
        double v = 0.0;
        for (int k = 0; k < 3; ++k) {
            const double a = k == 0 && growing ? f.run.Rpm(x.back()) / 6000.0 : amplitude[k];
            v += a * std::sin(2.0 * M_PI * (k + 1) * turn);
        }
        y.push_back(static_cast<float>(v));
    }
    RotationPulseInfo pulse;
    pulse.pulseChannel = kTacho;
    ResampledChanInfo chan;
    chan.resampChannel = MakeChannelId(2, 0);
    chan.srcChanIndex = kSignal;
    chan.maxOrder = maxOrder;
    ResampledChanDesc desc;
    desc.samplingRate = f.run.rate;
    f.dm.AddResampledPoints(x.data(), y.data(), static_cast<int>(x.size()), chan.resampChannel, pulse, chan,
                            desc);
    return chan.resampChannel;
}

// The run-up's ch2 taken at the angle points of ch1's pulses by the program's own resampling run
// (as Data > ﾘｻﾝﾌﾟﾘﾝｸﾞ does on a recording), its files written into `folder`: the record's channel
// id, or -1 when the run fails.
inline std::int32_t ResampleRecordedRunUp(RunUpFixture& f, const char* folder, float maxOrder) {
    f.dm.SetDataFolder(folder);
    AfterInfo& after = *f.dm.GetAfterInfo();
    RotationPulseInfo pulse;
    pulse.pulseChannel = kTacho;
    pulse.pulseLevel = 0.5;
    pulse.pulsePerRev = 4.0;
    ReplaceRotationPulses(after, &pulse, 1);
    ResampledChanInfo chan;
    chan.resampChannel = MakeChannelId(2, 0);
    chan.srcChanIndex = kSignal;
    chan.acFlag = 1;
    chan.maxOrder = maxOrder;
    ReplaceResampledChans(after, &chan, 1);
    ErrorInfo error;
    CAnalysisManager resampling;
    return RunPulseResampling(f.dm, resampling, PulseResamplingOptions{}, error) == 0 ? chan.resampChannel
                                                                                      : -1;
}

// The first text drawn inside each rectangle without its padding, "" where none is: the items
// of an information block.
inline std::vector<std::string> FirstTextsIn(const CRecordingDC& dc, const std::vector<RECT>& rects) {
    std::vector<std::string> out;
    for (const RECT& r : rects) {
        const std::vector<std::string> texts = mvxtest::TextsIn(dc, r);
        out.push_back(texts.empty() ? std::string() : mvxtest::Trimmed(texts.front()));
    }
    return out;
}

}  // namespace tracktest
