// CDropDownCombo: a drop-down list whose dropped list grows by extraDropHeight pixels the first
// time it gets the keyboard focus, so that long lists need less scrolling. The graphs hold it for
// the drop-down lists in their windows. User-interface thread only.
#pragma once

#include "platform/gui/controls.h"

class CDropDownCombo : public CComboBox {
public:
    CDropDownCombo();

    int resized = 0;
    int extraDropHeight = 100;

private:
    LRESULT OnSetFocus(WPARAM wParam, LPARAM lParam);
};
