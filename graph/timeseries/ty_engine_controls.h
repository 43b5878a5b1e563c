// CTyEngineControls: the five child controls a T-Y form keeps in its host window (time per
// division, time scroll, channel, channel scroll, range shift) and the label font they and the
// engine's labels use: made, placed anew when the plot moves, destroyed, and their
// notifications answered. Owned by the engine. User-interface thread.
#pragma once

#include "graph/core/display_notice.h"
#include "graph/core/side_controls.h"
#include "platform/gdi_object.h"
#include "platform/win_types.h"

class CComboBox;
class CDC;
class CSpinButtonCtrl;
class CTyEngine;
class CTyEngineHost;
struct TyLayout;

class CTyEngineControls {
public:
    CTyEngineControls(CTyEngine& engine, CTyEngineHost& host);
    ~CTyEngineControls() { side_.DestroyAll(); }

    // The host's slots of EngineControlId; the host tells a relay's slot itself.
    enum { kTimeDivSlot, kTimeSpinSlot, kChannelSlot, kChannelSpinSlot, kRangeSpinSlot, kSlotCount };

    // The label font made anew when the cell height changed (a page print lays the graph out
    // with a cell of its own).
    void EnsureFont(SIZE cell);
    CFont* font() { return &font_; }
    // The missing controls made at the layout's places; the time scroll only when not monitoring.
    void Create(CWnd* host, const TyLayout& layout, bool monitoring);
    void DestroyAll() { side_.DestroyAll(); }
    void Place(const TyLayout& layout);
    // The controls placed anew when the plot moved since they were placed.
    void PlaceFor(const RECT& plot, const TyLayout& layout);
    // The controls are placed anew at the next drawing.
    void ForgetPlaces() { placedPlot_ = RECT{}; }
    const RECT& placedPlot() const { return placedPlot_; }

    CComboBox* timeDivCombo() const { return side_.Combo(kTimeDivSlot); }
    CComboBox* channelCombo() const { return side_.Combo(kChannelSlot); }
    CSpinButtonCtrl* timeSpin() const { return side_.Spin(kTimeSpinSlot); }
    CSpinButtonCtrl* channelSpin() const { return side_.Spin(kChannelSpinSlot); }
    CSpinButtonCtrl* rangeSpin() const { return side_.Spin(kRangeSpinSlot); }

    // A notification of the control in `slot`.
    void OnControl(int slot, const DisplayNotice& notice);

private:
    // The time scale or the window moved: the cursors off, the change, an immediate redraw.
    void OnTimeDiv();
    void OnTimeScroll(int delta);
    void OnChannel();
    void OnChannelScroll(int delta);
    void OnRangeShift(int delta);

    CTyEngine& engine_;
    CTyEngineHost& host_;
    CSideControls side_;
    CFont font_;
    bool fontCreated_ = false;
    // The cell height the label font was made for.
    int fontHeight_ = 0;
    RECT placedPlot_{};
};
