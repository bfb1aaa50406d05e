/*
 * Builds the sampler's texts and takes a colour from a snapshot. TakenColour gathers an n-by-n
 * block centred on the point and hands it to AverageBlock. HSVText formats each channel through
 * Fixed, and InfoLine joins the RGB triple, the HSV text and either the colour's identifier or,
 * for black, its name.
 */
#include "app/Readouts.h"

#include <cmath>

#include "colour/ColorNameLibrary.h"
#include "colour/RealColorLibrary.h"

namespace {

// Fixed notation with the locale's decimal separator.
std::string Fixed(double v, int decimals, const QLocale& locale)
{
    // NaN is tested first, so an undefined hue reads NAN rather than being formatted.
    if (std::isnan(v))
        return "NAN";
    QString s = QString::number(v, 'f', decimals);
    const QString sep = locale.decimalPoint();
    // For example, 0.5 with 3 decimals in a locale whose separator is a comma becomes "0,500".
    if (!sep.isEmpty())
        s.replace(QLatin1Char('.'), sep);
    return s.toStdString();
}

} // namespace

QString CoordsText(int x, int y)
{
    return QString("%1,\r%2").arg(x).arg(y);
}

TColor AverageBlock(const TColor* pixels, int count)
{
    std::uint32_t r = 0, g = 0, b = 0;
    for (int i = 0; i < count; ++i) {
        r += GetRValue(pixels[i]);
        g += GetGValue(pixels[i]);
        b += GetBValue(pixels[i]);
    }
    // A count of 0 divides by 1, giving black.
    const std::uint32_t n = std::uint32_t(count > 0 ? count : 1);
    return RGBColor(std::uint8_t(r / n), std::uint8_t(g / n), std::uint8_t(b / n));
}

std::string HSVText(TColor c, const QLocale& locale)
{
    float h = 0, s = 0, v = 0;
    RealRGBToHSV(GetRValue(c) / 255.0f, GetGValue(c) / 255.0f, GetBValue(c) / 255.0f, h, s, v);
    return "HSV(" + Fixed(h, 1, locale) + ", " + Fixed(s, 3, locale) + ", " + Fixed(v, 3, locale) + ")";
}

std::string InfoLine(TColor c, const std::string& colorName, const QLocale& locale)
{
    const std::string rgb = "RGB(" + RGBTripleText(c) + ")     ";
    if (c == 0)
        return "clBlack      " + rgb + HSVText(c, locale) + "     " + colorName;
    return ColorIdentText(c) + "     " + rgb + HSVText(c, locale) + "      ";
}

std::string ColorNameFor(TColor)
{
    return X11ColorNames[1];
}

TColor TakenColour(const QImage& snapshot, QPoint origin, QPoint at, SamplingMethod method)
{
    const int n = BlockSize(method);
    TColor block[25];
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Here at - origin turns screen coordinates into snapshot coordinates, and n / 2
            // centres the block. With n = 3 and at = origin + (10,10), pixels 9 to 11 are read on
            // each axis; with n = 1, only the pixel itself.
            const QPoint p = at - origin + QPoint(x - n / 2, y - n / 2);
            if (snapshot.rect().contains(p)) {
                const QRgb c = snapshot.pixel(p);
                block[y * n + x] = RGBColor(qRed(c), qGreen(c), qBlue(c));
            } else {
                // Points outside the snapshot are not read; they count as clInvalid in the
                // average.
                block[y * n + x] = clInvalid;
            }
        }
    return AverageBlock(block, n * n);
}
