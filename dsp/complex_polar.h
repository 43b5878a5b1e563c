// Modulus and argument of many complex values at once, for the phase plots of the cross spectra
// and transfer functions: std::atan2 per value was most of a frame's conversion. The argument is
// a polynomial after two range reductions, within about one unit in the last place of a double
// of std::atan2 (signed zeros and axes as std::atan2 gives them). No state; any thread.
#pragma once

#include "dsp/complex.h"

// magnitude[k] = scale·|X[k]| and phase[k] = arg X[k] (radians, −π .. π) for k < count.
void ComplexToPolar(float magnitude[], float phase[], int count, const CComplex X[], double scale);

// out[k] = in[k] × factor, the product formed in double, for k < count (the phase in degrees,
// a magnitude in the display's unit). out may be in.
void ScaleFloats(float out[], const float in[], int count, double factor);
