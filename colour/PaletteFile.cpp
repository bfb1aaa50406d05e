/*
 * Reads and writes palettes as GIMP .gpl files, CSS and plain text. GimpPaletteText keeps a .gpl
 * file as its lines, each flagged as a colour or not. Adding, renaming, removing and moving touch
 * only colour lines, so headers, comments and a CRLF ending stay, and Text() joins the lines back.
 * PaletteFormOfFile picks a form from the file name. ReadPaletteForm sends the text to ReadGimp,
 * ReadCss or ReadText, which gather entries and numbered faults into an ImportedPalette.
 * WritePaletteForm makes the text in the chosen form.
 */
#include "colour/PaletteFile.h"

#include <algorithm>
#include <functional>
#include <set>

#include "colour/AsciiCase.h"
#include "colour/ColorFormats.h"
#include "colour/CssNames.h"

namespace {

constexpr std::string_view kMagic = "GIMP Palette";
constexpr std::string_view kNameKey = "Name: ";

// Blank separates fields inside a line; Space adds the line-ending and form-feed characters that
// Trimmed removes from both ends.
bool Blank(char c) { return c == ' ' || c == '\t'; }
bool Space(char c) { return Blank(c) || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && Space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && Space(text.back()))
        text.remove_suffix(1);
    return text;
}

// LinesOf splits on '\n' only, so each line of a CRLF file keeps a '\r'; this drops it.
std::string_view WithoutCR(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

// A name kept on one line, whatever line breaks or tabs it holds.
std::string OneLine(std::string_view text)
{
    std::string line(text);
    std::replace_if(line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    return line;
}

// Pads to three places, e.g. 7 becomes "  7"; a channel never has more than three digits.
void AppendChannel(std::string& out, int value)
{
    const std::string digits = std::to_string(value);
    out.append(3 - digits.size(), ' ');
    out += digits;
}

// The lines of a text without their line feeds; a last line ended by one
// leaves no empty line after it.
std::vector<std::string_view> LinesOf(std::string_view text)
{
    // "a\nb\n" gives "a" and "b"; "a\n\nb" gives three lines, the middle one empty; an empty text
    // gives none.
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool IsHeader(std::string_view line) { return line.starts_with(kNameKey) || line.starts_with("Columns: "); }

} // namespace

// Reads "R G B name": three runs of one to three digits, each at most 255, separated by spaces or
// tabs. Anything else, and any empty or '#' line, gives nullopt.
std::optional<PaletteEntry> GimpPaletteText::EntryOf(std::string_view line)
{
    line = WithoutCR(line);
    if (line.empty() || line.front() == '#')
        return std::nullopt;
    int channels[3];
    std::size_t pos = 0;
    for (int& channel : channels) {
        while (pos < line.size() && Blank(line[pos]))
            ++pos;
        const std::size_t start = pos;
        while (pos < line.size() && !Blank(line[pos]))
            ++pos;
        const std::string_view number = line.substr(start, pos - start);
        if (number.empty() || number.size() > 3 || number.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        channel = std::stoi(std::string(number));
        if (channel > 255)
            return std::nullopt;
    }
    // The name starts one character after the third number, so one separator is skipped and
    // further blanks stay: "255 0 0  Red" gives the name " Red".
    const std::string name = pos < line.size() ? std::string(line.substr(pos + 1)) : std::string();
    return PaletteEntry{RGBColor(std::uint8_t(channels[0]), std::uint8_t(channels[1]), std::uint8_t(channels[2])),
                        name};
}

std::string GimpPaletteText::NameLine(std::string_view name) { return std::string(kNameKey) + OneLine(name); }

// Writes the form EntryOf reads back. {rgb(46,139,87), "Sea"} gives " 46 139  87\tSea"; with no
// name there is no tab.
std::string GimpPaletteText::LineOf(const PaletteEntry& entry)
{
    std::string out;
    AppendChannel(out, GetRValue(entry.colour));
    out += ' ';
    AppendChannel(out, GetGValue(entry.colour));
    out += ' ';
    AppendChannel(out, GetBValue(entry.colour));
    if (!entry.name.empty())
        out += '\t' + OneLine(entry.name);
    return out;
}

// Only text starting with "GIMP Palette" is taken, which makes the first line non-empty. Lines are
// stored as read, '\r' included, and the first line's ending decides the ending of new lines.
std::optional<GimpPaletteText> GimpPaletteText::Parse(std::string_view text)
{
    if (!text.starts_with(kMagic))
        return std::nullopt;
    GimpPaletteText p;
    const std::vector<std::string_view> lines = LinesOf(text);
    p.crlf_ = lines.front().ends_with('\r');
    bool header = true; // the "Name: " and "Columns: " lines come before any colour
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const bool colour = i > 0 && !(header && IsHeader(line)) && EntryOf(line).has_value();
        if (colour)
            header = false;
        p.lines_.push_back({std::string(line), colour});
    }
    return p;
}

GimpPaletteText GimpPaletteText::New(std::string_view name)
{
    GimpPaletteText p;
    p.lines_ = {{std::string(kMagic), false},
                {NameLine(name), false},
                {"Columns: 0", false},
                {"#", false}};
    return p;
}

// Every line, the last one included, gets a '\n', so a parsed text without a final line break
// gains one.
std::string GimpPaletteText::Text() const
{
    std::string out;
    for (const Line& line : lines_) {
        out += line.text;
        out += '\n';
    }
    return out;
}

// In a CRLF file the '\r' goes before the '\n' that Text() adds.
GimpPaletteText::Line GimpPaletteText::Made(std::string text, bool colour) const
{
    if (crlf_)
        text += '\r';
    return {std::move(text), colour};
}

// Looks only before the first colour and returns what follows "Name: " without a '\r', or empty
// text when there is no such line.
std::string GimpPaletteText::Name() const
{
    for (const Line& line : lines_) {
        if (line.colour)
            break;
        if (line.text.starts_with(kNameKey))
            return std::string(WithoutCR(std::string_view(line.text).substr(kNameKey.size())));
    }
    return {};
}

void GimpPaletteText::SetName(std::string_view name)
{
    Line named = Made(NameLine(name), false);
    for (Line& line : lines_) {
        if (line.colour)
            break;
        if (line.text.starts_with(kNameKey)) {
            line = std::move(named);
            return;
        }
    }
    // When the header has no "Name: " line, the new one goes right after the magic line.
    lines_.insert(lines_.begin() + 1, std::move(named));
}

std::vector<PaletteEntry> GimpPaletteText::Entries() const
{
    std::vector<PaletteEntry> entries;
    for (const Line& line : lines_)
        if (line.colour)
            entries.push_back(*EntryOf(line.text));
    return entries;
}

std::size_t GimpPaletteText::Count() const
{
    return std::size_t(std::count_if(lines_.begin(), lines_.end(), [](const Line& l) { return l.colour; }));
}

// Counts flagged lines to find the colour's line. An index at or past Count() gives lines_.size(),
// which the callers test for.
std::size_t GimpPaletteText::LineOfColour(std::size_t index) const
{
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].colour && index-- == 0)
            return i;
    return lines_.size();
}

