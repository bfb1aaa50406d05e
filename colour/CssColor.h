#pragma once
// The colour spaces of CSS Color Module Level 4, in double precision, to
// and from gamma-encoded sRGB with channels 0..1. The formulas and matrices
// are the ones CSS Color 4 publishes with its sample conversion code, so a
// text this program writes means the same colour to a browser. Units are the
// ones CSS writes: Lab and LCh lightness 0..100, OKLab and OKLCh lightness
// 0..1, HSL saturation and lightness and HWB whiteness and blackness 0..100,
// hues in degrees. These functions do no clamping and no rounding; an
// out-of-gamut input gives channels outside 0..1.
//
// Separate from ColorCIE.h on purpose: the readouts' L*a*b* mixes a D65
// matrix with a D50 white and must stay as it is.
#include <array>

#include "colour/ColorTypes.h"

namespace css {

using Triple = std::array<double, 3>;

// The sRGB transfer function with its linear part, extended to negative
// values by reflection (display-p3 uses it too).
double LinearFromEncoded(double v);
double EncodedFromLinear(double v);

// Channels 0..1 of a colour, and the colour nearest to channels 0..1: each
// channel rounded to the nearest of 0..255 (halves up) after clamping.
Triple SRGBFromColor(TColor c);
TColor ColorFromSRGB(const Triple& rgb);

// For a grey these give exactly 0 for the hue and for saturation (HSL) or
// nothing for HWB's hue; a colour whose hue CSS leaves undefined gets 0.
Triple HSLFromSRGB(const Triple& rgb);
Triple SRGBFromHSL(const Triple& hsl);
Triple HWBFromSRGB(const Triple& rgb);
Triple SRGBFromHWB(const Triple& hwb);

// CIE Lab relative to D50 (Bradford-adapted from sRGB's D65) and its polar
// form LCh.
Triple LabFromSRGB(const Triple& rgb);
Triple SRGBFromLab(const Triple& lab);
// OKLab from D65 XYZ.
Triple OKLabFromSRGB(const Triple& rgb);
Triple SRGBFromOKLab(const Triple& oklab);
// display-p3 channels 0..1.
Triple P3FromSRGB(const Triple& rgb);
Triple SRGBFromP3(const Triple& p3);

// Rectangular (L, a, b) to polar (L, chroma, hue in [0, 360)) and back; the
// hue of a zero chroma is 0.
Triple PolarFromRectangular(const Triple& lab);
Triple RectangularFromPolar(const Triple& lch);

} // namespace css
