// Names the LX pages show for modules and the window geometry helpers of the editor's dialogs.
#pragma once

#include <string>

#include "data/condition/meas_cond.h"
#include "platform/win_types.h"

class CWnd;

// The amplifier name of an input, output or tacho module; the record's own name for 65535;
// empty for other codes.
std::string LxModuleName(const LxModInfo& module);

// A control's rectangle in its dialog's client coordinates (empty without the control).
RECT ControlRect(const CWnd* dialog, int id);
// Moves a control to x, y keeping its size; shows or hides it.
void PlaceControl(CWnd* dialog, int id, int x, int y, bool show = true);
void ShowControl(CWnd* dialog, int id, bool show);
void EnableControl(CWnd* dialog, int id, bool enable);