// A new colour goes at the very end, after any trailing comment lines.
void GimpPaletteText::Add(const PaletteEntry& entry) { lines_.push_back(Made(LineOf(entry), true)); }

bool GimpPaletteText::Rename(std::size_t index, std::string_view name)
{
    const std::size_t at = LineOfColour(index);
    if (at == lines_.size())
        return false;
    // The line is read again so that only the name changes and the channels are written back in
    // LineOf's padded form.
    PaletteEntry entry = *EntryOf(lines_[at].text);
    entry.name = std::string(name);
    lines_[at] = Made(LineOf(entry), true);
    return true;
}

bool GimpPaletteText::Remove(std::size_t index)
{
    const std::size_t at = LineOfColour(index);
    if (at == lines_.size())
        return false;
    lines_.erase(lines_.begin() + std::ptrdiff_t(at));
    return true;
}

// With colours A, B, C, Move(0, 2) removes A, finds no colour 2 among B, C, and inserts after C,
// giving B, C, A. Move(2, 0) removes C and inserts it before A, giving C, A, B.
bool GimpPaletteText::Move(std::size_t from, std::size_t to)
{
    const std::size_t count = Count();
    if (from >= count || to >= count)
        return false;
    if (from == to)
        return true;
    const std::size_t at = LineOfColour(from);
    Line moved = std::move(lines_[at]);
    lines_.erase(lines_.begin() + std::ptrdiff_t(at));
    // Before the colour now at `to`, or right after the last colour.
    std::size_t place = LineOfColour(to);
    if (place == lines_.size())
        place = LineOfColour(to - 1) + 1;
    lines_.insert(lines_.begin() + std::ptrdiff_t(place), std::move(moved));
    return true;
}

// The ending is compared without regard to ASCII case, so "Set.GPL" is Gimp; any other name is
// Text.
PaletteForm PaletteFormOfFile(std::string_view fileName)
{
    auto endsWith = [&](std::string_view ending) {
        return fileName.size() >= ending.size()
               && EqualNoCase(fileName.substr(fileName.size() - ending.size()), ending);
    };
    if (endsWith(".gpl"))
        return PaletteForm::Gimp;
    if (endsWith(".css"))
        return PaletteForm::Css;
    return PaletteForm::Text;
}

