/*
 * Writes colours as text in each supported format and reads colour text back. Each format is a
 * record in kFormats, found by its ColorFormat number. A record either writes the colour itself or
 * gives field values, punctuation and units, which Append lays out with AppendNumber and
 * AppendAlpha. ReadAlphaColor picks a reader from the text's first character: ReadHex,
 * ReadConstant, ReadTriple, ReadFunctionCall, or a name lookup. Function calls are matched to a
 * record by its function name, and that record's hundredPercent and fromArguments turn the
 * arguments into sRGB. Every failure comes back as a Message that quotes the offending text.
 */
#include "colour/ColorFormats.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "colour/AsciiCase.h"
#include "colour/ColorHexText.h"
#include "colour/ColorIdent.h"
#include "colour/CssNames.h"
#include "colour/PrintableText.h"

namespace {

// Declared ahead because the html and hex records below call it from their write lambdas.
void AppendHex(std::string& out, TColor c, bool upper);

double Clamp(double v, double lo, double hi)
{
    return std::min(std::max(v, lo), hi);
}

// An alpha number read (1 is opaque) as 8 bits, as CSS rounds: clamped to
// 0..1, halves up.
std::uint8_t AlphaByte(double v)
{
    // For example, 0.5 gives 127.5 + 0.5 = 128. Values below 0 or above 1 become 0 or 255.
    return std::uint8_t(std::floor(Clamp(v, 0, 1) * 255 + 0.5));
}

css::Triple Channels(TColor c)
{
    // These are the fields of the decimal and rgb formats: the channels as 0..255 numbers.
    return {double(GetRValue(c)), double(GetGValue(c)), double(GetBValue(c))};
}

// Lab and OKLab (lightness in percent), rectangular or polar.
template <bool OK, bool Polar>
css::Triple LabFields(TColor c)
{
    const css::Triple rgb = css::SRGBFromColor(c);
    css::Triple lab = OK ? css::OKLabFromSRGB(rgb) : css::LabFromSRGB(rgb);
    // OKLab lightness comes out as 0..1, and this scales it to the percent the fields and their
    // decimals assume.
    if (OK)
        lab[0] *= 100;
    // A grey's a and b come out of the matrices as rounding noise.
    if (GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c))
        lab[1] = lab[2] = 0;
    return Polar ? css::PolarFromRectangular(lab) : lab;
}

