#include "colour/ColorFormats.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "colour/AsciiCase.h"
#include "colour/ColorHexText.h"
#include "colour/ColorIdent.h"
#include "colour/PrintableText.h"

namespace {

// The decimals of each field are the fewest with which every colour reads
// back to itself; tests/colour/FormatRoundTripTest.cpp sweeps all colours
// with them and shows one fewer in any field fails for some colour.
constexpr ColorFormatInfo kFormats[] = {
    {ColorFormat::Html, "html", {}, {0, 0, 0}, -1},
    {ColorFormat::Hex, "hex", {}, {0, 0, 0}, -1},
    {ColorFormat::Delphi, "delphi", {}, {0, 0, 0}, -1},
    {ColorFormat::Decimal, "decimal", {}, {0, 0, 0}, -1},
    {ColorFormat::Rgb, "rgb", {}, {0, 0, 0}, -1},
    {ColorFormat::Hsl, "hsl", {"h", "s", "l"}, {1, 1, 1}, 0},
    {ColorFormat::Hwb, "hwb", {"h", "w", "b"}, {1, 1, 1}, 0},
    {ColorFormat::Lab, "lab", {"l", "a", "b"}, {2, 2, 2}, -1},
    {ColorFormat::Lch, "lch", {"l", "c", "h"}, {2, 2, 2}, 2},
    {ColorFormat::OKLab, "oklab", {"l", "a", "b"}, {2, 5, 5}, -1},
    {ColorFormat::OKLch, "oklch", {"l", "c", "h"}, {2, 5, 2}, 2},
    {ColorFormat::P3, "p3", {"r", "g", "b"}, {4, 4, 4}, -1},
    {ColorFormat::Float, "float", {}, {3, 3, 3}, -1},
};

// How a numeric format lays out its three numbers.
struct Layout {
    std::string_view open, separator, close;
    std::array<std::string_view, 3> units; // written after each number
    bool keepPoint;
};

const Layout* LayoutOf(ColorFormat f)
{
    static constexpr Layout rgb{"rgb(", ", ", ")", {}, false};
    static constexpr Layout hsl{"hsl(", ", ", ")", {"", "%", "%"}, false};
    static constexpr Layout hwb{"hwb(", " ", ")", {"", "%", "%"}, false};
    static constexpr Layout lab{"lab(", " ", ")", {"%", "", ""}, false};
    static constexpr Layout lch{"lch(", " ", ")", {"%", "", ""}, false};
    static constexpr Layout oklab{"oklab(", " ", ")", {"%", "", ""}, false};
    static constexpr Layout oklch{"oklch(", " ", ")", {"%", "", ""}, false};
    static constexpr Layout p3{"color(display-p3 ", " ", ")", {}, false};
    static constexpr Layout floats{"", ", ", "", {}, true};
    switch (f) {
    case ColorFormat::Rgb: return &rgb;
    case ColorFormat::Hsl: return &hsl;
    case ColorFormat::Hwb: return &hwb;
    case ColorFormat::Lab: return &lab;
    case ColorFormat::Lch: return &lch;
    case ColorFormat::OKLab: return &oklab;
    case ColorFormat::OKLch: return &oklch;
    case ColorFormat::P3: return &p3;
    case ColorFormat::Float: return &floats;
    default: return nullptr;
    }
}

void AppendHex(std::string& out, TColor c, bool upper)
{
    out += '#';
    for (const std::uint8_t channel : {GetRValue(c), GetGValue(c), GetBValue(c)})
        AppendHexByte(out, channel, upper);
}

bool IsSpace(char c)
{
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
    return "\"" + PrintableText(shown) + (shown.size() < s.size() ? "...\"" : "\"");
}

// A CSS number: an optional sign, digits with an optional point, an optional
// exponent. No infinities, no NaN, nothing left over.
bool ReadNumber(std::string_view s, double& v)
{
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || !((s.front() >= '0' && s.front() <= '9') || s.front() == '.'))
        return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
        return false;
    if (negative)
        v = -v;
    return true;
}

Parsed<TColor> Fail(std::string message)
{
    return Parsed<TColor>::Error(std::move(message));
}

Parsed<TColor> ReadHex(std::string_view text)
{
    const std::string_view digits = text.substr(1);
    for (char c : digits)
        if (HexDigit(c) < 0)
            return Fail(Quoted(text) + ": " + Quoted(std::string_view(&c, 1)) + " is not a hex digit");
    if (digits.size() == 3) {
        const auto d = [&](int i) { return std::uint8_t(HexDigit(digits[i]) * 17); };
        return Parsed<TColor>::Ok(RGBColor(d(0), d(1), d(2)));
    }
    if (digits.size() == 6) {
        const auto d = [&](int i) { return std::uint8_t(HexDigit(digits[2 * i]) * 16 + HexDigit(digits[2 * i + 1])); };
        return Parsed<TColor>::Ok(RGBColor(d(0), d(1), d(2)));
    }
    return Fail(Quoted(text) + ": a hex colour has 3 or 6 digits after \"#\"");
}

