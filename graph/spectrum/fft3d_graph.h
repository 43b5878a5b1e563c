// CFft3DGraph: the view graph of view type 2, the waterfall of one channel's short-time
// spectra. The time panel on the left, the spectrum panel at the bottom and the waterfall box
// top right; the spectra are computed on the first draw after a change (the short-time list)
// and drawn back to front. It owns its settings record (saved after the view record), the list
// and the work buffers. User-interface thread.
#pragma once

#include <span>
#include <vector>

#include "dsp/butterworth_filter.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/spectrum_graph_settings.h"
#include "graph/core/view_graph.h"
#include "graph/spectrum/short_time_spectrum_list.h"

class CFft3DGraph : public CViewGraph, public CGraphSettingsBlocks {
public:
    CFft3DGraph(const char* name, BYTE flags, CWnd* hostView);

    std::span<BYTE> GetSettingsRecord() override;
    int LoadSettings(plat::File* file, const char* version, const ViewRecord& record) override;
    int SaveSettings(plat::File* file) override;
    void Draw(CDC* dc, int live) override;
    void OnDataEvent(const DisplayNotice& notice) override;
    intptr_t HandleNotice(const DisplayNotice& notice) override;
    void SetTimePosition(double time) override;
    double GetTimePosition() override { return settings_.timeAxis.position; }
    double GetTimeStep() override;
    void DrawDemoMark(CDC* dc) override;

    // The power and display lists of the current data, computed again.
    virtual void Recalculate();

    SpectrumGraphSettings& settings() { return settings_; }
    const CShortTimeSpectrumList& spectra() const { return list_; }
    bool computed() const { return computed_ != 0; }
    // Test access: the memory limit of the spectrum lists.
    void SetListMemoryLimit(std::uint64_t bytes) { memoryLimit_ = bytes; }

    // The layout of the three panels and the waterfall box.
    struct Layout {
        RECT base, time, spectrum, waterfall, front, back;
    };
    Layout GetLayout() const;

private:
    void DrawPanelFrame(CDC* dc, const RECT& r);
    void DrawWaterfallFrame(CDC* dc, const Layout& l);
    void DrawSpectrumPanelTrace(CDC* dc, const Layout& l);
    void DrawLevelHistories(CDC* dc, const Layout& l);
    // Settings that came in: held to what can be drawn, then computed again.
    void SettingsChanged();

    SpectrumGraphSettings settings_;
    CShortTimeSpectrumList list_;
    CButterworthFilter acFilter_;
    std::vector<float> filtered_;
    std::vector<POINT> pointBuffer_;
    std::vector<POINT> waterfallPoints_;
    std::int32_t computed_ = 0;
    std::int32_t busy_ = 0;
    std::uint64_t memoryLimit_ = ShortTimeSpectrumParams{}.memoryLimit;
};

CViewGraph* CreateFft3DGraph(const char* name, int paneLayout, BYTE flags, CWnd* hostView);