// The decimals of each field are the fewest with which every colour reads
// back to itself; tests/colour/FormatRoundTripTest.cpp sweeps all colours
// with them and shows one fewer in any field fails for some colour. The
// records stand in the order of ColorFormat.
constexpr ColorFormatInfo kFormats[] = {
    {.format = ColorFormat::Html, .name = "html",
     .alpha = AlphaStyle::HexUpper,
     .write = [](std::string& out, TColor c) { AppendHex(out, c, true); }},
    {.format = ColorFormat::Hex, .name = "hex",
     .alpha = AlphaStyle::HexLower,
     .write = [](std::string& out, TColor c) { AppendHex(out, c, false); }},
    {.format = ColorFormat::Delphi, .name = "delphi",
     .alpha = AlphaStyle::None,
     .write = [](std::string& out, TColor c) { out += ColorIdentText(c & 0xFFFFFF); }},
    {.format = ColorFormat::Decimal, .name = "decimal",
     .alpha = AlphaStyle::Whole,
     .write = [](std::string& out, TColor c) { out += RGBTripleText(c); }, .toFields = Channels},
    {.format = ColorFormat::Rgb, .name = "rgb", .alpha = AlphaStyle::Comma,
     .toFields = Channels,
     .open = "rgb(", .separator = ", ", .close = ")",
     .function = "rgb", .hundredPercent = {255, 255, 255},
     .fromArguments = [](const css::Triple& v) { return css::Triple{v[0] / 255, v[1] / 255, v[2] / 255}; }},
    {.format = ColorFormat::Hsl, .name = "hsl", .fields = {"h", "s", "l"}, .decimals = {1, 1, 1}, .hueField = 0,
     .alpha = AlphaStyle::Comma,
     .toFields = [](TColor c) { return css::HSLFromSRGB(css::SRGBFromColor(c)); },
     .open = "hsl(", .separator = ", ", .close = ")", .units = {"", "%", "%"},
     .function = "hsl", .hundredPercent = {0, 100, 100},
     .fromArguments = [](const css::Triple& v) { return css::SRGBFromHSL({v[0], std::max(v[1], 0.0), v[2]}); }},
    {.format = ColorFormat::Hwb, .name = "hwb", .fields = {"h", "w", "b"}, .decimals = {1, 1, 1}, .hueField = 0,
     .alpha = AlphaStyle::Slash,
     .toFields = [](TColor c) { return css::HWBFromSRGB(css::SRGBFromColor(c)); },
     .open = "hwb(", .separator = " ", .close = ")", .units = {"", "%", "%"},
     .function = "hwb", .hundredPercent = {0, 100, 100},
     .fromArguments = [](const css::Triple& v) { return css::SRGBFromHWB(v); }},
    {.format = ColorFormat::Lab, .name = "lab", .fields = {"l", "a", "b"}, .decimals = {2, 2, 2},
     .alpha = AlphaStyle::Slash,
     .toFields = LabFields<false, false>,
     .open = "lab(", .separator = " ", .close = ")", .units = {"%", "", ""},
     .function = "lab", .hundredPercent = {100, 125, 125},
     .fromArguments = [](const css::Triple& v) { return css::SRGBFromLab({Clamp(v[0], 0, 100), v[1], v[2]}); }},
    {.format = ColorFormat::Lch, .name = "lch", .fields = {"l", "c", "h"}, .decimals = {2, 2, 2}, .hueField = 2,
     .alpha = AlphaStyle::Slash,
     .toFields = LabFields<false, true>,
     .open = "lch(", .separator = " ", .close = ")", .units = {"%", "", ""},
     .function = "lch", .hundredPercent = {100, 150, 0},
     .fromArguments = [](const css::Triple& v) {
         // Lightness is held to 0..100 and a negative chroma is raised to 0 before the polar
         // values become a and b.
         return css::SRGBFromLab(css::RectangularFromPolar({Clamp(v[0], 0, 100), std::max(v[1], 0.0), v[2]}));
     }},
    {.format = ColorFormat::OKLab, .name = "oklab", .fields = {"l", "a", "b"}, .decimals = {2, 5, 5},
     .alpha = AlphaStyle::Slash,
     .toFields = LabFields<true, false>,
     .open = "oklab(", .separator = " ", .close = ")", .units = {"%", "", ""},
     .function = "oklab", .hundredPercent = {1, 0.4, 0.4},
     .fromArguments = [](const css::Triple& v) { return css::SRGBFromOKLab({Clamp(v[0], 0, 1), v[1], v[2]}); }},
    {.format = ColorFormat::OKLch, .name = "oklch", .fields = {"l", "c", "h"}, .decimals = {2, 5, 2}, .hueField = 2,
     .alpha = AlphaStyle::Slash,
     .toFields = LabFields<true, true>,
     .open = "oklch(", .separator = " ", .close = ")", .units = {"%", "", ""},
     .function = "oklch", .hundredPercent = {1, 0.4, 0},
     .fromArguments = [](const css::Triple& v) {
         // The same as lch, with OKLab lightness held to 0..1.
         return css::SRGBFromOKLab(css::RectangularFromPolar({Clamp(v[0], 0, 1), std::max(v[1], 0.0), v[2]}));
     }},
    {.format = ColorFormat::P3, .name = "p3", .fields = {"r", "g", "b"}, .decimals = {4, 4, 4},
     .alpha = AlphaStyle::Slash,
     .toFields = [](TColor c) { return css::P3FromSRGB(css::SRGBFromColor(c)); },
     .open = "color(display-p3 ", .separator = " ", .close = ")",
     .function = "display-p3", .colorSpace = true, .hundredPercent = {1, 1, 1},
     .fromArguments = [](const css::Triple& v) { return css::SRGBFromP3(v); }},
    {.format = ColorFormat::Float, .name = "float", .decimals = {3, 3, 3},
     .alpha = AlphaStyle::Comma,
     .toFields = css::SRGBFromColor, .separator = ", ", .keepPoint = true},
    // "~" keeps a nearest name from being taken for the colour's own.
    {.format = ColorFormat::Name, .name = "name", .exact = false,
     .alpha = AlphaStyle::Name,
     .write = [](std::string& out, TColor c) {
         const CssName n = CssNameOf(c);
         // A colour without an exact CSS name is written as its nearest name with "~" in front.
         // ReadAlphaColor refuses that form.
         if (!n.exact)
             out += '~';
         out += n.name;
     }},
};

