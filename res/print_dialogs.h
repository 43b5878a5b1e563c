// The templates of printing and of the runs over many files: the print progress window (176),
// the long-paper print settings (180), the batch progress window (129) and the overwrite
// confirmation (327), with the control ids of the two shell dialogs.
#pragma once

#include "platform/gui/dialog_template.h"

constexpr UINT kBatchProgressDlgId = 129;
constexpr int kBatchProgressBar = 1008;
constexpr int kBatchProgressCount = 1009;
constexpr int kBatchProgressTotal = 1010;
constexpr int kBatchProgressErrors = 1069;
constexpr int kBatchProgressFileLabel = 2280;

constexpr UINT kOverwriteConfirmDlgId = 327;
constexpr int kOverwriteMessage = 2095;
constexpr int kOverwriteYes = 2089;
constexpr int kOverwriteAll = 2092;
constexpr int kOverwriteNo = 2093;
constexpr int kOverwriteCancel = 2094;

// The four templates, to register once.
const DlgTemplate* GetPrintDlgTemplates(std::size_t* count);
