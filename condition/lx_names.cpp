/*
 * Turns a module record into a displayable name and reads or changes dialog controls by id. The
 * control helpers accept a null dialog or an id without a control: they then do nothing or return
 * a zero rectangle, so callers need no check of their own.
 */
#include "condition/lx_names.h"

#include <cstring>

#include "data/condition/amp_ids.h"
#include "platform/gui/wnd.h"
#include "recorder/lx_amp.h"

std::string LxModuleName(const LxModInfo& module) {
    const int amp = module.AmpID;
    // The name may fill its whole array without a terminator, so the copy is bounded by the array
    // size.
    if (amp == 65535) return std::string(module.name, strnlen(module.name, sizeof module.name));
    // Must precede the cast below, which would turn 256 into 0.
    if (amp < 0 || amp > 255) return {};
    CLxAmp lxAmp;
    lxAmp.SetAmpId(static_cast<unsigned char>(amp));
    const char* name = lxAmp.GetName();
    return name ? name : "";
}

RECT ControlRect(const CWnd* dialog, int id) {
    RECT rect{};
    CWnd* control = dialog ? dialog->GetDlgItem(id) : nullptr;
    if (!control) return rect;
    control->GetWindowRect(&rect);
    dialog->ScreenToClient(&rect);
    return rect;
}

void PlaceControl(CWnd* dialog, int id, int x, int y, bool show) {
    CWnd* control = dialog ? dialog->GetDlgItem(id) : nullptr;
    if (!control) return;
    const RECT rect = ControlRect(dialog, id);
    control->MoveWindow(x, y, rect.right - rect.left, rect.bottom - rect.top);
    control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void ShowControl(CWnd* dialog, int id, bool show) {
    if (CWnd* control = dialog ? dialog->GetDlgItem(id) : nullptr)
        control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void EnableControl(CWnd* dialog, int id, bool enable) {
    if (CWnd* control = dialog ? dialog->GetDlgItem(id) : nullptr)
        control->EnableWindow(enable ? TRUE : FALSE);
}
