#pragma once
// The colour constant texts of the readouts and the clipboard: a named
// constant (clRed, ...) or "$" and eight hexadecimal digits, and the decimal
// "r, g, b" triple. The window shows them and the copy formats write them, so
// both take them from here.
#include <optional>
#include <string>
#include <string_view>

#include "colour/ColorTypes.h"

// A named colour constant (clRed, ...) or "$" and eight upper-case hex digits.
std::string ColorIdentText(TColor c);
// "r, g, b" in decimal.
std::string RGBTripleText(TColor c);
// The colour of a named constant ColorIdentText writes, its letter case
// ignored ("clred" is clRed); nothing for any other text.
std::optional<TColor> NamedColorConstant(std::string_view name);
