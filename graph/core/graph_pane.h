// The notices every pane answers, in layers. CPaneNotices turns each code that the panes of every
// family share into a call of its hook, with the notice's parameters taken apart; a hook does
// nothing (and a query answers 0) where a kind has nothing to do. A kind's HandleNotice answers
// only its own codes and hands the rest to its base, whose last word is AnswerPaneNotice.
// CGraphPane is the base of the 2-D panes; the view graphs and the T-Y engine, which are no
// panes, answer through the same hook set. User-interface thread.
#pragma once

#include <cstdint>

#include "graph/core/display_notice.h"
#include "graph/core/graph_2d.h"
#include "platform/win_types.h"

// Which pane kind's range a range notice carries.
enum class PaneRangeSource { kTimeSeries, kContour, kTracking };

// What an extraction or CSV notice asks for.
struct PaneExportKind {
    bool statistics = false;  // the statistics extraction, else the data table
    bool range = false;       // over the cursor range, else the whole data
    bool batch = false;       // a batch or group run
};

// The start and end (ms) of a range record as the range notices carry it: the bar's off flag,
// then start and end, unaligned. False for a null record.
bool ReadPaneRange(const void* record, double* start, double* end);

class CPaneNotices {
public:
    virtual ~CPaneNotices() = default;

    // The reply to a code the panes share, through its hook; 0 for any other code.
    intptr_t AnswerPaneNotice(const DisplayNotice& notice);

protected:
    // Settings, data and layout.
    virtual void PaneApplySettings() {}
    virtual void PaneTimePosition(double ms) {}  // a notice without its time is passed over
    virtual void PaneSelected() {}
    // The record as the notice carries it (may be null).
    virtual void PaneFollowRange(PaneRangeSource source, const void* record) {}
    virtual void PaneRangeDragEnded(PaneRangeSource source, const void* record) {}
    virtual void PaneDataSwitched(const DisplayNotice& notice) {}
    virtual void PaneRefresh(const DisplayNotice& notice) {}
    virtual void PaneChannelDeleted(const DisplayNotice& notice) {}
    virtual void PaneViewChanged() {}
    virtual void PaneReplaced() {}
    virtual void PaneReplacing() {}
    virtual void PaneToggleRangeBar() {}
    virtual void PanePauseOn() {}
    virtual void PanePauseOff() {}
    // The address of the pane's range record for the range query.
    virtual const void* PaneRangeRecord() { return nullptr; }

    // Scales. The steps get the code of the axis and direction; the rectangle may be null.
    virtual void PaneZoomToRect(const RECT* rect) {}
    virtual void PaneUndoZoom() {}
    virtual bool PaneCanUndoZoom() { return false; }
    virtual void PaneStepScale(UINT code) {}   // time and value axes
    virtual void PaneStepZScale(UINT code) {}  // the third axis
    virtual void PaneZoomAt(UINT code, POINT point) {}
    virtual void PaneAutoscale() {}
    virtual void PaneToggleCursorAlways() {}

    // Averaging: the settings handed over, its end, the query's record and the batch run.
    virtual void PaneApplyAveraging(const DisplayNotice& notice) {}
    virtual void PaneEndAveraging() {}
    virtual const void* PaneAveragingSettings(const DisplayNotice& notice) { return nullptr; }
    virtual intptr_t PaneAveragingBatch(const DisplayNotice& notice) { return 0; }

    // Files, names, playback and keys.
    virtual intptr_t PaneExport(const DisplayNotice& notice, PaneExportKind kind) { return 0; }
    virtual void PaneCsvFileName(char* name, int exportKind) {}  // a 260-byte buffer
    virtual const char* PaneKindName() { return nullptr; }
    virtual void PaneReplay(const DisplayNotice& notice) {}
    virtual void PaneKeyDown(int key) {}

private:
    bool AnswerDataNotice(const DisplayNotice& notice, intptr_t* reply);
    bool AnswerScaleNotice(const DisplayNotice& notice);
    bool AnswerFileNotice(const DisplayNotice& notice, intptr_t* reply);
};

// The base of the 2-D panes of every family.
class CGraphPane : public CGraph2D, protected CPaneNotices {
public:
    using CGraph2D::CGraph2D;
    intptr_t HandleNotice(const DisplayNotice& notice) override { return AnswerPaneNotice(notice); }

protected:
    // A replaced pane lays itself out anew.
    void PaneReplaced() override;
    // The inverted figures off on the host's DC; without a DC, DrawMarkers only ends the side
    // controls.
    void PaneReplacing() override;
};
