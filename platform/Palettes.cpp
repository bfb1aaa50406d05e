/*
 * Keeps the user's palettes as GIMP .gpl files in one folder. Names pass WhyNotAName() before any
 * path is built from them. Reads go through SafeFile::ReadAll, capped at kMaxBytes. Every change
 * goes through Edit(): under SafeFile's lock it parses the current text, lets a Change callback
 * alter the GimpPaletteText and writes the result, and a callback that returns false leaves the
 * file as it was. Rename() and Delete() work on the file itself inside SafeFile::Locked. Each
 * failure comes back as a Result with a translated "what: why" message, and `unknown` set when the
 * palette does not exist.
 */
#if !defined(_WIN32)

#include "platform/Palettes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/SafeFile.h"
#include "platform/Translation.h"

using translation::Tr;

namespace palettes {

namespace {

// Every palette read and write uses this one policy, so links in the folder are treated the same
// by all of them.
constexpr platform::SafeFile::Policy kPolicy{platform::SafeFile::Links::WriteTarget, false};

QString Quoted(const QString& name) { return QStringLiteral("\"") + name + QStringLiteral("\""); }

QString NoSuchPalette(const QString& name) { return Tr("Palettes", "there is no palette %1").arg(Quoted(name)); }
QString Taken(const QString& name) { return Tr("Palettes", "there is already a palette %1").arg(Quoted(name)); }
QString Unchanged(const QString& name) { return Tr("Palettes", "the palette %1 is unchanged").arg(Quoted(name)); }
QString NotGimp(const QString& path) { return Tr("Palettes", "%1 is not a GIMP palette").arg(path); }

// Joins the two parts as "what: why" and leaves `unknown` false.
Result Failed(const QString& what, const QString& why) { return {false, what + QStringLiteral(": ") + why, false}; }

std::string Utf8(const QString& text) { return text.toStdString(); }

} // namespace

// XDG_DATA_HOME comes first, then HOME. For example, HOME "/h/" gives
// "/h/.local/share/tinquor/palettes", because cleanPath() drops the trailing slash.
QString DefaultFolder()
{
    // A relative XDG_DATA_HOME is not one (the XDG base directory rules).
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (!data.isEmpty() && QDir::isAbsolutePath(data))
        return QDir::cleanPath(data) + QStringLiteral("/tinquor/palettes");
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty() && QDir::isAbsolutePath(home))
        return QDir::cleanPath(home) + QStringLiteral("/.local/share/tinquor/palettes");
    return {};
}

// The checks run in this order and the first one that fails is reported. A "/" would make PathOf()
// point into another folder, and a leading "." rules out hidden files and "..".
QString WhyNotAName(const QString& name)
{
    if (name.isEmpty())
        return Tr("Palettes", "a palette needs a name");
    if (name.contains(QLatin1Char('/')))
        return Tr("Palettes", "a palette's name cannot hold \"/\"");
    if (name.startsWith(QLatin1Char('.')))
        return Tr("Palettes", "a palette's name cannot start with \".\"");
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            return Tr("Palettes", "a palette's name cannot hold a line break, a tab or another control character");
    if (name.trimmed() != name)
        return Tr("Palettes", "a palette's name cannot start or end with a blank");
    // The limit is counted in UTF-8 bytes, not characters. For example, "é" repeated 101 times is
    // 101 characters but 202 bytes, and is refused.
    if (name.toUtf8().size() > kMaxNameBytes)
        return Tr("Palettes", "a palette's name is at most %1 bytes long").arg(kMaxNameBytes);
    return {};
}

