// The history of picks on real files: its lines, the cap, lines it does not
// understand, two processes adding at once, a full disk, a read-only file,
// and where it lives.
#include "platform/PickHistory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/TestSupport.h"

using How = platform::PickOrigin;
using history::Pick;

namespace {

// 2026-12-13T14:02:11Z
constexpr std::int64_t kTime = 1797170531;

// Each test works in its own temporary folder, and At names a path inside it.
class PickHistoryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString At(const QString& name) const { return dir_.path() + "/" + name; }
    // Unlike the palettes helper, this does not create folders, so the parent folder must already
    // exist.
    static void Put(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(text), text.size());
    }
    // An unreadable file reads as a marker text, so comparisons fail visibly.
    static QByteArray Text(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    }
    // Read gives picks newest first, and a failed read is recorded as a test failure that names
    // the path.
    static std::vector<Pick> Picks(const history::PickHistory& h)
    {
        std::vector<Pick> picks;
        EXPECT_TRUE(h.Read(picks)) << h.Path().toStdString();
        return picks;
    }

    QTemporaryDir dir_;
};

TEST_F(PickHistoryTest, ALineIsOnePickAndNothingElseIs)
{
    // LineOf writes UTC time to the second ending in Z, then the colour as six upper-case hex
    // digits, then the way of picking as a lower-case word, with single spaces between the fields.
    EXPECT_EQ(history::LineOf({RGBColor(46, 139, 87), How::Overlay, kTime}), "2026-12-13T14:02:11Z #2E8B57 overlay");
    EXPECT_EQ(history::LineOf({RGBColor(0, 10, 255), How::Command, 0}), "1970-01-01T00:00:00Z #000AFF command");

    // The rejected lines include extra fields, unknown ways, trailing or doubled spaces,
    // fractional seconds, an offset, a space in place of T, the 29th of February in a common year,
    // hour 24, short or non-hex colours, a missing #, a missing field, an empty line and a
    // comment.
    const struct Case {
        const char* line;
        std::optional<Pick> pick;
    } cases[] = {
        {"2026-12-13T14:02:11Z #2E8B57 overlay", Pick{RGBColor(46, 139, 87), How::Overlay, kTime}},
        {"2026-12-13T14:02:11Z #2e8b57 desktop", Pick{RGBColor(46, 139, 87), How::Desktop, kTime}},
        {"2026-12-13T14:02:11Z #FFFFFF cast\r", Pick{RGBColor(255, 255, 255), How::Cast, kTime}},
        {"2024-02-29T23:59:59Z #000000 command", Pick{0, How::Command, 1709251199}},
        {"2026-12-13T14:02:11Z #2E8B57 overlay 0.5", std::nullopt},  // a later version's fourth field
        {"2026-12-13T14:02:11Z #2E8B57 eyedropper", std::nullopt},   // a later version's way of picking
        {"2026-12-13T14:02:11Z #2E8B57 overlay ", std::nullopt},
        {"2026-12-13T14:02:11Z  #2E8B57 overlay", std::nullopt},
        {"2026-12-13T14:02:11.5Z #2E8B57 overlay", std::nullopt},
        {"2026-12-13T14:02:11+01:00 #2E8B57 overlay", std::nullopt},
        {"2026-12-13 14:02:11Z #2E8B57 overlay", std::nullopt},
        {"2023-02-29T14:02:11Z #2E8B57 overlay", std::nullopt},
        {"2026-12-13T24:00:00Z #2E8B57 overlay", std::nullopt},
        {"2026-12-13T14:02:11Z #2E8B5 overlay", std::nullopt},
        {"2026-12-13T14:02:11Z #2E8B5G overlay", std::nullopt},
        {"2026-12-13T14:02:11Z 2E8B57 overlay", std::nullopt},
        {"2026-12-13T14:02:11Z #2E8B57", std::nullopt},
        {"", std::nullopt},
        {"# a comment", std::nullopt},
    };
    // Each accepted pick, written out by LineOf and read again, must give the same pick, even when
    // the original line used lower-case hex or ended in a carriage return.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(history::PickOf(c.line), c.pick);
        if (c.pick) {
            EXPECT_EQ(history::PickOf(history::LineOf(*c.pick)), c.pick) << "reads back";
        }
    }
}

