// `tinquor --pick` run as a user runs it, on the test's X server: real
// pixels under the overlay, the real pointer, clicks and keys from another
// client, what the command prints and how it ends, and the clipboard read by
// another client after it has ended.
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <unistd.h>

#include "app/SamplingMethod.h"
#include "platform/ScreenSource.h"
#include "platform/SettingsStore.h"
#include "sampling/Loupe.h"
#include "tests/e2e/E2ESupport.h"

namespace {

std::vector<qint64> Keepers();

class PickCommandE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config_.isValid());
        platform::SetScreen(nullptr); // the real screen
        swatches_.push_back(e2e::ShowSwatch(QRect(600, 100, 200, 200), QColor(255, 128, 0)));
        e2e::MovePointer(700, 150);
    }
    void TearDown() override
    {
        // A pick left open must not take the next test's clicks.
        if (pick_.Running())
            e2e::Key("Escape");
        (void)pick_.Finish(3000);
        // A keeper a failed test left behind would hold the next test's clipboard.
        for (const qint64 pid : Keepers())
            kill(pid_t(pid), SIGTERM);
    }

    // Starts `tinquor --pick` with args and waits for its loupe.
    void StartPick(const QStringList& args)
    {
        ASSERT_TRUE(pick_.Start(TINQUOR_EXE, QStringList{"--pick"} + args,
                                {"XDG_CONFIG_HOME=" + config_.path()}));
        ASSERT_TRUE(QTest::qWaitFor([] { return !e2e::LoupeOnScreen().isEmpty(); }, 10000))
            << "no loupe came up";
    }
    void Store(SamplingMethod m)
    {
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
        platform::SettingsKey key;
        ASSERT_TRUE(key.Open(kSettingsKey, true));
        ASSERT_TRUE(key.WriteInteger(kMethodValue, StoredNumber(m)));
    }

    // The screen's pixel under the middle of the loupe's cell for the pixel
    // dx, dy away from the pointer.
    static QRgb LoupeCell(const QRect& loupe, int dx, int dy)
    {
        TLoupe layout;
        layout.resize(loupe.size());
        const QPoint at = loupe.topLeft() + layout.PointerCell().center()
                          + QPoint(dx, dy) * TLoupe::kCellSize;
        const TColor c = platform::Screen().Pixel(at);
        return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
    }

    QTemporaryDir config_;
    std::vector<std::unique_ptr<QWidget>> swatches_;
    e2e::Command pick_;
};

