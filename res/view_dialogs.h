// Templates and control ids of the View menu's dialogs: the view name (133) and the view list
// (134). Registered with the application's other dialog templates.
#pragma once

#include "platform/gui/dialog_template.h"

inline constexpr UINT kIdViewNameDlg = 133;
inline constexpr UINT kIdViewListDlg = 134;

inline constexpr int kIdViewNameEdit = 1002;
inline constexpr int kIdViewListList = 1003;

const DlgTemplate* GetViewDlgTemplates();
inline constexpr int kViewDlgTemplateCount = 2;
