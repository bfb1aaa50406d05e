// A kept palette's file changed line by line (what GIMP wrote stays), and
// the three forms palettes are imported from: each read whole or refused
// with the lines that cannot be read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colour/ColorFormats.h"
#include "colour/PaletteFile.h"
#include "tests/support/GimpPaletteReader.h"

namespace {

// As GIMP writes a palette, with what people add by hand: comments,
// unnamed rows, a later program's line.
const std::string kGimpWritten = "GIMP Palette\n"
                                 "Name: Sea\n"
                                 "Columns: 4\n"
                                 "# made in GIMP\n"
                                 " 46 139  87\tSea green\n"
                                 "  0   0   0\n"
                                 "# the light ones\n"
                                 "255 255 255\tWhite\n"
                                 "Shade: 0.5\n"
                                 " 10  20  30\tNavy-ish\n";

// Builds an entry vector from colour and name pairs, so test cases can be written as brace lists.
std::vector<PaletteEntry> Entries(std::initializer_list<std::pair<TColor, const char*>> list)
{
    std::vector<PaletteEntry> out;
    for (const auto& [c, n] : list)
        out.push_back({c, n});
    return out;
}

// The size check is an ASSERT so the loop never indexes past the shorter vector; inside this void
// helper it returns from the helper only, and the calling test goes on.
void ExpectEntries(const std::vector<PaletteEntry>& got, const std::vector<PaletteEntry>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].colour, want[i].colour) << i;
        EXPECT_EQ(got[i].name, want[i].name) << i;
    }
}

// Parse keeps the text byte for byte, so Text() equals the input, while only the four colour rows
// become entries; the comment, Columns and Shade lines do not.
TEST(PaletteFile, ReadsAsGimpReadsAndChangesOnlyTheLinesItTouches)
{
    auto p = GimpPaletteText::Parse(kGimpWritten);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Text(), kGimpWritten);
    EXPECT_EQ(p->Name(), "Sea");
    ExpectEntries(p->Entries(), Entries({{RGBColor(46, 139, 87), "Sea green"},
                                         {RGBColor(0, 0, 0), ""},
                                         {RGBColor(255, 255, 255), "White"},
                                         {RGBColor(10, 20, 30), "Navy-ish"}}));

    // Indices count entries, not lines. After both Adds the list is Sea green, black, White,
    // Navy-ish, Added, (4,5,6); Rename(1) names black; Remove(3) drops Navy-ish; Move(0, 3) then
    // gives Black, White, Added, Sea green, (4,5,6), the order in the text below.
    p->Add({RGBColor(1, 2, 3), "Added"});
    p->Add({RGBColor(4, 5, 6), ""});
    ASSERT_TRUE(p->Rename(1, "Black"));
    ASSERT_TRUE(p->Remove(3));
    ASSERT_TRUE(p->Move(0, 3)); // Sea green after Added
    p->SetName("Ocean");
    // Five entries remain, indices 0 to 4, so index 5 is out of range: each call returns false,
    // and the text below shows none of them changed anything.
    EXPECT_FALSE(p->Rename(5, "none"));
    EXPECT_FALSE(p->Remove(5));
    EXPECT_FALSE(p->Move(0, 5));
    // The removed row's line is gone and the moved row's line sits in its new place, while
    // comments and the Shade line stay where they were. Added rows go at the end with each channel
    // right-aligned in three places, and a tab before the name only when there is one.
    EXPECT_EQ(p->Text(), "GIMP Palette\n"
                         "Name: Ocean\n"
                         "Columns: 4\n"
                         "# made in GIMP\n"
                         "  0   0   0\tBlack\n"
                         "# the light ones\n"
                         "255 255 255\tWhite\n"
                         "Shade: 0.5\n"
                         "  1   2   3\tAdded\n"
                         " 46 139  87\tSea green\n"
                         "  4   5   6\n");
    // Read again, the file holds what was done to it.
    const auto again = GimpPaletteText::Parse(p->Text());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Name(), "Ocean");
    ExpectEntries(again->Entries(), p->Entries());
}

