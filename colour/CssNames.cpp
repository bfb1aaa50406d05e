/*
 * Holds the CSS named colours as a fixed table and looks them up in two directions. CssNamedColor
 * looks up a name, ignoring ASCII case. CssNameOf finds the name for a colour: first an exact
 * match, and otherwise the nearest entry in OKLab. The OKLab form of every entry is worked out
 * once, on the first lookup that finds no exact match. It is kept in a static array whose indices
 * match kNames, so the search can use an index to reach both arrays.
 */
#include "colour/CssNames.h"

#include <array>

#include "colour/AsciiCase.h"
#include "colour/CssColor.h"

namespace {

// A colour as CSS writes it, 0xRRGGBB.
constexpr TColor Css(std::uint32_t rgb)
{
    // The argument is read as 0xRRGGBB and turned into TColor's layout, with red in the low byte.
    // Css(0xF0F8FF) gives red 0xF0, green 0xF8 and blue 0xFF, which is the TColor 0xFFF8F0.
    return RGBColor(std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb));
}

// As CSS Color 4 lists them.
constexpr CssNamedColour kNames[] = {
    {"aliceblue", Css(0xF0F8FF)}, {"antiquewhite", Css(0xFAEBD7)}, {"aqua", Css(0x00FFFF)},
    {"aquamarine", Css(0x7FFFD4)}, {"azure", Css(0xF0FFFF)}, {"beige", Css(0xF5F5DC)}, {"bisque", Css(0xFFE4C4)},
    {"black", Css(0x000000)}, {"blanchedalmond", Css(0xFFEBCD)}, {"blue", Css(0x0000FF)},
    {"blueviolet", Css(0x8A2BE2)}, {"brown", Css(0xA52A2A)}, {"burlywood", Css(0xDEB887)},
    {"cadetblue", Css(0x5F9EA0)}, {"chartreuse", Css(0x7FFF00)}, {"chocolate", Css(0xD2691E)},
    {"coral", Css(0xFF7F50)}, {"cornflowerblue", Css(0x6495ED)}, {"cornsilk", Css(0xFFF8DC)},
    {"crimson", Css(0xDC143C)}, {"cyan", Css(0x00FFFF)}, {"darkblue", Css(0x00008B)}, {"darkcyan", Css(0x008B8B)},
    {"darkgoldenrod", Css(0xB8860B)}, {"darkgray", Css(0xA9A9A9)}, {"darkgreen", Css(0x006400)},
    {"darkgrey", Css(0xA9A9A9)}, {"darkkhaki", Css(0xBDB76B)}, {"darkmagenta", Css(0x8B008B)},
    {"darkolivegreen", Css(0x556B2F)}, {"darkorange", Css(0xFF8C00)}, {"darkorchid", Css(0x9932CC)},
    {"darkred", Css(0x8B0000)}, {"darksalmon", Css(0xE9967A)}, {"darkseagreen", Css(0x8FBC8F)},
    {"darkslateblue", Css(0x483D8B)}, {"darkslategray", Css(0x2F4F4F)}, {"darkslategrey", Css(0x2F4F4F)},
    {"darkturquoise", Css(0x00CED1)}, {"darkviolet", Css(0x9400D3)}, {"deeppink", Css(0xFF1493)},
    {"deepskyblue", Css(0x00BFFF)}, {"dimgray", Css(0x696969)}, {"dimgrey", Css(0x696969)},
    {"dodgerblue", Css(0x1E90FF)}, {"firebrick", Css(0xB22222)}, {"floralwhite", Css(0xFFFAF0)},
    {"forestgreen", Css(0x228B22)}, {"fuchsia", Css(0xFF00FF)}, {"gainsboro", Css(0xDCDCDC)},
    {"ghostwhite", Css(0xF8F8FF)}, {"gold", Css(0xFFD700)}, {"goldenrod", Css(0xDAA520)}, {"gray", Css(0x808080)},
    {"green", Css(0x008000)}, {"greenyellow", Css(0xADFF2F)}, {"grey", Css(0x808080)}, {"honeydew", Css(0xF0FFF0)},
    {"hotpink", Css(0xFF69B4)}, {"indianred", Css(0xCD5C5C)}, {"indigo", Css(0x4B0082)}, {"ivory", Css(0xFFFFF0)},
    {"khaki", Css(0xF0E68C)}, {"lavender", Css(0xE6E6FA)}, {"lavenderblush", Css(0xFFF0F5)},
    {"lawngreen", Css(0x7CFC00)}, {"lemonchiffon", Css(0xFFFACD)}, {"lightblue", Css(0xADD8E6)},
    {"lightcoral", Css(0xF08080)}, {"lightcyan", Css(0xE0FFFF)}, {"lightgoldenrodyellow", Css(0xFAFAD2)},
    {"lightgray", Css(0xD3D3D3)}, {"lightgreen", Css(0x90EE90)}, {"lightgrey", Css(0xD3D3D3)},
    {"lightpink", Css(0xFFB6C1)}, {"lightsalmon", Css(0xFFA07A)}, {"lightseagreen", Css(0x20B2AA)},
    {"lightskyblue", Css(0x87CEFA)}, {"lightslategray", Css(0x778899)}, {"lightslategrey", Css(0x778899)},
    {"lightsteelblue", Css(0xB0C4DE)}, {"lightyellow", Css(0xFFFFE0)}, {"lime", Css(0x00FF00)},
    {"limegreen", Css(0x32CD32)}, {"linen", Css(0xFAF0E6)}, {"magenta", Css(0xFF00FF)}, {"maroon", Css(0x800000)},
    {"mediumaquamarine", Css(0x66CDAA)}, {"mediumblue", Css(0x0000CD)}, {"mediumorchid", Css(0xBA55D3)},
    {"mediumpurple", Css(0x9370DB)}, {"mediumseagreen", Css(0x3CB371)}, {"mediumslateblue", Css(0x7B68EE)},
    {"mediumspringgreen", Css(0x00FA9A)}, {"mediumturquoise", Css(0x48D1CC)}, {"mediumvioletred", Css(0xC71585)},
    {"midnightblue", Css(0x191970)}, {"mintcream", Css(0xF5FFFA)}, {"mistyrose", Css(0xFFE4E1)},
    {"moccasin", Css(0xFFE4B5)}, {"navajowhite", Css(0xFFDEAD)}, {"navy", Css(0x000080)},
    {"oldlace", Css(0xFDF5E6)}, {"olive", Css(0x808000)}, {"olivedrab", Css(0x6B8E23)}, {"orange", Css(0xFFA500)},
    {"orangered", Css(0xFF4500)}, {"orchid", Css(0xDA70D6)}, {"palegoldenrod", Css(0xEEE8AA)},
    {"palegreen", Css(0x98FB98)}, {"paleturquoise", Css(0xAFEEEE)}, {"palevioletred", Css(0xDB7093)},
    {"papayawhip", Css(0xFFEFD5)}, {"peachpuff", Css(0xFFDAB9)}, {"peru", Css(0xCD853F)}, {"pink", Css(0xFFC0CB)},
    {"plum", Css(0xDDA0DD)}, {"powderblue", Css(0xB0E0E6)}, {"purple", Css(0x800080)},
    {"rebeccapurple", Css(0x663399)}, {"red", Css(0xFF0000)}, {"rosybrown", Css(0xBC8F8F)},
    {"royalblue", Css(0x4169E1)}, {"saddlebrown", Css(0x8B4513)}, {"salmon", Css(0xFA8072)},
    {"sandybrown", Css(0xF4A460)}, {"seagreen", Css(0x2E8B57)}, {"seashell", Css(0xFFF5EE)},
    {"sienna", Css(0xA0522D)}, {"silver", Css(0xC0C0C0)}, {"skyblue", Css(0x87CEEB)}, {"slateblue", Css(0x6A5ACD)},
    {"slategray", Css(0x708090)}, {"slategrey", Css(0x708090)}, {"snow", Css(0xFFFAFA)},
    {"springgreen", Css(0x00FF7F)}, {"steelblue", Css(0x4682B4)}, {"tan", Css(0xD2B48C)}, {"teal", Css(0x008080)},
    {"thistle", Css(0xD8BFD8)}, {"tomato", Css(0xFF6347)}, {"turquoise", Css(0x40E0D0)}, {"violet", Css(0xEE82EE)},
    {"wheat", Css(0xF5DEB3)}, {"white", Css(0xFFFFFF)}, {"whitesmoke", Css(0xF5F5F5)}, {"yellow", Css(0xFFFF00)},
    {"yellowgreen", Css(0x9ACD32)},
};

