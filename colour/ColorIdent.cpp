/*
 * Turns a colour into the constant text the readouts show, a name from one fixed table or "$" with
 * eight hex digits, writes the decimal channel triple, and looks a name up in the same table to
 * get its colour back.
 */
#include "colour/ColorIdent.h"

#include <cstdio>

#include "colour/AsciiCase.h"

namespace {

struct NamedColour {
    std::string_view name;
    TColor value;
};

// The colour constants a screen pixel can equal (system colours have a
// non-zero top byte and never come from the screen).
constexpr NamedColour kNamed[] = {
    {"clBlack", RGBColor(0, 0, 0)},         {"clMaroon", RGBColor(128, 0, 0)},
    {"clGreen", RGBColor(0, 128, 0)},       {"clOlive", RGBColor(128, 128, 0)},
    {"clNavy", RGBColor(0, 0, 128)},        {"clPurple", RGBColor(128, 0, 128)},
    {"clTeal", RGBColor(0, 128, 128)},      {"clGray", RGBColor(128, 128, 128)},
    {"clSilver", RGBColor(192, 192, 192)},  {"clRed", RGBColor(255, 0, 0)},
    {"clLime", RGBColor(0, 255, 0)},        {"clYellow", RGBColor(255, 255, 0)},
    {"clBlue", RGBColor(0, 0, 255)},        {"clFuchsia", RGBColor(255, 0, 255)},
    {"clAqua", RGBColor(0, 255, 255)},      {"clWhite", RGBColor(255, 255, 255)},
    {"clMoneyGreen", RGBColor(192, 220, 192)}, {"clSkyBlue", RGBColor(166, 202, 240)},
    {"clCream", RGBColor(255, 251, 240)},   {"clMedGray", RGBColor(160, 160, 164)},
};

} // namespace

std::string ColorIdentText(TColor c)
{
    // No two entries share a value, so at most one can match and the table order does not matter.
    for (const NamedColour& n : kNamed)
        if (n.value == c)
            return std::string(n.name);
    // All 32 bits are written, highest first, so the 16 bytes hold "$", eight digits and the
    // terminator.
    char buf[16];
    std::snprintf(buf, sizeof buf, "$%08X", unsigned(c));
    return buf;
}

std::string RGBTripleText(TColor c)
{
    return std::to_string(GetRValue(c)) + ", " + std::to_string(GetGValue(c)) + ", " + std::to_string(GetBValue(c));
}

// EqualNoCase makes "CLRED" and "clred" both give clRed; the first entry that matches wins.
std::optional<TColor> NamedColorConstant(std::string_view name)
{
    for (const NamedColour& n : kNamed)
        if (EqualNoCase(n.name, name))
            return n.value;
    return std::nullopt;
}
