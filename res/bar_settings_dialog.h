// The template of the bar graph's settings dialog (174 "バーグラフ設定"), registered by the
// application with the other dialog templates.
#pragma once

#include "platform/gui/dialog_template.h"

const DlgTemplate& GetBarGraphDlgTemplate();
