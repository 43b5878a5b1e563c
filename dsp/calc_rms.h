// Root-mean-square helpers of the graphs and the monitor. Pure, any thread.
#pragma once

// RMS of the samples (count above 0).
float CalcRms(const float* samples, int count);
// RMS of the window of w samples around the centre, moved inside the data at both ends;
// 0 when the data are shorter than the window.
float CalcRmsAround(const float* samples, int n, int w, int centre);