TEST_F(PickHistoryTest, AddingKeepsEveryPickAndTheSameColourInARowOnce)
{
    // The folders on this path do not exist yet; Add creates them.
    history::PickHistory h(At("state/tinquor/history"));
    const TColor green = RGBColor(46, 139, 87), red = RGBColor(255, 0, 0);
    ASSERT_TRUE(h.Add({green, How::Overlay, kTime}));
    ASSERT_TRUE(h.Add({red, How::Desktop, kTime + 1}));
    // The same colour as the last line rewrites that line with the new time and way instead of
    // adding one, so four adds leave three lines.
    ASSERT_TRUE(h.Add({red, How::Cast, kTime + 2}));      // again: its time and way renewed
    ASSERT_TRUE(h.Add({green, How::Command, kTime + 3})); // not in a row: kept again
    EXPECT_EQ(Text(h.Path()), "2026-12-13T14:02:11Z #2E8B57 overlay\n"
                              "2026-12-13T14:02:13Z #FF0000 cast\n"
                              "2026-12-13T14:02:14Z #2E8B57 command\n");
    const std::vector<Pick> newestFirst = {
        {green, How::Command, kTime + 3}, {red, How::Cast, kTime + 2}, {green, How::Overlay, kTime}};
    // Read returns the picks in the reverse of the file's order.
    EXPECT_EQ(Picks(h), newestFirst);
    // The folders made are the user's alone.
    EXPECT_EQ(QFileInfo(At("state")).permissions() & 0x0077, 0) << "no rights for group or others";
}

TEST_F(PickHistoryTest, LinesItDoesNotUnderstandStayWhereTheyAre)
{
    // The file mixes a note, a pick, a later version's longer line, an empty line, a pick ending
    // in CRLF and bytes that are not valid UTF-8. It checks that only recognised picks are read
    // and that everything else survives writes byte for byte.
    const QByteArray before = "a note of the user's\n"
                              "2026-12-13T14:02:11Z #2E8B57 overlay\n"
                              "2026-12-13T14:02:12Z #102030 overlay 0.5 from a later version\n"
                              "\n"
                              "2026-12-13T14:02:13Z #FF0000 desktop\r\n"
                              "garbage \xff\xfe\n";
    Put(At("history"), before);
    history::PickHistory h(At("history"));
    // Two picks are read, newest first; the four-field line is not counted as a pick.
    EXPECT_EQ(Picks(h), (std::vector<Pick>{{RGBColor(255, 0, 0), How::Desktop, kTime + 2},
                                            {RGBColor(46, 139, 87), How::Overlay, kTime}}));
    // The last line is not a pick of this colour: nothing is renewed.
    ASSERT_TRUE(h.Add({RGBColor(255, 0, 0), How::Overlay, kTime + 3}));
    // The new line is appended after the garbage line, and nothing before it is rewritten.
    EXPECT_EQ(Text(h.Path()), before + "2026-12-13T14:02:14Z #FF0000 overlay\n");
    // Removing and clearing take picks only.
    ASSERT_TRUE(h.Remove({{RGBColor(46, 139, 87), How::Overlay, kTime}}));
    ASSERT_TRUE(h.Clear());
    // Remove took the overlay pick and Clear took the desktop and the new overlay picks, while the
    // unreadable lines and the empty line stay in place.
    EXPECT_EQ(Text(h.Path()), "a note of the user's\n"
                              "2026-12-13T14:02:12Z #102030 overlay 0.5 from a later version\n"
                              "\n"
                              "garbage \xff\xfe\n");
    EXPECT_TRUE(Picks(h).empty());
}

TEST_F(PickHistoryTest, RemovingTakesTheNewestLineOfEachPickNamed)
{
    const QByteArray a = "2026-12-13T14:02:11Z #2E8B57 overlay\n", b = "2026-12-13T14:02:12Z #FF0000 overlay\n";
    // Each pick appears twice, and removing one of each takes only their later lines, so the first
    // a and b remain.
    Put(At("history"), a + b + a + b);
    history::PickHistory h(At("history"));
    ASSERT_TRUE(h.Remove({*history::PickOf(a.trimmed()), *history::PickOf(b.trimmed())}));
    EXPECT_EQ(Text(h.Path()), a + b);
}

