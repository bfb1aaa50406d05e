#pragma once
// Hexadecimal digits of colours: six upper-case ones, red first, no prefix,
// the text the hints and the overlay show and that callers prefix with "#"
// for HTML; and the two digits of one channel that every other hex text is
// built from.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "colour/ColorTypes.h"

std::string ColorToHexText(TColor c);

// Two hexadecimal digits of v, the high one first, in upper or lower case.
inline void AppendHexByte(std::string& out, std::uint8_t v, bool upper)
{
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    const char pair[2] = {digits[v >> 4], digits[v & 15]};
    out.append(pair, 2);
}

// The value of one hexadecimal digit of either case; -1 for any other
// character.
constexpr int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The number `digits` write in hexadecimal, the first digit the highest:
// one to eight digits of either case and nothing else; nothing for any other
// text.
constexpr std::optional<std::uint32_t> HexNumber(std::string_view digits)
{
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : digits) {
        const int d = HexDigit(c);
        if (d < 0)
            return std::nullopt;
        value = value << 4 | std::uint32_t(d);
    }
    return value;
}
