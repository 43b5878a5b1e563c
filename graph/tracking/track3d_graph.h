// The tracking 3-D views: a channel's order spectra over a run-up or run-down as an oblique
// waterfall (order x amplitude x rotation), with the section spectrum of the "Frame" step in one
// strip, the order traces over rotation in the other, ten cursors with their curves in the box,
// off-scale flags, the range bar, labels, read-outs, information block, title and a side panel
// of three spins and four lists (ids 5300 .. 5335) that scale the axes. CTrack3DGraph holds the
// step list and the analysis request, and owns one component per job; the variants add their
// request family, kind string and texts. The analysis manager keeps the analysis under the graph
// id. User-interface thread.
//
// Where the members live: track3d_graph.cpp: the analysis, the picture's order, invalidation and
// the data events; the variants' channel texts. track3d_texts.cpp: the variants' label, traits and
// information hooks (with CTrack3DTexts). track3d_files.cpp: the variants' CSV hooks (with
// CTrack3DFiles). The components: CTrack3DPanel (track3d_panel.cpp), CTrack3DScales with the axis
// links (track3d_scales.cpp), CTrack3DDrawing (track3d_drawing.cpp), CTrack3DMarks with the
// kit's cursor sets and range bar (track3d_marks.cpp; their host in track3d_cursors.cpp),
// CTrack3DInput (track3d_input.cpp), CTrack3DTexts (track3d_texts.cpp),
// CTrack3DAverage (track3d_average.cpp), CTrack3DFiles (track3d_files.cpp) and CTrack3DNotices
// (track3d_notices.cpp; its long-paper print in track3d_print.cpp).
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "graph/core/division_lists.h"
#include "graph/tracking/track3d_average.h"
#include "graph/tracking/track3d_drawing.h"
#include "graph/tracking/track3d_files.h"
#include "graph/tracking/track3d_geometry.h"
#include "graph/tracking/track3d_input.h"
#include "graph/tracking/track3d_marks.h"
#include "graph/tracking/track3d_notices.h"
#include "graph/tracking/track3d_panel.h"
#include "graph/tracking/track3d_scales.h"
#include "graph/tracking/track3d_texts.h"
#include "graph/tracking/track_graph_base.h"
#include "graph/tracking/track_request.h"

class CTrack3DGraph : public CTrackViewGraph {
public:
    ~CTrack3DGraph() override;

    int LoadSettings(plat::File* file, const char* version, const ViewRecord& record) override;
    void Draw(CDC* dc, int live) override;
    // Takes the cursors off the screen (not while monitoring) and removes the panel.
    void DrawMarkers(CDC* dc, int flag) override;
    // Bits: 1 the view, 2 the strips and the box, 4 labels and bands, 64 read-outs, 128 the
    // information block, 256 the range bar.
    void Invalidate(int flags, int erase) override;
    int OnMessage(const DisplayNotice& notice) override;
    void OnDataEvent(const DisplayNotice& notice) override;
    intptr_t HandleNotice(const DisplayNotice& notice) override { return notices_.Answer(notice); }
    // Puts the rotation axis window on the multiple of its step at or below `value`.
    void SetTimePosition(double value) override;
    double GetTimePosition() override { return GetSettings()->zAxis.minimum; }
    double GetTimeStep() override;
    bool GetAnalysisRange(double* start, double* end, int* frameCount) override;
    void DrawDemoMark(CDC* dc) override { texts_.DrawDemoMark(dc); }
    bool IsDragging() override { return input_.IsDragging(); }

    // Request and step list under the wait cursor.
    void Recalculate();
    Track3DGeometry Geometry();
    const TrackStepList& Steps() const { return steps_; }
    double OrderResolution() const { return request_.lineSpacing; }
    bool TimeSync() { return GetDisplayOptions()->averagingOff != 0; }
    bool AnalysisDone() const { return analysisDone_ != 0; }
    // The step at a rotation value in the range's direction, clamped; -1 without steps.
    int FindStepByRotation(double value);
    // The line of an order in step `step` (-1: the first, or the last when it has more lines) or
    // in the shown spectrum while the graph averages; -1 when there is none.
    int OrderToLineIndex(double order, int step);

    // The components.
    CTrack3DPanel& Panel() { return panel_; }
    const Track3DLayout& Layout() const { return panel_.Cells(); }
    CSideControls& Controls() { return panel_.Controls(); }
    CTrack3DScales& Scales() { return scales_; }
    CTrack3DDrawing& Drawing() { return drawing_; }
    CTrack3DMarks& Marks() { return marks_; }
    CTrack3DInput& Input() { return input_; }
    CTrack3DAverage& Average() { return average_; }
    CTrack3DFiles& Files() { return files_; }

protected:
    CTrack3DGraph(const char* name, int viewType, BYTE flags, CWnd* hostView);
    // A step list of its own (tests and benchmarks).
    void SetStepList(TrackStepList list, double lineSpacing) {
        steps_ = std::move(list);
        request_.lineSpacing = lineSpacing;
        drawing_.SizeStepBuffer(steps_.rowLength);
        analysisDone_ = 1;
    }