constexpr bool InEnumOrder()
{
    // Checks that each record's format number equals its index in the table.
    for (std::size_t i = 0; i < std::size(kFormats); ++i)
        if (int(kFormats[i].format) != int(i))
            return false;
    return true;
}
// Because FormatInfo indexes the table directly, a record added out of enum order stops the build
// instead of returning another format's record.
static_assert(InEnumOrder(), "FormatInfo finds a format's record by its number");

void AppendHex(std::string& out, TColor c, bool upper)
{
    out += '#';
    // Two hex digits per channel in red, green, blue order. RGB(255, 128, 0) becomes "#FF8000" for
    // html and "#ff8000" for hex.
    for (const std::uint8_t channel : {GetRValue(c), GetGValue(c), GetBValue(c)})
        AppendHexByte(out, channel, upper);
}

bool IsSpace(char c)
{
    // These are the six blanks of the C locale, tested without the locale-dependent std::isspace.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// The text as a message quotes it: long texts are cut short, and what a
// terminal would act on is shown escaped.
std::string Quoted(std::string_view s)
{
    constexpr std::size_t limit = 40;
    const std::string_view shown = CutAtCharacter(s, limit);
    // When the text was cut, the closing quote follows "..." so the message shows it is
    // incomplete.
    return "\"" + PrintableText(shown) + (shown.size() < s.size() ? "...\"" : "\"");
}

// A CSS number: an optional sign, digits with an optional point, an optional
// exponent. No infinities, no NaN, nothing left over.
bool ReadNumber(std::string_view s, double& v)
{
    bool negative = false;
    // The sign is taken off by hand because std::from_chars does not accept a leading '+'.
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Requiring a digit or point next rejects "inf", "nan", leading blanks and a second sign such
    // as "+-1".
    if (s.empty() || !((s.front() >= '0' && s.front() <= '9') || s.front() == '.'))
        return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // An out-of-range number such as 1e999 sets ec, and anything left after the number fails the
    // end check. For example, "-.5e1" reads as -5.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
        return false;
    if (negative)
        v = -v;
    return true;
}

// A reading's failure: a pattern marked for translation and its values.
using Read = Parsed<AlphaColor>;

// A reading's failure: a pattern marked for translation and its values.
Read Fail(const char* pattern, std::vector<std::string> args = {})
{
    // The arguments fill the pattern's placeholders in order.
    return Read::Error(Message(pattern, std::move(args)));
}

Read Opaque(TColor c)
{
    return Read::Ok(AlphaColor{c, 255});
}

// The first character of `digits` that is not a hex digit, said; nothing
// when all are.
std::optional<Read> NotHex(std::string_view text, std::string_view digits)
{
    // The loop takes a reference, so &c points into the text and the one bad character can be
    // quoted on its own.
    for (const char& c : digits)
        if (HexDigit(c) < 0)
            return Fail(COLOUR_TEXT("Colour", "%1: %2 is not a hex digit"), {Quoted(text), Quoted(std::string_view(&c, 1))});
    return std::nullopt;
}

// #rgb, #rgba, #rrggbb, #rrggbbaa.
Read ReadHex(std::string_view text)
{
    const std::string_view digits = text.substr(1);
    // Digits are checked before the length, so "#12g" reports "g" rather than the digit count.
    if (auto bad = NotHex(text, digits))
        return *bad;
    const std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8)
        return Fail(COLOUR_TEXT("Colour", "%1: a hex colour has 3, 4, 6 or 8 digits after \"#\""), {Quoted(text)});
    const bool shortForm = n <= 4;
    std::uint8_t v[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < (shortForm ? n : n / 2); ++i)
        v[i] = shortForm ? std::uint8_t(HexDigit(digits[i]) * 17)
                         : std::uint8_t(HexDigit(digits[2 * i]) * 16 + HexDigit(digits[2 * i + 1]));
    return Read::Ok(AlphaColor{RGBColor(v[0], v[1], v[2]), v[3]});
}

// "$00BBGGRR": the colour constant's number, blue first.
Read ReadConstant(std::string_view text)
{
    const std::string_view digits = text.substr(1);
    // The length is checked before the digits, so a wrong-length constant is reported as such even
    // when it has non-hex characters.
    if (digits.size() != 8)
        return Fail(COLOUR_TEXT("Colour", "%1: a colour constant has 8 hex digits after \"$\""), {Quoted(text)});
    if (auto bad = NotHex(text, digits))
        return *bad;
    const std::uint32_t value = *HexNumber(digits);
    if (value > 0xFFFFFF)
        return Fail(COLOUR_TEXT("Colour", "%1: not an RGB colour (its first two digits must be 00)"), {Quoted(text)});
    // The number is used as the colour value unchanged.
    return Opaque(value);
}

