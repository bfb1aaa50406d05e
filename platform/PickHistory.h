#pragma once
// The history of picks: every pick that ended with a colour, from the window
// or from `tinquor --pick`, kept in one text file a person can read,
//
//     $XDG_STATE_HOME/tinquor/history      (else ~/.local/state/tinquor/history)
//
// with one pick a line, oldest first:
//
//     2026-12-13T14:02:11Z #2E8B57 overlay
//
// the time in UTC to the second, the colour, and how it was picked (overlay,
// desktop, cast or command). A line is a pick only when it is exactly that:
// three fields split by one blank each, a valid time ending in "Z", "#" and
// six hex digits, one of the four words (a carriage return at its end is
// allowed). A later version that keeps more writes its lines so that this
// one does not take them for picks (another word, a fourth field); lines not
// understood, a later version's or damaged ones, are skipped when reading and
// left in place, byte for byte, when the file is rewritten.
//
// Adding a pick reads and rewrites the file in one step under SafeFile's lock,
// so that the window and any number of `tinquor --pick` commands adding at
// once lose no pick and tear no line. The same colour picked again right
// after itself (the file's last line is a pick of that colour) is kept once:
// that line gets the new time and way of picking. At most 200 picks are kept:
// when there are more, the oldest go, and with them every other line that
// stands before the oldest pick kept (other lines do not count toward the
// 200, and the ones among or after the kept picks stay). A write that cannot
// be made (a read-only file, a full disk) leaves the file as it was, and the
// result says why. Without XDG_STATE_HOME and HOME nothing is kept; the
// folders under them that are missing are made, readable by the user alone;
// HOME itself is never made.
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "colour/ColorTypes.h"
#include "platform/PickOutcome.h"

namespace history {

// The word of the file for each way of reading: "overlay", "desktop",
// "cast", "command".
const char* HowWord(platform::PickOrigin how);

struct Pick {
    TColor colour = 0;
    platform::PickOrigin how = platform::PickOrigin::Overlay;
    std::int64_t time = 0; // seconds since 1970-01-01T00:00:00Z
    friend bool operator==(const Pick&, const Pick&) = default;
    QDateTime Time() const { return QDateTime::fromSecsSinceEpoch(time, Qt::UTC); }
};

// One line of the file without its line feed, and the pick a line holds.
QByteArray LineOf(const Pick& pick);
std::optional<Pick> PickOf(QByteArrayView line);

inline constexpr int kMaxPicks = 200;
// A file larger than this is neither read nor added to.
inline constexpr qint64 kMaxBytes = 1024 * 1024;

// Where the user's history is; empty when there is no folder for it.
QString DefaultPath();

struct Result {
    bool ok = true;
    // Why not, for a person, as a command line says it after "tinquor: "
    // ("the pick is not kept in the history: ... is read-only"); a window
    // capitalises it. Empty when ok.
    QString message;
    explicit operator bool() const { return ok; }
};

class PickHistory {
public:
    // The user's history; tests name a file and a cap of their own.
    PickHistory();
    explicit PickHistory(QString path, int maxPicks = kMaxPicks);

    const QString& Path() const { return path_; }

    // Adds a pick at the end (or renews the last line, when that is a pick
    // of the same colour), making the file and its folders if missing.
    Result Add(const Pick& pick);
    // The picks, newest first; none when there is no file yet.
    Result Read(std::vector<Pick>& picks) const;
    // Removes the lines of these picks (each the newest line equal to it).
    Result Remove(const std::vector<Pick>& picks);
    // Removes every pick; lines this version does not understand stay.
    Result Clear();

private:
    QString path_;
    QString home_; // the home folder the file lies under, which is never made
    int maxPicks_;
};

// What a pick that has just ended calls, the window's and `tinquor --pick`'s
// alike: the pick is in the user's history file when this returns ok; else
// the message says why it is not kept (the pick itself still stands).
Result Add(TColor colour, platform::PickOrigin how, const QDateTime& time = QDateTime::currentDateTimeUtc());

} // namespace history
