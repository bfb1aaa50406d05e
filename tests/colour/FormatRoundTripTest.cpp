// All 16,777,216 colours written in each copy format read back to
// themselves, and one decimal fewer in any field breaks that for some colour.
// Each format's sweep is four tests (a quarter of the blue channel each), so
// that ctest can run them side by side and none runs long in a sanitizer
// build.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "colour/ColorFormats.h"

namespace {

struct SweepResult {
    long failures = 0;
    long firstFailure = -1; // the lowest failing colour a thread saw
    std::string text;       // and its text
};

// A text that writes zero with a minus sign.
bool HasNegativeZero(const std::string& s)
{
    for (std::size_t i = s.find("-0"); i != std::string::npos; i = s.find("-0", i + 1)) {
        std::size_t j = i + 2;
        if (j < s.size() && s[j] == '.')
            while (++j < s.size() && s[j] == '0') {}
        if (j == s.size() || !(s[j] >= '0' && s[j] <= '9'))
            return true;
    }
    return false;
}

// A hue written as 360 rather than 0.
bool HasFullTurn(ColorFormat f, const std::string& s)
{
    switch (f) {
    case ColorFormat::Hsl:
    case ColorFormat::Hwb: return s.compare(4, 3, "360") == 0 && (s[7] == ',' || s[7] == ' ');
    case ColorFormat::Lch:
    case ColorFormat::OKLch: return s.size() > 5 && s.compare(s.size() - 5, 5, " 360)") == 0;
    default: return false;
    }
}

// Writes and reads back the colours from first to last on all cores; with
// stopAtFirst the sweep ends at the first colour any thread finds failing.
SweepResult SweepColours(ColorFormat f, const FieldDecimals& decimals, bool stopAtFirst, TColor first = 0,
                         TColor last = 0xFFFFFF)
{
    constexpr TColor blockSize = 1 << 12;
    const TColor firstBlock = first / blockSize;
    const TColor blocks = last / blockSize + 1;
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
    std::atomic<bool> stop{false};
    std::vector<SweepResult> results(threads);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            SweepResult& r = results[t];
            std::string text;
            // Blocks are dealt out in turn so that every thread sees dark and
            // light colours alike.
            for (TColor block = firstBlock + t; block < blocks && !stop.load(std::memory_order_relaxed);
                 block += threads) {
                for (TColor c = std::max(first, block * blockSize); c <= std::min(last, (block + 1) * blockSize - 1); ++c) {
                    text.clear();
                    AppendColor(text, c, f, decimals);
                    const Parsed<TColor> back = ReadColor(text);
                    if (back && back.value() == c && !HasNegativeZero(text) && !HasFullTurn(f, text))
                        continue;
                    if (r.failures++ == 0) {
                        r.firstFailure = long(c);
                        r.text = text;
                    }
                    if (stopAtFirst) {
                        stop = true;
                        return;
                    }
                }
            }
        });
    }
    for (std::thread& t : pool)
        t.join();
    SweepResult total;
    for (const SweepResult& r : results) {
        total.failures += r.failures;
        if (r.failures > 0 && (total.firstFailure < 0 || r.firstFailure < total.firstFailure)) {
            total.firstFailure = r.firstFailure;
            total.text = r.text;
        }
    }
    return total;
}

struct Quarter {
    ColorFormat format;
    int quarter; // of the blue channel: 0 for blue 0..63, ...
};

void PrintTo(const Quarter& q, std::ostream* os)
{
    *os << FormatInfo(q.format).name << " blue " << q.quarter * 64 << ".." << q.quarter * 64 + 63;
}

class EveryColour : public ::testing::TestWithParam<Quarter> {};

TEST_P(EveryColour, ReadsBackToItself)
{
    const auto [f, quarter] = GetParam();
    const TColor first = TColor(quarter) << 22;
    const SweepResult r = SweepColours(f, FormatInfo(f).decimals, false, first, first + (1 << 22) - 1);
    EXPECT_EQ(r.failures, 0) << "first failing colour 0x" << std::hex << r.firstFailure << " written \"" << r.text
                             << "\"";
}

