// CFft2DGraph: the spectrum pane of a multi view (analysis type 5). It shows the one-sided
// power spectrum, or power spectral density, of one channel: of one frame at a time position,
// averaged over a time range or over the analysis-result files of the data folder, or live
// while monitoring (the newest samples, the data manager's real-time spectrum or the stored
// trigger waveforms). The multi view owns it; it reads the channel through the current data
// manager (graph context). User-interface thread; the monitor routines run while the caller
// holds "dtAccessMutext".
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "dsp/butterworth_filter.h"
#include "dsp/fft_transform.h"
#include "graph/core/graph_2d.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/spectrum/spectrum_graph_settings.h"

class CDataManager;
struct ChanData;
struct ChanInfo;
struct DataChannel;

// Messages to the host view.
constexpr UINT kMsgTimePosition = 0x409;  // wParam the time position, lParam the channel id
constexpr UINT kMsgTimeRange = 0x40a;     // wParam {timeBarOff, rangeStart, rangeEnd}

// One frame of a time-range average.
struct SpectrumFrame {
    float time = 0.0f;  // frame start, ms
    float overall = 0.0f;
    std::int32_t count = 0;   // lines + 1
    float* values = nullptr;  // the frame's lines, in the graph's frame store
};

// One spectrum of the per-trigger monitor averaging.
struct TriggerSpectrum {
    std::int32_t id = -1;  // trigger number of its waveform, -1 for an empty entry
    std::vector<float> values = std::vector<float>(CFftTransform::kMinCapacity, 0.0f);
};

class CFft2DGraph : public CGraph2D, public CGraphSettingsBlocks {
public:
    static constexpr int kMonitorMaxLines = 12800;

    CFft2DGraph(int paneLayout, int panePosition, CWnd* hostView);
    ~CFft2DGraph() override;

    std::span<BYTE> GetSettingsRecord() override;
    std::span<BYTE> GetOptionsBlock() override;

    bool IsDragging() override { return dragCursor != -1 || dragTimeBar != -1; }
    int LoadSettings(plat::File* file, const char* version) override;
    int SaveSettings(plat::File* file) override;
    void Draw(CDC* dc, int live) override;
    void DrawMarkers(CDC* dc, int flag) override;
    void Invalidate(int flags, int erase) override;
    void OnDataEvent(const DisplayNotice& notice) override;
    intptr_t HandleNotice(const DisplayNotice& notice) override;
    // The time position is the time axis's start.
    void SetTimePosition(double time) override { settings.timeAxis.position = time; }
    void BeginMonitor() override;
    void EndMonitor() override;
    void DrawMonitor(CDC* dc) override;

    // First-draw work: the first result.
    virtual void PrepareDraw(CDC* dc);
    // The result of recorded data: one frame at t0, or the range t0 .. t1; nothing while paused
    // or monitoring.
    virtual void Recalculate(double t0, double t1);
    virtual void ComputeFrameSpectrum(double t);
    // 1 when a new result exists.
    virtual int ComputeMonitorSpectrum();
    virtual void ComputeRangeFrames(double t0, double t1);
    // 0 peak hold, 1 arithmetic mean, 2 exponential mean.
    virtual void AverageFrames(int mode);
    virtual void WriteCsvConditions(const char* name, const char* unit, double rate, plat::File* file);
    // A file name without folder for the open data file; kinds 31 to 33 are pick-up lists and
    // 82 asks for ".OW". out holds at least 257 bytes.
    virtual char* BuildCsvFileName(char* out, int kind);
    // Fits both axes to the display spectrum; the axis painter supplies it.
    virtual void AutoScale() {}

    int FetchRealtimeSpectrum();
    int ComputeTriggerSpectra();
    // One monitor redraw's computation by the monitor averaging settings.
    void UpdateMonitorSpectrum();
    void ConvertToDisplay(const float* values, int count, double overallValue);
    double ConvertValue(double value, double frequency);
    // The dB reference of the channel; -1 when the channel or its record is missing.
    int GetDbReference(double* out);
    int FindMaxLine() const;
    int FrequencyToLine(double frequency) const;
    // rangeStart = t, rangeEnd = t + one frame, for an analog channel.
    void SetFrameTimeRange(double t);
    int CompareWithXRange(double value) const;
    void UpdateDbAdjustReadout();
    void ApplyDbAdjust();
    void UpdateSensitivityReadout();
    void ApplySensitivity();

