/*
 * Writes a colour as six upper-case hex digits, red, green, then blue.
 */
#include "colour/ColorHexText.h"

std::string ColorToHexText(TColor c)
{
    std::string text;
    text.reserve(6);
    for (const std::uint8_t channel : {GetRValue(c), GetGValue(c), GetBValue(c)})
        AppendHexByte(text, channel, true);
    return text;
}
