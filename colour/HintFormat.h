#pragma once
// Tooltip texts of the pickers: a user-settable format whose placeholders
// ("%hex", "%r", "%cieL", ...) stand for the numbers of one colour in many
// models at once. Texts are UTF-8; letter case is folded for ASCII only, so
// multi-byte characters always pass through untouched.
#include <span>
#include <string>
#include <string_view>

#include "colour/ColorTypes.h"

// The seven-line format every picker starts with. Lines end in a line feed
// followed by a carriage return; the last line has no ending.
inline constexpr std::string_view DefaultHintFormat =
    "Hex #%hex\n\r"
    "RGB[%r, %g, %b]\n\r"
    "HSL[%hslH, %hslS, %hslL]\n\r"
    "HSV[%hsvH, %hsvS, %hsvV]\n\r"
    "CMYK[%c, %m, %y, %k]\n\r"
    "L*a*b*[%cieL, %cieA, %cieB]\n\r"
    "XYZ[%cieX, %cieY, %cieZ]";

// Every occurrence of token, ignoring case, replaced by value: left to
// right, without overlaps, and the inserted value is not searched again.
// An empty token matches nothing.
std::string ReplaceAllNoCase(std::string_view text, std::string_view token, std::string_view value);

// A placeholder of a hint format and the text it stands for.
struct THintPlaceholder {
    std::string_view Token;
    std::string Value;
};

// The one expansion every hint goes through: each placeholder in turn, in
// the order given, replaced wherever it occurs (ReplaceAllNoCase). A later
// placeholder also matches text an earlier value left next to a percent
// sign, so the order is part of what a format shows.
std::string ExpandPlaceholders(std::string_view format, std::span<const THintPlaceholder> placeholders);

// The pickers' formats: the 25 placeholders replaced for colour c. The longer
// placeholders go first ("%hex", "%hslH" before "%h", "%cie..." before
// "%c"), so a short one never eats the start of a long one. There is no
// escape for a literal percent sign.
std::string ExpandHintFormat(std::string_view format, TColor c);

// The pick overlay's format: "%r", "%g", "%b" the channels in decimal, then
// "%h" the six hexadecimal digits of ColorToHexText -- not the HSL hue it is
// in the pickers' formats. Nothing else is replaced.
std::string ExpandScreenHintFormat(std::string_view format, TColor c);

// The hue bar's format: "%h" the bar's hue in decimal (0 to 360), wherever
// it occurs, also at the start of a longer placeholder ("%hex" shows the hue
// and "ex"). Nothing else is replaced.
std::string ExpandHueHintFormat(std::string_view format, int hue);
