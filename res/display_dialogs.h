// Templates and control ids of the Display menu's own dialogs: the group list (170) and the
// trigger memo (492). Registered with the application's other dialog templates.
#pragma once

#include "platform/gui/dialog_template.h"

inline constexpr UINT kIdGroupListDlg = 170;
inline constexpr UINT kIdTriggerMemoDlg = 492;

inline constexpr int kIdGroupListList = 1069;
inline constexpr int kIdTriggerMemoEdit = 1030;
inline constexpr int kIdTriggerMemoLabel = 2787;

const DlgTemplate* GetDisplayDlgTemplates();
inline constexpr int kDisplayDlgTemplateCount = 2;