TEST_F(PickHistoryTest, AtMost200PicksAndTheOldestGoWithWhatStandsBeforeThem)
{
    // Builds a file with exactly 200 picks, plus a non-pick line before them, one right after the
    // oldest pick and one among the picks.
    QByteArray before = "a line before every pick\n";
    // Pick i has colour (i % 256, i / 256, 1) and time kTime + i, so all 200 are distinct; for
    // example, i = 199 gives (199, 0, 1).
    auto line = [](int i) { return history::LineOf({RGBColor(i % 256, i / 256, 1), How::Overlay, kTime + i}) + '\n'; };
    for (int i = 0; i < 200; ++i) {
        before += line(i);
        if (i == 0)
            before += "a line after the oldest pick\n";
        if (i == 100)
            before += "a line among the picks\n";
    }
    Put(At("history"), before);
    history::PickHistory h(At("history"));
    // The 201st pick pushes out pick 0 together with every non-pick line before pick 1, so both
    // notes around the oldest pick go while the one after pick 100 stays.
    ASSERT_TRUE(h.Add({RGBColor(9, 9, 9), How::Overlay, kTime + 500}));
    QByteArray after;
    for (int i = 1; i < 200; ++i) {
        after += line(i);
        if (i == 100)
            after += "a line among the picks\n";
    }
    after += history::LineOf({RGBColor(9, 9, 9), How::Overlay, kTime + 500}) + '\n';
    EXPECT_EQ(Text(h.Path()).toStdString(), after.toStdString());
    EXPECT_EQ(Picks(h).size(), 200u);

    // A file kept by hand past the cap is brought down to it at the next pick.
    Put(At("long"), before + before);
    // The doubled file holds 400 picks; one Add drops everything before the second copy's pick 1,
    // which gives the same text as above.
    history::PickHistory longer(At("long"));
    ASSERT_TRUE(longer.Add({RGBColor(9, 9, 9), How::Overlay, kTime + 500}));
    EXPECT_EQ(Text(longer.Path()).toStdString(), after.toStdString());
}

// Started twice at once by the test below: adds 500 picks of its own.
TEST(PickHistoryWriterChild, Adds500Picks)
{
    const QString path = qEnvironmentVariable("TINQUOR_HISTORY_FILE");
    const int writer = qEnvironmentVariableIntValue("TINQUOR_HISTORY_WRITER");
    ASSERT_FALSE(path.isEmpty());
    // A cap of 10000 is far above the 1000 picks both writers add, so trimming cannot remove any
    // during the race.
    history::PickHistory h(path, 10000);
    for (int i = 0; i < 500; ++i) {
        // Colour (writer, i / 256, i % 256) carries the writer and the sequence number. Colours
        // never repeat in a row, so no Add renews a line instead of appending one.
        const history::Result r = h.Add({RGBColor(writer, i / 256, i % 256), How::Command, kTime + i});
        ASSERT_TRUE(r) << r.message.toStdString();
    }
}

TEST_F(PickHistoryTest, TwoProcessesAddingAtOnceLoseNoPick)
{
    const QString path = At("history");
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int w = 1; w <= 2; ++w) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TINQUOR_HISTORY_FILE", path);
        env.insert("TINQUOR_HISTORY_WRITER", QString::number(w));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=PickHistoryWriterChild.*"});
        writers.push_back(std::move(p));
    }
    for (auto& p : writers) {
        ASSERT_TRUE(p->waitForFinished(120000));
        const std::string out = QString::fromLocal8Bit(p->readAll()).toStdString();
        EXPECT_EQ(p->exitCode(), 0) << out;
        EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
    }
    // Every line whole, every pick there once, each writer's in its order.
    const QList<QByteArray> lines = Text(path).split('\n');
    // 1000 lines plus the empty piece after the final newline.
    ASSERT_EQ(lines.size(), 1001);
    EXPECT_TRUE(lines.last().isEmpty());
    int next[3] = {0, 0, 0};
    for (int i = 0; i < 1000; ++i) {
        const auto pick = history::PickOf(lines[i]);
        ASSERT_TRUE(pick) << "line " << i << ": " << lines[i].toStdString();
        // The sequence number is rebuilt as green * 256 + blue; for example, 300 is written as (w,
        // 1, 44).
        const int w = GetRValue(pick->colour), n = GetGValue(pick->colour) * 256 + GetBValue(pick->colour);
        ASSERT_TRUE(w == 1 || w == 2) << lines[i].toStdString();
        ASSERT_EQ(n, next[w]) << "writer " << w << " at line " << i;
        ++next[w];
    }
    EXPECT_EQ(next[1], 500);
    EXPECT_EQ(next[2], 500);
}

