// The export files read back by readers written here after each format's
// own rules, not by the writers' code: a GIMP palette as GIMP's loader takes
// it, CSS custom properties, and plain text through the formats' reader.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "colour/ColorFormats.h"
#include "colour/PaletteExport.h"

namespace {

struct GimpPalette {
    std::string name;
    int columns = -1;
    std::vector<PaletteEntry> entries;
};

// GIMP's rules for a .gpl file: the first line starts with "GIMP Palette";
// then "Name: " and, after it, "Columns: " (0 to 256) may follow; every
// later line that does not start with "#" is a colour: red, green and blue
// as whole numbers 0..255 split by blanks or tabs, then the optional name,
// the rest of the line after the one separator that ends the blue. A blank
// line would be taken as a colour with its numbers missing, and a file with
// no colour is refused. Anything that GIMP would complain of fails here.
std::optional<GimpPalette> ReadGimpPalette(const std::string& text, std::string& why)
{
    std::istringstream in(text);
    std::string line;
    GimpPalette p;
    if (!std::getline(in, line) || line.rfind("GIMP Palette", 0) != 0) {
        why = "no magic line";
        return std::nullopt;
    }
    if (text.back() != '\n') {
        why = "the last line is not ended";
        return std::nullopt;
    }
    bool haveLine = bool(std::getline(in, line));
    if (haveLine && line.rfind("Name: ", 0) == 0) {
        p.name = line.substr(6);
        haveLine = bool(std::getline(in, line));
        if (haveLine && line.rfind("Columns: ", 0) == 0) {
            p.columns = std::stoi(line.substr(9));
            if (p.columns < 0 || p.columns > 256) {
                why = "columns out of range";
                return std::nullopt;
            }
            haveLine = bool(std::getline(in, line));
        }
    }
    for (; haveLine; haveLine = bool(std::getline(in, line))) {
        if (!line.empty() && line[0] == '#')
            continue;
        int channels[3];
        std::size_t pos = 0;
        for (int& ch : channels) {
            pos = line.find_first_not_of(" \t", pos);
            const std::size_t end = line.find_first_of(" \t", pos);
            if (pos == std::string::npos) {
                why = "a colour line without its three numbers: \"" + line + "\"";
                return std::nullopt;
            }
            const std::string number = line.substr(pos, end - pos);
            if (number.find_first_not_of("0123456789") != std::string::npos || number.size() > 3) {
                why = "not a channel: \"" + number + "\"";
                return std::nullopt;
            }
            ch = std::stoi(number);
            if (ch > 255) {
                why = "a channel out of range: " + number;
                return std::nullopt;
            }
            pos = end;
        }
        const std::string name = pos == std::string::npos ? std::string() : line.substr(pos + 1);
        p.entries.push_back({RGBColor(channels[0], channels[1], channels[2]), name});
    }
    if (p.entries.empty()) {
        why = "no colour";
        return std::nullopt;
    }
    return p;
}

const std::vector<TColor> kColours = {RGBColor(46, 139, 87), RGBColor(0, 0, 0), RGBColor(255, 255, 255),
                                      RGBColor(9, 10, 200)};

TEST(PaletteExport, AGimpPaletteReadsBackAsGimpReadsIt)
{
    std::vector<PaletteEntry> entries;
    for (TColor c : kColours)
        entries.push_back({c, FormatColor(c, ColorFormat::Html) + " picked 14:02"});
    // A line break in a name would start a line GIMP takes for a colour.
    entries.push_back({RGBColor(1, 2, 3), "two\nlines\tand a tab"});
    std::string why;
    const auto p = ReadGimpPalette(WriteGimpPalette("Tinquor\nhistory", entries), why);
    ASSERT_TRUE(p) << why;
    EXPECT_EQ(p->name, "Tinquor history");
    EXPECT_GE(p->columns, 1);
    ASSERT_EQ(p->entries.size(), entries.size());
    for (std::size_t i = 0; i < kColours.size(); ++i) {
        EXPECT_EQ(p->entries[i].colour, kColours[i]) << i;
        EXPECT_EQ(p->entries[i].name, entries[i].name) << i;
    }
    EXPECT_EQ(p->entries.back().colour, RGBColor(1, 2, 3));
    EXPECT_EQ(p->entries.back().name, "two lines and a tab");

    // Unnamed swatches, and the largest palette the history makes.
    std::vector<PaletteEntry> many;
    for (int i = 0; i < 200; ++i)
        many.push_back({RGBColor(i, 255 - i, i / 2), ""});
    const auto q = ReadGimpPalette(WriteGimpPalette("", many), why);
    ASSERT_TRUE(q) << why;
    ASSERT_EQ(q->entries.size(), 200u);
    EXPECT_EQ(q->entries[199].colour, RGBColor(199, 56, 99));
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
        const std::string prefix = "  --tinquor-" + std::to_string(i + 1) + ": #";
        ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
        ASSERT_EQ(line.size(), prefix.size() + 7) << line;
        ASSERT_EQ(line.back(), ';') << line;
        const unsigned long v = std::stoul(line.substr(prefix.size(), 6), nullptr, 16);
        EXPECT_EQ(RGBColor(std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)), kColours[i]) << line;
    }
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "}");
    EXPECT_FALSE(std::getline(in, line));
    EXPECT_EQ(css.substr(css.find("--tinquor-1")), "--tinquor-1: #2e8b57;\n  --tinquor-2: #000000;\n"
                                                   "  --tinquor-3: #ffffff;\n  --tinquor-4: #090ac8;\n}\n");
}

TEST(PaletteExport, PlainTextHasOneColourALineInTheFormatChosen)
{
    for (const char* format : {"html", "oklch", "hsl", "{r} {g} {b}"}) {
        SCOPED_TRACE(format);
        const auto writer = ColorWriter::Parse(format);
        ASSERT_TRUE(writer);
        std::istringstream in(WriteColourLines(kColours, writer.value()));
        std::string line;
        std::size_t i = 0;
        for (; std::getline(in, line); ++i) {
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
        EXPECT_EQ(i, kColours.size());
    }
}

} // namespace
