// The copy formats' texts for a few colours, and what the reader makes of
// texts. The expected numbers were worked out with CSS Color 4's sample
// conversion code and rounded by hand, not taken from this program.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "colour/ColorFormats.h"
#include "colour/ColorTemplate.h"

namespace {

// Each TextCase holds one expected text per entry of ColorFormats(), matched by index. Adding or
// removing a format means changing this count and every row of kTexts; the ASSERT at the top of
// EachFormatWritesTheWorkedOutText stops the test before the arrays are indexed out of step.
constexpr int kFormatCount = 14;

// One colour and the text each format is expected to write for it. The name is used only in
// failure messages.
struct TextCase {
    const char* name;
    TColor colour;
    std::array<const char*, kFormatCount> texts; // in the order of ColorFormats()
};

// The rows cover the cube's corners, greys and small values. Grey 119 has no exact name, so the
// name format writes "~gray" and the constant is written as "$00777777". Sea green shows the
// constant's byte order: RGB 2E 8B 57 is written $00578B2E, blue first. Red 1 shows the smallest
// channel: 1/255 = 0.00392 is written 0.004 in float, and lightness is 0.2%. Float keeps three
// decimals without trailing zeros but at least one: 46/255 = 0.1804 is written 0.18, and 255/255
// is written 1.0.
const TextCase kTexts[] = {
    {"black", RGBColor(0, 0, 0),
     {"#000000", "#000000", "clBlack", "0, 0, 0", "rgb(0, 0, 0)", "hsl(0, 0%, 0%)", "hwb(0 0% 100%)", "lab(0% 0 0)",
      "lch(0% 0 0)", "oklab(0% 0 0)", "oklch(0% 0 0)", "color(display-p3 0 0 0)", "0.0, 0.0, 0.0", "black"}},
    {"white", RGBColor(255, 255, 255),
     {"#FFFFFF", "#ffffff", "clWhite", "255, 255, 255", "rgb(255, 255, 255)", "hsl(0, 0%, 100%)", "hwb(0 100% 0%)",
      "lab(100% 0 0)", "lch(100% 0 0)", "oklab(100% 0 0)", "oklch(100% 0 0)", "color(display-p3 1 1 1)",
      "1.0, 1.0, 1.0", "white"}},
    {"grey 128", RGBColor(128, 128, 128),
     {"#808080", "#808080", "clGray", "128, 128, 128", "rgb(128, 128, 128)", "hsl(0, 0%, 50.2%)",
      "hwb(0 50.2% 49.8%)", "lab(53.59% 0 0)", "lch(53.59% 0 0)", "oklab(59.99% 0 0)", "oklch(59.99% 0 0)",
      "color(display-p3 0.502 0.502 0.502)", "0.502, 0.502, 0.502", "gray"}},
    {"grey 119", RGBColor(119, 119, 119),
     {"#777777", "#777777", "$00777777", "119, 119, 119", "rgb(119, 119, 119)", "hsl(0, 0%, 46.7%)",
      "hwb(0 46.7% 53.3%)", "lab(50.03% 0 0)", "lch(50.03% 0 0)", "oklab(56.93% 0 0)", "oklch(56.93% 0 0)",
      "color(display-p3 0.4667 0.4667 0.4667)", "0.467, 0.467, 0.467", "~gray"}},
    {"red", RGBColor(255, 0, 0),
     {"#FF0000", "#ff0000", "clRed", "255, 0, 0", "rgb(255, 0, 0)", "hsl(0, 100%, 50%)", "hwb(0 0% 0%)",
      "lab(54.29% 80.8 69.89)", "lch(54.29% 106.84 40.86)", "oklab(62.8% 0.22486 0.12585)",
      "oklch(62.8% 0.25768 29.23)", "color(display-p3 0.9175 0.2003 0.1386)", "1.0, 0.0, 0.0", "red"}},
    {"green", RGBColor(0, 255, 0),
     {"#00FF00", "#00ff00", "clLime", "0, 255, 0", "rgb(0, 255, 0)", "hsl(120, 100%, 50%)", "hwb(120 0% 0%)",
      "lab(87.82% -79.27 80.99)", "lch(87.82% 113.33 134.38)", "oklab(86.64% -0.23389 0.1795)",
      "oklch(86.64% 0.29483 142.5)", "color(display-p3 0.4584 0.9853 0.2983)", "0.0, 1.0, 0.0", "lime"}},
    {"blue", RGBColor(0, 0, 255),
     {"#0000FF", "#0000ff", "clBlue", "0, 0, 255", "rgb(0, 0, 255)", "hsl(240, 100%, 50%)", "hwb(240 0% 0%)",
      "lab(29.57% 68.29 -112.03)", "lch(29.57% 131.2 301.36)", "oklab(45.2% -0.03246 -0.31153)",
      "oklch(45.2% 0.31321 264.05)", "color(display-p3 0 0 0.9596)", "0.0, 0.0, 1.0", "blue"}},
    {"sea green", RGBColor(46, 139, 87),
     {"#2E8B57", "#2e8b57", "$00578B2E", "46, 139, 87", "rgb(46, 139, 87)", "hsl(146.5, 50.3%, 36.3%)",
      "hwb(146.5 18% 45.5%)", "lab(51.49% -37.86 19.58)", "lch(51.49% 42.63 152.66)",
      "oklab(56.85% -0.10755 0.05027)", "oklch(56.85% 0.11871 154.95)", "color(display-p3 0.2898 0.5376 0.359)",
      "0.18, 0.545, 0.341", "seagreen"}},
    {"red 1", RGBColor(1, 0, 0),
     {"#010000", "#010000", "$00000001", "1, 0, 0", "rgb(1, 0, 0)", "hsl(0, 100%, 0.2%)", "hwb(0 0% 99.6%)",
      "lab(0.06% 0.27 0.1)", "lch(0.06% 0.29 19.7)", "oklab(4.22% 0.01511 0.00846)", "oklch(4.22% 0.01732 29.23)",
      "color(display-p3 0.0032 0.0001 0.0001)", "0.004, 0.0, 0.0", "~black"}},
};

// Each text must be written exactly and must read back to the same colour, which ties writer and
// reader together.
TEST(FormatTexts, EachFormatWritesTheWorkedOutText)
{
    // Guards the fixed-size texts arrays against a format list of another length.
    ASSERT_EQ(ColorFormats().size(), std::size_t(kFormatCount));
    for (const TextCase& c : kTexts) {
        for (int i = 0; i < kFormatCount; ++i) {
            const ColorFormatInfo& info = ColorFormats()[std::size_t(i)];
            EXPECT_EQ(FormatColor(c.colour, info.format), c.texts[std::size_t(i)]) << c.name << " as " << info.name;
            // A nearest name is not read back: it stands for another colour.
            if (!info.exact && c.texts[std::size_t(i)][0] == '~')
                continue;
            // Name-format texts that are real names, such as "black", still go through this
            // read-back; only the "~" texts are skipped.
            const Parsed<TColor> back = ReadColor(c.texts[std::size_t(i)]);
            ASSERT_TRUE(back) << c.texts[std::size_t(i)] << ": " << back.error();
            EXPECT_EQ(back.value(), c.colour) << c.texts[std::size_t(i)];
        }
    }
}

// Sets 0x1F in the byte above the three channels. Every format must write the same text as for the
// plain colour, so no format may let that byte show, the "$00" constant included.
TEST(FormatTexts, TopByteIsIgnored)
{
    for (const ColorFormatInfo& info : ColorFormats())
        EXPECT_EQ(FormatColor(0x1F000000u | RGBColor(46, 139, 87), info.format),
                  FormatColor(RGBColor(46, 139, 87), info.format))
            << info.name;
}

// Format lookup ignores letter case but not punctuation, so "p-3" is not found. An empty name
// gives null too.
TEST(FormatTexts, NamesAreFoundInAnyLetterCase)
{
    ASSERT_NE(FormatNamed("OKLCH"), nullptr);
    EXPECT_EQ(FormatNamed("OKLCH")->format, ColorFormat::OKLch);
    EXPECT_EQ(FormatNamed("html")->format, ColorFormat::Html);
    EXPECT_EQ(FormatNamed("p-3"), nullptr);
    EXPECT_EQ(FormatNamed(""), nullptr);
}

// Every grey has hue 0 and saturation or chroma 0, exactly.
TEST(FormatTexts, GreysHaveNoHue)
{
    // Compares with exact 0.0 rather than a tolerance. A chroma of, say, 1e-17 left by rounding
    // would make the Lch hue an arbitrary angle and could be written as a minus zero, so the
    // conversions must yield true zeros for all 256 greys.
    for (int v = 0; v < 256; ++v) {
        const TColor grey = RGBColor(std::uint8_t(v), std::uint8_t(v), std::uint8_t(v));
        const css::Triple hsl = FieldValues(grey, ColorFormat::Hsl);
        EXPECT_EQ(hsl[0], 0.0) << v;
        EXPECT_EQ(hsl[1], 0.0) << v;
        EXPECT_EQ(FieldValues(grey, ColorFormat::Hwb)[0], 0.0) << v;
        for (ColorFormat f : {ColorFormat::Lab, ColorFormat::OKLab}) {
            EXPECT_EQ(FieldValues(grey, f)[1], 0.0) << v;
            EXPECT_EQ(FieldValues(grey, f)[2], 0.0) << v;
        }
        for (ColorFormat f : {ColorFormat::Lch, ColorFormat::OKLch}) {
            EXPECT_EQ(FieldValues(grey, f)[1], 0.0) << v;
            EXPECT_EQ(FieldValues(grey, f)[2], 0.0) << v;
        }
    }
}

// Shared by the reading tests. OtherSpellingsOfTheSameColours uses only colour, and
// ErrorsSayWhatIsWrong uses only error.
struct ReadCase {
    const char* text;
    TColor colour;       // when error is empty
    const char* error;
};

// Worked cases: "$00ff8040" is blue FF, green 80, red 40, so RGB(64, 128, 255). In "1., .5, 0.0" a
// point makes "1." a fraction, so all three are fractions: 0.5 * 255 = 127.5 becomes 128. hsl hues
// wrap: -120 reads as 240 (blue) and 480 as 120 (green). In hwb(0 60% 60%), whiteness and
// blackness add to over 100%, so they scale to 50% each, giving 127.5 and then 128. Lab's L
// without % counts as percent, while oklab's L without % is a fraction of 1.
TEST(ReadColor, OtherSpellingsOfTheSameColours)
{
    const ReadCase cases[] = {
        {"#2e8B57", RGBColor(46, 139, 87), ""},
        {"#abc", RGBColor(0xAA, 0xBB, 0xCC), ""},
        {"#F0A", RGBColor(0xFF, 0x00, 0xAA), ""},
        {"  #2E8B57\t", RGBColor(46, 139, 87), ""},
        {"clred", RGBColor(255, 0, 0), ""},
        {"CLMONEYGREEN", RGBColor(192, 220, 192), ""},
        {"$00ff8040", RGBColor(64, 128, 255), ""},
        {"46,139,87", RGBColor(46, 139, 87), ""},
        {" 46 ,  139 , 87 ", RGBColor(46, 139, 87), ""},
        {"+46, 139, 87", RGBColor(46, 139, 87), ""},
        {"1., .5, 0.0", RGBColor(255, 128, 0), ""},
        {"RGB(46 139 87)", RGBColor(46, 139, 87), ""},
        {"rgb(100%, 0%, 50%)", RGBColor(255, 0, 128), ""},
        {"rgb(46.4, 138.6, 87.6)", RGBColor(46, 139, 88), ""},
        {"rgb(300, -5, 0)", RGBColor(255, 0, 0), ""},
        {"hsl(146.5deg 50.3% 36.3%)", RGBColor(46, 139, 87), ""},
        {"hsl(0.5turn, 100%, 50%)", RGBColor(0, 255, 255), ""},
        {"hsl(-120, 100%, 50%)", RGBColor(0, 0, 255), ""},
        {"hsl(480, 100%, 50%)", RGBColor(0, 255, 0), ""},
        {"hwb(146.5, 18%, 45.5%)", RGBColor(46, 139, 87), ""},
        {"hwb(0 60% 60%)", RGBColor(128, 128, 128), ""},
        {"lab(51.49 -37.86 19.58)", RGBColor(46, 139, 87), ""},
        {"lab(150% 0 0)", RGBColor(255, 255, 255), ""},
        {"lch(51.49% 42.63 152.66deg)", RGBColor(46, 139, 87), ""},
        {"oklab(0.5685 -0.10755 0.05027)", RGBColor(46, 139, 87), ""},
        {"OKLCH(0.5685 0.11871 154.95)", RGBColor(46, 139, 87), ""},
        {"oklch(62.8% 0.4 29.23)", RGBColor(255, 0, 0), ""}, // outside sRGB: clamped per channel
        {"color(Display-P3 28.98% 53.76% 35.9%)", RGBColor(46, 139, 87), ""},
        {"color(display-p3 1 0 0)", RGBColor(255, 0, 0), ""},
    };
    // ASSERT_TRUE ends the test at the first unreadable text, because value() would then not hold
    // a colour.
    for (const ReadCase& c : cases) {
        const Parsed<TColor> r = ReadColor(c.text);
        ASSERT_TRUE(r) << c.text << ": " << r.error();
        EXPECT_EQ(r.value(), c.colour) << c.text;
    }
}

// Error texts are compared whole, so any change to a message needs this table changed. Control
// characters are shown escaped, so "\r" appears as \x0d. Long texts are cut at 40 bytes and the
// cut backs off to a whole UTF-8 character: 39 digits plus the 2-byte "é" make 41 bytes, so "é"
// would straddle byte 40 and is dropped, leaving 39 characters. A fourth whole-number value is an
// alpha 0..255 and must match the channels' kind. "1e400" overflows a double and counts as not a
// number, and 1e307 turns overflow once made into degrees, giving "numbers too large".
TEST(ReadAlphaColor, ErrorsSayWhatIsWrong)
{
    const ReadCase cases[] = {
        {"", 0, "empty text: not a colour"},
        {"   ", 0, "empty text: not a colour"},
        {"foo", 0, "not a colour: \"foo\""},
        {"a\x1b[2Jb\rc", 0, "not a colour: \"a\\x1b[2Jb\\x0dc\""},
        {"sea-green", 0, "not a colour: \"sea-green\""},
        {"~seagreen", 0, "\"~seagreen\": \"~\" marks the name nearest to another colour, not this colour"},
        {"#12345", 0, "\"#12345\": a hex colour has 3, 4, 6 or 8 digits after \"#\""},
        {"#1234567", 0, "\"#1234567\": a hex colour has 3, 4, 6 or 8 digits after \"#\""},
        {"#12G456", 0, "\"#12G456\": \"G\" is not a hex digit"},
        {"#", 0, "\"#\": a hex colour has 3, 4, 6 or 8 digits after \"#\""},
        {"$0000FF", 0, "\"$0000FF\": a colour constant has 8 hex digits after \"$\""},
        {"$01000000", 0, "\"$01000000\": not an RGB colour (its first two digits must be 00)"},
        {"1, 2", 0, "not a colour: \"1, 2\" (three values, or four with alpha, are separated by commas)"},
        {"1 2 3", 0, "not a colour: \"1 2 3\" (three values, or four with alpha, are separated by commas)"},
        {"1, 2, 3, 4, 5", 0, "not a colour: \"1, 2, 3, 4, 5\" (three values, or four with alpha, are separated by commas)"},
        {"1,,2", 0, "not a colour: \"1,,2\" (three values, or four with alpha, are separated by commas)"},
        {"1, 2, 3, 256", 0, "\"1, 2, 3, 256\": \"256\" is outside 0..255"},
        {"0.1, 0.2, 0.3, 1.5", 0, "\"0.1, 0.2, 0.3, 1.5\": \"1.5\" is outside 0..1"},
        {"1, 2, 3, 0.5", 0, "\"1, 2, 3, 0.5\": write all four values as whole numbers 0..255 or all as fractions 0..1"},
        {"256, 0, 0", 0, "\"256, 0, 0\": \"256\" is outside 0..255"},
        {"-1, 0, 0", 0, "\"-1, 0, 0\": \"-1\" is outside 0..255"},
        {"1.5, 0.0, 0.0", 0, "\"1.5, 0.0, 0.0\": \"1.5\" is outside 0..1"},
        {"1, 0.5, 0", 0, "\"1, 0.5, 0\": write all three channels as whole numbers 0..255 or all as fractions 0..1"},
        {"1, x, 0", 0, "\"1, x, 0\": \"x\" is not a number"},
        {"rgb(1, 2)", 0, "\"rgb(1, 2)\": rgb takes three values"},
        {"rgb(1 2 3 / x)", 0, "\"rgb(1 2 3 / x)\": \"x\" is not an alpha (a number 0..1 or a percentage)"},
        {"rgb(1 2 3 /)", 0, "\"rgb(1 2 3 /)\": \"\" is not an alpha (a number 0..1 or a percentage)"},
        {"rgb(1 2 3 / 0.5 / 1)", 0, "\"rgb(1 2 3 / 0.5 / 1)\": \"0.5 / 1\" is not an alpha (a number 0..1 or a percentage)"},
        {"rgb(1, 2, 3 / 0.5)", 0, "\"rgb(1, 2, 3 / 0.5)\": an alpha after \"/\" follows values separated by blanks, not commas"},
        {"rgb(1 2 3 0.5)", 0, "\"rgb(1 2 3 0.5)\": rgb takes three values"},
        {"rgb(1, 2, 3, 0.5, 1)", 0, "\"rgb(1, 2, 3, 0.5, 1)\": rgb takes three values"},
        {"rgb(1, 2, 3, 0.5 / 1)", 0, "\"rgb(1, 2, 3, 0.5 / 1)\": an alpha after \"/\" follows values separated by blanks, not commas"},
        {"hwb(1, 2%, 3%, 0.5)", 0, "\"hwb(1, 2%, 3%, 0.5)\": hwb takes three values"},
        {"lab(50% 1 2 / 0.5 0.5)", 0, "\"lab(50% 1 2 / 0.5 0.5)\": \"0.5 0.5\" is not an alpha (a number 0..1 or a percentage)"},
        {"rgb(1 2 3", 0, "\"rgb(1 2 3\": missing \")\""},
        {"rgb(1 2 3) x", 0, "\"rgb(1 2 3) x\": text after \")\""},
        {"rgb(a, 2, 3)", 0, "\"rgb(a, 2, 3)\": \"a\" is not a number"},
        {"rgb(inf, 2, 3)", 0, "\"rgb(inf, 2, 3)\": \"inf\" is not a number"},
        {"rgbaa(1, 2, 3)", 0, "\"rgbaa(1, 2, 3)\": unknown function \"rgbaa()\""},
        {"hwba(1 2% 3%)", 0, "\"hwba(1 2% 3%)\": unknown function \"hwba()\""},
        {"hsl(10%, 50%, 50%)", 0, "\"hsl(10%, 50%, 50%)\": \"10%\" is not a hue (a number of degrees)"},
        {"lab(50% 1e400 0)", 0, "\"lab(50% 1e400 0)\": \"1e400\" is not a number"},
        {"color(srgb 1 1 1)", 0, "\"color(srgb 1 1 1)\": colour space \"srgb\" is not supported (only display-p3)"},
        {"color(display-p3 1 1)", 0, "\"color(display-p3 1 1)\": display-p3 takes three values"},
        {"hsl(1e307turn 100% 50%)", 0, "\"hsl(1e307turn 100% 50%)\": numbers too large"},
        {"hwb(1e307rad 0% 0%)", 0, "\"hwb(1e307rad 0% 0%)\": numbers too large"},
        {"oklch(0.5 0.1 1e307turn)", 0, "\"oklch(0.5 0.1 1e307turn)\": numbers too large"},
        // Cut short at a whole character: the "é" past the cut goes whole.
        {"012345678901234567890123456789012345678\xC3\xA9", 0,
         "not a colour: \"012345678901234567890123456789012345678...\" (three values, or four with alpha, are separated by commas)"},
        {"0123456789012345678901234567890123456789xyz", 0,
         "not a colour: \"0123456789012345678901234567890123456789...\" (three values, or four with alpha, are separated by commas)"},
    };
    // Both checks are non-fatal, so every case in the table is reported in one run.
    for (const ReadCase& c : cases) {
        const Parsed<AlphaColor> r = ReadAlphaColor(c.text);
        EXPECT_FALSE(r) << c.text;
        EXPECT_EQ(r.error(), c.error) << c.text;
    }
}

// The reader of opaque colours takes an opaque colour in any spelling and
// turns down one with alpha, saying so.
TEST(ReadColor, TakesOpaqueColoursOnly)
{
    // An alpha that is fully opaque in its own spelling (FF, 1, 100% or 255) is accepted and
    // dropped.
    for (const char* opaque : {"#2E8B57FF", "rgb(46 139 87 / 1)", "rgba(46, 139, 87, 100%)", "46, 139, 87, 255"}) {
        const Parsed<TColor> r = ReadColor(opaque);
        ASSERT_TRUE(r) << opaque << ": " << r.error();
        EXPECT_EQ(r.value(), RGBColor(46, 139, 87)) << opaque;
    }
    // Even an alpha of 254 (FE) or 0.99 is refused, and "transparent" is refused as well. Only the
    // phrase is checked, because each message also quotes the text.
    for (const char* translucent : {"transparent", " #2E8B57FE ", "hsl(0 0% 0% / 0.99)"}) {
        const Parsed<TColor> r = ReadColor(translucent);
        EXPECT_FALSE(r) << translucent;
        EXPECT_NE(r.error().find("a colour with alpha is not supported"), std::string::npos) << r.error();
    }
    // A text that is not a colour at all gets the general message, not the alpha one.
    EXPECT_EQ(ReadColor("bogus").error(), "not a colour: \"bogus\"");
}

// Lower-case placeholders give decimal values: {r} 0..255 and {rf} a fraction, rounded like the
// float format, so 1 becomes 0.004 and 255 becomes "1.0". {RX} and {rx} give upper- and lower-case
// hex. "{format.field}" gives one number of a format's text, and "{format}" gives the whole text.
// "{{" and "}}" write single braces. A template with no braces that names a format, in any letter
// case, writes that whole format.
TEST(Templates, PlaceholdersWriteTheirParts)
{
    struct Case {
        const char* format;
        TColor colour;
        const char* text;
    } const cases[] = {
        {"{r} {g} {b}", RGBColor(46, 139, 87), "46 139 87"},
        {"0x{RX}{GX}{BX}", RGBColor(46, 139, 171), "0x2E8BAB"},
        {"{rx}{gx}{bx}", RGBColor(46, 139, 171), "2e8bab"},
        {"Color({rf}f, {gf}f, {bf}f)", RGBColor(46, 139, 87), "Color(0.18f, 0.545f, 0.341f)"},
        {"Color({rf}f, {gf}f, {bf}f)", RGBColor(255, 0, 1), "Color(1.0f, 0.0f, 0.004f)"},
        {"{hsl.h}deg {hsl.s}% {hsl.l}%", RGBColor(46, 139, 87), "146.5deg 50.3% 36.3%"},
        {"{hwb.h}|{hwb.w}|{hwb.b}", RGBColor(46, 139, 87), "146.5|18|45.5"},
        {"{lab.l} {lab.a} {lab.b} {lch.l} {lch.c} {lch.h}", RGBColor(46, 139, 87),
         "51.49 -37.86 19.58 51.49 42.63 152.66"},
        {"{oklab.l} {oklab.a} {oklab.b} {oklch.l} {oklch.c} {oklch.h}", RGBColor(46, 139, 87),
         "56.85 -0.10755 0.05027 56.85 0.11871 154.95"},
        {"{p3.r}/{p3.g}/{p3.b}", RGBColor(46, 139, 87), "0.2898/0.5376/0.359"},
        {"{lch.h} {oklch.c}", RGBColor(7, 7, 7), "0 0"},
        {"{html} = {hsl}", RGBColor(255, 0, 0), "#FF0000 = hsl(0, 100%, 50%)"},
        {"{delphi};{decimal};{float}", RGBColor(1, 0, 0), "$00000001;1, 0, 0;0.004, 0.0, 0.0"},
        {"{{{r}}} {{}}", RGBColor(9, 0, 0), "{9} {}"},
        {"{{r}}", RGBColor(9, 0, 0), "{r}"},
        {"no placeholder {{", RGBColor(9, 0, 0), "no placeholder {"},
        {"oklch", RGBColor(46, 139, 87), "oklch(56.85% 0.11871 154.95)"},
        {"HTML", RGBColor(46, 139, 87), "#2E8B57"},
    };
    // Write is for opaque colours; Append, used in the next test, takes an alpha and reports
    // failure.
    for (const auto& c : cases) {
        const Parsed<ColorWriter> w = ColorWriter::Parse(c.format);
        ASSERT_TRUE(w) << c.format << ": " << w.error();
        EXPECT_EQ(w.value().Write(c.colour), c.text) << c.format;
    }
}

// The alpha placeholders, and whole formats in a template, carry a colour's
// alpha; a whole format that cannot leaves the template unwritten, saying
// why.
TEST(Templates, AlphaPlaceholdersAndFormatsCarryAlpha)
{
    // Worked alpha values: {af} for 128 is 128/255 = 0.50196, written 0.5, and for 200 it is
    // 0.78431, written 0.784. Whole formats carry alpha in their own spelling: html appends "80",
    // rgb adds a fourth comma value and oklch adds "/ 0.5". The delphi format with alpha 255 still
    // works, because opaque colours are written without alpha.
    const TColor sea = RGBColor(46, 139, 87);
    const struct {
        const char* format;
        AlphaColor colour;
        const char* text; // nothing written: null
        const char* why;
    } cases[] = {
        {"{r},{g},{b},{a}", {sea, 128}, "46,139,87,128", ""},
        {"#{RX}{GX}{BX}{AX}/{ax}", {sea, 0xAB}, "#2E8B57AB/ab", ""},
        {"{af}", {sea, 128}, "0.5", ""},
        {"{af}", {sea, 200}, "0.784", ""},
        {"{af} {a} {AX}", {sea, 255}, "1.0 255 FF", ""},
        {"{af}", {sea, 0}, "0.0", ""},
        {"{html} {rgb} {oklch}", {sea, 128}, "#2E8B5780 rgb(46, 139, 87, 0.5) oklch(56.85% 0.11871 154.95 / 0.5)", ""},
        {"{delphi}", {sea, 255}, "$00578B2E", ""},
        {"x{delphi}", {sea, 128}, nullptr, "the delphi format cannot write a colour with alpha"},
        {"{r} {name}", {sea, 128}, nullptr, "a colour with alpha has no CSS name but \"transparent\" (clear black)"},
        {"{name}", {clBlack, 0}, "transparent", ""},
    };
    // SCOPED_TRACE labels every failure below with the template being checked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const Parsed<ColorWriter> w = ColorWriter::Parse(c.format);
        ASSERT_TRUE(w) << w.error();
        // Starting with "<" shows that Append keeps what is already in the string. On failure it
        // adds nothing at all, not even the literal "x" or "{r} " written before the failing
        // placeholder.
        std::string out = "<";
        Message why;
        // The return value must be true exactly when a text is expected.
        EXPECT_EQ(w.value().Append(out, c.colour, &why), c.text != nullptr);
        EXPECT_EQ(out, std::string("<") + (c.text ? c.text : ""));
        // On success the message stays empty; on failure it gives the reason in English.
        EXPECT_EQ(why.English(), c.why);
    }
}

