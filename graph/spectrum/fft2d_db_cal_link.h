// The FFT-2D pane's side of the cursor dB-calibration dialog: the link interface lives in
// graph/core (cursor_cal_links.h), so the program implements it without naming this family.
#pragma once

#include "graph/core/cursor_cal_links.h"