// Makes the build fail if an entry is added or lost, so the table stays at the 148 names the
// header promises.
static_assert(std::size(kNames) == 148);

} // namespace

std::span<const CssNamedColour> CssNamedColours()
{
    return kNames;
}

// A linear scan over all 148 names; the first entry whose name matches in any letter case wins.
std::optional<TColor> CssNamedColor(std::string_view name)
{
    for (const CssNamedColour& n : kNames)
        if (EqualNoCase(n.name, name))
            return n.colour;
    return std::nullopt;
}

CssName CssNameOf(TColor c)
{
    // Only the three channel bytes are compared, so a colour with a top byte set still matches the
    // name of its RGB value.
    c &= 0xFFFFFF;
    // Shared colours are listed in alphabetical order, and the scan stops at the first match. That
    // makes aqua win over cyan, and darkgray over darkgrey.
    for (const CssNamedColour& n : kNames)
        if (n.colour == c)
            return {n.name, true};
    // This lambda runs only once, the first time a lookup falls through here; later calls reuse
    // the array. Entry i holds the OKLab triple of kNames[i].
    static const auto oklab = [] {
        std::array<css::Triple, std::size(kNames)> all;
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = css::OKLabFromSRGB(css::SRGBFromColor(kNames[i].colour));
        return all;
    }();
    const css::Triple p = css::OKLabFromSRGB(css::SRGBFromColor(c));
    std::size_t best = 0;
    // 1e300 is larger than any squared OKLab distance between sRGB colours, so the first entry
    // always replaces it.
    double bestDistance = 1e300;
    for (std::size_t i = 0; i < oklab.size(); ++i) {
        // The squared distance is used because it orders the entries the same way the
        // straight-line distance does, so no square root is needed.
        const double dl = oklab[i][0] - p[0], da = oklab[i][1] - p[1], db = oklab[i][2] - p[2];
        const double d = dl * dl + da * da + db * db;
        // A strict less-than keeps the earlier index when two distances tie, so the name that
        // comes first alphabetically wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    // exact is false here even if the nearest distance is zero, because only the channel
    // comparison above counts as an exact match.
    return {kNames[best].name, false};
}