// EntryOf looks at one line at a time. A name starts after the single blank that follows blue, so
// a second blank stays in the name, and a trailing carriage return is dropped. Lines with a
// channel above 255, only two channels, a sign, a fraction or a leading '#', an empty line and a
// header are not colours.
TEST(PaletteFile, TheLinesGimpDoesAndDoesNotTakeForColours)
{
    const struct Case {
        const char* line;
        bool colour;
        TColor rgb;
        const char* name;
    } cases[] = {
        {"1 2 3", true, RGBColor(1, 2, 3), ""},
        {"\t1\t2\t3\tname with  blanks ", true, RGBColor(1, 2, 3), "name with  blanks "},
        {"255 255 255  two blanks", true, RGBColor(255, 255, 255), " two blanks"},
        {"1 2 3\r", true, RGBColor(1, 2, 3), ""},
        {"1 2 3 Untitled\r", true, RGBColor(1, 2, 3), "Untitled"},
        {"256 0 0", false, 0, ""},
        {"1 2", false, 0, ""},
        {"-1 2 3", false, 0, ""},
        {"1 2 3.5", false, 0, ""},
        {"# 1 2 3", false, 0, ""},
        {"", false, 0, ""},
        {"Columns: 3", false, 0, ""},
    };
    for (const Case& c : cases) {
        const auto entry = GimpPaletteText::EntryOf(c.line);
        ASSERT_EQ(entry.has_value(), c.colour) << c.line;
        if (entry) {
            EXPECT_EQ(entry->colour, c.rgb) << c.line;
            EXPECT_EQ(entry->name, c.name) << c.line;
        }
    }
    // Without the "GIMP Palette" first line, the whole file is refused.
    EXPECT_FALSE(GimpPaletteText::Parse("Name: Sea\n1 2 3\n"));
}

TEST(PaletteFile, ANewPaletteAndItsLinesEndAsTheFileDoes)
{
    // The newline in a new palette's name is folded to a space, as Name() shows.
    GimpPaletteText fresh = GimpPaletteText::New("Sea\nside");
    EXPECT_EQ(fresh.Name(), "Sea side");
    fresh.Add({RGBColor(46, 139, 87), "tab\there"});
    std::string why;
    const auto gimp = testsupport::ReadGimpPalette(fresh.Text(), why);
    ASSERT_TRUE(gimp) << why;
    // The reader finds a columns value of 0 in a new palette's text.
    EXPECT_EQ(gimp->columns, 0);
    // The tab in the added entry's name comes back as a space.
    ExpectEntries(gimp->entries, Entries({{RGBColor(46, 139, 87), "tab here"}}));

    // A file written on Windows gets its new lines with carriage returns too;
    // one whose last line has no line feed gets one before the next line.
    auto crlf = GimpPaletteText::Parse("GIMP Palette\r\nName: W\r\n1 2 3\r\n");
    ASSERT_TRUE(crlf);
    // The added row and the changed Name line both end in carriage return and line feed, as this
    // file's lines do; SetName rewrites the existing Name line in place.
    crlf->Add({RGBColor(4, 5, 6), "n"});
    crlf->SetName("X");
    EXPECT_EQ(crlf->Text(), "GIMP Palette\r\nName: X\r\n1 2 3\r\n  4   5   6\tn\r\n");
    // A blank line (GIMP 3 would take it for a colour) is kept, as it is.
    auto unended = GimpPaletteText::Parse("GIMP Palette\n1 2 3\n\n7 8 9");
    ASSERT_TRUE(unended);
    // The blank line between the rows is not counted, so Count is 2.
    EXPECT_EQ(unended->Count(), 2u);
    // The last line, "7 8 9", has no line feed; the added row gets one before it. SetName adds a
    // Name line after the header, since the file had none, and Remove(0) deletes the "1 2 3" line
    // while the blank line stays.
    unended->Add({RGBColor(4, 5, 6), ""});
    unended->SetName("Y");
    ASSERT_TRUE(unended->Remove(0));
    EXPECT_EQ(unended->Text(), "GIMP Palette\nName: Y\n\n7 8 9\n  4   5   6\n");
}

