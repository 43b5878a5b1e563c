// The base of every tracking pane: it owns the pane's TrackGraphSettings and TrackDisplayOptions,
// saves and loads the record with the views, lends both to the settings dialog and the parameter
// copy, and can draw that the graph cannot be shown. A Campbell pane adds its CampbellSettings.
// The 3-D views hold the same record. User-interface thread only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "graph/core/graph_pane.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/view_graph.h"
#include "graph/tracking/track_graph_settings.h"

#pragma pack(push, 1)
// The answer to the time-range query: one 40-byte record, as every graph family gives it.
struct TrackTimeRangeAnswer {
    std::int32_t word = 0;
    double startMs = 0.0;
    double endMs = 0.0;
    BYTE reserved[20] = {};
};
#pragma pack(pop)
static_assert(sizeof(TrackTimeRangeAnswer) == 40);

inline constexpr const char* kTrackNotAvailableText = "このグラフは表示できません";

class CTrackGraphBase : public CGraphPane, public CGraphSettingsBlocks {
public:
    int LoadSettings(plat::File* file, const char* version) override;
    int SaveSettings(plat::File* file) override;
    // The plot starts a row lower while the range bar is shown above it (not while monitoring).
    RECT* GetPlotRect(RECT* rect) override;
    // The selected range as times: the steps' times where the graph has steps, else the data.
    const TrackTimeRangeAnswer& FillTimeRangeAnswer();

    // The setters copy only: the notices that follow them recompute and redraw.
    virtual void SetSettings(const TrackGraphSettings* settings);
    virtual TrackGraphSettings* GetSettings() { return &settings_; }
    virtual void SetDisplayOptions(const TrackDisplayOptions* options);
    virtual TrackDisplayOptions* GetDisplayOptions() { return &displayOptions_; }
    virtual void DrawNotAvailable(CDC* dc);

    std::span<BYTE> GetSettingsRecord() override;
    std::span<BYTE> GetOptionsBlock() override;

    TrackVariant GetVariant() const { return variant_; }

protected:
    CTrackGraphBase(int paneLayout, int panePosition, int analysisType, CWnd* hostView);
    // The time-range query, which every tracking pane answers.
    const void* PaneRangeRecord() override { return &FillTimeRangeAnswer(); }
    // The time (ms) of the graph's step for a rotation value; false without steps.
    virtual bool StepTimeOfValue(double value, double* timeMs) { return false; }

    TrackGraphSettings settings_;
    TrackDisplayOptions displayOptions_;

private:
    TrackVariant variant_;
    TrackTimeRangeAnswer timeRangeAnswer_;
};

// A Campbell pane: the tracking record, then its CampbellSettings, in the views.
template <class Base>
class CTrackCampbellBase : public Base {
public:
    template <class... Extra>
    CTrackCampbellBase(int paneLayout, int panePosition, int analysisType, CWnd* hostView, Extra&&... extra)
        : Base(paneLayout, panePosition, analysisType, hostView, std::forward<Extra>(extra)...) {
        InitCampbellSettings(GetCampbellSettings());
    }
    int LoadSettings(plat::File* file, const char* version) override {
        const int result = Base::LoadSettings(file, version);
        if (result != 0) return result;
        return LoadCampbellSettings(file, version, campbell_);
    }
    int SaveSettings(plat::File* file) override {
        if (Base::SaveSettings(file) != 0) return -1;
        return file->Write(&campbell_, sizeof campbell_) ? 0 : -1;
    }
    std::span<BYTE> GetCampbellSettings() override {
        return {reinterpret_cast<BYTE*>(&campbell_), sizeof campbell_};
    }
    CampbellSettings* GetCampbell() { return &campbell_; }

private:
    CampbellSettings campbell_{};
};

// The record of a tracking 3-D view: its typed settings, saved and loaded with the views. The
// view answers the shared notices through the panes' hooks.
class CTrackViewGraph : public CViewGraph, public CGraphSettingsBlocks, protected CPaneNotices {
public:
    CTrackViewGraph(const char* name, int viewType, BYTE flags, CWnd* hostView);
    int LoadSettings(plat::File* file, const char* version, const ViewRecord& record) override;
    int SaveSettings(plat::File* file) override;
    std::span<BYTE> GetSettingsRecord() override;
    std::span<BYTE> GetOptionsBlock() override;
    TrackGraphSettings* GetSettings() { return &settings_; }
    TrackDisplayOptions* GetDisplayOptions() { return &displayOptions_; }

private:
    TrackGraphSettings settings_;
    TrackDisplayOptions displayOptions_;
    TrackVariant variant_;
};