TEST_F(PickHistoryTest, AFullDiskOrAReadOnlyFileLeavesTheHistoryAsItWas)
{
    // kept.left(36) below is exactly the first line without its newline.
    const QByteArray kept = "2026-12-13T14:02:11Z #2E8B57 overlay\n2026-12-13T14:02:12Z #FF0000 desktop\n";
    const Pick pick{RGBColor(1, 2, 3), How::Overlay, kTime + 9};

    Put(At("read-only"), kept);
    ASSERT_EQ(::chmod(QFile::encodeName(At("read-only")).constData(), 0444), 0);
    history::PickHistory readOnly(At("read-only"));
    // Add, Clear and Remove must each fail, name the read-only file, and leave it unchanged.
    for (const history::Result& r : {readOnly.Add(pick), readOnly.Clear(), readOnly.Remove({*history::PickOf(kept.left(36))})}) {
        EXPECT_FALSE(r);
        EXPECT_NE(r.message.indexOf(At("read-only") + " is read-only"), -1) << r.message.toStdString();
    }
    EXPECT_EQ(Text(At("read-only")), kept);

    testsupport::SmallTmpfs fs(64);
    // The full-disk half of the test is skipped when the small file system cannot be mounted, and
    // the reason is reported.
    if (!fs.Mounted())
        GTEST_SKIP() << "no full disk to write to: " << fs.Why().toStdString();
    // The user's own history, on a disk with no room left.
    testsupport::ScopedEnv state("XDG_STATE_HOME", QFile::encodeName(fs.Path()).constData());
    ASSERT_TRUE(QDir().mkpath(fs.Path() + "/tinquor"));
    Put(fs.Path() + "/tinquor/history", kept);
    // Fill runs after the history is written, so any rewrite of it has no room.
    fs.Fill();
    // This Add uses the default path under XDG_STATE_HOME and takes its time itself.
    const history::Result r = history::Add(pick.colour, pick.how);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.message.toStdString(), "the pick is not kept in the history: " + fs.Path().toStdString()
                                           + "/tinquor/history could not be written (the disk is full)");
    EXPECT_EQ(Text(fs.Path() + "/tinquor/history"), kept);
    // Only the history file is left in the folder, counting hidden files, so a failed write leaves
    // no leftover file.
    EXPECT_EQ(QDir(fs.Path() + "/tinquor").entryList(QDir::Files | QDir::Hidden).join(", ").toStdString(), "history");
}

// What stands in the way of the user's history is named with the real
// cause, never a guess.
TEST_F(PickHistoryTest, AFolderThatCannotHoldTheHistoryIsSaidToBeSo)
{
    // Gives others read and search rights on the temporary folder, so the case folders inside it
    // stay reachable while NotTheOwner acts below.
    ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0755), 0);
    const struct Case {
        const char* name;
        std::function<void(const QString& folder)> make;
        const char* why;
    } cases[] = {
        {"a file in place of the folder", [](const QString& f) { Put(f, "x"); }, "could not be opened (not a folder)"},
        {"a dangling link in place of the folder",
         [](const QString& f) { ASSERT_EQ(::symlink("gone", QFile::encodeName(f).constData()), 0); },
         "could not be opened (no such folder)"},
        {"a folder without write permission",
         [](const QString& f) {
             ASSERT_TRUE(QDir().mkpath(f));
             ASSERT_EQ(::chmod(QFile::encodeName(f).constData(), 0555), 0);
         },
         "could not be written to (permission denied)"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString state = At(QString::number(++n));
        ASSERT_TRUE(QDir().mkpath(state));
        // make puts the obstacle where the program's folder under the state folder would go.
        c.make(state + "/tinquor");
        testsupport::ScopedEnv env("XDG_STATE_HOME", QFile::encodeName(state).constData());
        testsupport::NotTheOwner other;
        ASSERT_TRUE(other.Acting());
        const history::Result r = history::Add(RGBColor(1, 2, 3), How::Command);
        EXPECT_FALSE(r);
        // Each message names the folder and its real cause: not a folder, no such folder, or
        // permission denied.
        EXPECT_EQ(r.message.toStdString(), "the pick is not kept in the history: the folder " + state.toStdString()
                                               + "/tinquor " + c.why);
    }
}