TEST_F(PickCommandE2E, TheLoupeFollowsThePointerAndAClickPrintsTheColour)
{
    // A blue pixel three to the right of where the pointer starts.
    swatches_.push_back(e2e::ShowSwatch(QRect(703, 150, 1, 1), QColor(0, 0, 255)));
    StartPick({"--format", "hex"});
    QRect loupe = e2e::LoupeOnScreen();
    EXPECT_EQ(loupe.topLeft(), QPoint(720, 170)) << "below and right of the pointer";
    EXPECT_EQ(LoupeCell(loupe, 0, 0), qRgb(255, 128, 0));
    EXPECT_EQ(LoupeCell(loupe, 3, 0), qRgb(0, 0, 255)) << "the pixels around the pointer, enlarged";
    EXPECT_EQ(LoupeCell(loupe, 2, 0), qRgb(255, 128, 0));

    // The arrow keys move the pointer by one pixel, ten with Shift, and the
    // loupe goes with it.
    e2e::Key("Right");
    e2e::Key("shift+Down");
    EXPECT_TRUE(QTest::qWaitFor([] { return e2e::PointerNow() == QPoint(701, 160); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([] { return e2e::LoupeOnScreen().topLeft() == QPoint(721, 180); }, 3000));

    // Onto the loupe: it lets the pointer through to the overlay, and moves on.
    loupe = e2e::LoupeOnScreen();
    e2e::MovePointer(loupe.center().x(), loupe.center().y());
    const QPoint onIt = loupe.center();
    EXPECT_TRUE(QTest::qWaitFor([&] { return e2e::LoupeOnScreen().topLeft() == onIt + QPoint(20, 20); }, 3000));

    // Near the screen's corner it goes on the other side, wholly on the screen.
    e2e::MovePointer(1015, 760);
    EXPECT_TRUE(QTest::qWaitFor([] { return e2e::LoupeOnScreen().right() < 1015 - 10; }, 3000));
    loupe = e2e::LoupeOnScreen();
    EXPECT_LT(loupe.bottom(), 760 - 10);
    EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(loupe));

    e2e::MovePointer(703, 150);
    e2e::Wait(200);
    e2e::Click(1);
    ASSERT_TRUE(pick_.Finish());
    EXPECT_EQ(pick_.status, 0);
    EXPECT_EQ(pick_.out, "#0000ff\n");
    EXPECT_EQ(pick_.err, "");
    EXPECT_TRUE(e2e::LoupeOnScreen().isEmpty());
}

TEST_F(PickCommandE2E, EscapeCancelsWithNothingPrinted)
{
    StartPick({});
    e2e::Key("Escape");
    ASSERT_TRUE(pick_.Finish());
    EXPECT_EQ(pick_.status, 1);
    EXPECT_EQ(pick_.out, "");
    EXPECT_EQ(pick_.err, "");
}

TEST_F(PickCommandE2E, TheStoredMethodOrTheOneAskedForTakesItsBlock)
{
    // Around (402, 402): the middle pixel, the ring of the 3 x 3 block, the
    // ring of the 5 x 5 block, each of its own colour.
    const QColor middle(250, 250, 0), inner(0, 100, 50), outer(100, 0, 200);
    swatches_.push_back(e2e::ShowSwatch(QRect(400, 400, 5, 5), outer));
    swatches_.push_back(e2e::ShowSwatch(QRect(401, 401, 3, 3), inner));
    swatches_.push_back(e2e::ShowSwatch(QRect(402, 402, 1, 1), middle));
    auto average = [](std::initializer_list<std::pair<int, QColor>> parts, int n) {
        int r = 0, g = 0, b = 0;
        for (const auto& [count, c] : parts) {
            r += count * c.red();
            g += count * c.green();
            b += count * c.blue();
        }
        return QString("%1, %2, %3\n").arg(r / n).arg(g / n).arg(b / n);
    };
    const struct Case {
        const char* name;
        std::optional<SamplingMethod> stored;
        QStringList args;
        QString printed;
    } cases[] = {
        {"nothing stored: single pixels", std::nullopt, {}, "250, 250, 0\n"},
        {"the stored 3 x 3", SamplingMethod::Average3x3, {}, average({{1, middle}, {8, inner}}, 9)},
        {"single asked over the stored 5 x 5", SamplingMethod::Average5x5, {"--method", "single"}, "250, 250, 0\n"},
        {"5 x 5 asked", SamplingMethod::SinglePixel, {"--method=5x5"},
         average({{1, middle}, {8, inner}, {16, outer}}, 25)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored)
            Store(*c.stored);
        e2e::MovePointer(402, 402);
        StartPick(QStringList{"--format", "decimal"} + c.args);
        e2e::Click(1);
        ASSERT_TRUE(pick_.Finish());
        EXPECT_EQ(pick_.status, 0) << pick_.err.toStdString();
        EXPECT_EQ(pick_.out, c.printed);
    }
}

// The keepers of this X server's clipboard (there may be other test runs on
// the machine, each with an X server of its own).
std::vector<qint64> Keepers()
{
    std::vector<qint64> found;
    const QByteArray display = "DISPLAY=" + qgetenv("DISPLAY");
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        QFile cmdline("/proc/" + pid + "/cmdline"), environ("/proc/" + pid + "/environ");
        if (!cmdline.open(QIODevice::ReadOnly) || !environ.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> args = cmdline.readAll().split('\0');
        if (args.value(0) == TINQUOR_EXE && args.value(1) == "--serve-clipboard"
            && environ.readAll().split('\0').contains(display))
            found.push_back(pid.toLongLong());
    }
    return found;
}

TEST_F(PickCommandE2E, CopyLeavesTheTextOnTheClipboardAfterTheCommandHasEnded)
{
    ASSERT_TRUE(Keepers().empty());
    // As a script takes the output: the shell waits for the end of the
    // command's output, which a keeper holding it would never give.
    e2e::Command script;
    ASSERT_TRUE(script.Start("bash", {"-c", QString("x=$('%1' --pick --copy --format html) && printf '[%s]' \"$x\"")
                                                .arg(TINQUOR_EXE)},
                             {"XDG_CONFIG_HOME=" + config_.path()}));
    ASSERT_TRUE(QTest::qWaitFor([] { return !e2e::LoupeOnScreen().isEmpty(); }, 10000));
    e2e::Click(1);
    ASSERT_TRUE(script.Finish()) << "the command did not return";
    EXPECT_EQ(script.status, 0) << script.err.toStdString();
    EXPECT_EQ(script.out, "[#FF8000]");
    EXPECT_EQ(script.err, "");

    EXPECT_EQ(e2e::ReadClipboard(), "#FF8000");
    ASSERT_EQ(Keepers().size(), 1u);
    // Something else copied: the keeper has nothing more to keep.
    QGuiApplication::clipboard()->setText("something else");
    EXPECT_TRUE(QTest::qWaitFor([] { return Keepers().empty(); }, 5000)) << "the keeper is still running";
    EXPECT_EQ(e2e::ReadClipboard(), "something else");
}

// Started as launchers and scripts start it: with standard output or error
// closed, or on a full disk. The command ends at once after the click, the
// pick is kept in the history and on the clipboard whatever became of its
// output, and a failed print is said.
TEST_F(PickCommandE2E, APickWhoseOutputFailsEndsAndIsKept)
{
    QTemporaryDir state;
    ASSERT_TRUE(state.isValid());
    const QString history = state.path() + "/tinquor/history";
    // A state folder that is a file: the history cannot be kept, and says so
    // on the closed standard error.
    QFile notAFolder(state.path() + "/file");
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    const struct Case {
        const char* name;
        const char* redirect;
        QString stateHome;
        int status;
        const char* out;
        const char* err;
        bool kept;
    } cases[] = {
        {"standard output closed", ">&-", state.path(), 2, "",
         "tinquor: cannot write standard output: Bad file descriptor\n", true},
        {"standard output on a full disk", ">/dev/full", state.path(), 2, "",
         "tinquor: cannot write standard output: No space left on device\n", true},
        {"standard error closed, the history failing", "2>&-", state.path() + "/file", 0, "#FF8000\n", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(history);
        e2e::Command pick;
        ASSERT_TRUE(pick.Start("bash", {"-c", QString("exec '%1' --pick --copy %2").arg(TINQUOR_EXE, c.redirect)},
                               {"XDG_CONFIG_HOME=" + config_.path(), "XDG_STATE_HOME=" + c.stateHome}));
        ASSERT_TRUE(QTest::qWaitFor([] { return !e2e::LoupeOnScreen().isEmpty(); }, 10000));
        e2e::Click(1);
        ASSERT_TRUE(pick.Finish(10000)) << "the command did not end";
        EXPECT_EQ(pick.status, c.status);
        EXPECT_EQ(pick.out, c.out);
        EXPECT_EQ(pick.err, c.err);
        QFile kept(history);
        if (c.kept) {
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_TRUE(kept.readAll().endsWith(" #FF8000 command\n"));
        }
        EXPECT_EQ(e2e::ReadClipboard(), "#FF8000");
        QGuiApplication::clipboard()->setText("something else");
        EXPECT_TRUE(QTest::qWaitFor([] { return Keepers().empty(); }, 5000)) << "the keeper is still running";
    }
}

// Where one of a process's links in /proc points: its folder, a descriptor.
QString LinkTarget(const QString& path)
{
    char target[4096];
    const ssize_t n = readlink(QFile::encodeName(path).constData(), target, sizeof target);
    return n > 0 ? QFile::decodeName(QByteArray(target, int(n))) : QString();
}

TEST_F(PickCommandE2E, TheKeeperHoldsNeitherTheCallersFolderNorItsDescriptors)
{
    ASSERT_TRUE(Keepers().empty());
    // The script runs in a folder of its own (a mount it unmounts
    // afterwards, say) and holds a lock on descriptor 7 while it runs. Its
    // command has a second copy of the pipe the shell reads its output from,
    // on descriptor 8, as a parent's pipes are handed down; the script notes
    // which pipe that is.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir in(QFileInfo(folder.path()).canonicalFilePath());
    e2e::Command script;
    ASSERT_TRUE(script.Start("bash",
                             {"-c",
                              "cd \"$1\" && exec 7>lock && flock 7 || exit\n"
                              "x=$(readlink \"/proc/$BASHPID/fd/1\" >pipe; \"$2\" --pick --copy --format hex 8>&1) "
                              "|| exit\n"
                              "printf '[%s]' \"$x\"",
                              "script", in.path(), TINQUOR_EXE},
                             {"XDG_CONFIG_HOME=" + config_.path()}));
    ASSERT_TRUE(QTest::qWaitFor([] { return !e2e::LoupeOnScreen().isEmpty(); }, 10000));
    e2e::Click(1);
    ASSERT_TRUE(QTest::qWaitFor([] { return Keepers().size() == 1; }, 10000)) << "no clipboard keeper";
    const QString proc = QString("/proc/%1/").arg(Keepers().front());

    EXPECT_EQ(LinkTarget(proc + "cwd").toStdString(), "/");
    QFile pipeName(in.filePath("pipe"));
    ASSERT_TRUE(pipeName.open(QIODevice::ReadOnly));
    const QStringList scripts{in.filePath("lock"), QString::fromLocal8Bit(pipeName.readAll().trimmed())};
    ASSERT_TRUE(scripts[1].startsWith("pipe:")) << scripts[1].toStdString();
    QStringList held;
    for (const QString& fd : QDir(proc + "fd").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = LinkTarget(proc + "fd/" + fd);
        if (scripts.contains(target))
            held << fd + " -> " + target;
    }
    EXPECT_TRUE(held.isEmpty()) << "the keeper holds the script's " << held.join(", ").toStdString();

    // The shell has the end of the command's output, and the lock is free,
    // once the command has ended.
    ASSERT_TRUE(script.Finish()) << "the script still waits for the end of its command's output";
    EXPECT_EQ(script.status, 0) << script.err.toStdString();
    EXPECT_EQ(script.out, "[#ff8000]");
    EXPECT_EQ(e2e::Run("flock", {"-n", in.filePath("lock"), "echo", "free"}), "free\n")
        << "the script's lock is still held";
    // And the keeper keeps the text all the same.
    EXPECT_EQ(Keepers().size(), 1u);
    EXPECT_EQ(e2e::ReadClipboard(), "#ff8000");
}

} // namespace
