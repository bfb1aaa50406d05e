// The colour texts of tests/data/css-cases.tsv, read and written here and
// compared with what an independent CSS Color 4 implementation (culori,
// run by tests/data/make-css-cases.sh when the table is made, never by the
// tests) makes of the same texts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "colour/ColorFormats.h"

namespace {

struct Row {
    std::string kind;
    std::vector<std::string> fields; // after the kind
};

const std::vector<Row>& Table()
{
    static const std::vector<Row> rows = [] {
        std::vector<Row> all;
        std::ifstream in(TINQUOR_TEST_DATA "/css-cases.tsv");
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream fields(line);
            Row row;
            std::getline(fields, row.kind, '\t');
            for (std::string f; std::getline(fields, f, '\t');)
                row.fields.push_back(f);
            all.push_back(std::move(row));
        }
        return all;
    }();
    return rows;
}

std::vector<Row> Rows(const std::string& kind)
{
    std::vector<Row> rows;
    for (const Row& r : Table())
        if (r.kind == kind)
            rows.push_back(r);
    return rows;
}

// "RRGGBBAA" from the table as a colour and its alpha.
TColor ColourOf(const std::string& rrggbbaa)
{
    const auto v = std::uint32_t(std::stoul(rrggbbaa.substr(0, 6), nullptr, 16));
    return RGBColor(std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v));
}

int AlphaOf(const std::string& rrggbbaa)
{
    return int(std::stoul(rrggbbaa.substr(6, 2), nullptr, 16));
}

std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

TEST(CssCases, EveryNameReadsAsCssReadsIt)
{
    const std::vector<Row> names = Rows("name");
    ASSERT_EQ(names.size(), 149u); // 148 colours and transparent
    for (const Row& r : names) {
        const std::string& name = r.fields[0];
        if (AlphaOf(r.fields[1]) != 255)
            continue;
        for (const std::string& text : {name, Upper(name)}) {
            const Parsed<TColor> c = ReadColor(text);
            ASSERT_TRUE(c) << text << ": " << c.error();
            EXPECT_EQ(c.value(), ColourOf(r.fields[1])) << text;
        }
    }
}

// Where names share a colour, the name format writes the first of them in
// alphabetical order; any other colour gets the nearest name after "~".
TEST(CssCases, NameFormatWritesTheNameOrTheNearestOne)
{
    const std::vector<Row> names = Rows("name");
    for (const Row& r : names) {
        if (AlphaOf(r.fields[1]) != 255)
            continue;
        std::string first = r.fields[0];
        for (const Row& other : names)
            if (ColourOf(other.fields[1]) == ColourOf(r.fields[1]) && AlphaOf(other.fields[1]) == 255 &&
                other.fields[0] < first)
                first = other.fields[0];
        EXPECT_EQ(FormatColor(ColourOf(r.fields[1]), ColorFormat::Name), first) << r.fields[0];
    }
    const std::vector<Row> nearest = Rows("nearest");
    ASSERT_FALSE(nearest.empty());
    for (const Row& r : nearest)
        EXPECT_EQ(FormatColor(ColourOf(r.fields[0] + "FF"), ColorFormat::Name), "~" + r.fields[1]) << r.fields[0];
}

AlphaColor AlphaColourOf(const std::string& rrggbbaa)
{
    return {ColourOf(rrggbbaa), std::uint8_t(AlphaOf(rrggbbaa))};
}

std::string Hex(const AlphaColor& c)
{
    std::string s;
    AppendColor(s, AlphaColor{c.colour, 0x80}, ColorFormat::Html); // #RRGGBB80
    s.resize(7);
    return s + "/" + std::to_string(c.alpha);
}

// Texts with alpha and names (transparent among them), in CSS's spellings:
// the colour and alpha CSS reads from each.
TEST(CssCases, TextsReadAsCssReadsThemAlphaIncluded)
{
    std::vector<Row> rows = Rows("read");
    ASSERT_FALSE(rows.empty());
    for (const Row& r : Rows("name"))
        rows.push_back({"name", {r.fields[0], r.fields[1]}});
    for (const Row& r : rows) {
        const Parsed<AlphaColor> c = ReadAlphaColor(r.fields[0]);
        ASSERT_TRUE(c) << r.fields[0] << ": " << c.error();
        EXPECT_EQ(Hex(c.value()), Hex(AlphaColourOf(r.fields[1]))) << r.fields[0];
    }
}

// Each format writes a translucent colour as the text of the table, and CSS
// reads that text back as the same colour and alpha.
TEST(CssCases, FormatsWriteAlphaAsCssReadsIt)
{
    const std::vector<Row> rows = Rows("write");
    ASSERT_FALSE(rows.empty());
    for (const Row& r : rows) {
        const ColorFormatInfo* f = FormatNamed(r.fields[0]);
        ASSERT_NE(f, nullptr) << r.fields[0];
        const AlphaColor colour = AlphaColourOf(r.fields[2]);
        std::string text;
        ASSERT_TRUE(AppendColor(text, colour, f->format)) << r.fields[1];
        EXPECT_EQ(text, r.fields[1]);
        const Parsed<AlphaColor> back = ReadAlphaColor(r.fields[1]);
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(Hex(back.value()), Hex(colour)) << r.fields[1];
    }
}

} // namespace