// Gives one entry per fault, in the faults' order, as "line N: why". NotGimpLine and NotAColour
// quote the offending text.
QStringList FaultWords(const std::vector<PaletteFault>& faults)
{
    QStringList words;
    for (const PaletteFault& f : faults) {
        const QString text = QString::fromStdString(f.text);
        QString why;
        switch (f.kind) {
        case PaletteFault::Kind::NotGimp:
            why = Tr("Palettes", "not a GIMP palette (the first line is not \"GIMP Palette\")");
            break;
        case PaletteFault::Kind::NotGimpLine:
            why = Tr("Palettes", "\"%1\" is neither a colour (red, green and blue 0 to 255, then a name) nor a comment")
                      .arg(text);
            break;
        case PaletteFault::Kind::OpenComment:
            why = Tr("Palettes", "a comment is never closed");
            break;
        case PaletteFault::Kind::NotAColour:
            why = Tr("Palettes", "\"%1\" is not a colour (%2)").arg(text, QString::fromStdString(translation::Said(f.why)));
            break;
        }
        words << Tr("Palettes", "line %1: %2").arg(f.line).arg(why);
    }
    return words;
}

// home_ is set only when the folder comes from HOME, so that MakeFolder() refuses to create a
// missing home folder. With XDG_DATA_HOME, or with no folder at all, home_ stays empty.
PaletteLibrary::PaletteLibrary() : folder_(DefaultFolder())
{
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (folder_.isEmpty() || (!data.isEmpty() && QDir::isAbsolutePath(data)))
        return;
    home_ = QDir::cleanPath(qEnvironmentVariable("HOME"));
}

// A folder given here has no home_, so MakeFolder() makes every missing part of it.
PaletteLibrary::PaletteLibrary(QString folder) : folder_(std::move(folder)) {}

QString PaletteLibrary::PathOf(const QString& name) const
{
    return folder_ + QLatin1Char('/') + name + QStringLiteral(".gpl");
}

Result PaletteLibrary::List(QStringList& names) const
{
    names.clear();
    // A missing folder is no error; it just means there are no palettes yet.
    if (folder_.isEmpty() || !QFileInfo(folder_).isDir())
        return {};
    // Only NAME.gpl, as PathOf() names it: not Sea.GPL.
    const QFileInfoList files =
        QDir(folder_).entryInfoList({QStringLiteral("*.gpl")}, QDir::Files | QDir::Readable | QDir::CaseSensitive);
    for (const QFileInfo& file : files) {
        // chopped(4) strips ".gpl". Files whose remaining name is not valid, such as ".x.gpl", are
        // left out, so every listed name is accepted by Read() and the editing calls.
        const QString name = file.fileName().chopped(4);
        if (WhyNotAName(name).isEmpty())
            names << name;
    }
    // Names are ordered by the locale first. Names the locale ranks as equal fall back to
    // code-point order, so they still get a fixed order.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.localeAwareCompare(b);
        return c != 0 ? c < 0 : a < b;
    });
    return {};
}

bool PaletteLibrary::Exists(const QString& name) const
{
    // The name is checked before any path is built from it.
    return !folder_.isEmpty() && WhyNotAName(name).isEmpty() && QFileInfo(PathOf(name)).isFile();
}

Result PaletteLibrary::Read(const QString& name, std::vector<PaletteEntry>& entries) const
{
    entries.clear();
    // An invalid name is reported as an unknown palette, since nothing can be stored under it.
    if (folder_.isEmpty() || !WhyNotAName(name).isEmpty())
        return {false, NoSuchPalette(name), true};
    QByteArray text;
    const platform::SafeFile file(PathOf(name), kPolicy);
    const auto status = file.ReadAll(text, kMaxBytes);
    // A missing file means an unknown palette. Any other status, such as too large or unreadable,
    // becomes "cannot be read" followed by SafeFile's reason.
    if (status == platform::SafeFile::Status::Missing)
        return {false, NoSuchPalette(name), true};
    const QString what = Tr("Palettes", "the palette %1 cannot be read").arg(Quoted(name));
    if (status != platform::SafeFile::Status::Ok)
        return Failed(what, file.Why(status, kMaxBytes));
    const auto palette = GimpPaletteText::Parse(std::string_view(text.constData(), std::size_t(text.size())));
    // Text that is not a GIMP palette is a read failure that names the file's path; it is not
    // reported as an unknown palette.
    if (!palette)
        return Failed(what, NotGimp(file.Path()));
    entries = palette->Entries();
    return {};
}

