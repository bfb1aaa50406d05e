#pragma once
// Colour profiles the tests make with LittleCMS, as a colour daemon would
// publish them for a monitor, and LittleCMS's own answer for what a stored
// value is in sRGB, to check the program's conversions against.
#include <QByteArray>

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "colour/ColorTypes.h"

namespace testsupport {

// A profile's bytes, as a colour daemon publishes them; the profile is
// closed.
inline QByteArray BytesOf(cmsHPROFILE p)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(p, nullptr, &size);
    QByteArray bytes(int(size), '\0');
    cmsSaveProfileToMem(p, bytes.data(), &size);
    cmsCloseProfile(p);
    return bytes;
}

// The bytes of an RGB display profile with the given primaries, a D65
// white, one tone curve for all three channels, and `description`.
inline QByteArray RgbProfile(const char* description, const cmsCIExyYTRIPLE& primaries, cmsToneCurve* curve)
{
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 6504);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE p = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(text, "en", "US", description);
    cmsWriteTag(p, cmsSigProfileDescriptionTag, text);
    cmsMLUfree(text);
    return BytesOf(p);
}

// The sRGB tone curve (IEC 61966-2.1).
inline cmsToneCurve* SrgbCurve()
{
    const cmsFloat64Number params[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
    return cmsBuildParametricToneCurve(nullptr, 4, params);
}

// Display P3's primaries and tone curve: wider than sRGB in red and green.
inline QByteArray DisplayP3Like()
{
    const cmsCIExyYTRIPLE p3{{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}};
    return RgbProfile("Test Display P3", p3, SrgbCurve());
}

// sRGB's primaries under a plain gamma of 1.8, as old Macintosh displays.
inline QByteArray Gamma18()
{
    const cmsCIExyYTRIPLE srgb{{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
    return RgbProfile("Test Gamma 1.8", srgb, cmsBuildGamma(nullptr, 1.8));
}

// A valid profile that describes no RGB colours: grey.
inline QByteArray GreyProfile()
{
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 6504);
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 2.2);
    cmsHPROFILE p = cmsCreateGrayProfile(&white, curve);
    cmsFreeToneCurve(curve);
    return BytesOf(p);
}

// What LittleCMS makes of a stored value on a monitor with `profile`,
// relative colorimetric into sRGB, computed in floating point without its
// 8-bit shortcuts, rounded to 8 bits.
// With `fromSrgb` the other way: what a colour-managed program stores on
// that monitor for an sRGB colour.
class ReferenceToSrgb {
public:
    explicit ReferenceToSrgb(const QByteArray& profile, bool fromSrgb = false)
    {
        cmsHPROFILE monitor = cmsOpenProfileFromMem(profile.constData(), cmsUInt32Number(profile.size()));
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        transform_ = cmsCreateTransform(fromSrgb ? srgb : monitor, TYPE_RGB_DBL, fromSrgb ? monitor : srgb,
                                        TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC,
                                        cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
        cmsCloseProfile(srgb);
        cmsCloseProfile(monitor);
    }
    ~ReferenceToSrgb() { cmsDeleteTransform(transform_); }
    ReferenceToSrgb(const ReferenceToSrgb&) = delete;
    ReferenceToSrgb& operator=(const ReferenceToSrgb&) = delete;

    TColor operator()(TColor stored) const
    {
        const double src[3] = {GetRValue(stored) / 255.0, GetGValue(stored) / 255.0, GetBValue(stored) / 255.0};
        double dst[3] = {0, 0, 0};
        cmsDoTransform(transform_, src, dst, 1);
        auto byte = [](double v) { return std::uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
        return RGBColor(byte(dst[0]), byte(dst[1]), byte(dst[2]));
    }

private:
    cmsHTRANSFORM transform_ = nullptr;
};

// Whether each channel of a and b is at most `apart` apart.
inline bool WithinOne(TColor a, TColor b, int apart = 1)
{
    auto near = [apart](int x, int y) { return std::abs(x - y) <= apart; };
    return near(GetRValue(a), GetRValue(b)) && near(GetGValue(a), GetGValue(b)) && near(GetBValue(a), GetBValue(b));
}

} // namespace testsupport