std::vector<Quarter> AllFormatsInQuarters()
{
    std::vector<Quarter> all;
    for (const ColorFormatInfo& info : ColorFormats())
        for (int q = 0; q < 4 && info.exact; ++q)
            all.push_back({info.format, q});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Formats, EveryColour, ::testing::ValuesIn(AllFormatsInQuarters()),
                         [](const ::testing::TestParamInfo<Quarter>& info) {
                             return std::string(FormatInfo(info.param.format).name) + "_blue" +
                                    std::to_string(info.param.quarter * 64) + "to" +
                                    std::to_string(info.param.quarter * 64 + 63);
                         });

struct FieldCase {
    ColorFormat format;
    int field;
};

void PrintTo(const FieldCase& c, std::ostream* os)
{
    *os << FormatInfo(c.format).name << " field " << c.field;
}

class FewestDecimals : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FewestDecimals, OneFewerFailsForSomeColour)
{
    const auto [f, field] = GetParam();
    FieldDecimals fewer = FormatInfo(f).decimals;
    --fewer[std::size_t(field)];
    const SweepResult r = SweepColours(f, fewer, true);
    EXPECT_GT(r.failures, 0) << FormatInfo(f).name << " field " << field << " would do with " << fewer[std::size_t(field)]
                             << " decimals";
}

// Every field written with decimals: the numeric formats and float.
std::vector<FieldCase> FieldsWithDecimals()
{
    std::vector<FieldCase> cases;
    for (const ColorFormatInfo& info : ColorFormats())
        for (int i = 0; i < 3; ++i)
            if (info.decimals[std::size_t(i)] > 0)
                cases.push_back({info.format, i});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Formats, FewestDecimals, ::testing::ValuesIn(FieldsWithDecimals()),
                         [](const ::testing::TestParamInfo<FieldCase>& info) {
                             return std::string(FormatInfo(info.param.format).name) + "_field" +
                                    std::to_string(info.param.field);
                         });

// Every alpha 0..255 written by every format that carries alpha reads back
// to itself, the colour with it, for colours spread over the whole cube; an
// opaque colour is written as without alpha; a format that cannot carry the
// alpha writes nothing and says so.
TEST(EveryAlpha, ReadsBackToItselfThroughEveryFormat)
{
    std::vector<TColor> colours = {clBlack, clWhite, RGBColor(46, 139, 87), RGBColor(255, 0, 0)};
    for (TColor c = 12345; c <= 0xFFFFFF; c += 262147)
        colours.push_back(c);
    for (const ColorFormatInfo& info : ColorFormats()) {
        SCOPED_TRACE(std::string(info.name));
        long failures = 0;
        for (const TColor c : colours) {
            std::string opaque, written;
            AppendColor(opaque, c, info.format);
            ASSERT_TRUE(AppendColor(written, AlphaColor{c, 255}, info.format));
            EXPECT_EQ(written, opaque);
            for (int alpha = 0; alpha < 255; ++alpha) {
                const AlphaColor colour{c, std::uint8_t(alpha)};
                std::string text = "unchanged";
                const bool carried = AppendColor(text, colour, info.format);
                const bool carries = info.alpha != AlphaStyle::None &&
                                     (info.alpha != AlphaStyle::Name || (c == clBlack && alpha == 0));
                EXPECT_EQ(carried, carries) << text;
                if (!carried) {
                    EXPECT_EQ(text, "unchanged");
                    continue;
                }
                text.erase(0, 9);
                const Parsed<AlphaColor> back = ReadAlphaColor(text);
                if (!back || back.value() != colour) {
                    if (failures++ < 5)
                        ADD_FAILURE() << "\"" << text << "\" reads back as "
                                      << (back ? std::to_string(back.value().alpha) : back.error()) << ", not alpha "
                                      << alpha << " of 0x" << std::hex << c;
                }
            }
        }
        EXPECT_EQ(failures, 0);
    }
}

TEST(NegativeZeroCheck, TellsMinusZeroFromNegativeNumbers)
{
    EXPECT_TRUE(HasNegativeZero("lab(0% -0 5)"));
    EXPECT_TRUE(HasNegativeZero("lab(0% 5 -0.00)"));
    EXPECT_FALSE(HasNegativeZero("lab(0% -0.01 5)"));
    EXPECT_FALSE(HasNegativeZero("lab(0% -10 -0.5)"));
}

} // namespace
