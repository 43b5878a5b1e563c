// CMvxView: the view that fills the main frame's client area. Until the graphs are drawn
// through it, it shows an empty white client area. User-interface thread only.
#pragma once

#include "platform/gui/doc_view.h"

class CMvxView : public CView {
public:
    void OnDraw(CDC* dc) override;
};