// Walks up from the folder to the first part that exists, collecting the missing parts, then makes
// them outermost first with mode 0700. For example, for /a/b/c with only /a present, it makes /a/b
// and then /a/b/c. EEXIST is accepted, so a folder made meanwhile by another process does not fail
// the call.
Result PaletteLibrary::MakeFolder() const
{
    // A home folder that is gone is reported and never created.
    if (!home_.isEmpty() && !QFileInfo(home_).isDir())
        return {false, Tr("Palettes", "the home folder %1 does not exist").arg(home_), false};
    QStringList missing;
    for (QString f = QDir::cleanPath(folder_); !QFileInfo::exists(f); f = QFileInfo(f).path()) {
        if (f == QLatin1String("/") || f.isEmpty())
            break;
        missing.prepend(f);
    }
    for (const QString& f : missing)
        if (::mkdir(QFile::encodeName(f).constData(), 0700) != 0 && errno != EEXIST)
            return {false,
                    Tr("Palettes", "the folder %1 could not be made (%2)").arg(f, platform::ErrorWords(errno)), false};
    return {};
}

// Every failure message starts with `what`. The callback reads the file (capped at kMaxBytes) and
// parses it; when creating and the file is empty, it starts a new palette named `name` instead. It
// then runs `change` and writes the text back. Any false return makes the rewrite leave the file
// as it was.
Result PaletteLibrary::Edit(const QString& name, const Change& change, bool create, const QString& what)
{
    if (folder_.isEmpty())
        return Failed(what, Tr("Palettes", "neither XDG_DATA_HOME nor HOME names a folder"));
    if (const QString why = WhyNotAName(name); !why.isEmpty())
        return create ? Failed(what, why) : Result{false, NoSuchPalette(name), true};
    if (create)
        if (const Result made = MakeFolder(); !made)
            return Failed(what, made.message);
    platform::SafeFile file(PathOf(name), kPolicy);
    QString why;
    bool tooLarge = false;
    const auto status = file.Rewrite(
        [&](QIODevice& in, platform::SafeFile::Output& out) {
            const std::optional<QByteArray> text = platform::SafeFile::ReadCapped(in, kMaxBytes);
            if (!text) {
                tooLarge = true;
                return false;
            }
            std::optional<GimpPaletteText> palette;
            // An empty file while creating gets a new palette whose header names `name`.
            if (text->isEmpty() && create)
                palette = GimpPaletteText::New(Utf8(name));
            else
                palette = GimpPaletteText::Parse(std::string_view(text->constData(), std::size_t(text->size())));
            if (!palette) {
                why = NotGimp(file.Path());
                return false;
            }
            if (!change(*palette, why))
                return false;
            out.Write(QByteArray::fromStdString(palette->Text()));
            return out.Ok();
        },
        create ? platform::SafeFile::IfMissing::Create : platform::SafeFile::IfMissing::Fail);
    // This is checked before the status, because the cap is found inside the callback and the
    // status alone would not set it apart from a refused change.
    if (tooLarge)
        return Failed(what, file.Why(platform::SafeFile::Status::TooLarge, kMaxBytes));
    switch (status) {
    case platform::SafeFile::Status::Ok:
        return {};
    case platform::SafeFile::Status::Missing:
        return {false, NoSuchPalette(name), true};
    case platform::SafeFile::Status::Refused:
        // A refusal without a reason gives `what` alone. This happens when the write failed, or
        // when the palette's Rename(), Remove() or Move() returned false.
        return why.isEmpty() ? Result{false, what, false} : Failed(what, why);
    default:
        return Failed(what, file.Why(status, kMaxBytes));
    }
}

