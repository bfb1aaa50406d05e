/*
 * Compiles a template of literal text and braced placeholders into pieces, then writes colours
 * through them. Parse takes either a bare format name or a template, keeping literal runs in one
 * stored text that Text pieces index by offset and length; each placeholder becomes a channel, a
 * field of a numeric format or a whole format. Append walks the pieces in order and undoes its
 * output when a whole format cannot carry the colour's alpha.
 */
#include "colour/ColorTemplate.h"

#include <array>
#include <charconv>

#include "colour/ColorHexText.h"

namespace {

// The channels and the alpha, as placeholders name them.
constexpr std::string_view kChannels = "rgba";
// Same letters in the same order as kChannels, so find gives the same index for R, G, B and A.
constexpr std::string_view kChannelsUpper = "RGBA";

Message Unknown(std::string_view placeholder)
{
    return Message(COLOUR_TEXT("Colour", "unknown placeholder {%1}"), {std::string(placeholder)});
}

} // namespace

// A writer of a single whole-format piece, which is what Parse returns for a bare format name.
ColorWriter::ColorWriter(ColorFormat format)
{
    pieces_.push_back({Kind::Whole, 0, format, 0, 0});
}

Parsed<ColorWriter> ColorWriter::Parse(std::string_view text)
{
    // Text with no brace at all is a format name, its letter case ignored by FormatNamed.
    if (text.find_first_of("{}") == std::string_view::npos) {
        if (const ColorFormatInfo* info = FormatNamed(text))
            return Parsed<ColorWriter>::Ok(ColorWriter(info->format));
        return Parsed<ColorWriter>::Error(Message(COLOUR_TEXT("Colour", "unknown format \"%1\""), {std::string(text)}));
    }
    ColorWriter w;
    // Runs are copied into text_, so they outlive the input view; a run next to another extends
    // the last Text piece, so "a}}b" becomes one piece holding "a}b".
    auto addText = [&w](std::string_view s) {
        if (s.empty())
            return;
        if (!w.pieces_.empty() && w.pieces_.back().kind == Kind::Text) {
            w.pieces_.back().length += std::uint32_t(s.size());
        } else {
            w.pieces_.push_back({Kind::Text, 0, ColorFormat::Html, std::uint32_t(w.text_.size()), std::uint32_t(s.size())});
        }
        w.text_ += s;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t brace = text.find_first_of("{}", i);
        // With no brace left, brace is npos and the substring runs to the end of the text.
        addText(text.substr(i, brace - i));
        if (brace == std::string_view::npos)
            break;
        if (text[brace] == '}') {
            // A closing brace is allowed only when doubled, which writes one literal brace.
            if (brace + 1 < text.size() && text[brace + 1] == '}') {
                addText("}");
                i = brace + 2;
                continue;
            }
            return Parsed<ColorWriter>::Error(Message(COLOUR_TEXT("Colour", "a single \"}\" (write \"}}\" for a brace)")));
        }
        if (brace + 1 < text.size() && text[brace + 1] == '{') {
            addText("{");
            i = brace + 2;
            continue;
        }
        // The name runs to the next brace of either kind; if that brace is an opening one, or
        // there is none, the message quotes from the open brace, as "{r " for "{r {g}".
        const std::size_t close = text.find_first_of("{}", brace + 1);
        if (close == std::string_view::npos || text[close] != '}')
            return Parsed<ColorWriter>::Error(
                Message(COLOUR_TEXT("Colour", "\"%1\" has no closing \"}\" (write \"{{\" for a brace)"),
                        {std::string(text.substr(brace, close - brace))}));
        const std::string_view name = text.substr(brace + 1, close - brace - 1);
        i = close + 1;

        // Tried in order: a single r, g, b or a gives the decimal value, indexed 0..3 by its place
        // in kChannels.
        if (name.size() == 1 && kChannels.find(name[0]) != std::string_view::npos) {
            w.pieces_.push_back({Kind::Decimal, std::uint8_t(kChannels.find(name[0])), ColorFormat::Html, 0, 0});
            continue;
        }
        // Both letters must be upper case; a mixed form such as "Rx" falls through to the format
        // names.
        if (name.size() == 2 && (name == "RX" || name == "GX" || name == "BX" || name == "AX")) {
            w.pieces_.push_back({Kind::HexUpper, std::uint8_t(kChannelsUpper.find(name[0])), ColorFormat::Html, 0, 0});
            continue;
        }
        if (name.size() == 2 && kChannels.find(name[0]) != std::string_view::npos && (name[1] == 'x' || name[1] == 'f')) {
            w.pieces_.push_back({name[1] == 'x' ? Kind::HexLower : Kind::Fraction,
                                 std::uint8_t(kChannels.find(name[0])), ColorFormat::Html, 0, 0});
            continue;
        }
        // Format and field names are compared exactly, letter case included, unlike a bare name;
        // with a dot, the text before the first dot must be a format name and the rest one of its
        // fields, as in hsl.s.
        const std::size_t dot = name.find('.');
        bool found = false;
        for (const ColorFormatInfo& info : ColorFormats()) {
            if (dot == std::string_view::npos) {
                if (name == info.name) {
                    w.pieces_.push_back({Kind::Whole, 0, info.format, 0, 0});
                    found = true;
                }
            } else if (name.substr(0, dot) == info.name) {
                for (std::size_t f = 0; f < info.fields.size(); ++f) {
                    if (!info.fields[f].empty() && name.substr(dot + 1) == info.fields[f]) {
                        w.pieces_.push_back({Kind::Field, std::uint8_t(f), info.format, 0, 0});
                        found = true;
                    }
                }
            }
            if (found)
                break;
        }
        if (!found)
            return Parsed<ColorWriter>::Error(Unknown(name));
    }
    return Parsed<ColorWriter>::Ok(std::move(w));
}

