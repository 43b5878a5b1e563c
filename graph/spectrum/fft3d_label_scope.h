// The FFT-3D view's text scope: the label font for a drawing and, on the screen, its regions
// cleared in the window colour first. The DC's thread.
#pragma once

#include <initializer_list>

#include "graph/core/draw_util.h"
#include "platform/dc.h"
#include "platform/gdi_object.h"
#include "platform/gui/wnd.h"

// The label font; on the screen the label regions are cleared in the window colour first.
class Fft3DLabelScope {
public:
    Fft3DLabelScope(CDC* dc, int height, std::initializer_list<RECT> regions)
        : dc_(dc), saved_(dc->SaveDC()) {
        font_.CreateFontIndirect(PaneTextFont(height));
        dc->SelectObject(&font_);
        if (GetDcKind(dc) == DC_KIND_SCREEN) {
            for (const RECT& r : regions) dc->FillSolidRect(GrownByOne(r), GetSysColor(COLOR_WINDOW));
            dc->SetBkColor(GetSysColor(COLOR_WINDOW));
        }
    }
    ~Fft3DLabelScope() { dc_->RestoreDC(saved_); }

private:
    CDC* dc_;
    int saved_;
    CFont font_;
};