// Up to five pieces of a list, split at commas when there is one, else at
// blanks; count says how many there were (5 meaning five or more).
struct Pieces {
    // Only the first five pieces are stored. Later ones are counted and then dropped.
    std::array<std::string_view, 5> item;
    int count = 0;
    bool commas = false;
    bool emptyItem = false; // a comma list with an empty piece ("1,,2")
};

Pieces Split(std::string_view s)
{
    Pieces p;
    s = Trim(s);
    if (s.empty())
        return p;
    // Commas are chosen once for the whole text. In "1 2, 3" the first piece is "1 2", which then
    // fails as a number.
    p.commas = s.find(',') != std::string_view::npos;
    while (true) {
        std::size_t end = 0;
        if (p.commas) {
            end = s.find(',');
        } else {
            while (end < s.size() && !IsSpace(s[end]))
                ++end;
        }
        // std::min covers find returning npos for the last piece.
        const std::string_view item = Trim(s.substr(0, std::min(end, s.size())));
        // A trailing comma, as in "1,2,", ends with an empty last piece and so also sets
        // emptyItem. Blank-separated pieces are never empty, because runs of blanks are trimmed
        // away.
        if (item.empty())
            p.emptyItem = true;
        if (p.count < 5)
            p.item[std::size_t(p.count)] = item;
        ++p.count;
        if (end >= s.size())
            break;
        // After a comma, the rest is taken as it stands. After a blank, Trim skips the whole run
        // of blanks.
        s = p.commas ? s.substr(end + 1) : Trim(s.substr(end));
    }
    p.count = std::min(p.count, 5);
    return p;
}

// "46, 139, 87" or "0.18, 0.545, 0.341": whole channels 0..255, or
// fractions 0..1 when every value has a point or an exponent; a fourth
// value is the alpha, 0..255 or 0..1 like the channels.
Read ReadTriple(std::string_view text)
{
    const Pieces p = Split(text);
    // A list without commas, such as "1 2 3", is rejected here. Blank-separated values are read
    // only inside functions.
    if ((p.count != 3 && p.count != 4) || p.emptyItem || !p.commas)
        return Fail(COLOUR_TEXT("Colour", "not a colour: %1 (three values, or four with alpha, are separated by commas)"),
                    {Quoted(text)});
    double values[4] = {0, 0, 0, 1};
    int fractions = 0;
    for (int i = 0; i < p.count; ++i) {
        if (!ReadNumber(p.item[std::size_t(i)], values[i]))
            return Fail(COLOUR_TEXT("Colour", "%1: %2 is not a number"), {Quoted(text), Quoted(p.item[std::size_t(i)])});
        // A piece counts as a fraction if it has a point or an exponent, so "1e2" counts as one
        // even though its value is whole.
        if (p.item[std::size_t(i)].find_first_of(".eE") != std::string_view::npos)
            ++fractions;
    }
    // Mixed pieces are refused. For example, "0.5, 1, 0" has one fraction among three values.
    if (fractions != 0 && fractions != p.count)
        return Fail(p.count == 3
                        ? COLOUR_TEXT("Colour", "%1: write all three channels as whole numbers 0..255 or all as fractions 0..1")
                        : COLOUR_TEXT("Colour", "%1: write all four values as whole numbers 0..255 or all as fractions 0..1"),
                    {Quoted(text)});
    const bool whole = fractions == 0;
    for (int i = 0; i < p.count; ++i)
        if (values[i] < 0 || values[i] > (whole ? 255 : 1))
            return Fail(whole ? COLOUR_TEXT("Colour", "%1: %2 is outside 0..255")
                              : COLOUR_TEXT("Colour", "%1: %2 is outside 0..1"),
                        {Quoted(text), Quoted(p.item[std::size_t(i)])});
    if (!whole)
        return Read::Ok(AlphaColor{css::ColorFromSRGB({values[0], values[1], values[2]}), AlphaByte(values[3])});
    // In the whole-number path, the default 1 would mean an almost clear alpha, so three values
    // set it to 255.
    if (p.count == 3)
        values[3] = 255;
    // Whole pieces hold no point or exponent and are in 0..255, so the casts keep their exact
    // values.
    return Read::Ok(AlphaColor{RGBColor(std::uint8_t(values[0]), std::uint8_t(values[1]), std::uint8_t(values[2])),
                               std::uint8_t(values[3])});
}