// "$00BBGGRR": the colour constant's number, blue first.
Parsed<TColor> ReadConstant(std::string_view text)
{
    const std::string_view digits = text.substr(1);
    if (digits.size() != 8)
        return Fail(Quoted(text) + ": a colour constant has 8 hex digits after \"$\"");
    TColor value = 0;
    for (char c : digits) {
        const int d = HexDigit(c);
        if (d < 0)
            return Fail(Quoted(text) + ": " + Quoted(std::string_view(&c, 1)) + " is not a hex digit");
        value = value << 4 | TColor(d);
    }
    if (value > 0xFFFFFF)
        return Fail(Quoted(text) + ": not an RGB colour (its first two digits must be 00)");
    return Parsed<TColor>::Ok(value);
}

// Up to four pieces of a list, split at commas when there is one, else at
// blanks; count says how many there were (4 meaning four or more).
struct Pieces {
    std::array<std::string_view, 4> item;
    int count = 0;
    bool emptyItem = false; // a comma list with an empty piece ("1,,2")
};

Pieces Split(std::string_view s)
{
    Pieces p;
    s = Trim(s);
    if (s.empty())
        return p;
    const bool commas = s.find(',') != std::string_view::npos;
    while (true) {
        std::size_t end = 0;
        if (commas) {
            end = s.find(',');
        } else {
            while (end < s.size() && !IsSpace(s[end]))
                ++end;
        }
        const std::string_view item = Trim(s.substr(0, std::min(end, s.size())));
        if (item.empty())
            p.emptyItem = true;
        if (p.count < 4)
            p.item[p.count] = item;
        ++p.count;
        if (end >= s.size())
            break;
        s = commas ? s.substr(end + 1) : Trim(s.substr(end));
    }
    p.count = std::min(p.count, 4);
    return p;
}

// "46, 139, 87" or "0.18, 0.545, 0.341": whole channels 0..255, or
// fractions 0..1 when every value has a point or an exponent.
Parsed<TColor> ReadTriple(std::string_view text)
{
    const Pieces p = Split(text);
    if (p.count != 3 || p.emptyItem || text.find(',') == std::string_view::npos)
        return Fail("not a colour: " + Quoted(text) + " (three values are separated by commas)");
    double values[3];
    int fractions = 0;
    for (int i = 0; i < 3; ++i) {
        if (!ReadNumber(p.item[i], values[i]))
            return Fail(Quoted(text) + ": " + Quoted(p.item[i]) + " is not a number");
        if (p.item[i].find_first_of(".eE") != std::string_view::npos)
            ++fractions;
    }
    if (fractions != 0 && fractions != 3)
        return Fail(Quoted(text) + ": write all three channels as whole numbers 0..255 or all as fractions 0..1");
    const bool whole = fractions == 0;
    for (int i = 0; i < 3; ++i)
        if (values[i] < 0 || values[i] > (whole ? 255 : 1))
            return Fail(Quoted(text) + ": " + Quoted(p.item[i]) + (whole ? " is outside 0..255" : " is outside 0..1"));
    if (!whole)
        return Parsed<TColor>::Ok(css::ColorFromSRGB({values[0], values[1], values[2]}));
    return Parsed<TColor>::Ok(RGBColor(std::uint8_t(values[0]), std::uint8_t(values[1]), std::uint8_t(values[2])));
}

// What a function's argument may be, and what 100% of it is (0: no
// percentage; hues take angle units instead).
struct Argument {
    double hundredPercent;
    bool hue;
};

struct ColorFunction {
    std::string_view name;
    std::array<Argument, 3> arguments;
    css::Triple (*toSRGB)(const css::Triple&);
};

double Clamp(double v, double lo, double hi)
{
    return std::min(std::max(v, lo), hi);
}

