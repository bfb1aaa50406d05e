// The export files read back by readers written after each format's own
// rules, not by the writers' code: a GIMP palette as GIMP's loader takes it
// (tests/support/GimpPaletteReader.h), CSS custom properties, and plain text
// through the formats' reader.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "colour/ColorFormats.h"
#include "colour/PaletteExport.h"
#include "tests/support/GimpPaletteReader.h"

namespace {

// Four colours shared by every test here, black and white among them; each writer must keep this
// order, and the readers compare against it by index.
const std::vector<TColor> kColours = {RGBColor(46, 139, 87), RGBColor(0, 0, 0), RGBColor(255, 255, 255),
                                      RGBColor(9, 10, 200)};

// The reader returns an empty result and fills why when it refuses the text, so every read is
// followed by an ASSERT that prints why.
TEST(PaletteExport, AGimpPaletteReadsBackAsGimpReadsIt)
{
    // Each name is the colour's HTML text plus words with a space and a colon, so ordinary
    // punctuation in a name must come back unchanged.
    std::vector<PaletteEntry> entries;
    for (TColor c : kColours)
        entries.push_back({c, FormatColor(c, ColorFormat::Html) + " picked 14:02"});
    // A line break in a name would start a line GIMP takes for a colour.
    entries.push_back({RGBColor(1, 2, 3), "two\nlines\tand a tab"});
    std::string why;
    const auto p = testsupport::ReadGimpPalette(WriteGimpPalette("Tinquor\nhistory", entries), why);
    ASSERT_TRUE(p) << why;
    // The line break in the palette name comes back as one space, the same folding the last
    // entry's newline and tab get.
    EXPECT_EQ(p->name, "Tinquor history");
    EXPECT_GE(p->columns, 1);
    ASSERT_EQ(p->entries.size(), entries.size());
    // Only the first four entries are compared here; the fifth, whose name is folded, is checked
    // through back() below.
    for (std::size_t i = 0; i < kColours.size(); ++i) {
        EXPECT_EQ(p->entries[i].colour, kColours[i]) << i;
        EXPECT_EQ(p->entries[i].name, entries[i].name) << i;
    }
    EXPECT_EQ(p->entries.back().colour, RGBColor(1, 2, 3));
    EXPECT_EQ(p->entries.back().name, "two lines and a tab");

    // Unnamed swatches, and the largest palette the history makes.
    std::vector<PaletteEntry> many;
    // Channels i, 255 - i and i / 2 stay within 0..255; entry 199 gives 199, 56 and 99, since 199
    // / 2 truncates.
    for (int i = 0; i < 200; ++i)
        many.push_back({RGBColor(i, 255 - i, i / 2), ""});
    const auto q = testsupport::ReadGimpPalette(WriteGimpPalette("", many), why);
    ASSERT_TRUE(q) << why;
    ASSERT_EQ(q->entries.size(), 200u);
    EXPECT_EQ(q->entries[199].colour, RGBColor(199, 56, 99));
    // An unnamed swatch must read back with an empty name.
    EXPECT_EQ(q->entries[199].name, "");
}

TEST(PaletteExport, CssPropertiesAreNumberedInOrder)
{
    const std::string css = WriteCssProperties(kColours);
    // A rule with one declaration a line: "--tinquor-N: #rrggbb;".
    std::istringstream in(css);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, ":root {");
    for (std::size_t i = 0; i < kColours.size(); ++i) {
        ASSERT_TRUE(std::getline(in, line));
        // The property number is i + 1, so the first colour is property 1, not 0.
        const std::string prefix = "  --tinquor-" + std::to_string(i + 1) + ": #";
        ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
        // The 7 is the six hex digits plus the closing semicolon.
        ASSERT_EQ(line.size(), prefix.size() + 7) << line;
        ASSERT_EQ(line.back(), ';') << line;
        // Base-16 parse of the six digits, then shifts of 16, 8 and 0 pick red, green and blue:
        // 2e8b57 gives 46, 139, 87.
        const unsigned long v = std::stoul(line.substr(prefix.size(), 6), nullptr, 16);
        EXPECT_EQ(RGBColor(std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)), kColours[i]) << line;
    }
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "}");
    // Nothing may follow the closing brace.
    EXPECT_FALSE(std::getline(in, line));
    // The exact text also pins lowercase hex and the two-space indent; starting at the first
    // property skips the ":root {" line.
    EXPECT_EQ(css.substr(css.find("--tinquor-1")), "--tinquor-1: #2e8b57;\n  --tinquor-2: #000000;\n"
                                                   "  --tinquor-3: #ffffff;\n  --tinquor-4: #090ac8;\n}\n");
}

TEST(PaletteExport, PlainTextHasOneColourALineInTheFormatChosen)
{
    // The brace template's output is read back with sscanf; the named formats go through
    // ReadColor.
    for (const char* format : {"html", "oklch", "hsl", "{r} {g} {b}"}) {
        SCOPED_TRACE(format);
        const auto writer = ColorWriter::Parse(format);
        ASSERT_TRUE(writer);
        std::istringstream in(WriteColourLines(kColours, writer.value()));
        std::string line;
        std::size_t i = 0;
        for (; std::getline(in, line); ++i) {
            // Stops the loop before it indexes past the colours if the writer emits extra lines.
            ASSERT_LT(i, kColours.size());
            if (std::string(format)[0] == '{') {
                int r, g, b;
                ASSERT_EQ(std::sscanf(line.c_str(), "%d %d %d", &r, &g, &b), 3);
                EXPECT_EQ(RGBColor(r, g, b), kColours[i]);
            } else {
                const auto read = ReadColor(line);
                ASSERT_TRUE(read) << read.error();
                EXPECT_EQ(read.value(), kColours[i]);
            }
        }
        // Equal counts mean no colour was left out.
        EXPECT_EQ(i, kColours.size());
    }
}

} // namespace