// A hue: a number of degrees, or an angle with its unit.
bool ReadHue(std::string_view s, double& degrees)
{
    struct Unit {
        std::string_view suffix;
        double toDegrees;
    };
    static constexpr Unit units[] = {
        {"deg", 1}, {"grad", 0.9}, {"rad", 180 / std::numbers::pi}, {"turn", 360}};
    const char last = s.empty() ? '0' : AsciiLower(s.back());
    // A text not ending in a letter, including an empty one, is read as a plain number of degrees.
    if (last < 'a' || last > 'z')
        return ReadNumber(s, degrees);
    for (const Unit& u : units) {
        // The length test means a bare unit such as "deg" is not taken as a number with its unit.
        if (s.size() > u.suffix.size() && EqualNoCase(s.substr(s.size() - u.suffix.size()), u.suffix)) {
            if (!ReadNumber(s.substr(0, s.size() - u.suffix.size()), degrees))
                return false;
            degrees *= u.toDegrees;
            return true;
        }
    }
    // An unknown letter ending, such as "10foo", fails here as a number.
    return ReadNumber(s, degrees);
}

// An alpha value: a number, or a percentage; clamped to 0..1.
bool ReadAlphaValue(std::string_view s, std::uint8_t& alpha)
{
    const bool percent = !s.empty() && s.back() == '%';
    if (percent)
        s.remove_suffix(1);
    double v = 0;
    if (!ReadNumber(s, v))
        return false;
    // For example, "50%" gives 0.5 and alpha 128. Values outside the range are held to 0..1, so
    // "2" gives 255.
    alpha = AlphaByte(percent ? v / 100 : v);
    return true;
}

// The arguments of function f: three values, then the alpha after "/"
// (with the values separated by blanks), or as a fourth comma-separated
// value in the functions that take one (rgb, hsl and their rgba, hsla).
Read ReadFunction(std::string_view text, const ColorFormatInfo& f, std::string_view arguments)
{
    std::uint8_t alpha = 255;
    std::optional<std::string_view> alphaText;
    if (const std::size_t slash = arguments.find('/'); slash != std::string_view::npos) {
        alphaText = Trim(arguments.substr(slash + 1));
        arguments = arguments.substr(0, slash);
        // Commas before a slash would mix the legacy comma syntax with the slash alpha.
        if (arguments.find(',') != std::string_view::npos)
            return Fail(COLOUR_TEXT("Colour", "%1: an alpha after \"/\" follows values separated by blanks, not commas"),
                        {Quoted(text)});
    }
    const Pieces p = Split(arguments);
    // A fourth comma-separated value is the alpha only in formats that write alpha after a comma,
    // and only when there was no slash alpha.
    const bool commaAlpha = p.count == 4 && p.commas && f.alpha == AlphaStyle::Comma && !alphaText;
    if ((p.count != 3 && !commaAlpha) || p.emptyItem)
        return Fail(COLOUR_TEXT("Colour", "%1: %2 takes three values"), {Quoted(text), std::string(f.function)});
    if (commaAlpha)
        alphaText = p.item[3];
    if (alphaText && !ReadAlphaValue(*alphaText, alpha))
        return Fail(COLOUR_TEXT("Colour", "%1: %2 is not an alpha (a number 0..1 or a percentage)"),
                    {Quoted(text), Quoted(*alphaText)});
    css::Triple values;
    for (int i = 0; i < 3; ++i) {
        std::string_view item = p.item[std::size_t(i)];
        if (i == f.hueField) {
            if (!ReadHue(item, values[i]))
                return Fail(COLOUR_TEXT("Colour", "%1: %2 is not a hue (a number of degrees)"), {Quoted(text), Quoted(item)});
            // A hue in turns or radians can overflow once it is in degrees.
            if (!std::isfinite(values[i]))
                return Fail(COLOUR_TEXT("Colour", "%1: numbers too large"), {Quoted(text)});
            continue;
        }
        // item is never empty here, because empty pieces were refused above.
        const bool percent = item.back() == '%';
        if (percent)
            item.remove_suffix(1);
        if (!ReadNumber(item, values[i]))
            return Fail(COLOUR_TEXT("Colour", "%1: %2 is not a number"), {Quoted(text), Quoted(p.item[std::size_t(i)])});
        if (percent)
            values[i] = values[i] * f.hundredPercent[std::size_t(i)] / 100;
    }
    // fromArguments maps to sRGB 0..1. For example, rgb divides by 255, so 127.5 becomes 0.5.
    const css::Triple rgb = f.fromArguments(values);
    if (!std::isfinite(rgb[0]) || !std::isfinite(rgb[1]) || !std::isfinite(rgb[2]))
        return Fail(COLOUR_TEXT("Colour", "%1: numbers too large"), {Quoted(text)});
    return Read::Ok(AlphaColor{css::ColorFromSRGB(rgb), alpha});
}

