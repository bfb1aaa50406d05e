// The contrast ratio against values worked out by hand from WCAG 2.2's
// definitions, not by this program:
//
//   channel c = v / 255; linear = c / 12.92 for c <= 0.04045, else
//   ((c + 0.055) / 1.055) ^ 2.4; L = 0.2126 R + 0.7152 G + 0.0722 B;
//   ratio = (L lighter + 0.05) / (L darker + 0.05).
//
// Linear channel values used below (v: linear):
//   0: 0            1: 0.00030353 (linear part)   10: 0.00303527 (linear part)
//   15: 0.00477695  44: 0.02518686   48: 0.02955683   51: 0.03310477
//   90: 0.10224173  93: 0.10946171   100: 0.12743768  105: 0.14126329
//   108: 0.14995979 114: 0.16826940  118: 0.18116424  119: 0.18447499
//   124: 0.20155625 131: 0.22696587  144: 0.27889426  150: 0.30498731
//   152: 0.31398871 154: 0.32314321  157: 0.33716362  159: 0.34670406
//   161: 0.35640014 177: 0.43965717  233: 0.81484657  255: 1
//
// White has L = 1, black L = 0, so on white ratio = 1.05 / (L + 0.05) and on
// black ratio = (L + 0.05) / 0.05. The colours near a threshold are the
// nearest to it on either side among all 16.7 million:
//   #E969A1: 0.2126 * 0.81484657 + 0.7152 * 0.14126329 + 0.0722 * 0.35640014
//            = 0.29999998; on white 3.00000019, on black 6.99999955
//   #989A30: 0.2126 * 0.31398871 + 0.7152 * 0.32314321 + 0.0722 * 0.02955683
//            = 0.30000003; on white 2.99999977, on black 7.00000054
//   #7C7290: 0.2126 * 0.20155625 + 0.7152 * 0.16826940 + 0.0722 * 0.27889426
//            = 0.18333330; on white 4.50000064
//   #9A6C5A: 0.2126 * 0.32314321 + 0.7152 * 0.14995979 + 0.0722 * 0.10224173
//            = 0.18333334; on white 4.49999985
//   #33642C: 0.2126 * 0.03310477 + 0.7152 * 0.12743768 + 0.0722 * 0.02518686
//            = 0.09999999; on white 7.00000029
//   #960FB1: 0.2126 * 0.30498731 + 0.7152 * 0.00477695 + 0.0722 * 0.43965717
//            = 0.10000003; on white 6.99999869
//   #9D5D9F: 0.2126 * 0.33716362 + 0.7152 * 0.10946171 + 0.0722 * 0.34670406
//            = 0.17500003; on black 4.50000066
//   #458301: 0.2126 * 0.05951124 + 0.7152 * 0.22696587 + 0.0722 * 0.00030353
//            = 0.17499999; on black 4.49999993   (69: 0.05951124)
//   #767676: 0.18116424; on white 4.54222496   #777777: 0.18447499; on white 4.47808945
//   #FF0000: 0.2126; on white 3.99847677        #0000FF: 0.0722; on white 8.59247136
//   #0A0A0A: 0.00303527; on black 1.06070540
// Shown rounded down to two decimals; a level passes when the ratio reaches
// its threshold (AA 4.5, AA large 3, AAA 7, AAA large 4.5).
#include <gtest/gtest.h>

#include "colour/Contrast.h"

namespace {

constexpr TColor Hex(std::uint32_t rrggbb)
{
    return RGBColor(std::uint8_t(rrggbb >> 16), std::uint8_t(rrggbb >> 8), std::uint8_t(rrggbb));
}

TEST(Contrast, RatiosAndLevelsAgainstHandWorkedValues)
{
    const struct Case {
        std::uint32_t a, b;
        double ratio; // worked out by hand, to 8 places
        const char* summary;
    } cases[] = {
        {0x000000, 0xFFFFFF, 21.0, "21.00 AA AA-large AAA AAA-large"},
        {0xFFFFFF, 0xFFFFFF, 1.0, "1.00"},
        {0x000000, 0x000000, 1.0, "1.00"},
        {0xE969A1, 0xFFFFFF, 3.00000019, "3.00 AA-large"},
        {0x989A30, 0xFFFFFF, 2.99999977, "2.99"},
        {0x7C7290, 0xFFFFFF, 4.50000064, "4.50 AA AA-large AAA-large"},
        {0x9A6C5A, 0xFFFFFF, 4.49999985, "4.49 AA-large"},
        {0x33642C, 0xFFFFFF, 7.00000029, "7.00 AA AA-large AAA AAA-large"},
        {0x960FB1, 0xFFFFFF, 6.99999869, "6.99 AA AA-large AAA-large"},
        {0x9D5D9F, 0x000000, 4.50000066, "4.50 AA AA-large AAA-large"},
        {0x458301, 0x000000, 4.49999993, "4.49 AA-large"},
        {0x989A30, 0x000000, 7.00000054, "7.00 AA AA-large AAA AAA-large"},
        {0xE969A1, 0x000000, 6.99999955, "6.99 AA AA-large AAA-large"},
        {0x767676, 0xFFFFFF, 4.54222496, "4.54 AA AA-large AAA-large"},
        {0x777777, 0xFFFFFF, 4.47808945, "4.47 AA-large"},
        {0xFF0000, 0xFFFFFF, 3.99847677, "3.99 AA-large"},
        {0x0000FF, 0xFFFFFF, 8.59247136, "8.59 AA AA-large AAA AAA-large"},
        {0x0A0A0A, 0x000000, 1.06070540, "1.06"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.a << " on " << c.b);
        const TColor a = Hex(c.a), b = Hex(c.b);
        EXPECT_NEAR(wcag::ContrastRatio(a, b), c.ratio, 1e-8);
        EXPECT_EQ(wcag::ContrastRatio(b, a), wcag::ContrastRatio(a, b)) << "either way round";
        EXPECT_EQ(wcag::Contrast(a, b).Summary(), c.summary);
        EXPECT_EQ(wcag::Contrast(b, a).Summary(), c.summary);
    }
}

} // namespace
