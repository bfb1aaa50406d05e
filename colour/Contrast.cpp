/*
 * Measures how readable one colour is against another: RelativeLuminance turns a TColor into sRGB
 * channels 0..1 through css::SRGBFromColor and linearises each with css::LinearFromEncoded, and
 * ContrastRatio compares two such luminances. Contrast stores that ratio once as whole hundredths,
 * and Passes, RatioText and Summary all work from that stored number, checked against the
 * thresholds in kLevels. Over blends a translucent colour onto an opaque one first, so its result
 * can be passed to the others.
 */
#include "colour/Contrast.h"

#include <algorithm>
#include <cmath>

#include "colour/CssColor.h"

namespace wcag {

namespace {

constexpr LevelInfo kLevels[] = {
    {Level::AA, "AA", "AA", 450},
    {Level::AALarge, "AA-large", "AA large text", 300},
    {Level::AAA, "AAA", "AAA", 700},
    {Level::AAALarge, "AAA-large", "AAA large text", 450},
};

// A ratio that reaches a threshold exactly (black on white is 21) can come
// out of the arithmetic a rounding error below it; such an error is about
// 1e-15 of the ratio, far below what this allows.
constexpr double kSlack = 1e-9;

} // namespace

double RelativeLuminance(TColor c)
{
    const css::Triple rgb = css::SRGBFromColor(c);
    return 0.2126 * css::LinearFromEncoded(rgb[0]) + 0.7152 * css::LinearFromEncoded(rgb[1])
           + 0.0722 * css::LinearFromEncoded(rgb[2]);
}

TColor Over(const AlphaColor& top, TColor under)
{
    const unsigned a = top.alpha;
    // Adding 127 before the division by 255 rounds to the nearest value instead of down. Alpha 255
    // gives (255t + 127) / 255 = t exactly, and alpha 0 gives u. For alpha 128, t = 255 and u = 0:
    // (32640 + 127) / 255 = 128.
    const auto mix = [a](unsigned t, unsigned u) { return std::uint8_t((a * t + (255 - a) * u + 127) / 255); };
    return RGBColor(mix(GetRValue(top.colour), GetRValue(under)), mix(GetGValue(top.colour), GetGValue(under)),
                    mix(GetBValue(top.colour), GetBValue(under)));
}

double ContrastRatio(TColor a, TColor b)
{
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::span<const LevelInfo> Levels() { return kLevels; }

// The ratio is rounded down to hundredths, with kSlack added first. A computed 20.999999999999996
// becomes 2099.9999999999995 + 1e-9, which floors to 2100. The clamp keeps the value within
// 100..2100.
Contrast::Contrast(TColor a, TColor b)
    : hundredths_(std::clamp(int(std::floor(ContrastRatio(a, b) * 100 + kSlack)), 100, 2100))
{
}

bool Contrast::Passes(Level level) const
{
    // A level that is not in kLevels never passes.
    for (const LevelInfo& info : kLevels)
        if (info.level == level)
            return hundredths_ >= info.hundredths;
    return false;
}

std::string Contrast::RatioText() const
{
    // 454 gives "4" + "." + '5' + '4' = "4.54", and 100 gives "1.00".
    std::string text = std::to_string(hundredths_ / 100) + '.';
    text += char('0' + hundredths_ % 100 / 10);
    text += char('0' + hundredths_ % 10);
    return text;
}

std::string Contrast::Summary() const
{
    std::string text = RatioText();
    // The passing names follow kLevels' order, so AA-large comes before AAA-large.
    for (const LevelInfo& info : kLevels)
        if (Passes(info.level))
            (text += ' ') += info.name;
    return text;
}

} // namespace wcag
