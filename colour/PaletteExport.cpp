#include "colour/PaletteExport.h"

#include <algorithm>

#include "colour/ColorFormats.h"

namespace {

// A text kept on one line, whatever line breaks or tabs it holds.
std::string OneLine(std::string_view text)
{
    std::string line(text);
    std::replace_if(line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    return line;
}

void AppendChannel(std::string& out, int value)
{
    const std::string digits = std::to_string(value);
    out.append(3 - digits.size(), ' ');
    out += digits;
}

} // namespace

std::string WriteGimpPalette(std::string_view name, std::span<const PaletteEntry> entries)
{
    std::string out = "GIMP Palette\nName: " + OneLine(name) + "\n";
    // How many swatches GIMP puts in a row; it allows 0 (its own choice) to 256.
    out += "Columns: " + std::to_string(std::clamp<std::size_t>(entries.size(), 1, 16)) + "\n";
    out += "#\n";
    for (const PaletteEntry& e : entries) {
        AppendChannel(out, GetRValue(e.colour));
        out += ' ';
        AppendChannel(out, GetGValue(e.colour));
        out += ' ';
        AppendChannel(out, GetBValue(e.colour));
        if (!e.name.empty())
            out += '\t' + OneLine(e.name);
        out += '\n';
    }
    return out;
}

std::string WriteCssProperties(std::span<const TColor> colours, std::string_view prefix)
{
    std::string out = ":root {\n";
    for (std::size_t i = 0; i < colours.size(); ++i) {
        out += "  --" + std::string(prefix) + '-' + std::to_string(i + 1) + ": ";
        AppendColor(out, colours[i], ColorFormat::Hex);
        out += ";\n";
    }
    out += "}\n";
    return out;
}

std::string WriteColourLines(std::span<const TColor> colours, const ColorWriter& writer)
{
    std::string out;
    for (TColor c : colours) {
        writer.Append(out, c);
        out += '\n';
    }
    return out;
}
