// The data notices a pane that shows one group of the condition answers alike, the T-Y and the
// X-Y pane: a group chosen (by the frame, or by the family's own select notice naming this
// pane's group or none), a step through the groups, a new condition, changed parameters or
// display, switched or refreshed data (not while monitoring, where the live display keeps its
// group) and the pause. The pane answers behind CGroupPaneHost. User-interface thread.
#pragma once

#include "platform/win_types.h"

struct DisplayNotice;

class CGroupPaneHost {
public:
    virtual ~CGroupPaneHost() = default;
    // The group the record shows.
    virtual int ShownGroup() const = 0;
    // Shows group `index` (-1: checks the current one); a step moves by `step` groups.
    virtual void SelectGroup(int index) = 0;
    virtual void StepGroup(int step) = 0;
    // After a new condition: the lists of the group's channels filled again.
    virtual void RefillGroupLists() = 0;
    // After new parameters or a new display, once the group is checked.
    virtual void GroupDisplayChanged() {}
    virtual void SetLivePaused(bool paused) = 0;
};

// Answers one of those notices; false for any other. `selectCode` is the family's select notice.
bool AnswerGroupDataNotice(CGroupPaneHost& pane, const DisplayNotice& notice, UINT selectCode);