// The clamps CSS applies when it reads each function.
constexpr ColorFunction kFunctions[] = {
    {"rgb", {{{255, false}, {255, false}, {255, false}}},
     [](const css::Triple& v) { return css::Triple{v[0] / 255, v[1] / 255, v[2] / 255}; }},
    {"hsl", {{{0, true}, {100, false}, {100, false}}},
     [](const css::Triple& v) { return css::SRGBFromHSL({v[0], std::max(v[1], 0.0), v[2]}); }},
    {"hwb", {{{0, true}, {100, false}, {100, false}}}, [](const css::Triple& v) { return css::SRGBFromHWB(v); }},
    {"lab", {{{100, false}, {125, false}, {125, false}}},
     [](const css::Triple& v) { return css::SRGBFromLab({Clamp(v[0], 0, 100), v[1], v[2]}); }},
    {"lch", {{{100, false}, {150, false}, {0, true}}},
     [](const css::Triple& v) {
         return css::SRGBFromLab(css::RectangularFromPolar({Clamp(v[0], 0, 100), std::max(v[1], 0.0), v[2]}));
     }},
    {"oklab", {{{1, false}, {0.4, false}, {0.4, false}}},
     [](const css::Triple& v) { return css::SRGBFromOKLab({Clamp(v[0], 0, 1), v[1], v[2]}); }},
    {"oklch", {{{1, false}, {0.4, false}, {0, true}}},
     [](const css::Triple& v) {
         return css::SRGBFromOKLab(css::RectangularFromPolar({Clamp(v[0], 0, 1), std::max(v[1], 0.0), v[2]}));
     }},
    {"display-p3", {{{1, false}, {1, false}, {1, false}}}, [](const css::Triple& v) { return css::SRGBFromP3(v); }},
};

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
    if (last < 'a' || last > 'z')
        return ReadNumber(s, degrees);
    for (const Unit& u : units) {
        if (s.size() > u.suffix.size() && EqualNoCase(s.substr(s.size() - u.suffix.size()), u.suffix)) {
            if (!ReadNumber(s.substr(0, s.size() - u.suffix.size()), degrees))
                return false;
            degrees *= u.toDegrees;
            return true;
        }
    }
    return ReadNumber(s, degrees);
}

Parsed<TColor> ReadFunction(std::string_view text, const ColorFunction& f, std::string_view arguments)
{
    if (arguments.find('/') != std::string_view::npos)
        return Fail(Quoted(text) + ": an alpha value (after \"/\") is not supported");
    const Pieces p = Split(arguments);
    if (p.count != 3 || p.emptyItem)
        return Fail(Quoted(text) + ": " + std::string(f.name) + " takes three values");
    css::Triple values;
    for (int i = 0; i < 3; ++i) {
        std::string_view item = p.item[i];
        const Argument& a = f.arguments[i];
        if (a.hue) {
            if (!ReadHue(item, values[i]))
                return Fail(Quoted(text) + ": " + Quoted(item) + " is not a hue (a number of degrees)");
            // A hue in turns or radians can overflow once it is in degrees.
            if (!std::isfinite(values[i]))
                return Fail(Quoted(text) + ": numbers too large");
            continue;
        }
        const bool percent = item.back() == '%';
        if (percent)
            item.remove_suffix(1);
        if (!ReadNumber(item, values[i]))
            return Fail(Quoted(text) + ": " + Quoted(p.item[i]) + " is not a number");
        if (percent)
            values[i] = values[i] * a.hundredPercent / 100;
    }
    const css::Triple rgb = f.toSRGB(values);
    if (!std::isfinite(rgb[0]) || !std::isfinite(rgb[1]) || !std::isfinite(rgb[2]))
        return Fail(Quoted(text) + ": numbers too large");
    return Parsed<TColor>::Ok(css::ColorFromSRGB(rgb));
}

Parsed<TColor> ReadFunctionCall(std::string_view text)
{
    const std::size_t open = text.find('(');
    const std::string_view name = Trim(text.substr(0, open));
    if (text.back() != ')')
        return Fail(Quoted(text) + ": " + (text.find(')') == std::string_view::npos ? "missing \")\"" : "text after \")\""));
    std::string_view arguments = text.substr(open + 1, text.size() - open - 2);
    if (arguments.find_first_of("()") != std::string_view::npos)
        return Fail(Quoted(text) + ": unexpected parenthesis");
    if (EqualNoCase(name, "color")) {
        arguments = Trim(arguments);
        std::size_t end = 0;
        while (end < arguments.size() && !IsSpace(arguments[end]) && arguments[end] != ',')
            ++end;
        const std::string_view space = arguments.substr(0, end);
        if (!EqualNoCase(space, "display-p3"))
            return Fail(Quoted(text) + ": colour space " + Quoted(space) + " is not supported (only display-p3)");
        return ReadFunction(text, kFunctions[std::size(kFunctions) - 1], arguments.substr(end));
    }
    for (const ColorFunction& f : kFunctions)
        if (f.name != "display-p3" && EqualNoCase(name, f.name))
            return ReadFunction(text, f, arguments);
    return Fail(Quoted(text) + ": unknown function " + Quoted(std::string(name) + "()"));
}

} // namespace

