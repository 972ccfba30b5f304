#pragma once
// Colour scales of the gradation tables, interpolated in CIELAB between published
// anchor colours so that equal steps of the input look like equal steps of colour.

namespace gen {

struct Rgb {
  double r, g, b;  // 0..255
};

// Diverging scale for signed amplitudes, u in [-1, 1]: blue for negative, near white
// at zero, red for positive (ColorBrewer RdBu, reversed).
Rgb Diverging(double u);

// Sequential scale for magnitudes, x in [0, 1]: near black for none, through purple
// and orange to pale yellow for the strongest (the "inferno" scale).
Rgb Sequential(double x);

// Contrast curve: tanh(k a) / tanh(k), odd, 0 at 0 and +-1 at +-1. A larger k lifts weak
// amplitudes further: k near 0 is linear, k = 6 saturates from about a third of full scale.
double Contrast(double a, double k);

}  // namespace gen
