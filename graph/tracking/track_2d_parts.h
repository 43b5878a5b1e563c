// The components every tracking 2-D pane is built of, beside the pane itself: what it knows of
// its analysed channels, the run of its analysis into a step list, the shown step and selected
// range with their averaging, and the two parts each kind supplies (its side panel and its axis
// commands). Each holds a reference back to the pane that owns it. User-interface thread.
#pragma once

#include <string>
#include <vector>

#include "graph/core/display_notice.h"
#include "graph/core/side_controls.h"
#include "graph/tracking/track_request.h"
#include "platform/win_types.h"

class CDC;
class CFont;
class CTrack2DPane;
class CWnd;

// Name, unit and decimals of the analysed channel as the texts show it.
struct TrackChannelTexts {
    std::string idName;  // "ch2"
    std::string name;
    std::string unit;
    int decimals = 3;
};

// The analysed channels as the pane finds them in the data (track_2d_texts.cpp): whether they
// are still loaded, their names and units, and the information column's common cells, drawn in
// the pane's text font.
class CTrack2DTexts {
public:
    explicit CTrack2DTexts(CTrack2DPane& pane) : pane_(pane) {}

    // The analysed data are no longer all loaded (notice 40): the channel and the rotation
    // channel, or the resampled record and its source and pulse channels.
    bool DataGone() const;
    // The analysed channel's texts (a resampled record's source's, or the record's own when its
    // source is not loaded), and the rotation channel's label ("ch1") and name; false when the
    // channel is not there.
    bool AnalysisTexts(TrackChannelTexts* out) const;
    bool RotationChannelTexts(std::string* label, std::string* name) const;
    // The information column's cells from "ANA:" to the amplitude type; the kinds add theirs.
    bool InfoColumnTexts(std::vector<std::string>* texts) const;
    void SelectTextFont(CDC* dc, CFont& font) const;
    // Texts left-aligned into their boxes in the pane's text font.
    void DrawInfoCells(CDC* dc, const std::vector<RECT>& boxes, const std::vector<std::string>& texts) const;

private:
    CTrack2DPane& pane_;
};

// The analysis request and the step list made of its result (track_2d_steps.cpp); the pane keeps
// the outcome and the steps, this part the request's buffers.
class CTrackStepSource {
public:
    explicit CTrackStepSource(CTrack2DPane& pane) : pane_(pane) {}

    // The request (a failed one keeps the line spacing it had), then the step list.
    void Run();

private:
    void RequestAnalysis();
    void BuildStepList();

    CTrack2DPane& pane_;
    TrackRequestBuffers buffers_;
};

// The shown step and the selected range of steps (track_2d_selection.cpp): the time position
// told to the host, other panes' times followed, and range mode's averaging in and out.
class CTrackStepSelection {
public:
    explicit CTrackStepSelection(CTrack2DPane& pane) : pane_(pane) {}

    // The time position and its unit to the host.
    void SendTimePosition();
    // A range record's two times onto their steps: the first is shown and starts the range.
    void FollowTimes(const void* record);
    // Notices 50 and 51: into range mode with the dialog's block, or back to single steps.
    void ApplyAveraging(const TrackAveraging* averaging);
    void EndAveraging();
    // Single steps: the range shrinks to its start, or to the shown step when no pane syncs it.
    void CollapseForStepMode();

private:
    void SelectRangeByCount(double value);
    // The analysis and the shown spectrum anew, drawn, and the range told to the other panes.
    void ShowAveragingChange();

    CTrack2DPane& pane_;
};

// The spins and combos a kind shows beside its axes, each a CSideControls of the kit.
class CTrackSidePanel {
public:
    virtual ~CTrackSidePanel() = default;
    virtual void Create(CWnd* host) = 0;
    virtual void Place() = 0;
    virtual void Destroy() = 0;
    // Refill (on settings) and reselect the combos after the axes changed.
    virtual void Fill() = 0;
    virtual void Sync() = 0;
    // A relayed control notice; false when it is not one of the panel's.
    virtual bool OnControl(const DisplayNotice& notice) = 0;
};

// A kind's side panel over the kit's CSideControls: `slots` controls whose codes run from
// `firstCode` in steps of five; ended with the panel.
class CTrackSideControls : public CTrackSidePanel {
public:
    CTrackSideControls(UINT firstCode, int slots);
    ~CTrackSideControls() override;
    void Destroy() override;

protected:
    // A combo's selection, -1 without the combo; the item of `data` selected in a combo there is.
    int Selection(int slot);
    void SelectData(int slot, long long data);
    // The slot of a control notice relayed by the multi view to this pane, else -1.
    int RelayedSlot(const DisplayNotice& notice, int panePosition);

    CSideControls side_;
};

// The items of a scale-type combo: linear (data 0) and logarithmic (1).
class CComboBox;
void AddLinLogItems(CComboBox& combo);

// A kind's axis commands: the frame's scale notices and the tests drive the axes through them.
class CTrackScales {
public:
    virtual ~CTrackScales() = default;
    // Notices 7 and 8: division counts and maxima as the settings say.
    virtual void NormalizeForSettings() = 0;
    virtual void AutoScale() = 0;
    // -1 when the rectangle misses the plot.
    virtual int ZoomToRect(const RECT& rect) = 0;
    virtual void UndoZoom() = 0;
    virtual bool CanUndoZoom() const = 0;
    virtual void StepScale(UINT code) = 0;
    // After a command from a notice, once the side panel shows it: what follows the axes.
    virtual void AfterChange() {}
};