namespace {

ImportedPalette ReadGimp(std::string_view text)
{
    ImportedPalette p;
    const std::optional<GimpPaletteText> file = GimpPaletteText::Parse(text);
    if (!file) {
        p.faults.push_back({1, PaletteFault::Kind::NotGimp});
        return p;
    }
    p.name = file->Name();
    p.entries = file->Entries();
    const std::vector<std::string_view> lines = LinesOf(text);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = WithoutCR(lines[i]);
        if (Trimmed(line).empty() || line.front() == '#' || IsHeader(line) || GimpPaletteText::EntryOf(line))
            continue;
        p.faults.push_back({i + 1, PaletteFault::Kind::NotGimpLine, std::string(line)});
    }
    return p;
}

// Letters, digits, "-", "_" and every byte from 0x80 up (the bytes of multi-byte UTF-8) count as
// CSS name characters.
bool NameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
           || (static_cast<unsigned char>(c) >= 0x80);
}

// Properties whose plain words are colours' names; in others ("font-family:
// Tan") a word is taken only when it is a custom property's whole value.
bool TakesColourNames(std::string_view property)
{
    std::string p(property);
    std::transform(p.begin(), p.end(), p.begin(), AsciiLower);
    // Compared in lower case. Any property containing "color", such as "background-color" or
    // "caret-color", qualifies, as do the listed prefixes and the suffix.
    return p.find("color") != std::string::npos || p.starts_with("background") || p.starts_with("border")
           || p.starts_with("outline") || p == "fill" || p == "stroke" || p.ends_with("shadow")
           || p.starts_with("text-decoration");
}

constexpr std::string_view kColourFunctions[] = {"rgb", "rgba", "hsl", "hsla", "hwb", "lab",
                                                 "lch", "oklab", "oklch", "color"};

// The colours of one declaration's value, which starts on line `line` of
// the file (`lineOf` tells the line of a place in the value).
void ReadDeclaration(std::string_view property, std::string_view value, ImportedPalette& p,
                     const std::function<std::size_t(std::size_t)>& lineOf)
{
    // Entries are named after the property without a custom property's "--": "--brand: #123456"
    // gives an entry named "brand".
    const bool custom = property.starts_with("--");
    const std::string name(custom ? property.substr(2) : property);
    const bool names = TakesColourNames(property);
    const std::string_view whole = Trimmed(value);
    // take keeps only opaque colours. A colour that reads but is not opaque is dropped without a
    // fault, and unreadable text is a fault only when mustRead is set.
    auto take = [&](std::string_view text, std::size_t at, bool mustRead) {
        const Parsed<AlphaColor> colour = ReadAlphaColor(text);
        if (colour && colour.value().Opaque())
            p.entries.push_back({colour.value().colour, name});
        else if (!colour && mustRead)
            p.faults.push_back({lineOf(at), PaletteFault::Kind::NotAColour, std::string(text), colour.message()});
    };
    std::size_t i = 0;
    while (i < value.size()) {
        const char c = value[i];
        // Quoted strings are skipped whole, so "#abc" inside one is no colour; an unclosed quote
        // ends the scan.
        if (c == '"' || c == '\'') {
            const std::size_t end = value.find(c, i + 1);
            i = end == std::string_view::npos ? value.size() : end + 1;
        } else if (c == '#' && (i == 0 || !NameChar(value[i - 1]))) {
            std::size_t end = i + 1;
            while (end < value.size() && NameChar(value[end]))
                ++end;
            take(value.substr(i, end - i), i, true);
            i = end;
        } else if (NameChar(c) && !(c >= '0' && c <= '9') && (i == 0 || !NameChar(value[i - 1]))) {
            std::size_t end = i;
            while (end < value.size() && NameChar(value[end]))
                ++end;
            const std::string_view word = value.substr(i, end - i);
            const bool function = end < value.size() && value[end] == '(';
            if (function
                && std::find_if(std::begin(kColourFunctions), std::end(kColourFunctions), [&](std::string_view f) {
                       return EqualNoCase(f, word);
                   }) != std::end(kColourFunctions)) {
                std::size_t close = end;
                // The scan starts at the '(' and stops at its matching ')'. With no match, close
                // reaches the end and the rest of the value is taken.
                for (int depth = 0; close < value.size(); ++close) {
                    depth += value[close] == '(' ? 1 : value[close] == ')' ? -1 : 0;
                    if (depth == 0)
                        break;
                }
                const std::size_t stop = std::min(close + 1, value.size());
                // A colour worked out as the page shows (var(), calc(),
                // env(), a relative "from" colour) or in a colour space this
                // program does not read (color(srgb ...)) is passed over,
                // not refused: it is no fault of the file.
                const std::string_view arguments = Trimmed(value.substr(end + 1, stop - end - 1));
                const bool workedOut = arguments.find('(') != std::string_view::npos
                                       || (arguments.size() > 4 && EqualNoCase(arguments.substr(0, 4), "from")
                                           && Blank(arguments[4]));
                // Of color(), only an argument list starting with "display-p3" is read.
                const bool otherSpace = EqualNoCase(word, "color")
                                        && !(arguments.size() > 10 && EqualNoCase(arguments.substr(0, 10), "display-p3")
                                             && Blank(arguments[10]));
                take(value.substr(i, stop - i), i, !workedOut && !otherSpace);
                i = stop;
                continue;
            }
            if (function && EqualNoCase(word, "url")) {
                // A link's "#fragment" is no colour.
                const std::size_t close = value.find(')', end);
                i = close == std::string_view::npos ? value.size() : close + 1;
                continue;
            }
            // A named colour never gives a fault. In a colour property any known name is taken; in
            // a custom property it is taken only as the whole value, as in "--accent: tan".
            if (!function && CssNamedColor(word) && (names || (custom && whole == word)))
                take(word, i, false);
            i = end;
        } else {
            ++i;
        }
    }
}