    virtual TrackFamily Family() const = 0;
    virtual const char* KindText() const = 0;
    virtual const char* TitleText() const = 0;
    // Both analysed channels still loaded.
    virtual bool ChannelsPresent() = 0;
    // The analysed channel's name text, unit and decimals, the rotation channel's text, the
    // highest order and whether the analysed signal is AC-coupled.
    struct ChannelTexts {
        std::string analysis, rotation, unit;
        int decimals = 3;
        double samplingRate = 0.0;
        float maxOrder = 0.0f;  // the highest order analysed
        bool ac = false;        // the analysed signal is AC-coupled
    };
    virtual bool FindChannelTexts(ChannelTexts* out) = 0;
    // The analysed channel against the rotation channel, both loaded (the order and frequency
    // views): their presence and texts.
    bool ChannelPairPresent();
    bool FindChannelPairTexts(ChannelTexts* out);

    // What the variant's X axis (orders, or Hz) shows: its linear step list, whether the panel
    // offers linear or logarithmic for it (control 5305), an axis label (`x`: an X value, else a
    // rotation; `front`: in the row under the front strip) with the axis's step as reference.
    virtual std::span<const DivisionItem> XStepList() const { return OrderDivisionList(); }
    virtual bool HasXScaleList() const { return false; }
    virtual std::string AxisLabelText(double value, double reference, bool x, bool front) const;
    // The read-out and information texts and cells that differ between the variants, and the
    // X auto-scale's rounding.
    struct VariantTraits {
        const char* xUnit;            // after a cursor's position
        const char* paperXUnit;       // "[..]" at the X labels on paper
        const char* noValue;          // the amplitude of a cursor without a line
        const char* averagedOverall;  // the overall's format while the view averages
        std::array<std::pair<double, double>, 3> overallCells;  // in character cells
        std::array<std::pair<double, double>, 5> cursorCells;
        int infoSingleRows;     // one-cell information rows under the two two-cell rows
        int infoMiddleRows;     // rows of the group before the last five
        bool wholeXStepNeed;    // the auto-scale's X step wanted in whole units
        const char* csvXName;   // the X column's name in the CSV files
        bool csvCutToShortest;  // the matrix ends with the shortest step, else empty cells
        bool fftLinesItem;      // the information block and the CSV files name the FFT lines
    };
    virtual const VariantTraits& Traits() const;
    struct InfoItem {
        std::string text;
        int width = 8;
    };
    // The analysis lines between the channel's unit and the amplitude type.
    virtual std::vector<InfoItem> AnalysisInfo(const ChannelTexts& texts);
    // The CSV files' channels; false with the channel to name in the error.
    using CsvChannelTexts = Track3DCsvChannels;
    virtual bool FindCsvChannels(CsvChannelTexts* out, std::int32_t* failed);
    // The channel that labels the default CSV name; -1 for none.
    virtual std::int32_t CsvNameChannel() { return GetSettings()->analysisChannel; }
    // The CSV condition lines between the unit line and the analysis range.
    virtual std::string CsvAnalysisLines(const CsvChannelTexts& c);

private:
    friend class CTrack3DPanel;
    friend class CTrack3DScales;
    friend class CTrack3DAxisLink;
    friend class CTrack3DDrawing;
    friend class CTrack3DMarks;
    friend class CTrack3DCursorHost;
    friend class CTrack3DInput;
    friend class CTrack3DTexts;
    friend class CTrack3DAverage;
    friend class CTrack3DFiles;
    friend class CTrack3DNotices;

    void RequestAnalysis();
    void ConvertResult();
    // The analysis and the average, unless done since the data or settings last changed.
    void EnsureAnalysed();
    void ApplySettings();
    // Cursors taken off, read-outs cleared, the view drawn at once.
    void Refresh();
    void RedrawMarkers();
    void EraseReadoutAreas();

    TrackRequestBuffers buffers_;
    TrackRequestOutcome request_;
    TrackStepList steps_;
    int analysisDone_ = 0;
    int busy_ = 0;
    // Each component keeps a reference back to the graph.
    CTrack3DPanel panel_{*this};
    CTrack3DScales scales_{*this};
    CTrack3DDrawing drawing_{*this};
    CTrack3DMarks marks_{*this};
    CTrack3DInput input_{*this};
    CTrack3DTexts texts_{*this};
    CTrack3DAverage average_{*this};
    CTrack3DFiles files_{*this};
    CTrack3DNotices notices_{*this};
};

// View type 5, "CB-T-3D": a channel against a rotation channel, order lines of its FFT.
class CCbTrack3DGraph : public CTrack3DGraph {
public:
    CCbTrack3DGraph(const char* name, BYTE flags, CWnd* hostView);

protected:
    TrackFamily Family() const override { return TrackFamily::kConstantBandwidth; }
    const char* KindText() const override { return "CB-T-3D"; }
    const char* TitleText() const override { return "定幅ﾄﾗｯｷﾝｸﾞ"; }
    bool ChannelsPresent() override;
    bool FindChannelTexts(ChannelTexts* out) override;
};
