// CContourControls: the colour-contour pane's eight side controls (the kit's side controls):
// the time-per-division combo and the time spin under the plot, the frequency spin, scale and
// step combos left of it, the level spin, scale and step combos beside the colour bar; created
// on the first screen drawing, kept in step with the axes, and what a relayed control message
// changes. Owned by the pane. User-interface thread.
#pragma once

#include "graph/core/display_notice.h"
#include "graph/core/side_controls.h"
#include "platform/gdi_object.h"

class CComboBox;
class CFftContourGraph;

class CContourControls {
public:
    explicit CContourControls(CFftContourGraph& pane);

    // The pane font of the combos, made once.
    void MakeFont();
    void Create();
    void Move();
    void Destroy() { side_.DestroyAll(); }
    CComboBox* Combo(int slot) const { return side_.Combo(slot); }
    // The slot of a relayed control message, -1 for another message; `mine` when it is this
    // pane's.
    int RelayedSlot(const DisplayNotice& notice, bool* mine) const;

    void SyncTimeStep();
    void FillFrequencyStep();
    void SyncFrequencyScale();
    void SyncFrequencyStep();
    void FillLevelStep();
    void SyncLevelScale();
    void SyncLevelStep();
    void SyncAll();
    // The change of a slot's control: false for an unknown slot.
    bool Apply(int slot, int delta);

private:
    CFftContourGraph& pane_;
    CSideControls side_;
    CFont font_;
    bool fontCreated_ = false;
};
