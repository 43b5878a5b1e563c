// The display limits of an X-Y pair under zoom and the spin buttons: pure computations on one
// axis's minimum and maximum (either may be the larger). Any thread.
#pragma once

struct XyLimits {
    double min = 0.0;
    double max = 0.0;
};

// The limits showing lo .. hi of min .. max (the values at the zoom rectangle's edges): the
// kit's tenth-of-span rule, which the pane's value axes zoom by.
bool XyZoomedLimits(double min, double max, double lo, double hi, XyLimits* out);

// The limits moved by a tenth of the span: delta > 0 moves the data left (or down) on the
// screen whatever the orientation. Each limit is kept at six decimals, as the spins show it.
XyLimits XyStepLimits(double min, double max, int delta);
