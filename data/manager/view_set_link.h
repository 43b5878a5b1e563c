// What the data manager asks of the view set it is linked to: the views section of the
// condition files (CViewSectionIo), closing every view and building the default views. The
// graph layer's view set implements it; the data manager never owns it. Called on the
// user-interface thread only.
#pragma once

#include "data/condition/view_section_io.h"

class CViewSetLink : public CViewSectionIo {
public:
    // Closes every view of the set.
    virtual void DeleteAllViews() = 0;
    // Discards the views and builds the default ones from the data manager's condition.
    virtual void CreateDefaultViews() = 0;
};