TEST_F(PickHistoryTest, AFileOverTheSizeCapIsLeftAsItIsAndSaidToBeSo)
{
    const QByteArray line = "2026-12-13T14:02:11Z #2E8B57 overlay\n";
    // One line more than fits in kMaxBytes, so the file is just over the cap.
    const QByteArray large = line.repeated(history::kMaxBytes / line.size() + 1);
    Put(At("large"), large);
    history::PickHistory h(At("large"));
    const std::string why = At("large").toStdString() + " is larger than 1 MiB";
    const struct {
        const char* what;
        history::Result result;
        std::string message;
    } cases[] = {
        {"add", h.Add({RGBColor(1, 2, 3), How::Overlay, kTime}), "the pick is not kept in the history: " + why},
        {"clear", h.Clear(), "the history is unchanged: " + why},
        {"remove", h.Remove({*history::PickOf(line.trimmed())}), "the history is unchanged: " + why},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.result) << c.what;
        EXPECT_EQ(c.result.message.toStdString(), c.message) << c.what;
    }
    EXPECT_EQ(Text(At("large")), large);
}

TEST_F(PickHistoryTest, TheUsersHistoryLivesInTheStateFolderAndNowhereElse)
{
    const QByteArray home = QFile::encodeName(At("home"));
    ASSERT_TRUE(QDir().mkpath(At("home")));
    // An absolute XDG_STATE_HOME is used, with its trailing slash dropped. Otherwise HOME's
    // .local/state is used. Empty or relative values count as unset, and with no usable HOME there
    // is no path.
    const struct Case {
        const char* name;
        const char* state; // nullptr: unset
        const char* home;
        QString path;      // empty: nothing is kept
    } cases[] = {
        {"XDG_STATE_HOME", "/srv/state/", home.constData(), "/srv/state/tinquor/history"},
        {"HOME", nullptr, home.constData(), At("home/.local/state/tinquor/history")},
        {"an empty XDG_STATE_HOME", "", home.constData(), At("home/.local/state/tinquor/history")},
        {"a relative XDG_STATE_HOME is none", "state", home.constData(), At("home/.local/state/tinquor/history")},
        {"neither", nullptr, nullptr, QString()},
        {"a relative HOME is none", nullptr, "home", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScopedEnv s("XDG_STATE_HOME", c.state), h("HOME", c.home);
        EXPECT_EQ(history::DefaultPath().toStdString(), c.path.toStdString());
    }

    {
        // Kept under HOME, in folders made for the user alone.
        testsupport::ScopedEnv s("XDG_STATE_HOME", nullptr), h("HOME", home.constData());
        // Passing the time explicitly makes the written line exact.
        ASSERT_TRUE(history::Add(RGBColor(1, 2, 3), How::Overlay, QDateTime::fromSecsSinceEpoch(kTime, Qt::UTC)));
        EXPECT_EQ(Text(At("home/.local/state/tinquor/history")), "2026-12-13T14:02:11Z #010203 overlay\n");
        // Each folder Add created under HOME, not HOME itself, must have no rights for group or
        // others.
        for (const char* folder : {"home/.local", "home/.local/state", "home/.local/state/tinquor"})
            EXPECT_EQ(QFileInfo(At(folder)).permissions() & 0x0077, 0) << folder;
    }
    {
        // A HOME that is not there is not made up.
        testsupport::ScopedEnv s("XDG_STATE_HOME", nullptr), h("HOME", QFile::encodeName(At("gone")).constData());
        // A HOME that does not exist is reported and is not created.
        const history::Result r = history::Add(RGBColor(1, 2, 3), How::Overlay);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.message.toStdString(),
                  "the pick is not kept in the history: the home folder " + At("gone").toStdString() + " does not exist");
        EXPECT_FALSE(QFileInfo::exists(At("gone")));
    }
    {
        testsupport::ScopedEnv s("XDG_STATE_HOME", nullptr), h("HOME", nullptr);
        const history::Result r = history::Add(RGBColor(1, 2, 3), How::Overlay);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.message.toStdString(), "the pick is not kept in the history: neither "
                                           "XDG_STATE_HOME nor HOME names a folder");
        std::vector<Pick> picks;
        // With no path, Read succeeds and gives no picks, while Add fails.
        EXPECT_TRUE(history::PickHistory().Read(picks));
        EXPECT_TRUE(picks.empty());
    }
}

} // namespace
