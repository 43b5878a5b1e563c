// The channel combo of the analysis settings pages: "Non" (item data -1), then each analog channel
// of the current data manager that has samples with data open, or that is switched on without,
// as "ch3 name" with the channel id as item data. User-interface thread.
#pragma once

class CComboBox;

// skipDbAdjusted leaves out channels under dB calibration; auxOnly keeps only auxiliary ones.
void FillAnalysisChannelCombo(CComboBox& combo, bool skipDbAdjusted = false, bool auxOnly = false);
