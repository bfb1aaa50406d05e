#pragma once
// The copy formats: a colour written as text in one of a fixed set of
// notations, and any such text read back to the colour it was written from.
// One library for the window's copy commands and the command line alike.
//
// Every number has a fixed count of decimals per field, the fewest with
// which all 16,777,216 colours read back to themselves (trailing zeros after
// the point are dropped); the conversions are those of CSS Color 4
// (CssColor.h). Greys have hue 0 and saturation or chroma 0, and no number
// is written as -0.
//
// A colour with alpha below 255 is written with it by every format that
// carries alpha, as few decimals as read back to the same 8 bits (0x80 is
// 0.5); an opaque colour is written without. Alpha is read as CSS reads it:
// clamped to 0..1, then rounded to 8 bits with halves up (50% is 0x80).
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "colour/ColorTypes.h"
#include "colour/CssColor.h"
#include "colour/Parsed.h"

enum class ColorFormat {
    Html,    // #2E8B57
    Hex,     // #2e8b57
    Delphi,  // $00578B2E, or a named constant such as clRed
    Decimal, // 46, 139, 87
    Rgb,     // rgb(46, 139, 87)
    Hsl,     // hsl(146.5, 50.3%, 36.3%)
    Hwb,     // hwb(146.5 18% 45.5%)
    Lab,     // lab(51.49% -37.86 19.58)
    Lch,     // lch(51.49% 42.63 152.66)
    OKLab,   // oklab(56.85% -0.10755 0.05027)
    OKLch,   // oklch(56.85% 0.11871 154.95)
    P3,      // color(display-p3 0.2898 0.5376 0.359)
    Float,   // 0.18, 0.545, 0.341 (whole numbers keep ".0": 1.0, 0.0, 0.0)
    Name,    // seagreen; ~seagreen for the name nearest to a colour without one
};

using FieldDecimals = std::array<int, 3>;

// How a format writes a colour's alpha below 255.
enum class AlphaStyle : std::uint8_t {
    None,     // it cannot: such a colour is an error (delphi)
    HexUpper, // two more hex digits: #2E8B5780
    HexLower, // #2e8b5780
    Comma,    // a fourth value after the format's separator: rgb(46, 139, 87, 0.5)
    Slash,    // before the close, after " / ": hwb(146.5 18% 45.5% / 0.5)
    Whole,    // a fourth value 0..255: 46, 139, 87, 128
    Name,     // only "transparent", clear black; any other is an error
};

// One format, whole: its name, its three numbers and how they are worked out
// from a colour and written, and the CSS function it reads back. Adding a
// format is adding its record (and its rows in the tests).
struct ColorFormatInfo {
    ColorFormat format;
    // The word the command line and the menu use.
    std::string_view name;
    // The numeric formats' field names as templates write them after the
    // format's name and a dot ({hsl.s}); empty for the other formats.
    std::array<std::string_view, 3> fields{};
    // Decimals of each field; 0 for whole numbers.
    FieldDecimals decimals{};
    // The field that is a hue (written 0 where it rounds to 360, read with
    // an angle unit); -1 for none.
    int hueField = -1;

    // Whether a colour written in the format reads back as itself: not so
    // for a name, which can only be the nearest name to most colours.
    bool exact = true;
    AlphaStyle alpha = AlphaStyle::None;

    // A format that is not three numbers in a row writes itself; null for
    // the others.
    void (*write)(std::string& out, TColor c) = nullptr;
    // The three numbers of a colour before they are rounded; null where
    // there are none.
    css::Triple (*toFields)(TColor c) = nullptr;
    // How the three numbers are written: between open and close, split by
    // separator, each followed by its unit; keepPoint writes a whole number
    // with ".0".
    std::string_view open{}, separator{}, close{};
    std::array<std::string_view, 3> units{};
    bool keepPoint = false;

    // The CSS function the format is read back through (empty: none), or
    // with colorSpace the colour space named inside color(); what 100% of
    // each argument is (a hue takes an angle instead); and the sRGB colour
    // the arguments mean, clamped as CSS reads them.
    std::string_view function{};
    bool colorSpace = false;
    std::array<double, 3> hundredPercent{};
    css::Triple (*fromArguments)(const css::Triple& arguments) = nullptr;
};

// Every format, in the order the menu and `--formats` list them.
std::span<const ColorFormatInfo> ColorFormats();
const ColorFormatInfo& FormatInfo(ColorFormat f);
// The format of a name, ignoring ASCII letter case; nothing for other names.
const ColorFormatInfo* FormatNamed(std::string_view name);

// Colour c (its top byte ignored) as text in format f.
std::string FormatColor(TColor c, ColorFormat f);
void AppendColor(std::string& out, TColor c, ColorFormat f);
// The same with other decimals per field than the format's own: what shows
// that the format's own are the fewest that read back exactly.
void AppendColor(std::string& out, TColor c, ColorFormat f, const FieldDecimals& decimals);

// The three numbers of c in format f before they are rounded, in the units
// the text shows (HSL saturation 0..100, OKLab lightness 0..100, hues in
// [0, 360) and 0 for greys). Channels 0..255 for Rgb and Decimal, 0..1 for
// Float; zeros for Html, Hex and Delphi.
css::Triple FieldValues(TColor c, ColorFormat f);
// One number as the formats write it: fixed decimals, trailing zeros
// dropped, never -0; a hue that rounds to 360 is written 0; keepPoint keeps
// ".0" on a whole number.
void AppendNumber(std::string& out, double v, int decimals, bool hue = false, bool keepPoint = false);

// Colour c with its alpha in format f: false, with nothing written, where
// the format cannot carry the alpha c has.
bool AppendColor(std::string& out, const AlphaColor& c, ColorFormat f);
// Why format f cannot write a colour with alpha.
Message CannotCarryAlpha(ColorFormat f);
// An alpha as the functional formats write it: 0..1 with as few decimals as
// read back to `alpha`; keepPoint writes 0 and 1 as "0.0" and "1.0".
void AppendAlpha(std::string& out, std::uint8_t alpha, bool keepPoint = false);

// The colour a text means. Reads every text the formats write, with any
// spacing and any letter case in function names and hex digits, plus #rgb,
// #rgba, the CSS names with transparent, and CSS Color 4's other spellings
// of the same functions (space or comma separators, percentages, angle
// units, rgba() and hsla(), alpha after "/" or as a fourth comma value).
// Channels outside sRGB are clamped. Anything else gives a message naming
// what is wrong.
Parsed<AlphaColor> ReadAlphaColor(std::string_view text);
// The same for a reader that takes opaque colours only: a colour with
// alpha below 255 is an error.
Parsed<TColor> ReadColor(std::string_view text);
