#pragma once
// What the user chooses to write a colour as: a format's name (ColorFormats.h)
// or a template, a text with placeholders in braces such as "{r} {g} {b}",
// "0x{RX}{GX}{BX}" or "Color({rf}f, {gf}f, {bf}f)". Read once, then written
// for as many colours as needed without reading the text again.
//
// Placeholders (letter case matters):
//   {r} {g} {b}        a channel 0..255 in decimal
//   {RX} {GX} {BX}     a channel as two upper-case hex digits
//   {rx} {gx} {bx}     a channel as two lower-case hex digits
//   {rf} {gf} {bf}     a channel 0..1 as the float format writes it (0.545, 1.0)
//   {a} {AX} {ax} {af} the alpha in each of those ways (255, FF, ff, 1.0 when
//                      opaque; {af} with as few decimals as read back)
//   {html} ... {name}  the whole text of that format
//   {hsl.h} {hsl.s} {hsl.l}, {hwb.h} {hwb.w} {hwb.b}, {lab.l} {lab.a} {lab.b},
//   {lch.l} {lch.c} {lch.h}, {oklab.l} {oklab.a} {oklab.b},
//   {oklch.l} {oklch.c} {oklch.h}, {p3.r} {p3.g} {p3.b}
//                      one number of that format, with its decimals and
//                      without its "%" (oklab.l and oklch.l are 0..100)
//   {{ and }}          a brace
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "colour/ColorFormats.h"
#include "colour/Parsed.h"

class ColorWriter
{
public:
    // A text with a brace is a template; any other text must be a format's
    // name. Errors name the unknown format or placeholder, or the brace
    // left unpaired.
    static Parsed<ColorWriter> Parse(std::string_view text);
    explicit ColorWriter(ColorFormat format);

    void Append(std::string& out, TColor c) const;
    std::string Write(TColor c) const;
    // A colour with alpha: false, with nothing appended and the reason in
    // `why`, where a whole format the template names cannot carry it
    // ("{delphi}" of a translucent colour).
    bool Append(std::string& out, const AlphaColor& c, Message* why = nullptr) const;

private:
    enum class Kind : std::uint8_t { Text, Decimal, HexUpper, HexLower, Fraction, Field, Whole };
    struct Piece {
        Kind kind;
        std::uint8_t index;     // channel 0..2 or alpha 3; field 0..2
        ColorFormat format;     // Field and Whole
        std::uint32_t offset;   // Text: its place in text_
        std::uint32_t length;
    };

    ColorWriter() = default;
    std::vector<Piece> pieces_;
    std::string text_;
};

// The placeholders as a help text: one line per group, each ending in a
// line feed, with the placeholders in a column of the given width. `say`
// words each line's meaning (in the user's language); English without it.
std::string TemplatePlaceholderHelp(int width, std::string (*say)(const Message&) = nullptr);
