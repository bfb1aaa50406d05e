#include "colour/PrintableText.h"

#include <cstdint>

namespace {

// The length of the UTF-8 sequence at text[at] and its code point, or 0 for
// a byte that starts no valid sequence (overlong forms and surrogates
// included).
std::size_t Decode(std::string_view text, std::size_t at, char32_t& cp)
{
    const auto byte = [&](std::size_t i) { return std::uint8_t(text[i]); };
    const std::uint8_t b = byte(at);
    std::size_t n;
    char32_t min;
    if (b < 0x80) {
        cp = b;
        return 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
        n = 2, cp = b & 0x1F, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3, cp = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4, cp = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (at + n > text.size())
        return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        cp = cp << 6 | (byte(at + i) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

bool ShownEscaped(char32_t cp)
{
    return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F) || cp == 0x061C || cp == 0x200E || cp == 0x200F
           || (cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

void AppendEscape(std::string& out, const char* prefix, char32_t value, int digits)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += prefix;
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += kHex[(value >> shift) & 0xF];
}

} // namespace

std::string PrintableText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        char32_t cp = 0;
        const std::size_t n = Decode(text, at, cp);
        if (n == 0) {
            AppendEscape(out, "\\x", std::uint8_t(text[at]), 2);
            ++at;
            continue;
        }
        if (!ShownEscaped(cp))
            out.append(text.substr(at, n));
        else if (cp < 0x80)
            AppendEscape(out, "\\x", cp, 2);
        else
            AppendEscape(out, "\\u", cp, 4);
        at += n;
    }
    return out;
}

std::string_view CutAtCharacter(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit)
        return text;
    std::size_t end = limit;
    // Back to the start of the character the cut falls in.
    while (end > 0 && limit - end < 3 && (std::uint8_t(text[end]) & 0xC0) == 0x80)
        --end;
    // Cut before the character only when it is one and runs past the cut.
    char32_t cp;
    const std::size_t length = Decode(text, end, cp);
    return text.substr(0, length != 0 && end + length > limit ? end : limit);
}
