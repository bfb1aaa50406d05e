/*
 * Builds export texts in one string: a GIMP palette through GimpPaletteText's line helpers, a CSS
 * :root block of hex custom properties, or one writer-formatted colour per line.
 */
#include "colour/PaletteExport.h"

#include <algorithm>

#include "colour/ColorFormats.h"
#include "colour/PaletteFile.h"

std::string WriteGimpPalette(std::string_view name, std::span<const PaletteEntry> entries)
{
    std::string out = "GIMP Palette\n" + GimpPaletteText::NameLine(name) + "\n";
    // How many swatches GIMP puts in a row; it allows 0 (its own choice) to 256.
    out += "Columns: " + std::to_string(std::clamp<std::size_t>(entries.size(), 1, 16)) + "\n";
    out += "#\n";
    for (const PaletteEntry& e : entries)
        out += GimpPaletteText::LineOf(e) + '\n';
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