// Placeholder names are case-sensitive ({R} is unknown while {RX} is known) and take no blanks.
// Formats with no fields, such as html and rgb, have no "format.field" placeholders. An unclosed
// brace is quoted from "{" up to the next "{" or the end of the template.
TEST(Templates, ErrorsNameTheFault)
{
    const struct {
        const char* format;
        const char* error;
    } cases[] = {
        {"nope", "unknown format \"nope\""},
        {"", "unknown format \"\""},
        {"{q}", "unknown placeholder {q}"},
        {"{r} {R}", "unknown placeholder {R}"},
        {"{}", "unknown placeholder {}"},
        {"{hsl.x}", "unknown placeholder {hsl.x}"},
        {"{html.r}", "unknown placeholder {html.r}"},
        {"{rgb.r}", "unknown placeholder {rgb.r}"},
        {"{ r }", "unknown placeholder { r }"},
        {"#{RX", "\"{RX\" has no closing \"}\" (write \"{{\" for a brace)"},
        {"{r{g}", "\"{r\" has no closing \"}\" (write \"{{\" for a brace)"},
        {"{r}}", "a single \"}\" (write \"}}\" for a brace)"},
        {"a}b", "a single \"}\" (write \"}}\" for a brace)"},
    };
    for (const auto& c : cases) {
        const Parsed<ColorWriter> w = ColorWriter::Parse(c.format);
        EXPECT_FALSE(w) << c.format;
        EXPECT_EQ(w.error(), c.error) << c.format;
    }
}

