#pragma once
// The contrast between two colours as WCAG 2.2 measures it for text: the
// relative luminance of each (the channels linearised with the sRGB transfer
// function, then weighted 0.2126, 0.7152, 0.0722), and the ratio
// (L1 + 0.05) / (L2 + 0.05) of the lighter to the darker, from 1 to 21.
//
// WCAG's definition switches to the linear part of the curve below 0.03928,
// CSS Color 4's (used here) below 0.04045; no 8-bit channel value lies
// between the two (10/255 = 0.0392, 11/255 = 0.0431), so both give the same
// luminance for every colour this program handles.
//
// The ratio is shown with two decimals rounded down and the levels are
// decided on those hundredths, so that a shown 4.50 always passes AA and a
// shown 4.49 never does (WCAG forbids rounding a ratio up to a threshold).
#include <span>
#include <string>
#include <string_view>

#include "colour/ColorTypes.h"

namespace wcag {

double RelativeLuminance(TColor c);
// From 1 (the same luminance) to 21 (black and white); the same either way round.
double ContrastRatio(TColor a, TColor b);
// What shows of `top` laid over an opaque `under`: each channel mixed by
// top's alpha in sRGB's own values, as a browser draws translucent text,
// rounded to 8 bits. A translucent text's contrast is that of this colour.
TColor Over(const AlphaColor& top, TColor under);

enum class Level { AA, AALarge, AAA, AAALarge };

struct LevelInfo {
    Level level;
    std::string_view name;        // as the command line writes it: "AA-large"
    std::string_view description; // as the window writes it: "AA large text"
    int hundredths;               // the least ratio that passes, times 100
};

// The four levels, in the order they are written: AA, AA large text, AAA,
// AAA large text.
std::span<const LevelInfo> Levels();

class Contrast {
public:
    Contrast(TColor a, TColor b);
    // The ratio times 100, rounded down: 100 to 2100.
    int Hundredths() const { return hundredths_; }
    bool Passes(Level level) const;
    // "4.54"
    std::string RatioText() const;
    // The ratio and the names of the levels that pass: "4.54 AA AA-large
    // AAA-large", or "1.00" alone.
    std::string Summary() const;

private:
    int hundredths_;
};

} // namespace wcag
