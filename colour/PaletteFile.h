#pragma once
// A palette the user keeps, as the GIMP palette file that holds it, and the
// three forms palettes come in from and go out to other programs: GIMP
// palettes, CSS files and plain text with one colour a line.
//
// A GIMP palette is read as GIMP reads it: the first line starts with
// "GIMP Palette"; "Name: " and "Columns: " lines may follow; a line starting
// with "#" is a comment; any other line "R G B name" is a colour, the three
// channels whole numbers 0..255 split by blanks or tabs and the name the rest
// of the line after the one separator that ends the blue (a colour may have
// no name). The file is kept line for line: a comment, a blank line, a line
// of a later program's or one that is not a colour stays where it is, byte
// for byte, whatever is added, renamed, moved or removed around it.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "colour/ColorTemplate.h"
#include "colour/Message.h"
#include "colour/PaletteExport.h"

class GimpPaletteText {
public:
    // The file's text read; nothing when its first line is not GIMP's.
    static std::optional<GimpPaletteText> Parse(std::string_view text);
    // A new palette without colours.
    static GimpPaletteText New(std::string_view name);

    std::string Text() const;

    // What the "Name: " line says; empty without one.
    std::string Name() const;
    // Rewrites the "Name: " line, or puts one after the first line.
    void SetName(std::string_view name);

    std::vector<PaletteEntry> Entries() const;
    std::size_t Count() const;

    // Each takes the colour's place among the colours, from 0; false (and
    // nothing changed) for a place that holds no colour.
    void Add(const PaletteEntry& entry);
    bool Rename(std::size_t index, std::string_view name);
    bool Remove(std::size_t index);
    // Afterwards the colour stands at place `to`.
    bool Move(std::size_t from, std::size_t to);

    // The line a colour is written as: "R G B<tab>name", each channel
    // right-aligned in three places, the name on one line.
    static std::string LineOf(const PaletteEntry& entry);
    // "Name: " and the name, on one line whatever breaks it holds.
    static std::string NameLine(std::string_view name);
    // The colour a line holds, as GIMP reads it; nothing for any other line.
    static std::optional<PaletteEntry> EntryOf(std::string_view line);

private:
    struct Line {
        std::string text; // without its line feed; a carriage return stays
        bool colour = false;
    };
    GimpPaletteText() = default;
    // The line index of colour `index`, or lines_.size().
    std::size_t LineOfColour(std::size_t index) const;
    Line Made(std::string text, bool colour) const;

    std::vector<Line> lines_;
    bool crlf_ = false; // new lines end as the first one does
};

// The forms of a file imported or exported.
enum class PaletteForm { Gimp, Css, Text };

// The form a file name's ending names: ".gpl" GIMP, ".css" CSS, anything
// else plain text.
PaletteForm PaletteFormOfFile(std::string_view fileName);

struct PaletteFault {
    enum class Kind {
        NotGimp,      // the first line is not GIMP's
        NotGimpLine,  // a GIMP palette's line that is no colour, comment or header
        OpenComment,  // a CSS comment never closed
        NotAColour,   // `text` does not read as a colour, for the reason `why`
    };
    std::size_t line; // from 1
    Kind kind;
    std::string text = {};
    Message why = {}; // the format library's reason
};

struct ImportedPalette {
    std::string name; // what a GIMP palette's "Name: " line says
    std::vector<PaletteEntry> entries;
    // Every line that could not be read; when there are any, the import is
    // refused whole.
    std::vector<PaletteFault> faults;
};

// The colours of a file in that form:
// - a GIMP palette: its colour lines (a line that is neither a colour, a
//   comment, a blank nor a header line is a fault);
// - CSS: every opaque colour in a custom property or a declaration (hex, the
//   colour functions, and names where the property is a colour's), named by
//   the property ("--brand" gives "brand"); a palette holds no alpha, so a
//   translucent colour (a shadow's, say) is passed over; a hex or a colour
//   function that does not read as a colour is a fault, and so is a comment
//   never closed;
// - text: one colour a line in any text ReadColor reads, an optional name
//   after a tab or a blank; blank lines are skipped.
ImportedPalette ReadPaletteForm(PaletteForm form, std::string_view text);

// The palette written in that form: a GIMP palette; CSS custom properties
// for :root named after each colour (the palette's name and the colour's
// place where it has none); or one colour a line written by `writer`, with
// a tab and the name after it where the colour has one.
std::string WritePaletteForm(PaletteForm form, std::string_view name, std::span<const PaletteEntry> entries,
                             const ColorWriter& writer);
