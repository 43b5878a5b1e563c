// What each cross-channel kind gives the family's pane, one interface a concern: its computation,
// its live averaging, its info panel, its files and its axes with their side controls. The pane
// and its parts call these; each kind implements them. User-interface thread. The defaults
// that are not inline: CCrossChannelPanelKind's in crosschannel_readouts.cpp,
// CCrossChannelFileKind's in crosschannel_export.cpp.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "graph/core/cursor_set.h"
#include "graph/crosschannel/crosschannel_files.h"
#include "platform/win_types.h"

class CComboBox;
class CDC;
class CWnd;
struct DisplayNotice;

// One text of the info line: what it says and the bytes it is fitted to.
struct InfoText {
    std::string text;
    int width = 8;
};

// The kind's computation and its record's options block.
class CCrossChannelKind {
public:
    virtual ~CCrossChannelKind() = default;
    // A frequency pane: the X type combo, the frequency labels and lines.
    virtual bool IsCoherence() const { return false; }
    virtual const char* Title() const = 0;
    virtual const char* KindTag() const = 0;
    virtual void ComputeFrame(double t) = 0;
    virtual void ComputeAveraged(int kind, double from, double to) = 0;
    // The batch result files of the data folder combined into the result.
    virtual void CombineAnalysisFiles(int kind) {}
    // Samples a frame of the kind.
    virtual int FrameSamples() const = 0;
    // The channels the result depends on, the one that times the frame first.
    virtual std::vector<int> Channels() const = 0;
    virtual std::span<const BYTE> Options() const = 0;
    virtual std::span<BYTE> MutableOptions() = 0;
    // The coherence pane tells the host its analysis time (0x409) or its range (0x40A).
    virtual void SendTimeToHost(bool range) {}
};

// The kind's computations while monitoring.
class CCrossChannelLiveKind {
public:
    virtual ~CCrossChannelLiveKind() = default;
    // 0 the newest frame, 1 the overlap average, 2 the trigger average; 1 with a new result.
    virtual int ComputeMonitor(int which) { return 0; }
    virtual void BeginLiveAverage(int limit) {}
    virtual void EndLiveAverage() {}
    // The most frames a live average of `kind` keeps, and the kept spectra's shape.
    virtual int LiveAverageMost(int kind) const { return 999; }
    virtual int LiveColumns() const { return 1; }
};

// What the kind shows beside its plot and over it.
class CCrossChannelPanelKind {
public:
    virtual ~CCrossChannelPanelKind() = default;
    // The cells of the kind's info rows.
    virtual void LayoutInfoCells(const RECT& pane, const RECT& plot) = 0;
    // The kind's info-line texts, cell by cell.
    virtual std::vector<InfoText> InfoLineTexts(bool monitoring) = 0;
    // The first line of a half-width pane's range read-out: the smaller end.
    virtual std::string HalfWidthRangeStart(double start, double end) const;
    // A kind whose cursor table has columns of its own draws it here and answers true.
    virtual bool DrawOwnCursorTable(CDC* dc, int decimals) { return false; }
    // The level lines a cursor's cross shows, one a plot.
    virtual int CursorLevelLines(int cursor, CursorCrossLine lines[2]) = 0;
};

// The kind's CSV and batch files.
class CCrossChannelFileKind {
public:
    virtual ~CCrossChannelFileKind() = default;
    // Its channels checked (error `code` names the failing one) and the condition block
    // before the averaging lines.
    virtual bool CsvConditionHead(int code, std::string* head) { return false; }
    virtual CrossChannelCsvList CsvList() const { return {}; }
    // The channel that names the CSV file.
    virtual int CsvNameChannel() const = 0;
    // The averaging kind the CSV names, null for one the kind does not average with.
    virtual const char* CsvAveragingKind(int kind) const;
    // The frame's spectra at t written to path (0, kAnalysisNoResult without a whole frame,
    // or -1).
    virtual int WriteBatchFile(const std::string& path, double t) { return -1; }
    // The pick-up or the full list; 0, or -1 with the error record set.
    virtual int WriteCsv(const char* path, bool pickup) = 0;
};

// The kind's axis steps, auto-scale and side controls.
class CCrossChannelAxisKind {
public:
    virtual ~CCrossChannelAxisKind() = default;
    virtual void StepScale(UINT code) = 0;
    virtual void AutoScaleAxes() = 0;
    virtual void CreateSideControls(CWnd* host) = 0;
    virtual void PlaceSideControls() = 0;
    virtual void DestroySideControls() = 0;
    virtual void SyncScaleCombos() = 0;
    // A side-control relay for this pane; false when it is none of the kind's.
    virtual bool OnSideControl(const DisplayNotice& notice) = 0;
    // What the kind sets before every layout.
    virtual void PreparePane() {}
    // X and Y: ten divisions, the end at start + 10 divisions (a logarithmic axis its decades).
    virtual void NormaliseAxes() = 0;
    virtual CComboBox* XScaleCombo() const = 0;
    virtual CComboBox* YScaleCombo() const = 0;
};
