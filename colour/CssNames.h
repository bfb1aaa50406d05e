#pragma once
// The named colours of CSS Color 4: the 148 keywords from aliceblue to
// yellowgreen, each an sRGB colour. Where two names mean one colour (aqua and
// cyan, fuchsia and magenta, and each gray and grey spelling) the colour is
// written with the first of them in alphabetical order: aqua, fuchsia and
// the gray spellings, the names CSS had first.
#include <optional>
#include <span>
#include <string_view>

#include "colour/ColorTypes.h"

struct CssNamedColour {
    std::string_view name; // lower case
    TColor colour;
};

// The 148 names in alphabetical order.
std::span<const CssNamedColour> CssNamedColours();
// The colour of a name, in any ASCII letter case; nothing for other words
// (transparent is no colour of its own: it is read with the alpha values).
std::optional<TColor> CssNamedColor(std::string_view name);

// The name a colour is written with: the first name of that colour when it
// has one (exact), else the name whose colour is nearest to it in OKLab by
// straight-line distance, the first in alphabetical order on a tie.
struct CssName {
    std::string_view name;
    bool exact;
};
CssName CssNameOf(TColor c);
