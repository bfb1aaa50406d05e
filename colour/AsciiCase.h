#pragma once
// Letter case folded for ASCII only, as names, units and placeholders are
// matched: any other byte, also each byte of a multi-byte character, stays
// as it is.
#include <cstddef>
#include <string_view>

constexpr char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Whether a and b are the same text when ASCII letter case is ignored.
constexpr bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}