Read ReadFunctionCall(std::string_view text)
{
    // The caller found a '(' in the text, so open is never npos here.
    const std::size_t open = text.find('(');
    const std::string_view name = Trim(text.substr(0, open));
    if (text.back() != ')')
        return Fail(text.find(')') == std::string_view::npos ? COLOUR_TEXT("Colour", "%1: missing \")\"")
                                                             : COLOUR_TEXT("Colour", "%1: text after \")\""),
                    {Quoted(text)});
    // The length leaves out both the '(' and the closing ')'.
    std::string_view arguments = text.substr(open + 1, text.size() - open - 2);
    if (arguments.find_first_of("()") != std::string_view::npos)
        return Fail(COLOUR_TEXT("Colour", "%1: unexpected parenthesis"), {Quoted(text)});
    // For color(), the first blank- or comma-ended word is the colour space. "color(display-p3 1 0
    // 0)" looks for "display-p3" with arguments " 1 0 0".
    const bool colorSpace = EqualNoCase(name, "color");
    std::string_view wanted = name;
    if (colorSpace) {
        arguments = Trim(arguments);
        std::size_t end = 0;
        while (end < arguments.size() && !IsSpace(arguments[end]) && arguments[end] != ',')
            ++end;
        wanted = arguments.substr(0, end);
        arguments.remove_prefix(end);
    }
    std::string spaces;
    for (const ColorFormatInfo& f : kFormats) {
        // Only records with a function name and the same kind of call (plain or color()) are
        // candidates.
        if (f.function.empty() || f.colorSpace != colorSpace)
            continue;
        // rgba() and hsla() are rgb() and hsl() by other names.
        const bool aliased = f.alpha == AlphaStyle::Comma && wanted.size() == f.function.size() + 1 &&
                             EqualNoCase(wanted.substr(0, f.function.size()), f.function) &&
                             (wanted.back() == 'a' || wanted.back() == 'A');
        // Matching ignores letter case, so "RGB(" and "rgba(" both reach the rgb record.
        if (EqualNoCase(wanted, f.function) || aliased)
            return ReadFunction(text, f, arguments);
        // Names passed over are collected for the error message. For color() these are the colour
        // spaces that are supported.
        spaces += (spaces.empty() ? "" : ", ") + std::string(f.function);
    }
    if (colorSpace)
        return Fail(COLOUR_TEXT("Colour", "%1: colour space %2 is not supported (only %3)"),
                    {Quoted(text), Quoted(wanted), spaces});
    return Fail(COLOUR_TEXT("Colour", "%1: unknown function %2"), {Quoted(text), Quoted(std::string(name) + "()")});
}

} // namespace

std::span<const ColorFormatInfo> ColorFormats()
{
    // The span covers the whole table in ColorFormat order.
    return kFormats;
}

const ColorFormatInfo& FormatInfo(ColorFormat f)
{
    // f must be one of the enum's values, because the table is indexed directly.
    return kFormats[int(f)];
}

const ColorFormatInfo* FormatNamed(std::string_view name)
{
    // Names are compared ignoring ASCII case, so "HSL" finds hsl. An unknown name returns nullptr.
    for (const ColorFormatInfo& info : kFormats)
        if (EqualNoCase(info.name, name))
            return &info;
    return nullptr;
}

css::Triple FieldValues(TColor c, ColorFormat f)
{
    const ColorFormatInfo& info = FormatInfo(f);
    // Formats with only a write function (html, hex, delphi, name) have no fields and give zeros.
    return info.toFields ? info.toFields(c) : css::Triple{0, 0, 0};
}

