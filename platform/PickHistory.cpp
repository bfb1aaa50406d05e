/*
 * Keeps a history of picked colours in a text file, one line per pick: a UTC time, "#RRGGBB" and a
 * word for how the colour was picked. LineOf() writes these lines and PickOf() reads them back;
 * lines PickOf() cannot read are kept by every edit except when the cap drops them. Add(),
 * Remove() and Clear() go through RewriteLines(), which reads the whole file under SafeFile's
 * lock, lets a callback edit the list of lines and writes them back. The file lives under
 * XDG_STATE_HOME or HOME, and Add() makes missing folders but never the home folder itself.
 */
#if !defined(_WIN32)

#include "platform/PickHistory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/stat.h>

#include "colour/ColorHexText.h"
#include "platform/SafeFile.h"
#include "platform/Translation.h"

namespace history {

namespace {

// This array is indexed by PickOrigin's value, so its order and count must follow that enum.
// HowWord() and PickOf() both rely on it.
constexpr const char* kWords[] = {"overlay", "desktop", "cast", "command"};

// Reads `count` decimal digits starting at `from`; any other character fails. For example, "0930"
// gives 930.
bool Digits(QByteArrayView text, qsizetype from, qsizetype count, int& value)
{
    value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// "2026-12-13T14:02:11Z", strictly.
std::optional<std::int64_t> TimeOf(QByteArrayView text)
{
    // The parts sit at fixed positions: year at 0–3, month at 5–6, day at 8–9, hour at 11–12,
    // minutes at 14–15 and seconds at 17–18.
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':'
        || text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    int y, mo, d, h, mi, s;
    if (!Digits(text, 0, 4, y) || !Digits(text, 5, 2, mo) || !Digits(text, 8, 2, d) || !Digits(text, 11, 2, h)
        || !Digits(text, 14, 2, mi) || !Digits(text, 17, 2, s))
        return std::nullopt;
    const QDate date(y, mo, d);
    const QTime time(h, mi, s);
    // The validity checks reject values that are digits but no time, such as month 13 or hour 24.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC).toSecsSinceEpoch();
}

// The lines of a file's text, without their line feeds; a last line ended
// by a line feed leaves no empty line after it.
QList<QByteArray> LinesOf(const QByteArray& text)
{
    // "a\nb\n" splits into "a", "b" and "", and the last empty entry is dropped. "a\n\n" keeps one
    // empty line.
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool Blank(const QByteArray& line) { return line.trimmed().isEmpty(); }

// Why the history could not be read or written: `failed` is the SafeFile
// that tried.
QString Failure(const QString& what, const platform::SafeFile& failed, platform::SafeFile::Status status)
{
    return what + QStringLiteral(": ") + failed.Why(status, kMaxBytes);
}

QString NoFolder()
{
    return translation::Tr("PickHistory", "neither XDG_STATE_HOME nor HOME names a folder");
}

// Makes the folders down to `folder` that are missing, each readable by the
// user alone; `mustExist`, when given, is never made.
bool MakeFolders(const QString& folder, const QString& mustExist, QString& why)
{
    // Walks up to the first existing folder, then makes the missing ones outermost first with mode
    // 0700. EEXIST from a folder made meanwhile by another process counts as success.
    if (!mustExist.isEmpty() && !QFileInfo(mustExist).isDir()) {
        why = translation::Tr("PickHistory", "the home folder %1 does not exist").arg(mustExist);
        return false;
    }
    QStringList missing;
    for (QString f = QDir::cleanPath(folder); !QFileInfo::exists(f); f = QFileInfo(f).path()) {
        if (f == QLatin1String("/") || f.isEmpty())
            break;
        missing.prepend(f);
    }
    for (const QString& f : missing) {
        if (::mkdir(QFile::encodeName(f).constData(), 0700) != 0 && errno != EEXIST) {
            why = translation::Tr("PickHistory", "the folder %1 could not be made (%2)").arg(f, platform::ErrorWords(errno));
            return false;
        }
    }
    return true;
}

} // namespace

// `how` indexes kWords directly, so it must be one of the four PickOrigin values.
const char* HowWord(platform::PickOrigin how) { return kWords[int(how)]; }

QByteArray LineOf(const Pick& pick)
{
    // A UTC time in ISO form ends in "Z", which gives the 20-character form that TimeOf() accepts.
    QByteArray line = QDateTime::fromSecsSinceEpoch(pick.time, Qt::UTC).toString(Qt::ISODate).toLatin1();
    line += " #";
    line += QByteArray::fromStdString(ColorToHexText(pick.colour));
    line += ' ';
    line += HowWord(pick.how);
    return line;
}

std::optional<Pick> PickOf(QByteArrayView line)
{
    // A line saved with a CRLF ending still reads.
    if (line.endsWith('\r'))
        line.chop(1);
    // time (20) + blank + "#RRGGBB" (7) + blank + word
    if (line.size() < 30 || line[20] != ' ' || line[21] != '#' || line[28] != ' ')
        return std::nullopt;
    const auto time = TimeOf(line.first(20));
    if (!time)
        return std::nullopt;
    const auto rgb = HexNumber(std::string_view(line.data() + 22, 6));
    if (!rgb)
        return std::nullopt;
    // The word runs to the end of the line, so any trailing text prevents a match; "overlay x" is
    // rejected.
    const QByteArrayView word = line.sliced(29);
    for (int h = 0; h < 4; ++h)
        if (word == kWords[h])
            return Pick{RGBColor(std::uint8_t(*rgb >> 16), std::uint8_t(*rgb >> 8), std::uint8_t(*rgb)), platform::PickOrigin(h), *time};
    return std::nullopt;
}

namespace {

// The history file, and the home folder it lies under when it does (which
// is never made: a HOME that names no folder keeps nothing).
struct Location {
    QString path;
    QString home;
};

Location UsersLocation()
{
    // A relative XDG_STATE_HOME is not one (the XDG base directory rules).
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!state.isEmpty() && QDir::isAbsolutePath(state))
        return {QDir::cleanPath(state) + QStringLiteral("/tinquor/history"), {}};
    const QString home = qEnvironmentVariable("HOME");
    // The home folder is returned as well, so that MakeFolders() checks it exists instead of
    // creating it.
    if (!home.isEmpty() && QDir::isAbsolutePath(home))
        return {QDir::cleanPath(home) + QStringLiteral("/.local/state/tinquor/history"), QDir::cleanPath(home)};
    return {};
}

// Rewrites `file` with what `edit` makes of its lines, each written back
// with a line feed. A file over kMaxBytes is left as it is (TooLarge).
platform::SafeFile::Status RewriteLines(platform::SafeFile& file, platform::SafeFile::IfMissing ifMissing,
                                        const std::function<void(QList<QByteArray>& lines)>& edit)
{
    bool tooLarge = false;
    const auto status = file.Rewrite(
        [&](QIODevice& in, platform::SafeFile::Output& out) {
            // Over the cap, the callback returns false so the file is left alone. The flag makes
            // the result TooLarge rather than a plain refusal.
            const std::optional<QByteArray> text = platform::SafeFile::ReadCapped(in, kMaxBytes);
            if (!text) {
                tooLarge = true;
                return false;
            }
            QList<QByteArray> lines = LinesOf(*text);
            edit(lines);
            // Every line is written back with a line feed, so a file without a final one gains it,
            // while a "\r" before it stays as it was.
            for (const QByteArray& line : lines) {
                out.Write(line);
                out.Write("\n", 1);
            }
            return out.Ok();
        },
        ifMissing);
    return tooLarge ? platform::SafeFile::Status::TooLarge : status;
}

} // namespace

QString DefaultPath() { return UsersLocation().path; }

PickHistory::PickHistory() : maxPicks_(kMaxPicks)
{
    Location where = UsersLocation();
    path_ = std::move(where.path);
    home_ = std::move(where.home);
}

// A path given here has no home folder, so Add() makes every missing folder above it.
PickHistory::PickHistory(QString path, int maxPicks) : path_(std::move(path)), maxPicks_(maxPicks) {}

Result PickHistory::Add(const Pick& pick)
{
    const QString notKept = translation::Tr("PickHistory", "the pick is not kept in the history");
    if (path_.isEmpty())
        return {false, notKept + QStringLiteral(": ") + NoFolder()};
    QString why;
    // The folder is made before the file, since the rewrite can create the file but not its
    // folders.
    if (!MakeFolders(QFileInfo(path_).path(), home_, why))
        return {false, notKept + QStringLiteral(": ") + why};

    const QByteArray line = LineOf(pick);
    platform::SafeFile file(path_);
    const auto status = RewriteLines(file, platform::SafeFile::IfMissing::Create, [&](QList<QByteArray>& lines) {
        // The same colour again right after itself: one line, renewed.
        qsizetype last = lines.size() - 1;
        while (last >= 0 && Blank(lines[last]))
            --last;
        const auto previous = last >= 0 ? PickOf(lines[last]) : std::nullopt;
        if (previous && previous->colour == pick.colour)
            lines[last] = line;
        else
            lines.append(line);
        // Over the cap: the oldest picks go, with whatever stands before
        // the first pick kept.
        qsizetype picks = 0;
        for (const QByteArray& l : lines)
            picks += PickOf(l) ? 1 : 0;
        qsizetype from = 0;
        if (picks > maxPicks_) {
            // For example, with maxPicks_ 3 and lines [note, p1, p2, p3, p4], the loop passes the
            // note, drops p1 and ends with `from` at 2. p2 is a pick, so two lines go and [p2, p3,
            // p4] remain. Non-pick lines that follow the last dropped pick go as well.
            for (qsizetype drop = picks - maxPicks_; drop > 0; ++from)
                if (PickOf(lines[from]))
                    --drop;
            while (from < lines.size() && !PickOf(lines[from]))
                ++from;
        }
        lines.remove(0, from);
    });
    if (status != platform::SafeFile::Status::Ok)
        return {false, Failure(notKept, file, status)};
    return {};
}

// The newest pick comes first because the lines are walked backwards; unreadable lines are
// skipped. An empty path or a missing file is an empty history, not an error.
Result PickHistory::Read(std::vector<Pick>& picks) const
{
    picks.clear();
    if (path_.isEmpty())
        return {};
    QByteArray text;
    const platform::SafeFile file(path_);
    const auto status = file.ReadAll(text, kMaxBytes);
    if (status == platform::SafeFile::Status::Missing)
        return {};
    if (status != platform::SafeFile::Status::Ok) {
        return {false, Failure(translation::Tr("PickHistory", "the history cannot be read"), file, status)};
    }
    const QList<QByteArray> lines = LinesOf(text);
    for (auto l = lines.crbegin(); l != lines.crend(); ++l)
        if (const auto pick = PickOf(*l))
            picks.push_back(*pick);
    return {};
}

namespace {

// Rewrites the file without the lines `remove` picks out, asked newest first.
Result Without(const QString& path, const QString& what, const std::function<bool(const QByteArray&)>& remove)
{
    // An empty path means nothing is stored, so there is nothing to remove.
    if (path.isEmpty())
        return {};
    platform::SafeFile file(path);
    const auto status = RewriteLines(file, platform::SafeFile::IfMissing::Fail, [&](QList<QByteArray>& lines) {
        std::vector<bool> removed(lines.size(), false);
        // Lines are asked from last to first, so a predicate that counts matches, as Remove()'s
        // does, takes the newest equal lines first.
        for (qsizetype i = lines.size() - 1; i >= 0; --i)
            removed[i] = remove(lines[i]);
        QList<QByteArray> kept;
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (!removed[i])
                kept.append(lines[i]);
        lines = std::move(kept);
    });
    // A missing file holds no picks, so there is nothing to remove and the call succeeds.
    if (status == platform::SafeFile::Status::Missing)
        return {};
    if (status != platform::SafeFile::Status::Ok)
        return {false, Failure(what, file, status)};
    return {};
}

} // namespace

Result PickHistory::Remove(const std::vector<Pick>& picks)
{
    // Each pick in `picks` removes at most one line equal to it under Pick's ==, the newest one.
    // Two equal entries remove two such lines.
    std::vector<Pick> left = picks;
    return Without(path_, translation::Tr("PickHistory", "the history is unchanged"), [&](const QByteArray& line) {
        const auto pick = PickOf(line);
        if (!pick)
            return false;
        const auto found = std::find(left.begin(), left.end(), *pick);
        if (found == left.end())
            return false;
        left.erase(found);
        return true;
    });
}

Result PickHistory::Clear()
{
    // Only lines that read as picks go; any other line stays in the file.
    return Without(path_, translation::Tr("PickHistory", "the history is unchanged"),
                   [](const QByteArray& line) { return PickOf(line).has_value(); });
}

Result Add(TColor colour, platform::PickOrigin how, const QDateTime& time)
{
    // toSecsSinceEpoch() drops any milliseconds, since a line keeps whole seconds.
    return PickHistory().Add(Pick{colour, how, time.toSecsSinceEpoch()});
}

} // namespace history

#endif