// Exists() answers early, but the callback checks again under the lock. A file that appeared in
// between has colours or a different name line, and is refused as taken rather than overwritten.
Result PaletteLibrary::Create(const QString& name)
{
    const QString what = Tr("Palettes", "the palette %1 is not made").arg(Quoted(name));
    if (Exists(name))
        return Failed(what, Taken(name));
    return Edit(
        name,
        [&](GimpPaletteText& palette, QString& why) {
            // A file that was there already has colours or at least a header.
            if (palette.Count() > 0 || palette.Name() != Utf8(name)) {
                why = Taken(name);
                return false;
            }
            return true;
        },
        true, what);
}

// With `create` false, a missing palette comes back as unknown. Entries are appended in the order
// given. The message is chosen by count, so an empty list gets the plural wording.
Result PaletteLibrary::Add(const QString& name, const std::vector<PaletteEntry>& entries, bool create)
{
    return Edit(
        name,
        [&](GimpPaletteText& palette, QString&) {
            for (const PaletteEntry& e : entries)
                palette.Add(e);
            return true;
        },
        create,
        (entries.size() == 1 ? Tr("Palettes", "the colour is not added to the palette %1")
                             : Tr("Palettes", "the colours are not added to the palette %1"))
            .arg(Quoted(name)));
}

namespace {

// The colour at `index` is still the one the caller saw.
bool Still(const GimpPaletteText& palette, std::size_t index, const PaletteEntry& expected, const QString& name,
           QString& why)
{
    // All entries are compared at `index`; an index past the end counts as changed.
    const std::vector<PaletteEntry> entries = palette.Entries();
    if (index < entries.size() && entries[index].colour == expected.colour && entries[index].name == expected.name)
        return true;
    why = Tr("Palettes", "another program has changed the palette %1 meanwhile").arg(Quoted(name));
    return false;
}

} // namespace

// The index alone is not trusted: Still() must find `expected` there before the palette's Rename()
// runs. If either step fails, the file stays as it was and the message says the palette is
// unchanged.
Result PaletteLibrary::RenameColour(const QString& name, std::size_t index, const PaletteEntry& expected,
                                    const QString& newName)
{
    return Edit(
        name,
        [&](GimpPaletteText& palette, QString& why) {
            return Still(palette, index, expected, name, why) && palette.Rename(index, Utf8(newName));
        },
        false, Unchanged(name));
}

// Removes the entry only after Still() has confirmed that `expected` is still at `index`.
Result PaletteLibrary::RemoveColour(const QString& name, std::size_t index, const PaletteEntry& expected)
{
    return Edit(
        name,
        [&](GimpPaletteText& palette, QString& why) {
            return Still(palette, index, expected, name, why) && palette.Remove(index);
        },
        false, Unchanged(name));
}

// `from` is checked against `expected` before Move() runs. `to` is left for Move() to judge.
Result PaletteLibrary::MoveColour(const QString& name, std::size_t from, const PaletteEntry& expected, std::size_t to)
{
    return Edit(
        name,
        [&](GimpPaletteText& palette, QString& why) {
            return Still(palette, from, expected, name, why) && palette.Move(from, to);
        },
        false, Unchanged(name));
}

