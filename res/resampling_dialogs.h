// Templates of the resampling settings: the page (278), the channel dialog (280) and the dialog
// that holds the page for the main frame (281).
#pragma once

#include <cstddef>

#include "platform/gui/dialog_template.h"

const DlgTemplate* GetResamplingDlgTemplates(std::size_t* count);
void RegisterResamplingDialogs();
