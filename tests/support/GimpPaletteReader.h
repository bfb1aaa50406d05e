#pragma once
// A reader of GIMP palettes (.gpl) written after GIMP's own loading rules,
// for the tests of what the program exports: standard C++ only.
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "colour/ColorTypes.h"
#include "colour/PaletteExport.h"

namespace testsupport {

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
inline std::optional<GimpPalette> ReadGimpPalette(const std::string& text, std::string& why)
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

} // namespace testsupport