TEST(PaletteFile, ImportReadsEachFormOrSaysWhichLinesItCannot)
{
    const TColor sea = RGBColor(46, 139, 87);
    const struct Case {
        const char* what;
        PaletteForm form;
        std::string text;
        std::vector<PaletteEntry> entries;
        std::vector<std::size_t> faultLines;
    } cases[] = {
        {"gimp", PaletteForm::Gimp, "GIMP Palette\nName: N\nColumns: 2\n# c\n\n46 139 87\tSea\n0 0 0\n",
         Entries({{sea, "Sea"}, {0, ""}}), {}},
        {"gimp, bad line", PaletteForm::Gimp, "GIMP Palette\n46 139 87\n300 0 0 Red\nhello\n", {}, {3, 4}},
        {"gimp, no header", PaletteForm::Gimp, "46 139 87\n", {}, {1}},
        {"css", PaletteForm::Css,
         "/* brand */\n:root {\n  --brand: #2e8b57;\n  --ink: rgb(0 0 0);\n  --veil: rgb(0 0 0 / 50%);\n  --gap: 4px;\n  --named: "
         "seagreen;\n}\na:hover { color: red; border: 1px solid #fff; font-family: Tan, serif; }\n",
         Entries({{sea, "brand"}, {0, "ink"}, {sea, "named"}, {RGBColor(255, 0, 0), "color"},
                  {RGBColor(255, 255, 255), "border"}}),
         {}},
        {"css, shadow and gradient", PaletteForm::Css,
         ".x {\n  box-shadow: 0 0 2px hsl(0, 100%, 50%), 1px 1px #000;\n  background: url(a.svg#x) linear-gradient(#fff, "
         "rgb(46, 139, 87));\n  content: \"#zzz\";\n}\n",
         Entries({{RGBColor(255, 0, 0), "box-shadow"}, {0, "box-shadow"}, {RGBColor(255, 255, 255), "background"},
                  {sea, "background"}}),
         {}},
        {"css, bad colours", PaletteForm::Css, ":root {\n  --a: #12345g;\n  --b: #2e8b57;\n  --c: rgb(1, 2);\n}\n",
         {}, {2, 4}},
        {"css, open comment", PaletteForm::Css, ":root { --a: #fff; }\n\n/* never closed\n", {}, {3}},
        {"css, colours worked out as the page shows, or in a space not read, passed over", PaletteForm::Css,
         ".a {\n  color: rgba(var(--fg-rgb), 0.75);\n  background: rgb(59 130 246 / var(--o));\n"
         "  border-color: rgb(from red r g b);\n  fill: color(srgb 1 0 0);\n  outline-color: hsl(calc(1 + 2) 50% 50%);\n"
         "  stroke: #2e8b57;\n}\n",
         Entries({{sea, "stroke"}}), {}},
        {"css, display-p3 still read, and refused when wrong", PaletteForm::Css,
         ":root {\n  --p: color(display-p3 0.2898 0.5376 0.359);\n  --q: color(display-p3 1 1);\n}\n", {}, {3}},
        {"text", PaletteForm::Text, "#2e8b57\n\n  46, 139, 87   Sea green\nrgb(0, 0, 0)\tInk\r\nseagreen\n",
         Entries({{sea, ""}, {sea, "Sea green"}, {0, "Ink"}, {sea, ""}}), {}},
        {"text, bad line", PaletteForm::Text, "#2e8b57\nnot a colour\n#2e8b5\tSea\n", {}, {2, 3}},
        {"text, a long line of something else", PaletteForm::Text, "#2e8b57\n" + std::string(300000, 'x') + " y\n", {},
         {2}},
    };
    // Any fault refuses the whole import, so entries are compared only for cases that expect none.
    for (const Case& c : cases) {
        const ImportedPalette got = ReadPaletteForm(c.form, c.text);
        std::vector<std::size_t> lines;
        // Fault line numbers are collected in the order reported, so the comparison checks both
        // which lines fault and their order.
        for (const PaletteFault& f : got.faults)
            lines.push_back(f.line);
        EXPECT_EQ(lines, c.faultLines) << c.what;
        if (c.faultLines.empty()) {
            SCOPED_TRACE(c.what);
            ExpectEntries(got.entries, c.entries);
        }
    }
    // One fault carries its kind, the text that could not be read and a non-empty English reason.
    const ImportedPalette bad = ReadPaletteForm(PaletteForm::Css, ":root {\n  --a: #12345g;\n}\n");
    ASSERT_EQ(bad.faults.size(), 1u);
    EXPECT_EQ(bad.faults[0].kind, PaletteFault::Kind::NotAColour);
    EXPECT_EQ(bad.faults[0].text, "#12345g");
    EXPECT_FALSE(bad.faults[0].why.English().empty());
}

