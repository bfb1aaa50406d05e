#pragma once
// The user's palettes: colours kept by name, each palette a GIMP palette
// file of its own that GIMP, Inkscape and Krita read as well,
//
//     $XDG_DATA_HOME/tinquor/palettes/NAME.gpl   (else ~/.local/share/tinquor/palettes/)
//
// A palette's name is its file's name without ".gpl"; a file put there by
// hand or by GIMP is a palette like any other, and a link to a palette kept
// elsewhere (GIMP's own folder) is read and written through. Files are read
// as GIMP reads them and kept line for line (colour/PaletteFile.h): what the
// program does not understand stays where it is.
//
// Every change goes through SafeFile: read and rewritten whole under its
// lock, so that the window and any number of commands changing one palette
// at once lose nothing, and a change that cannot be made (a read-only file,
// a full disk) leaves the file as it was. A change to one colour names the
// colour it means as well as its place, and is refused when another program
// has changed the palette under it.
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <vector>

#include "colour/PaletteFile.h"

namespace palettes {

// A palette file larger than this is neither read nor changed.
inline constexpr qint64 kMaxBytes = 4 * 1024 * 1024;
// The longest name, in UTF-8 bytes: the file name must fit a file system's 255.
inline constexpr int kMaxNameBytes = 200;

// Where the user's palettes are; empty when there is no folder for them.
QString DefaultFolder();

struct Result {
    bool ok = true;
    // Why not, as a command line says it after "tinquor: " ("there is no
    // palette "Sea""); a window capitalises it. Empty when ok.
    QString message;
    // The palette named does not exist.
    bool unknown = false;
    explicit operator bool() const { return ok; }
};

// Why a text cannot name a palette (empty, "/", a leading ".", a control
// character, longer than kMaxNameBytes, blanks at either end); empty when it can.
QString WhyNotAName(const QString& name);

// An import's faults in words, one a line: "line 3: "#12345g" is not a
// colour (...)".
QStringList FaultWords(const std::vector<PaletteFault>& faults);

class PaletteLibrary {
public:
    // The user's palettes; tests name a folder of their own.
    PaletteLibrary();
    explicit PaletteLibrary(QString folder);

    const QString& Folder() const { return folder_; }
    QString PathOf(const QString& name) const;

    // The palettes' names in alphabetical order; none without the folder.
    Result List(QStringList& names) const;
    bool Exists(const QString& name) const;
    // The colours in the file's order.
    Result Read(const QString& name, std::vector<PaletteEntry>& entries) const;

    // A new palette without colours; refused when the name is taken.
    Result Create(const QString& name);
    // Adds colours at the end, making the palette when `create` says so.
    Result Add(const QString& name, const std::vector<PaletteEntry>& entries, bool create = false);
    // The colour at `index`, which must still be `expected`.
    Result RenameColour(const QString& name, std::size_t index, const PaletteEntry& expected, const QString& newName);
    Result RemoveColour(const QString& name, std::size_t index, const PaletteEntry& expected);
    Result MoveColour(const QString& name, std::size_t from, const PaletteEntry& expected, std::size_t to);
    // Renames the palette (its file and its "Name: " line).
    Result Rename(const QString& name, const QString& newName);
    Result Delete(const QString& name);

    // A new palette `name` made from a file's text in `form`, all of it or
    // nothing: refused with every line that cannot be read. A GIMP palette
    // is kept as its file is, comments and all.
    Result Import(const QString& name, PaletteForm form, const QByteArray& text);

private:
    using Change = std::function<bool(GimpPaletteText& palette, QString& why)>;
    // Rewrites the palette with `change` under the lock.
    Result Edit(const QString& name, const Change& change, bool create, const QString& what);
    Result MakeFolder() const;

    QString folder_;
    QString home_; // the home folder the palettes lie under, which is never made
};

} // namespace palettes