// A format's field placeholders write the very numbers of its own text.
TEST(Templates, FieldsMatchTheirFormat)
{
    // Sea green, the darkest red, a near white, a grey (hue and chroma 0) and magenta, so that
    // signs, small values and hues far from 0 all show up in the fields.
    const TColor colours[] = {RGBColor(46, 139, 87), RGBColor(1, 0, 0), RGBColor(250, 251, 255), RGBColor(90, 90, 90),
                              RGBColor(255, 0, 255)};
    for (const ColorFormatInfo& info : ColorFormats()) {
        // Formats listing no fields have no placeholders to compare.
        if (info.fields[0].empty())
            continue;
        const std::string name(info.name);
        // Builds, for example, "{lab.l} {lab.a} {lab.b}" from the format's own field names.
        const Parsed<ColorWriter> w = ColorWriter::Parse("{" + name + "." + std::string(info.fields[0]) + "} {" + name +
                                                         "." + std::string(info.fields[1]) + "} {" + name + "." +
                                                         std::string(info.fields[2]) + "}");
        ASSERT_TRUE(w) << w.error();
        for (TColor c : colours) {
            // The expected numbers come from the format's own text: the part inside the
            // parentheses, less "display-p3 " for P3, with '%' and ',' removed. So "hsl(146.5,
            // 50.3%, 36.3%)" becomes "146.5 50.3 36.3", with the blanks kept as the template's
            // separators.
            std::string numbers = FormatColor(c, info.format);
            numbers = numbers.substr(numbers.find('(') + 1);
            numbers.pop_back();
            if (info.format == ColorFormat::P3)
                numbers = numbers.substr(numbers.find(' ') + 1);
            std::string plain;
            for (char ch : numbers)
                if (ch != '%' && ch != ',')
                    plain += ch;
            EXPECT_EQ(w.value().Write(c), plain) << info.name << " " << std::hex << c;
        }
    }
}

TEST(Templates, HelpListsEveryFormatField)
{
    // Each listed placeholder must appear in the help text and must parse, so the help and the
    // parser cannot list different fields.
    const std::string help = TemplatePlaceholderHelp(24);
    for (const ColorFormatInfo& info : ColorFormats())
        for (std::string_view field : info.fields)
            if (!field.empty()) {
                const std::string placeholder = "{" + std::string(info.name) + "." + std::string(field) + "}";
                EXPECT_NE(help.find(placeholder), std::string::npos) << placeholder;
                EXPECT_TRUE(ColorWriter::Parse(placeholder)) << placeholder;
            }
}

} // namespace