// A valid name equal to the current one succeeds without touching anything. Otherwise the "Name:"
// line is rewritten first, and only then is the file renamed; if the rename fails, the old name
// line is written back.
Result PaletteLibrary::Rename(const QString& name, const QString& newName)
{
    const QString what = Tr("Palettes", "the palette %1 is not renamed").arg(Quoted(name));
    if (const QString why = WhyNotAName(newName); !why.isEmpty())
        return Failed(what, why);
    if (newName == name)
        return {};
    if (!Exists(name))
        return {false, NoSuchPalette(name), true};
    // exists() follows links and is false for a link whose target is gone. isSymLink() catches
    // that case, so the new name is never a dangling link's.
    if (QFileInfo(PathOf(newName)).exists() || QFileInfo(PathOf(newName)).isSymLink())
        return Failed(what, Taken(newName));
    const auto setName = [](const QString& to) {
        return [to](GimpPaletteText& palette, QString&) {
            palette.SetName(Utf8(to));
            return true;
        };
    };
    if (const Result named = Edit(name, setName(newName), false, what); !named)
        return named;
    // The file keeps its place in the folder; another file taking the new
    // name meanwhile is never replaced. Renamed under the writers' lock, so
    // that no writer adding to it (another window, a command) puts it back
    // under the old name.
    const QByteArray from = QFile::encodeName(PathOf(name)), to = QFile::encodeName(PathOf(newName));
    int error = 0;
    platform::SafeFile file(PathOf(name), kPolicy);
    const platform::SafeFile::Status locked = file.Locked(
        [&] {
            // RENAME_NOREPLACE makes the rename fail with EEXIST instead of replacing a file that
            // took the new name after the check above. The lambda hands back 0 or errno through
            // `error`.
            return ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0 ? 0 : errno;
        },
        error);
    // A lock that cannot be taken becomes EBUSY when busy and EIO otherwise, so it reaches the
    // same message as a failed rename.
    if (locked != platform::SafeFile::Status::Ok)
        error = locked == platform::SafeFile::Status::Busy ? EBUSY : EIO;
    if (error != 0) {
        // Puts the old name line back so the file name and its header agree again; the result of
        // this edit is not checked.
        Edit(name, setName(name), false, what);
        return Failed(what, error == EEXIST ? Taken(newName)
                                            : Tr("Palettes", "%1 could not be renamed (%2)")
                                                  .arg(PathOf(name), platform::ErrorWords(error, true)));
    }
    return {};
}

Result PaletteLibrary::Delete(const QString& name)
{
    if (!Exists(name))
        return {false, NoSuchPalette(name), true};
    // Removed under the writers' lock, so that no writer adding to it puts
    // it back.
    const QByteArray path = QFile::encodeName(PathOf(name));
    int error = 0;
    platform::SafeFile file(PathOf(name), kPolicy);
    const platform::SafeFile::Status locked =
        file.Locked([&] { return ::unlink(path.constData()) == 0 ? 0 : errno; }, error);
    if (locked != platform::SafeFile::Status::Ok)
        error = locked == platform::SafeFile::Status::Busy ? EBUSY : EIO;
    if (error != 0) {
        // ENOENT under the lock means another process removed the file after Exists() saw it, so
        // it is reported as an unknown palette.
        if (error == ENOENT)
            return {false, NoSuchPalette(name), true};
        return Failed(Tr("Palettes", "the palette %1 is not deleted").arg(Quoted(name)),
                      Tr("Palettes", "%1 could not be removed (%2)").arg(PathOf(name), platform::ErrorWords(error, true)));
    }
    return {};
}

// All or nothing: any fault refuses the import and lists every fault on its own line, and a file
// with no colour is refused as well. Only after these checks is the file made through Edit(),
// which checks under the lock that the name is still free.
Result PaletteLibrary::Import(const QString& name, PaletteForm form, const QByteArray& text)
{
    const QString what = Tr("Palettes", "the palette %1 is not made").arg(Quoted(name));
    if (Exists(name))
        return Failed(what, Taken(name));
    const std::string_view content(text.constData(), std::size_t(text.size()));
    const ImportedPalette imported = ReadPaletteForm(form, content);
    if (!imported.faults.empty())
        return {false, what + QStringLiteral(":\n") + FaultWords(imported.faults).join(QLatin1Char('\n')), false};
    if (imported.entries.empty())
        return Failed(what, Tr("Palettes", "the file holds no colour"));
    return Edit(
        name,
        [&](GimpPaletteText& palette, QString& why) {
            if (palette.Count() > 0 || palette.Name() != Utf8(name)) {
                why = Taken(name);
                return false;
            }
            // A GIMP palette replaces the new one whole, so its comments and layout stay, and only
            // its name line is set to `name`. Other forms add their entries one by one.
            if (form == PaletteForm::Gimp) {
                palette = *GimpPaletteText::Parse(content);
                palette.SetName(Utf8(name));
                return true;
            }
            for (const PaletteEntry& e : imported.entries)
                palette.Add(e);
            return true;
        },
        true, what);
}

} // namespace palettes

#endif