TEST(PaletteFile, ExportWritesEachFormThatImportReadsBack)
{
    const auto entries = Entries({{RGBColor(46, 139, 87), "Sea green"},
                                  {RGBColor(0, 0, 0), ""},
                                  {RGBColor(255, 255, 255), "Sea green"},
                                  {RGBColor(9, 10, 200), "Ink\tblue"},
                                  {RGBColor(1, 2, 3), "Sea green 3"}});
    const ColorWriter hsl(ColorFormat::Hsl);
    // The CSS output below uses hex even though an HSL writer is passed; only the Text form shows
    // the writer's format.
    const std::string css = WritePaletteForm(PaletteForm::Css, "My Sea", entries, hsl);
    // A name taken twice gets its place after it, and more where that is
    // taken too: each property once.
    EXPECT_EQ(css, ":root {\n  --sea-green: #2e8b57;\n  --my-sea-2: #000000;\n  --sea-green-3: #ffffff;\n"
                   "  --ink-blue: #090ac8;\n  --sea-green-3-5: #010203;\n}\n");
    // Each line is the writer's HSL text, then a tab and the name only when there is one; the tab
    // inside "Ink\tblue" becomes a space.
    EXPECT_EQ(WritePaletteForm(PaletteForm::Text, "My Sea", entries, hsl),
              "hsl(146.5, 50.3%, 36.3%)\tSea green\nhsl(0, 0%, 0%)\nhsl(0, 0%, 100%)\tSea green\n"
              "hsl(239.7, 91.4%, 41%)\tInk blue\nhsl(210, 50%, 0.8%)\tSea green 3\n");
    std::string why;
    const auto gimp = testsupport::ReadGimpPalette(WritePaletteForm(PaletteForm::Gimp, "My Sea", entries, hsl), why);
    ASSERT_TRUE(gimp) << why;
    EXPECT_EQ(gimp->name, "My Sea");

    auto named = entries;
    // After a round trip, the tab in entry 3's name reads back as a space, so the expected copy
    // uses "Ink blue".
    named[3].name = "Ink blue";
    for (const PaletteForm form : {PaletteForm::Gimp, PaletteForm::Text}) {
        const ImportedPalette back = ReadPaletteForm(form, WritePaletteForm(form, "My Sea", entries, hsl));
        EXPECT_TRUE(back.faults.empty());
        ExpectEntries(back.entries, named);
    }
    // A CSS round trip gives back the colours in order, but the names come back as property names
    // such as sea-green, so only colours and the first name are checked.
    const ImportedPalette back = ReadPaletteForm(PaletteForm::Css, css);
    ASSERT_EQ(back.entries.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(back.entries[i].colour, entries[i].colour) << i;
    EXPECT_EQ(back.entries[0].name, "sea-green");

    // The upper-case ".GPL" is still recognised as GIMP, so the extension is matched without
    // regard to case.
    EXPECT_EQ(PaletteFormOfFile("a.GPL"), PaletteForm::Gimp);
    EXPECT_EQ(PaletteFormOfFile("site.css"), PaletteForm::Css);
    EXPECT_EQ(PaletteFormOfFile("colours.txt"), PaletteForm::Text);
}

} // namespace
