#include <gtest/gtest.h>

#include <string>

#include "ScalesGuard.h"
#include "colour/HintFormat.h"

TEST(ReplaceAllNoCase, ReplacesEveryOccurrenceIgnoringCase)
{
    struct Case
    {
        const char* text;
        const char* token;
        const char* value;
        const char* expected;
    } const cases[] = {
        {"aXa", "x", "yy", "ayya"},
        {"FOO foo fOo", "Foo", "1", "1 1 1"},
        {"aaaa", "aa", "b", "bb"},      // no overlaps
        {"aaa", "aa", "b", "ba"},
        {"%r", "%r", "%r%r", "%r%r"},    // inserted text is not searched again
        {"xy", "x", "x", "xy"},
        {"abc", "", "zz", "abc"},        // an empty token matches nothing
        {"ab", "abc", "z", "ab"},
        {"", "a", "b", ""},
        {"abc", "ABC", "", ""},
        {"Gr\xC3\xBCn %R", "%r", "5", "Gr\xC3\xBCn 5"}, // UTF-8 passes through
        // '@' '[' and '`' '{' sit next to the letters: they must not fold into each other.
        {"@[", "`{", "x", "@["},
        {"`{", "@[", "x", "`{"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceAllNoCase(c.text, c.token, c.value), c.expected)
            << c.text << " / " << c.token << " / " << c.value;
}

using HintFormat = ScaledColourTest;

TEST_F(HintFormat, DefaultFormatForPureRed)
{
    EXPECT_EQ(ExpandHintFormat(DefaultHintFormat, RGBColor(255, 0, 0)),
              "Hex #FF0000\n\r"
              "RGB[255, 0, 0]\n\r"
              "HSL[0, 255, 128]\n\r"
              "HSV[0, 255, 255]\n\r"
              "CMYK[0, 255, 255, 0]\n\r"
              "L*a*b*[53, 78, 62]\n\r"
              "XYZ[41, 21, 2]");
}

TEST_F(HintFormat, PlaceholderEdgeCases)
{
    struct Case
    {
        const char* format;
        TColor colour;
        const char* expected;
    } const cases[] = {
        {"", RGBColor(1, 2, 3), ""},
        {"no placeholders, 100% plain\r\n", RGBColor(1, 2, 3), "no placeholders, 100% plain\r\n"},
        {"%h%h", RGBColor(0, 0, 255), "240240"},
        {"%hsl", RGBColor(0, 0, 255), "240sl"}, // "%h" takes the first two characters
        {"%s %x %", RGBColor(0, 0, 255), "%s %x %"},
        {"%%hex", RGBColor(0, 128, 255), "%0080FF"},
        // The left-over "%" joins the first hex digit: "%B" is then the blue value...
        {"%%hex", RGBColor(0xB0, 0x12, 0x34), "5201234"},
        // ... and "%C" the cyan value (255 - 0xC0 less the key 0).
        {"%%hex", RGBColor(0xC0, 0xFF, 0xFF), "630FFFF"},
        {"%HEX %CIEl %R,%G,%B %H", RGBColor(255, 0, 0), "FF0000 53 255,0,0 0"},
        {"%hslH=%h %hslL=%l %hsvV=%v %hslS %hsvH %hsvS", RGBColor(200, 100, 50),
         "20=20 125=125 200=200 153 20 191"},
        {"%c %m %y %k", RGBColor(200, 100, 50), "0 100 150 55"},
        {"%cieX %cieY %cieZ|%cieL %cieA %cieB", clWhite, "95 100 109|100 -2 -19"},
        {"%cieC %cieH", clBlack, "0 360"},
        // The %cie placeholders go before "%c", "%y" and "%h" can eat their start.
        {"%cieC%c|%cieY%y|%cieH%h", RGBColor(255, 0, 0), "1000|21255|380"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandHintFormat(c.format, c.colour), c.expected) << c.format;
}

TEST_F(HintFormat, CIEValuesAreRoundedNotTruncated)
{
    // Green is L* 87.74, a* -87.91, b* 73.92: truncation would show 87 and -87.
    EXPECT_EQ(ExpandHintFormat("%cieL %cieA %cieB", RGBColor(0, 255, 0)), "88 -88 74");
    // White's a* of -2.38 goes up to -2, not down to -3.
    EXPECT_EQ(ExpandHintFormat("%cieA", clWhite), "-2");
}

TEST(ExpandPlaceholders, ReplacesInTheOrderGiven)
{
    const THintPlaceholder shortFirst[] = {{"%a", "1"}, {"%ab", "2"}};
    const THintPlaceholder longFirst[] = {{"%ab", "2"}, {"%a", "1"}};
    EXPECT_EQ(ExpandPlaceholders("%ab %A", shortFirst), "1b 1");
    EXPECT_EQ(ExpandPlaceholders("%ab %A", longFirst), "2 1");
    // A value is not searched again, but what it leaves next to a percent
    // sign is, by the placeholders after it.
    const THintPlaceholder joining[] = {{"%x", "a"}, {"%a", "!"}};
    EXPECT_EQ(ExpandPlaceholders("%%x", joining), "!");
    EXPECT_EQ(ExpandPlaceholders("plain", {}), "plain");
}

// Each kind of hint format keeps its own placeholders: the pickers' 25, the
// overlay's four (where "%h" is the hex text) and the hue bar's one (where
// "%h" is the bar's hue).
TEST_F(HintFormat, EachCallerGetsItsOwnPlaceholders)
{
    enum Kind { Picker, Screen, Hue };
    struct Case {
        Kind kind;
        const char* format;
        TColor colour; // Picker and Screen
        int hue;       // Hue
        const char* expected;
    } const cases[] = {
        // The defaults of the hexagon, of the square in the ring and of the overlay.
        {Picker, "RGB(%r, %g, %b)\rHex: #%hex", RGBColor(255, 0, 255), 0, "RGB(255, 0, 255)\rHex: #FF00FF"},
        {Picker, "S: %s L: %l\rHex: %hex", RGBColor(200, 100, 50), 0, "S: %s L: 125\rHex: C86432"},
        {Screen, "RGB(%r, %g, %b)\rHex: %h", RGBColor(255, 128, 0), 0, "RGB(255, 128, 0)\rHex: FF8000"},
        // Before the overlay's first move its colour is clNone, whose low bytes read as white.
        {Screen, "RGB(%r, %g, %b)\rHex: %h", clNone, 0, "RGB(255, 255, 255)\rHex: FFFFFF"},
        {Screen, "%R/%G/%B #%H %h", RGBColor(10, 200, 0), 0, "10/200/0 #0AC800 0AC800"},
        // The overlay knows no "%hex": its "%h" takes the first two characters.
        {Screen, "%hex %hslH", RGBColor(255, 128, 0), 0, "FF8000ex FF8000slH"},
        {Screen, "%c %m %y %k %l %v %cieL %s", RGBColor(1, 2, 3), 0, "%c %m %y %k %l %v %cieL %s"},
        // "%h" goes last there: a "%B" it leaves is not the blue value, as it would be in a picker.
        {Screen, "%%h", RGBColor(0xB0, 0x12, 0x34), 0, "%B01234"},
        {Picker, "%%hex", RGBColor(0xB0, 0x12, 0x34), 0, "5201234"},
        {Hue, "Hue: %h", 0, 120, "Hue: 120"},
        {Hue, "%hex", 0, 120, "120ex"},
        {Hue, "%H/%h", 0, 360, "360/360"},
        {Hue, "Hex #%hex\n\rHSV[%hsvH] %r %cieL", 0, 7, "Hex #7ex\n\rHSV[7svH] %r %cieL"},
    };
    for (const Case& c : cases) {
        const std::string text = c.kind == Picker   ? ExpandHintFormat(c.format, c.colour)
                                 : c.kind == Screen ? ExpandScreenHintFormat(c.format, c.colour)
                                                    : ExpandHueHintFormat(c.format, c.hue);
        EXPECT_EQ(text, c.expected) << c.kind << " " << c.format;
    }
}