void AppendNumber(std::string& out, double v, int decimals, bool hue, bool keepPoint)
{
    static constexpr double scale[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    char buf[400];
    std::string_view s;
    // The usual case in whole numbers: |v| scaled to an integer count of
    // the last decimal. Below 1e9 the product is off by less than 1e-6, so
    // where it lies further than that from a half, rounding it rounds the
    // exact decimal value; ties and large numbers go to std::to_chars.
    const double scaled = decimals >= 0 && decimals <= 8 ? std::abs(v) * scale[decimals] : 1e300;
    if (scaled < 1e9 && std::abs(scaled - std::floor(scaled) - 0.5) > 1e-6) {
        // For example, 12.345 with 1 decimal scales to 123.45. That is far enough from a half, so
        // it becomes 123 tenths, written as "12.3".
        const auto units = std::uint64_t(std::floor(scaled + 0.5));
        const auto unit = std::uint64_t(scale[decimals]);
        char* p = buf;
        // No '-' is written when the value rounds to zero, so -0.001 with 2 decimals is written
        // without a sign.
        if (v < 0 && units != 0)
            *p++ = '-';
        p = std::to_chars(p, buf + sizeof buf, units / unit).ptr;
        if (decimals > 0) {
            *p++ = '.';
            std::uint64_t fraction = units % unit;
            // The fraction is written right to left with leading zeros. Five thousandths with 3
            // decimals become "005".
            for (int i = decimals - 1; i >= 0; --i) {
                p[i] = char('0' + fraction % 10);
                fraction /= 10;
            }
            p += decimals;
        }
        s = std::string_view(buf, std::size_t(p - buf));
    } else {
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
        // The 400-byte buffer holds fixed notation of the largest doubles. If to_chars still
        // fails, the text is empty.
        s = std::string_view(buf, ec == std::errc() ? std::size_t(end - buf) : 0);
    }
    if (s.find('.') != std::string_view::npos) {
        // Trailing zeros and a bare point are dropped: "0.00" becomes "0" and "12.50" becomes
        // "12.5".
        while (s.back() == '0')
            s.remove_suffix(1);
        if (s.back() == '.')
            s.remove_suffix(1);
    }
    // The to_chars path can give "-0.00" for a tiny negative, which trims to "-0".
    if (s == "-0")
        s = "0";
    // A hue that rounds up to 360, such as 359.96 with 1 decimal, is written as 0.
    if (hue && s == "360")
        s = "0";
    out += s;
    // keepPoint makes whole numbers read as floats: 1 is written "1.0".
    if (keepPoint && s.find('.') == std::string_view::npos)
        out += ".0";
}

namespace {

// Colour c in format f with the given decimals, and its alpha where that is
// below 255 and the format carries it (the caller has made sure it does).
void Append(std::string& out, TColor c, std::uint8_t alpha, const ColorFormatInfo& info, const FieldDecimals& decimals)
{
    const bool translucent = alpha != 255;
    if (info.write) {
        // A translucent colour in the name format is written "transparent" whatever its channels,
        // and it returns before the close, which that format leaves empty.
        if (translucent && info.alpha == AlphaStyle::Name) {
            out += "transparent";
            return;
        }
        info.write(out, c);
    } else {
        const css::Triple v = info.toFields(c);
        out += info.open;
        for (int i = 0; i < 3; ++i) {
            if (i > 0)
                out += info.separator;
            // Each field uses its own decimals, and only the record's hue field gets the 360-to-0
            // rule.
            AppendNumber(out, v[i], decimals[i], i == info.hueField, info.keepPoint);
            out += info.units[i];
        }
    }
    if (translucent) {
        switch (info.alpha) {
        case AlphaStyle::HexUpper:
        // The alpha is two more hex digits, in the same case as the colour.
        case AlphaStyle::HexLower: AppendHexByte(out, alpha, info.alpha == AlphaStyle::HexUpper); break;
        case AlphaStyle::Comma:
            // The alpha uses the format's separator, so the float format writes ", 0.5" and keeps
            // its point.
            out += info.separator;
            AppendAlpha(out, alpha, info.keepPoint);
            break;
        case AlphaStyle::Slash:
            out += " / ";
            AppendAlpha(out, alpha);
            break;
        case AlphaStyle::Whole:
            out += ", ";
            out += std::to_string(alpha);
            break;
        case AlphaStyle::None:
        case AlphaStyle::Name: break;
        }
    }
    // The close comes after the alpha, so the alpha stays inside the parentheses.
    out += info.close;
}

// Whether format f can write colour c with its alpha.
bool Carries(const ColorFormatInfo& info, const AlphaColor& c)
{
    switch (info.alpha) {
    // With no way to write alpha, only opaque colours are accepted.
    case AlphaStyle::None: return c.Opaque();
    // The name format accepts a translucent colour only when it is clear black, which is the one
    // alpha colour that "transparent" reads back as.
    case AlphaStyle::Name: return c.Opaque() || (c.alpha == 0 && (c.colour & 0xFFFFFF) == 0);
    default: return true;
    }
}

} // namespace

void AppendColor(std::string& out, TColor c, ColorFormat f, const FieldDecimals& decimals)
{
    // The alpha is fixed at 255, so the colour is written opaque with the caller's decimals.
    Append(out, c, 255, FormatInfo(f), decimals);
}

void AppendColor(std::string& out, TColor c, ColorFormat f)
{
    const ColorFormatInfo& info = FormatInfo(f);
    // Uses the record's own decimals, the fewest that read back to the same colour.
    Append(out, c, 255, info, info.decimals);
}

bool AppendColor(std::string& out, const AlphaColor& c, ColorFormat f)
{
    const ColorFormatInfo& info = FormatInfo(f);
    // When the alpha cannot be written, nothing is appended and the caller gets false.
    // CannotCarryAlpha gives the matching message.
    if (!Carries(info, c))
        return false;
    Append(out, c.colour, c.alpha, info, info.decimals);
    return true;
}

Message CannotCarryAlpha(ColorFormat f)
{
    const ColorFormatInfo& info = FormatInfo(f);
    // The name format gets a message of its own, since it does carry one alpha colour.
    if (info.alpha == AlphaStyle::Name)
        return Message(COLOUR_TEXT("Colour", "a colour with alpha has no CSS name but \"transparent\" (clear black)"));
    return Message(COLOUR_TEXT("Colour", "the %1 format cannot write a colour with alpha"), {std::string(info.name)});
}

void AppendAlpha(std::string& out, std::uint8_t alpha, bool keepPoint)
{
    // Three decimals always read back (1/255 is more than 0.001); fewer
    // where they do too.
    for (int decimals = 1;; ++decimals) {
        const double scale = decimals == 1 ? 10 : decimals == 2 ? 100 : 1000;
        // The first rounding that reads back to the same byte wins. For alpha 128 (0.50196), one
        // decimal gives 0.5, which reads back as 128, so the text is "0.5". Alpha 64 needs two
        // decimals: 0.3 reads back as 77, but 0.25 reads back as 64.
        const double v = std::floor(alpha / 255.0 * scale + 0.5) / scale;
        if (decimals == 3 || AlphaByte(v) == alpha) {
            AppendNumber(out, v, decimals, false, keepPoint);
            return;
        }
    }
}

std::string FormatColor(TColor c, ColorFormat f)
{
    std::string out;
    // The colour is written opaque, with the format's own decimals.
    AppendColor(out, c, f);
    return out;
}

Parsed<AlphaColor> ReadAlphaColor(std::string_view text)
{
    // Blanks around the text are ignored.
    text = Trim(text);
    if (text.empty())
        return Fail(COLOUR_TEXT("Colour", "empty text: not a colour"));
    const char first = text.front();
    if (first == '#')
        return ReadHex(text);
    if (first == '$')
        return ReadConstant(text);
    // A leading digit, point or sign always means a list of values, even if the text also holds a
    // '('.
    if ((first >= '0' && first <= '9') || first == '.' || first == '+' || first == '-')
        return ReadTriple(text);
    // Any other text holding a '(' is read as a function call.
    if (text.find('(') != std::string_view::npos)
        return ReadFunctionCall(text);
    if (const std::optional<TColor> named = CssNamedColor(text))
        return Opaque(*named);
    // This case is reached only when the text after "~" is a CSS name.
    if (first == '~' && CssNamedColor(text.substr(1)))
        return Fail(COLOUR_TEXT("Colour", "%1: \"~\" marks the name nearest to another colour, not this colour"),
                    {Quoted(text)});
    // "transparent" reads as clear black, the value Carries accepts for the name format.
    if (EqualNoCase(text, "transparent"))
        return Read::Ok(AlphaColor{clBlack, 0});
    if (const std::optional<TColor> named = NamedColorConstant(text))
        return Opaque(*named);
    return Fail(COLOUR_TEXT("Colour", "not a colour: %1"), {Quoted(text)});
}

Parsed<TColor> ReadColor(std::string_view text)
{
    const Parsed<AlphaColor> read = ReadAlphaColor(text);
    if (!read)
        return Parsed<TColor>::Error(read.message());
    // A translucent reading is refused, so "#0000" and "transparent" fail here even though
    // ReadAlphaColor accepts them.
    if (!read.value().Opaque())
        return Parsed<TColor>::Error(
            Message(COLOUR_TEXT("Colour", "%1: a colour with alpha is not supported"), {Quoted(Trim(text))}));
    return Parsed<TColor>::Ok(read.value().colour);
}