void ColorWriter::Append(std::string& out, TColor c) const
{
    // An opaque colour is written without alpha by every format, so this call cannot fail.
    Append(out, AlphaColor{c, 255});
}

bool ColorWriter::Append(std::string& out, const AlphaColor& colour, Message* why) const
{
    const TColor c = colour.colour;
    const std::uint8_t channel[4] = {GetRValue(c), GetGValue(c), GetBValue(c), colour.alpha};
    // If any whole format fails, everything appended from here is removed again, so the caller
    // never gets half a result.
    const std::size_t start = out.size();
    // A template may name several numbers of one format: each format's
    // numbers are worked out once per colour.
    std::array<css::Triple, 16> fields;
    // One bit per ColorFormat value marks a computed slot; the 14 formats fit both the 16 slots
    // and the mask.
    std::uint32_t have = 0;
    for (const Piece& p : pieces_) {
        switch (p.kind) {
        case Kind::Text: out.append(text_, p.offset, p.length); break;
        case Kind::Decimal: {
            char buf[4];
            const auto r = std::to_chars(buf, buf + sizeof buf, int(channel[p.index]));
            out.append(buf, r.ptr);
            break;
        }
        case Kind::HexUpper:
        case Kind::HexLower: AppendHexByte(out, channel[p.index], p.kind == Kind::HexUpper); break;
        case Kind::Fraction:
            // Alpha gets the fewest decimals that read back to its byte, channels the Float
            // format's decimals; both keep ".0", so 255 writes 1.0.
            if (p.index == 3)
                AppendAlpha(out, channel[3], true);
            else
                AppendNumber(out, channel[p.index] / 255.0, FormatInfo(ColorFormat::Float).decimals[p.index], false, true);
            break;
        case Kind::Field: {
            const int f = int(p.format);
            if (!(have & (1u << f))) {
                fields[f] = FieldValues(c, p.format);
                have |= 1u << f;
            }
            const ColorFormatInfo& info = FormatInfo(p.format);
            // Telling AppendNumber which field is the hue makes a hue that rounds to 360 come out
            // as 0.
            AppendNumber(out, fields[f][p.index], info.decimals[p.index], p.index == info.hueField);
            break;
        }
        case Kind::Whole:
            // Only whole formats can refuse a colour; the other pieces write any alpha, {a}
            // included.
            if (!AppendColor(out, colour, p.format)) {
                out.resize(start);
                if (why)
                    *why = CannotCarryAlpha(p.format);
                return false;
            }
            break;
        }
    }
    return true;
}

std::string ColorWriter::Write(TColor c) const
{
    std::string out;
    Append(out, c);
    return out;
}

// Each row is indented two spaces and padded so its meaning starts at column width, with at least
// one space: with width 24, "{r} {g} {b}" (11 characters) gets 11 spaces. say translates a
// meaning; with null, the English is used.
std::string TemplatePlaceholderHelp(int width, std::string (*say)(const Message&))
{
    std::string help;
    auto line = [&](const std::string& placeholders, const Message& meaning) {
        help += "  " + placeholders;
        help.append(placeholders.size() + 2 < std::size_t(width) ? width - placeholders.size() - 2 : 1, ' ');
        help += say ? say(meaning) : meaning.English();
        help += '\n';
    };
    line("{r} {g} {b}", Message(COLOUR_TEXT("Colour", "red, green, blue 0..255")));
    line("{RX} {GX} {BX}", Message(COLOUR_TEXT("Colour", "two upper-case hex digits")));
    line("{rx} {gx} {bx}", Message(COLOUR_TEXT("Colour", "two lower-case hex digits")));
    line("{rf} {gf} {bf}", Message(COLOUR_TEXT("Colour", "0..1 as the float format writes it")));
    line("{a} {AX} {ax} {af}", Message(COLOUR_TEXT("Colour", "alpha in the same ways (opaque: 255)")));
    // The first and last formats in menu order stand for the whole list.
    const std::string names = "{" + std::string(ColorFormats().front().name) + "} ... {" +
                              std::string(ColorFormats().back().name) + "}";
    line(names, Message(COLOUR_TEXT("Colour", "a whole format")));
    for (const ColorFormatInfo& info : ColorFormats()) {
        // A format without field names has no numbers to list.
        if (info.fields[0].empty())
            continue;
        std::string group;
        for (std::string_view field : info.fields)
            group += (group.empty() ? "{" : " {") + std::string(info.name) + "." + std::string(field) + "}";
        line(group, Message(COLOUR_TEXT("Colour", "the numbers of %1"), {std::string(info.name)}));
    }
    line("{{ }}", Message(COLOUR_TEXT("Colour", "a brace")));
    return help;
}
