#include "colour/CssColor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Every matrix and constant below is copied from the sample conversion code
// of CSS Color Module Level 4 (https://drafts.csswg.org/css-color-4/, section
// "Sample code for color conversions", and its conversions.js, hslToRgb.js,
// hwbToRgb.js and better-rgbToHsl.js); where CSS gives a matrix as
// fractions, so does this file.

namespace css {

namespace {

using Matrix = std::array<Triple, 3>;

Triple Multiply(const Matrix& m, const Triple& v)
{
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// The white points, from their 4-figure CIE x, y chromaticities.
constexpr Triple D50 = {0.3457 / 0.3585, 1.0, (1.0 - 0.3457 - 0.3585) / 0.3585};

// Linear sRGB to and from CIE XYZ relative to D65.
constexpr Matrix LinearSRGBToXYZ = {{
    {506752.0 / 1228815, 87881.0 / 245763, 12673.0 / 70218},
    {87098.0 / 409605, 175762.0 / 245763, 12673.0 / 175545},
    {7918.0 / 409605, 87881.0 / 737289, 1001167.0 / 1053270},
}};
constexpr Matrix XYZToLinearSRGB = {{
    {12831.0 / 3959, -329.0 / 214, -1974.0 / 3959},
    {-851781.0 / 878810, 1648619.0 / 878810, 36519.0 / 878810},
    {705.0 / 12673, -2585.0 / 12673, 705.0 / 667},
}};

// Linear display-p3 to and from CIE XYZ relative to D65.
constexpr Matrix LinearP3ToXYZ = {{
    {608311.0 / 1250200, 189793.0 / 714400, 198249.0 / 1000160},
    {35783.0 / 156275, 247089.0 / 357200, 198249.0 / 2500400},
    {0.0, 32229.0 / 714400, 5220557.0 / 5000800},
}};
constexpr Matrix XYZToLinearP3 = {{
    {446124.0 / 178915, -333277.0 / 357830, -72051.0 / 178915},
    {-14852.0 / 17905, 63121.0 / 35810, 423.0 / 17905},
    {11844.0 / 330415, -50337.0 / 660830, 316169.0 / 330415},
}};

// Bradford chromatic adaptation between D65 and D50.
constexpr Matrix D65ToD50 = {{
    {1.0479297925449969, 0.022946870601609652, -0.05019226628920524},
    {0.02962780877005599, 0.9904344267538799, -0.017073799063418826},
    {-0.009243040646204504, 0.015055191490298152, 0.7518742814281371},
}};
constexpr Matrix D50ToD65 = {{
    {0.955473421488075, -0.02309845494876471, 0.06325924320057072},
    {-0.0283697093338637, 1.0099953980813041, 0.021041441191917323},
    {0.012314014864481998, -0.020507649298898964, 1.330365926242124},
}};

// OKLab: D65 XYZ to LMS, the cube roots of LMS to OKLab, and back.
constexpr Matrix XYZToLMS = {{
    {0.8190224379967030, 0.3619062600528904, -0.1288737815209879},
    {0.0329836539323885, 0.9292868615863434, 0.0361446663506424},
    {0.0481771893596242, 0.2642395317527308, 0.6335478284694309},
}};
constexpr Matrix LMSToOKLab = {{
    {0.2104542683093140, 0.7936177747023054, -0.0040720430116193},
    {1.9779985324311684, -2.4285922420485799, 0.4505937096174110},
    {0.0259040424655478, 0.7827717124575296, -0.8086757549230774},
}};
constexpr Matrix LMSToXYZ = {{
    {1.2268798758459243, -0.5578149944602171, 0.2813910456659647},
    {-0.0405757452148008, 1.1122868032803170, -0.0717110580655164},
    {-0.0763729366746601, -0.4214933324022432, 1.5869240198367816},
}};
constexpr Matrix OKLabToLMS = {{
    {1.0000000000000000, 0.3963377773761749, 0.2158037573099136},
    {1.0000000000000000, -0.1055613458156586, -0.0638541728258133},
    {1.0000000000000000, -0.0894841775298119, -1.2914855480194092},
}};

// CIE Lab's constants, as rational numbers.
constexpr double Epsilon = 216.0 / 24389; // 6^3 / 29^3
constexpr double Kappa = 24389.0 / 27;    // 29^3 / 3^3

Triple Linear(const Triple& rgb)
{
    return {LinearFromEncoded(rgb[0]), LinearFromEncoded(rgb[1]), LinearFromEncoded(rgb[2])};
}

Triple Encoded(const Triple& rgb)
{
    return {EncodedFromLinear(rgb[0]), EncodedFromLinear(rgb[1]), EncodedFromLinear(rgb[2])};
}

Triple XYZFromSRGB(const Triple& rgb)
{
    return Multiply(LinearSRGBToXYZ, Linear(rgb));
}

Triple SRGBFromXYZ(const Triple& xyz)
{
    return Encoded(Multiply(XYZToLinearSRGB, xyz));
}

// The hue of the largest channel's sector, in degrees [0, 360); the caller
// knows max != min.
double HueOf(const Triple& rgb, double max, double d)
{
    const auto [r, g, b] = rgb;
    double hue;
    if (max == r)
        hue = (g - b) / d + (g < b ? 6 : 0);
    else if (max == g)
        hue = (b - r) / d + 2;
    else
        hue = (r - g) / d + 4;
    hue *= 60;
    return hue >= 360 ? hue - 360 : hue;
}

} // namespace

namespace {

// The linear values of the 256 channel values k / 255, worked out once by
// the formula below: colours read from the screen all have such channels.
struct LinearTable {
    std::array<double, 256> linear;
    LinearTable()
    {
        for (int k = 0; k < 256; ++k)
            linear[std::size_t(k)] = std::pow((k / 255.0 + 0.055) / 1.055, 2.4);
    }
};

} // namespace

double LinearFromEncoded(double v)
{
    static const LinearTable table;
    const double a = std::abs(v);
    if (a > 0.04045 && a <= 1) {
        const auto k = std::size_t(a * 255 + 0.5);
        if (k / 255.0 == a)
            return std::copysign(table.linear[k], v);
    }
    if (a <= 0.04045)
        return v / 12.92;
    return std::copysign(std::pow((a + 0.055) / 1.055, 2.4), v);
}

double EncodedFromLinear(double v)
{
    const double a = std::abs(v);
    if (a > 0.0031308)
        return std::copysign(1.055 * std::pow(a, 1 / 2.4) - 0.055, v);
    return 12.92 * v;
}

Triple SRGBFromColor(TColor c)
{
    return {GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0};
}

TColor ColorFromSRGB(const Triple& rgb)
{
    std::uint8_t ch[3];
    for (int i = 0; i < 3; ++i) {
        // Halves go up, as CSS rounds. A half worked out through a
        // conversion (hwb(200 10% 20%) has green 144.5) can come out a hair
        // below it in binary: a margin far below any written decimal's
        // step takes it up all the same. NaN compares false both ways and
        // so ends as 0.
        const double v = rgb[i] * 255 + 0.5 + 1e-9;
        ch[i] = v >= 255 ? 255 : v >= 0 ? std::uint8_t(std::floor(v)) : 0;
    }
    return RGBColor(ch[0], ch[1], ch[2]);
}

Triple HSLFromSRGB(const Triple& rgb)
{
    const double max = std::max({rgb[0], rgb[1], rgb[2]});
    const double min = std::min({rgb[0], rgb[1], rgb[2]});
    const double light = (min + max) / 2;
    const double d = max - min;
    double hue = 0, sat = 0;
    if (d != 0) {
        sat = (light == 0 || light == 1) ? 0 : (max - light) / std::min(light, 1 - light);
        hue = HueOf(rgb, max, d);
    }
    // Far out of gamut, saturation can come out negative: the same colour
    // then has the opposite hue and a positive saturation.
    if (sat < 0) {
        hue += 180;
        sat = -sat;
        if (hue >= 360)
            hue -= 360;
    }
    return {hue, sat * 100, light * 100};
}

Triple SRGBFromHSL(const Triple& hsl)
{
    double hue = std::fmod(hsl[0], 360.0);
    if (hue < 0)
        hue += 360;
    const double sat = hsl[1] / 100, light = hsl[2] / 100;
    const double a = sat * std::min(light, 1 - light);
    auto f = [&](double n) {
        const double k = std::fmod(n + hue / 30, 12.0);
        return light - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
    };
    return {f(0), f(8), f(4)};
}

Triple HWBFromSRGB(const Triple& rgb)
{
    const double max = std::max({rgb[0], rgb[1], rgb[2]});
    const double min = std::min({rgb[0], rgb[1], rgb[2]});
    const double d = max - min;
    return {d != 0 ? HueOf(rgb, max, d) : 0, min * 100, (1 - max) * 100};
}

Triple SRGBFromHWB(const Triple& hwb)
{
    const double white = hwb[1] / 100, black = hwb[2] / 100;
    if (white + black >= 1) {
        const double grey = white / (white + black);
        return {grey, grey, grey};
    }
    Triple rgb = SRGBFromHSL({hwb[0], 100, 50});
    for (double& v : rgb)
        v = v * (1 - white - black) + white;
    return rgb;
}

Triple LabFromSRGB(const Triple& rgb)
{
    const Triple xyz = Multiply(D65ToD50, XYZFromSRGB(rgb));
    Triple f;
    for (int i = 0; i < 3; ++i) {
        const double v = xyz[i] / D50[i];
        f[i] = v > Epsilon ? std::cbrt(v) : (Kappa * v + 16) / 116;
    }
    return {116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
}

Triple SRGBFromLab(const Triple& lab)
{
    const double f1 = (lab[0] + 16) / 116;
    const double f0 = lab[1] / 500 + f1;
    const double f2 = f1 - lab[2] / 200;
    const double c0 = f0 * f0 * f0, c2 = f2 * f2 * f2;
    const Triple xyz = {
        (c0 > Epsilon ? c0 : (116 * f0 - 16) / Kappa) * D50[0],
        (lab[0] > Kappa * Epsilon ? f1 * f1 * f1 : lab[0] / Kappa) * D50[1],
        (c2 > Epsilon ? c2 : (116 * f2 - 16) / Kappa) * D50[2],
    };
    return SRGBFromXYZ(Multiply(D50ToD65, xyz));
}

Triple OKLabFromSRGB(const Triple& rgb)
{
    const Triple lms = Multiply(XYZToLMS, XYZFromSRGB(rgb));
    return Multiply(LMSToOKLab, {std::cbrt(lms[0]), std::cbrt(lms[1]), std::cbrt(lms[2])});
}

Triple SRGBFromOKLab(const Triple& oklab)
{
    Triple lms = Multiply(OKLabToLMS, oklab);
    for (double& v : lms)
        v = v * v * v;
    return SRGBFromXYZ(Multiply(LMSToXYZ, lms));
}

Triple P3FromSRGB(const Triple& rgb)
{
    return Encoded(Multiply(XYZToLinearP3, XYZFromSRGB(rgb)));
}

Triple SRGBFromP3(const Triple& p3)
{
    return SRGBFromXYZ(Multiply(LinearP3ToXYZ, Linear(p3)));
}

Triple PolarFromRectangular(const Triple& lab)
{
    const double chroma = std::sqrt(lab[1] * lab[1] + lab[2] * lab[2]);
    if (chroma == 0)
        return {lab[0], 0, 0};
    double hue = std::atan2(lab[2], lab[1]) * 180 / std::numbers::pi;
    if (hue < 0)
        hue += 360;
    if (hue >= 360)
        hue -= 360;
    return {lab[0], chroma, hue};
}

Triple RectangularFromPolar(const Triple& lch)
{
    const double h = lch[2] * std::numbers::pi / 180;
    return {lch[0], lch[1] * std::cos(h), lch[1] * std::sin(h)};
}

} // namespace css