// Works on a copy so comments can be blanked in place. An unclosed comment ends reading at once,
// and the result then holds only a fault at the line where the comment opens.
ImportedPalette ReadCss(std::string_view text)
{
    ImportedPalette p;
    // Comments become blanks, keeping every line where it is.
    std::string css(text);
    for (std::size_t open = css.find("/*"); open != std::string::npos; open = css.find("/*", open)) {
        const std::size_t close = css.find("*/", open + 2);
        if (close == std::string::npos) {
            p.faults.push_back({std::size_t(std::count(css.begin(), css.begin() + std::ptrdiff_t(open), '\n')) + 1,
                                PaletteFault::Kind::OpenComment});
            return p;
        }
        // '\n' survives inside comments, so offsets still map to the file's own lines.
        for (std::size_t i = open; i < close + 2; ++i)
            if (css[i] != '\n')
                css[i] = ' ';
        open = close + 2;
    }
    std::vector<std::size_t> lineStarts{0};
    for (std::size_t i = 0; i < css.size(); ++i)
        if (css[i] == '\n')
            lineStarts.push_back(i + 1);
    // Gives the 1-based line of an offset: with lineStarts {0, 5}, offset 3 gives 1 and offset 5
    // gives 2.
    auto lineAt = [&](std::size_t at) {
        return std::size_t(std::upper_bound(lineStarts.begin(), lineStarts.end(), at) - lineStarts.begin());
    };
    // A piece between "{", ";" and "}" is a declaration when it ends in ";"
    // or "}" and has a property before a colon; one ending in "{" is a
    // selector or an at-rule's head.
    std::size_t start = 0;
    int parens = 0;
    for (std::size_t i = 0; i < css.size(); ++i) {
        const char c = css[i];
        if (c == '"' || c == '\'') {
            const std::size_t end = css.find(c, i + 1);
            i = end == std::string::npos ? css.size() - 1 : end;
            continue;
        }
        parens += c == '(' ? 1 : c == ')' ? -1 : 0;
        // A ';' inside parentheses, as in a data url, does not end a piece.
        if (parens > 0 || (c != '{' && c != ';' && c != '}'))
            continue;
        const std::string_view piece = std::string_view(css).substr(start, i - start);
        const std::size_t pieceStart = start;
        start = i + 1;
        parens = 0;
        if (c == '{')
            continue;
        const std::size_t colon = piece.find(':');
        const std::string_view property = Trimmed(piece.substr(0, colon));
        // A piece with no colon, an empty property, an at-rule or a property with non-name
        // characters is no declaration.
        if (colon == std::string_view::npos || property.empty() || property.front() == '@'
            || !std::all_of(property.begin(), property.end(), NameChar))
            continue;
        std::string_view value = piece.substr(colon + 1);
        // The value starts just after the colon, so an offset in the value plus pieceStart + colon
        // + 1 is its place in the file.
        ReadDeclaration(property, value, p, [&](std::size_t at) { return lineAt(pieceStart + colon + 1 + at); });
    }
    return p;
}

