// CMvxView: the one view of the main frame. It holds no data and calls no graph: it is the
// window the current view set draws its current view into. User-interface thread only.
#pragma once

#include "platform/gui/doc_view.h"

class CMvxView : public CView {
public:
    // Makes this view the host window of the current view set before the window exists.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Draws workspace 0's current view (even while a batch command has workspace 1 selected):
    // on a printer in 0.1 mm inside the page margins, elsewhere in pixels over the client area.
    void OnDraw(CDC* dc) override;
};