std::span<const ColorFormatInfo> ColorFormats()
{
    return kFormats;
}

const ColorFormatInfo& FormatInfo(ColorFormat f)
{
    return kFormats[int(f)];
}

const ColorFormatInfo* FormatNamed(std::string_view name)
{
    for (const ColorFormatInfo& info : kFormats)
        if (EqualNoCase(info.name, name))
            return &info;
    return nullptr;
}

css::Triple FieldValues(TColor c, ColorFormat f)
{
    const bool grey = GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c);
    const css::Triple rgb = css::SRGBFromColor(c);
    switch (f) {
    case ColorFormat::Rgb:
    case ColorFormat::Decimal: return {double(GetRValue(c)), double(GetGValue(c)), double(GetBValue(c))};
    case ColorFormat::Float: return rgb;
    case ColorFormat::Hsl: return css::HSLFromSRGB(rgb);
    case ColorFormat::Hwb: return css::HWBFromSRGB(rgb);
    case ColorFormat::P3: return css::P3FromSRGB(rgb);
    case ColorFormat::Lab:
    case ColorFormat::Lch:
    case ColorFormat::OKLab:
    case ColorFormat::OKLch: {
        const bool ok = f == ColorFormat::OKLab || f == ColorFormat::OKLch;
        css::Triple lab = ok ? css::OKLabFromSRGB(rgb) : css::LabFromSRGB(rgb);
        if (ok)
            lab[0] *= 100;
        // A grey's a and b come out of the matrices as rounding noise.
        if (grey)
            lab[1] = lab[2] = 0;
        return f == ColorFormat::Lch || f == ColorFormat::OKLch ? css::PolarFromRectangular(lab) : lab;
    }
    default: return {0, 0, 0};
    }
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
        const auto units = std::uint64_t(std::floor(scaled + 0.5));
        const auto unit = std::uint64_t(scale[decimals]);
        char* p = buf;
        if (v < 0 && units != 0)
            *p++ = '-';
        p = std::to_chars(p, buf + sizeof buf, units / unit).ptr;
        if (decimals > 0) {
            *p++ = '.';
            std::uint64_t fraction = units % unit;
            for (int i = decimals - 1; i >= 0; --i) {
                p[i] = char('0' + fraction % 10);
                fraction /= 10;
            }
            p += decimals;
        }
        s = std::string_view(buf, std::size_t(p - buf));
    } else {
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
        s = std::string_view(buf, ec == std::errc() ? std::size_t(end - buf) : 0);
    }
    if (s.find('.') != std::string_view::npos) {
        while (s.back() == '0')
            s.remove_suffix(1);
        if (s.back() == '.')
            s.remove_suffix(1);
    }
    if (s == "-0")
        s = "0";
    if (hue && s == "360")
        s = "0";
    out += s;
    if (keepPoint && s.find('.') == std::string_view::npos)
        out += ".0";
}

void AppendColor(std::string& out, TColor c, ColorFormat f, const FieldDecimals& decimals)
{
    switch (f) {
    case ColorFormat::Html: AppendHex(out, c, true); return;
    case ColorFormat::Hex: AppendHex(out, c, false); return;
    case ColorFormat::Delphi: out += ColorIdentText(c & 0xFFFFFF); return;
    case ColorFormat::Decimal: out += RGBTripleText(c); return;
    default: break;
    }
    const Layout& layout = *LayoutOf(f);
    const css::Triple v = FieldValues(c, f);
    out += layout.open;
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            out += layout.separator;
        AppendNumber(out, v[i], decimals[i], i == FormatInfo(f).hueField, layout.keepPoint);
        out += layout.units[i];
    }
    out += layout.close;
}

void AppendColor(std::string& out, TColor c, ColorFormat f)
{
    AppendColor(out, c, f, FormatInfo(f).decimals);
}

std::string FormatColor(TColor c, ColorFormat f)
{
    std::string out;
    AppendColor(out, c, f);
    return out;
}

Parsed<TColor> ReadColor(std::string_view text)
{
    text = Trim(text);
    if (text.empty())
        return Fail("empty text: not a colour");
    const char first = text.front();
    if (first == '#')
        return ReadHex(text);
    if (first == '$')
        return ReadConstant(text);
    if ((first >= '0' && first <= '9') || first == '.' || first == '+' || first == '-')
        return ReadTriple(text);
    if (text.find('(') != std::string_view::npos)
        return ReadFunctionCall(text);
    if (const std::optional<TColor> named = NamedColorConstant(text))
        return Parsed<TColor>::Ok(*named);
    return Fail("not a colour: " + Quoted(text));
}