ImportedPalette ReadText(std::string_view text)
{
    ImportedPalette p;
    const std::vector<std::string_view> lines = LinesOf(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = Trimmed(lines[i]);
        if (line.empty())
            continue;
        // The colour before a tab; else the longest start of the line that
        // reads as a colour, the rest its name.
        if (const std::size_t tab = line.find('\t'); tab != std::string_view::npos) {
            const Parsed<TColor> colour = ReadColor(Trimmed(line.substr(0, tab)));
            // With a tab, only the text before it must read as a colour; the trimmed rest,
            // possibly empty, is the name.
            if (colour)
                p.entries.push_back({colour.value(), std::string(Trimmed(line.substr(tab + 1)))});
            else
                p.faults.push_back(
                    {i + 1, PaletteFault::Kind::NotAColour, std::string(Trimmed(line.substr(0, tab))), colour.message()});
            continue;
        }
        const Parsed<TColor> whole = ReadColor(line);
        if (whole) {
            p.entries.push_back({whole.value(), {}});
            continue;
        }
        // No colour text is anywhere near this long: of a longer line (a
        // file of something else, all on one line) only the start is tried.
        constexpr std::size_t kLongestColour = 128;
        bool found = false;
        // Tries ends from the longest down, each just after a run of blanks. For "#2e8b57 Sea
        // Green", "#2e8b57 Sea" is tried first, then "#2e8b57", which reads and leaves the name
        // "Sea Green".
        for (std::size_t end = std::min(line.size(), kLongestColour); !found && end > 0; --end) {
            if (!Blank(line[end - 1]) || (end < line.size() && Blank(line[end])))
                continue;
            const std::string_view head = Trimmed(line.substr(0, end));
            if (head.empty())
                break;
            if (const Parsed<TColor> colour = ReadColor(head)) {
                p.entries.push_back({colour.value(), std::string(Trimmed(line.substr(end)))});
                found = true;
            }
        }
        if (!found)
            p.faults.push_back({i + 1, PaletteFault::Kind::NotAColour, std::string(line), whole.message()});
    }
    return p;
}

// A custom property's name made of a colour's name: letters, digits, "-"
// and "_"; other runs become one "-".
std::string PropertyName(std::string_view name)
{
    // Non-ASCII bytes act as separators, and no "-" starts the result: "Sea Green (dark)" becomes
    // "sea-green-dark".
    std::string out;
    for (char c : name) {
        if (NameChar(c) && static_cast<unsigned char>(c) < 0x80)
            out += AsciiLower(c);
        else if (!out.empty() && out.back() != '-')
            out += '-';
    }
    while (!out.empty() && out.back() == '-')
        out.pop_back();
    return out;
}

} // namespace

ImportedPalette ReadPaletteForm(PaletteForm form, std::string_view text)
{
    // Any form other than Gimp or Css, Text included, is read as plain text.
    switch (form) {
    case PaletteForm::Gimp:
        return ReadGimp(text);
    case PaletteForm::Css:
        return ReadCss(text);
    case PaletteForm::Text:
        break;
    }
    return ReadText(text);
}

std::string WritePaletteForm(PaletteForm form, std::string_view name, std::span<const PaletteEntry> entries,
                             const ColorWriter& writer)
{
    // Goes through GimpPaletteText, so the file has the headers and line form that Parse reads.
    if (form == PaletteForm::Gimp) {
        GimpPaletteText file = GimpPaletteText::New(name);
        for (const PaletteEntry& e : entries)
            file.Add(e);
        return file.Text();
    }
    std::string out;
    if (form == PaletteForm::Text) {
        for (const PaletteEntry& e : entries) {
            writer.Append(out, e.colour);
            if (!e.name.empty())
                out += '\t' + OneLine(e.name);
            out += '\n';
        }
        return out;
    }
    // Unnamed colours are numbered after the palette's name, or after "palette" when that name has
    // no usable characters; entry 3 of "My Set" becomes --my-set-3.
    std::string stem = PropertyName(name);
    if (stem.empty())
        stem = "palette";
    std::set<std::string> used;
    out = ":root {\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::string property = PropertyName(entries[i].name);
        if (property.empty())
            property = stem + '-' + std::to_string(i + 1);
        // A second colour of the same name gets its place after it (and
        // more, should that name be taken as well).
        if (!used.insert(property).second) {
            const std::string base = property + '-' + std::to_string(i + 1);
            property = base;
            for (int n = 2; !used.insert(property).second; ++n)
                property = base + '-' + std::to_string(n);
        }
        out += "  --" + property + ": ";
        AppendColor(out, entries[i].colour, ColorFormat::Hex);
        out += ";\n";
    }
    out += "}\n";
    return out;
}
