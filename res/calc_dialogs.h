// Templates of the calculation dialogs: the calculation list page (145) and dialog (179), the
// expression dialog (146), the function chooser (242), the filter (245) and function settings
// (243, 246, 285, 330, 397, 399, 400), the constants (493, 494), and the virtual-channel delete
// dialog of the main frame (182), whose ids are named here.
#pragma once

#include <cstddef>

#include "platform/gui/dialog_template.h"

inline constexpr UINT kIdVirtualChannelDeleteDlg = 182;
inline constexpr int kIdVirtualChannelList = 1075;

const DlgTemplate* GetCalcDlgTemplates(std::size_t* count);
void RegisterCalcDialogs();