    // Exports: 0, or -1 with the error record set.
    int WritePeakCsv(const char* path);
    int WriteSpectrumCsv(const char* path);
    void WriteCsvFileInfo(plat::File* file);
    char* BuildChannelCsvFileName(char* out, int channelId);
    int WriteAnalysisResult();
    // 0 maximum, 1 mean, 2 exponential over the readable analysis-result files.
    void CombineAnalysisFiles(int mode);

    int FrameSize() const { return static_cast<int>(settings.analysis.lines * 2.56); }

    SpectrumGraphSettings settings{};
    SpectrumPaneOptions options{};  // singleFrame and the two read-out switches
    std::int32_t computed = 0;
    std::int32_t paused = 0;
    std::int32_t monitorStarted = 0;
    std::int32_t dragCursor = -1;
    std::int32_t dragTimeBar = -1;
    std::int32_t keyCursor = -1;

    // The result set, replaced by every computation.
    std::int32_t busy = 0;
    std::int32_t resultLines = 0;
    std::int32_t frameSize = 0;
    double sampleRate = 0.0;
    std::int32_t resultCount = 0;
    std::vector<float> result;  // empty: no result
    float overall = 0.0f;
    double lineSpacing = 0.0;
    std::int32_t averagedCount = 0;
    std::int32_t displayCount = 0;
    std::vector<float> display;
    float displayOverall = 0.0f;

    std::vector<SpectrumFrame> frames;
    std::vector<float> frameStore;  // the lines of every frame, frame after frame
    std::vector<TriggerSpectrum> triggerHistory;
    std::int32_t historyLimit = 0;
    std::int32_t dbPeakLine = -1;
    std::int32_t sensitivityPeakLine = -1;
    double newDbReference = 0.0;
    double newSensitivity = 0.0;

private:
    struct Channel {
        CDataManager* manager = nullptr;
        ChanData* data = nullptr;
        ChanInfo* info = nullptr;
        DataChannel* channel = nullptr;
    };
    // Raises the busy flag for one computation and lowers it on every way out; a
    // computation that finds it raised does nothing.
    class BusyGuard {
    public:
        explicit BusyGuard(std::int32_t& busy) : busy_(busy), owner_(busy == 0) {
            if (owner_) busy_ = 1;
        }
        ~BusyGuard() {
            if (owner_) busy_ = 0;
        }
        BusyGuard(const BusyGuard&) = delete;
        BusyGuard& operator=(const BusyGuard&) = delete;
        bool Acquired() const { return owner_; }

    private:
        std::int32_t& busy_;
        bool owner_;
    };

    // The channel, its record and its data-file channel; false when one is missing or, with
    // analogOnly, when the channel is digital.
    bool LookUpChannel(Channel* out, bool analogOnly) const;
    // Line limit while monitoring, transform size and window; false when the frame does not
    // fit the transform.
    bool PrepareTransform(const Channel& channel);
    void ClearResult();
    void SetResultMembers(const Channel& channel, bool allocate);
    // The power or density lines of frame (N samples, overwritten) into out; the overall.
    double FrameSpectrum(float frame[], float out[]);
    // The samples to frame: the DC-cut copy when asked, else the channel's own.
    const float* RecordedSamples(const Channel& channel);
    void RecalculateCurrent();
    void RecalculateSingleFrameTimes();
    void FollowTimeRange(double start, double end);
    void SendHostMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void RedrawAfterChange();
    void RebuildAxes();
    void ApplyAveraging(const DisplayNotice& notice);
    void CancelAveraging();
    intptr_t ExportCsv(const DisplayNotice& notice, bool spectrum, bool recalculate);
    int WriteCsv(const char* path, bool spectrum);
    void DefaultSettings();

    CFftTransform transform_{CFftTransform::kMinCapacity};
    CButterworthFilter filter_;
    std::vector<float> dcCut_;  // the DC-cut copy of the channel during a computation
    std::vector<float> frame_;
};

// The factory's constructor of the FFT-2D pane.
CGraph2D* CreateFft2DGraph(int paneLayout, int panePosition, CWnd* hostView);
