#include "controls/drop_down_combo.h"

CDropDownCombo::CDropDownCombo() {
    AddMessage(WM_SETFOCUS, &CDropDownCombo::OnSetFocus);
}

LRESULT CDropDownCombo::OnSetFocus(WPARAM wParam, LPARAM lParam) {
    if (resized == 0) {
        // The selection field keeps its size; only the list below it grows.
        SetDroppedHeight(GetDroppedHeight() + extraDropHeight);
        resized = 1;
    }
    return DefWindowProc(WM_SETFOCUS, wParam, lParam);
}
