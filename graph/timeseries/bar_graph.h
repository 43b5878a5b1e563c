// CBarGraph: the view graph of view type 1. The measured channels of the LX condition as
// vertical bars, 16 or 32 to a page, with name, unit, range limits and alarm condition around
// each bar; live values while monitoring (alarm colour, one beep per pass with an alarm, peak
// hold), otherwise each channel's sample at the stored time position of the open data. A combo
// above the bars (control 5400, a child of the host view) selects the page.
// It reads the data manager of the graph context; it owns its settings block, font and combo.
// User-interface thread only; CopyMonitor runs while the frame holds "dtAccessMutext" and keeps
// the live values, the DrawMonitor after it draws them without the lock.
//
// Its members by file: bar_graph.cpp: settings, the page combo, the bar records and their
// layout, notices and the time position; bar_graph_drawing.cpp: drawing (frames, texts, level
// marks, bars, peak lines, recorded values) and the live display.
#pragma once

#include <memory>
#include <string>

#include "graph/core/notice_codes.h"
#include "graph/core/view_graph.h"
#include "graph/timeseries/bar_graph_settings.h"
#include "platform/gdi_object.h"

class CComboBox;
class CDataManager;

// The page combo's control id (its selection change reaches the graph as kNoticeBarPageChanged).
constexpr UINT kBarPageComboId = 5400;

// One bar of the current page; channelId -1 marks an empty slot.
struct BarRecord {
    int channelId = -1;
    int chanDataIndex = -1;
    std::string name;
    std::string unit;
    int signal = 0;  // 0 analog
    double upper = 1.0;
    double lower = 0.0;
    int zeroFlag = 0;      // 1: zero lies strictly inside the range
    int alarmFlag = 1;     // 0: alarm on
    int alarmHighLow = 1;  // -1: at or below the level, on a low bit
    double alarmLevel = 0.0;
    int alarmBit = 0;
    int peakStarted = 0;
    float peakMax = 0.0f;
    float peakMin = 0.0f;
};

// The rectangles of one slot, in drawing order.
struct BarCellLayout {
    RECT label{};
    RECT value{};
    RECT alarmText{};  // used with 16 per page only
    RECT unit{};
    RECT upperLimit{};
    RECT frame{};
    RECT lowerLimit{};
    RECT markers{};
};

// "first - last" of page p with n channels a page.
std::string FormatBarPageText(int page, int n);
// The highest channel index of the data manager's measured channel data; -1 for none.
int HighestMeasuredChannelIndex(CDataManager* dm);

class CBarGraph : public CViewGraph {
public:
    CBarGraph(BYTE flags, CWnd* hostView);
    ~CBarGraph() override;

    RECT* GetPlotRect(RECT* rect) override;
    int LoadSettings(plat::File* file, const char* version, const ViewRecord& record) override;
    int SaveSettings(plat::File* file) override;
    void Draw(CDC* dc, int live) override;
    void DrawMarkers(CDC* dc, int flag) override;
    int OnMessage(const DisplayNotice& notice) override;
    void OnDataEvent(const DisplayNotice& notice) override;
    intptr_t HandleNotice(const DisplayNotice& notice) override;
    void SetTimePosition(double time) override;
    double GetTimePosition() override { return settings_.timePosition; }
    bool CopyMonitor(CDC* dc) override;
    void DrawMonitor(CDC* dc) override;
    // At the top right of the whole graph, above the bars (the plot's corner is a bar's label).
    void DrawDemoMark(CDC* dc) override;

    BarGraphSettings& GetSettings() { return settings_; }
    const BarRecord& GetBar(int slot) const { return bars_[slot]; }
    const BarCellLayout& GetCell(int slot) const { return cells_[slot]; }
    int GetPageCount() const { return pageCount_; }
    CComboBox* GetPageCombo() const { return combo_.get(); }
    const RECT& GetComboRect() const { return comboRect_; }

private:
    void Initialize();
    void FillPageCombo();
    void SelectPageCombo();
    void BuildBarRecords();
    int FindModuleChannel(int module, int index);
    void LayoutBars();
    void DrawStaticTexts(CDC* dc);
    void DrawBarFrames(CDC* dc);
    void DrawLevelMarkers(CDC* dc);
    void DrawRecordedValues(CDC* dc);
    // One cell's live values as the last copy found them.
    struct LiveCell {
        bool present = false;
        bool analog = false;
        float value = 0.0f;
        float peakMaxInput = 0.0f;
        float peakMinInput = 0.0f;
        unsigned word = 0;
        int decimals = 0;
    };
    void CopyMonitorValues();
    void DrawMonitorValues(CDC* dc);
    void DrawBar(CDC* dc, double value, const BarRecord& bar, const RECT& frame, COLORREF color);
    void DrawChannelPeakLines(CDC* dc, double maximum, double minimum, const BarRecord& bar,
                              const RECT& frame, COLORREF color);
    // The row of a value in a bar frame; false when the range or the frame has no extent.
    bool ValueRow(const BarRecord& bar, const RECT& frame, double value, int* row) const;
    // The channel record of a bar; null for an empty slot or a record that has gone.
    const struct ChanInfo* FindBarChanInfo(const BarRecord& bar) const;
    bool IsBusy() const;
    int ChannelsPerPage() const { return BarChannelsPerPage(settings_); }

    BarGraphSettings settings_;
    int pageCount_ = 1;
    CFont font_;
    std::unique_ptr<CComboBox> combo_;
    bool initialized_ = false;
    RECT lastPlot_{};
    BarRecord bars_[kBarSlotCount];
    RECT comboRect_{};
    BarCellLayout cells_[kBarSlotCount];
    LiveCell live_[kBarSlotCount];
    bool liveChannelPeaks_ = false;
    bool liveCopied_ = false;
};
