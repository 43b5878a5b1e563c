// What each graph family tells the rest of the program about the view and analysis types it
// serves: one descriptor per type (how to build a graph of it, its settings family, how the time
// slider and the realtime buffers follow it) and one set-up per settings family for the graph
// settings dialog. The families fill the program's registry once at start-up; graph/core and the
// application read it instead of knowing the families.
// User-interface thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "graph/core/view_graph.h"
#include "platform/gui/messages.h"
#include "platform/win_types.h"

class CGraph2D;
class CGraphSettingsBlocks;
class CGraphSettingsDlg;
class CViewSet;
class CWnd;

// What a pane's settings record asks of the realtime buffers: its first and second channel, its
// realtime averaging switch (an off word: 1 no averaging), its sample-count mode (1: one frame per
// trigger, the pane works on a given number of samples) and that number of samples.
struct PaneSampleNeed {
    std::int32_t firstChannel = 0;
    std::int32_t secondChannel = 0;
    std::int32_t averagingOff = 1;
    std::int32_t sampleCountMode = 0;
    std::int32_t sampleCount = 0;
};

// How the frame's time slider follows a graph of the kind. Every rule but kNone takes the
// graph's time position.
enum class SliderStep {
    kNone,          // no position: the whole data at one step per millisecond
    kGraph,         // the graph's own step
    kSamplePeriod,  // one sample at the data's highest rate
    kLineFrames,    // an analysis frame of trunc(lines x 2.56) samples, read at `frameRecord`
    kSizedFrames,   // an analysis frame of a given size, read at `frameRecord`
};
enum class SliderRange {
    kNone,
    kGraphCount,  // the graph's analysis range and its frame count
    kSpanCount,   // the graph's analysis range, counted in steps of its span
};
struct SliderRule {
    SliderStep step = SliderStep::kNone;
    SliderRange range = SliderRange::kNone;
    std::size_t frameRecord = 0;
};

// What a graph of the kind takes over from another graph. A copy of a view or pane (the same
// kind) takes the settings record and the options block behind it; a pane whose kind the multi
// view changes takes the record from a pane of the same settings family and carry variant.
struct CarryRule {
    std::size_t recordSize = 0;    // the settings record; 0 for a kind that carries nothing
    std::size_t optionsSize = 0;   // the options block behind it, which a copy takes along
    bool optionsOnChange = false;  // a change of kind takes the options block too
    int variant = 0;               // kinds of one settings family carry only within a variant
    // The kind keeps a Campbell record, which goes to any other kind that keeps one.
    bool campbellRecord = false;
    // Fits the record carried by a change of kind to the new kind; null keeps it as it is.
    void (*fit)(std::span<BYTE> record, int newKind, int oldKind) = nullptr;
};

// Whose display groups a graph of the kind shows (the first word of its settings record is the
// group's index): the condition's T-Y groups, its X-Y groups, or none.
enum class DisplayGroupKind { kNone, kTy, kXy };

struct GraphKindDescriptor {
    int kind = -1;                         // the view type or analysis type
    bool view = false;                     // a whole-view graph (else a pane of a multi view)
    const char* comboText = nullptr;       // the graph combo's entry of a pane kind; null for none
    int family = CViewGraph::kFamilyNone;  // its settings family
    // A new graph (owned by the caller) or null on a failed allocation: createView for a view
    // kind, createPane for a pane kind.
    CViewGraph* (*createView)(const char* name, int paneLayout, BYTE flags, CWnd* hostView) = nullptr;
    CGraph2D* (*createPane)(int paneLayout, int panePosition, CWnd* hostView) = nullptr;
    // A dialog of its own instead of the graph settings dialog's pages (the display command).
    INT_PTR (*runOwnSettings)(CViewSet& viewSet, CWnd* frame) = nullptr;
    // The long-paper dialog's mode of the kind's strip print; -1 without one.
    int longPaperMode = -1;
    CarryRule carry;
    SliderRule slider;
    // What the kind's settings record asks of the realtime buffers, and of how many of its
    // channels; null for a kind that asks nothing.
    bool (*readSampleNeed)(std::span<const BYTE> record, PaneSampleNeed* need) = nullptr;
    int sampleChannels = 0;
    DisplayGroupKind displayGroup = DisplayGroupKind::kNone;
    // The graph clear command forgets the points a graph of the kind has drawn.
    bool clearsPoints = false;
    // The frame's bars show the kind's X axis as time (refreshed after the X-axis steps) or, for a
    // 3-D view, its Z axis (refreshed after the Z-axis steps).
    bool refreshAfterXSteps = false;
    bool refreshAfterZSteps = false;
    // With data open, dragging the time slider's thumb leaves the time as it is until the thumb
    // is let go: the kind's graph recomputes on every move of the time.
    bool holdsThumbTrack = false;
    // A view that shows only a running monitor (passed over with data open, not kept after the
    // monitor), or one that cannot show a running monitor (left when it starts, passed over during).
    bool monitorOnly = false;
    bool notWhileMonitoring = false;
    // A view the workspace holds once: the add-view command does not copy it.
    bool notCopied = false;
};

// What the graph settings command hands a settings family for the graph it opens.
struct GraphSettingsRequest {
    CGraphSettingsBlocks* blocks = nullptr;  // the graph's records
    int graphKind = -1;                      // the view type of a whole view, else the analysis type
    bool parameters = false;                 // the parameter command (else the display command)
    int monitoring = 0;
    int stateBit20 = 0;  // monitoring for dB calibration
    int stateBit80 = 0;  // the analysis is locked to its data
};

struct SettingsFamilyDescriptor {
    int family = CViewGraph::kFamilyNone;
    // Gives the dialog the family's pages on a working copy of the graph's record; false when
    // the graph's record is not the family's (the dialog then shows nothing).
    bool (*setup)(CGraphSettingsDlg& dialog, const GraphSettingsRequest& request) = nullptr;
};

class GraphFamilyRegistry {
public:
    // -1 when the type or settings family is registered already.
    int Add(const GraphKindDescriptor& descriptor);
    int AddSettingsFamily(const SettingsFamilyDescriptor& descriptor);
    void Clear();

    const GraphKindDescriptor* FindView(int viewType) const { return Find(viewType, true); }
    const GraphKindDescriptor* FindPane(int analysisType) const { return Find(analysisType, false); }
    const SettingsFamilyDescriptor* FindSettingsFamily(int family) const;
    // The pane kinds in analysis-type order.
    std::vector<const GraphKindDescriptor*> PaneKinds() const;

private:
    const GraphKindDescriptor* Find(int kind, bool view) const;

    std::vector<GraphKindDescriptor> kinds_;
    std::vector<SettingsFamilyDescriptor> settings_;
};

// The program's registry, filled by the families' registration calls.
GraphFamilyRegistry& GraphFamilies();

// The descriptor of what a view shows: the view's own, or its selected pane's for a multi view
// (null without a selected pane or for an unknown kind).
const GraphKindDescriptor* FindShownKind(CViewGraph* view);

// The display group the graph on show shows: its kind (kNone for a graph that shows none, or
// whose record is too short to name one) and the group's index.
struct ShownGroup {
    DisplayGroupKind kind = DisplayGroupKind::kNone;
    int group = -1;
};
ShownGroup FindShownGroup(CViewGraph* view);
