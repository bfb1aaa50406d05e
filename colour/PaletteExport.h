#pragma once
// Colours written out as a file other programs read: a GIMP palette (.gpl,
// which GIMP, Inkscape and Krita load), CSS custom properties, or plain
// text with one colour a line in any copy format. Each writer makes the
// whole text; writing it to a file is the caller's.
#include <span>
#include <string>
#include <string_view>

#include "colour/ColorTemplate.h"
#include "colour/ColorTypes.h"

struct PaletteEntry {
    TColor colour;
    std::string name; // shown beside the swatch; may be empty
};

// "GIMP Palette", "Name: ", "Columns: ", a comment, then one "R G B<tab>name"
// line per entry, channels right-aligned in three places. GIMP's reader
// takes every line that does not start with "#" as a colour, so no line is
// left blank, and line breaks in the names become spaces.
std::string WriteGimpPalette(std::string_view name, std::span<const PaletteEntry> entries);

// A rule for :root with one property a colour, numbered from 1 in the order
// given: "--tinquor-1: #2e8b57;".
std::string WriteCssProperties(std::span<const TColor> colours, std::string_view prefix = "tinquor");

// One colour a line, as the writer writes it.
std::string WriteColourLines(std::span<const TColor> colours, const ColorWriter& writer);
