// The program on a Wayland desktop (a headless sway session of the test's
// own, see scripts/wayland-session.sh), started as a user starts it: it says
// it cannot follow the pointer there, shows no colour it did not read, and
// picks through the desktop's own picker. A virtual pointer moves and
// clicks, grim reads the screen back, wl-paste reads the clipboard.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "app/Controls.h"
#include "app/HuelarkMain.h"
#include "app/Readouts.h"
#include "pickers/HexaColorPicker.h"
#include "platform/DesktopPicker.h"
#include "platform/ScreenSource.h"

namespace {

// Runs a tool to its end; its standard output, or a null array on failure.
QByteArray RunTool(const QString& program, const QStringList& args, int timeoutMs = 10000)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished(1000);
        return QByteArray();
    }
    QByteArray out = p.readAllStandardOutput();
    return out.isNull() ? QByteArray("") : out;
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    return QTest::qWaitFor(done, timeoutMs);
}

// The whole screen as the compositor shows it.
QImage Screenshot()
{
    return QImage::fromData(RunTool("grim", {"-t", "png", "-"}), "PNG").convertToFormat(QImage::Format_RGB32);
}

QString Hex(QRgb c)
{
    return QString("#%1").arg(c & 0xFFFFFF, 6, 16, QChar('0')).toUpper();
}

// The pointer of the session: a virtual pointer the tool creates.
class Pointer {
public:
    bool Start()
    {
        tool_.start(qEnvironmentVariable("TINQUOR_TEST_POINTER"), {});
        return tool_.waitForStarted(5000);
    }
    ~Pointer()
    {
        tool_.closeWriteChannel();
        if (!tool_.waitForFinished(2000))
            tool_.kill();
        tool_.waitForFinished(1000);
    }
    bool Do(const QString& command)
    {
        tool_.write((command + "\n").toUtf8());
        if (!WaitUntil([this] { return tool_.canReadLine(); }))
            return false;
        return tool_.readLine().trimmed() == "ok";
    }
    bool Click(QPoint at, const char* how = "click")
    {
        return Do(QString("move %1 %2").arg(at.x()).arg(at.y())) && Do(how);
    }

private:
    QProcess tool_;
};

class WaylandE2E : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The window's layout, from the same window built off screen here.
        platform::SetScreen(platform::CreateNoScreenSource());
        layout_ = new TMainForm;
        layout_->PickTmr->stop();
        layout_->Timer1->stop();
    }
    static void TearDownTestSuite()
    {
        delete layout_;
        layout_ = nullptr;
        platform::SetScreen(nullptr);
        platform::SetDesktopPicker(nullptr);
    }

    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("SWAYSOCK"))
            GTEST_SKIP() << "runs inside scripts/wayland-session.sh";
        ASSERT_TRUE(pointer_.Start()) << "no pointer tool";
        // Off the window's spot, so the pointer does not start over it.
        ASSERT_TRUE(pointer_.Do("move 5 5"));
        // Started as a user starts it: the session's environment as it is.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("QT_QPA_PLATFORM");
        for (const auto& [name, value] : std::as_const(extraEnv_))
            env.insert(name, value);
        program_.setProcessEnvironment(env);
        program_.setProcessChannelMode(captureErrors_ ? QProcess::ForwardedOutputChannel : QProcess::ForwardedChannels);
        program_.start(TINQUOR_EXE, {});
        ASSERT_TRUE(program_.waitForStarted(5000));
        WaitUntil([this] { return program_.state() == QProcess::NotRunning || FindWindow(); }, 15000);
        ASSERT_TRUE(FindWindow()) << "the window did not appear";
        // The desktop is asked for its picker at start: a moment for the
        // answer, before the pick button works.
        QTest::qWait(300);
    }

    void TearDown() override
    {
        if (program_.state() != QProcess::NotRunning) {
            program_.terminate();
            if (!program_.waitForFinished(3000))
                program_.kill();
            program_.waitForFinished(1000);
        }
        if (captureErrors_)
            std::fputs(program_.readAllStandardError().constData(), stderr);
    }

    // The program's window as sway has placed it (client area, no borders).
    bool FindWindow()
    {
        const QJsonDocument tree = QJsonDocument::fromJson(RunTool("swaymsg", {"-t", "get_tree", "-r"}));
        std::function<bool(const QJsonObject&)> search = [&](const QJsonObject& node) {
            // The application's id names its desktop entry, so the desktop
            // finds the program's name and icon.
            if (node.value("app_id").toString() == "io.github.tinquor.Tinquor" && node.value("visible").toBool()) {
                const QJsonObject r = node.value("rect").toObject();
                window_ = QRect(r.value("x").toInt(), r.value("y").toInt(), r.value("width").toInt(),
                                r.value("height").toInt());
                return true;
            }
            for (const char* key : {"nodes", "floating_nodes"})
                for (const QJsonValue& child : node.value(key).toArray())
                    if (search(child.toObject()))
                        return true;
            return false;
        };
        return search(tree.object());
    }

    QImage ShotOfWindow() { return Screenshot().copy(window_); }

    // Where a control of the window stands on the screen.
    QRect OnScreen(const QWidget* w) const
    {
        return QRect(window_.topLeft() + w->mapTo(layout_, QPoint()), w->size());
    }
    QPoint CentreOf(const QWidget* w) const { return OnScreen(w).center(); }

    // A copy command, chosen from the window's menu with the pointer.
    QString CopyBy(QAction* item)
    {
        const QRect menu = layout_->TeMenuBar1->actionGeometry(layout_->CopyMenu->menuAction());
        const QPoint menuAt = window_.topLeft() + layout_->TeMenuBar1->mapTo(layout_, menu.center());
        const QRect entry = layout_->CopyMenu->actionGeometry(item);
        const QPoint entryAt = window_.topLeft() + layout_->TeMenuBar1->mapTo(layout_, menu.bottomLeft())
                               + QPoint(0, 1) + entry.center();
        RunTool("wl-copy", {"--clear"});
        EXPECT_TRUE(pointer_.Click(menuAt));
        QTest::qWait(300);
        EXPECT_TRUE(pointer_.Click(entryAt));
        QString text;
        WaitUntil([&] {
            const QByteArray out = RunTool("wl-paste", {"-n"}, 3000);
            text = QString::fromUtf8(out);
            return !out.isNull();
        });
        return text;
    }

    // Presses the pick button and waits for the desktop's picker: it tints
    // the whole screen while it waits for the click.
    bool OpenDesktopPicker()
    {
        const QPoint spot(100, 100);
        const QRgb untinted = Screenshot().pixel(spot);
        if (!pointer_.Click(CentreOf(layout_->suiButton1)))
            return false;
        return WaitUntil([&] { return Screenshot().pixel(spot) != untinted; });
    }
    bool DesktopPickerGone()
    {
        return WaitUntil([] { return RunTool("pgrep", {"-x", "slurp"}).isEmpty(); });
    }

    // Added to the session's environment for the program; and whether the
    // test reads what the program writes to standard error.
    QList<QPair<QString, QString>> extraEnv_;
    bool captureErrors_ = false;
    static TMainForm* layout_;
    Pointer pointer_;
    QProcess program_;
    QRect window_;
};

TMainForm* WaylandE2E::layout_ = nullptr;

TEST_F(WaylandE2E, TheWindowSaysItCannotFollowThePointerAndShowsNoColour)
{
    const QImage before = Screenshot();
    // Over the coloured desktop, well away from the window.
    const QPoint spot(60, 300);
    const QRgb desktop = before.pixel(spot);
    ASSERT_TRUE(pointer_.Do(QString("move %1 %2").arg(spot.x()).arg(spot.y())));
    QTest::qWait(300);
    const QImage screen = Screenshot();

    // The swatch shows the window's own colour, not white, not black, not
    // the colour under the pointer.
    const QRect swatch = OnScreen(layout_->MagPnl).adjusted(6, 6, -6, -6);
    const QRgb back = screen.pixel(window_.topLeft() + QPoint(2, 300));
    for (int y = swatch.top(); y <= swatch.bottom(); y += 5)
        for (int x = swatch.left(); x <= swatch.right(); x += 5)
            ASSERT_EQ(screen.pixel(x, y), back) << "swatch at " << x << "," << y << " shows " << Hex(screen.pixel(x, y)).toStdString();
    EXPECT_NE(back & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_NE(back & 0xFFFFFF, 0u);
    EXPECT_NE(back, desktop);
    // The zoom keeps its black panel.
    const QRect zoom = OnScreen(layout_->Panel2).adjusted(4, 4, -4, -4);
    EXPECT_EQ(screen.pixel(zoom.center()) & 0xFFFFFF, 0u);
    // The info line carries the message, drawn as the window draws it.
    const QImage said = screen.copy(OnScreen(layout_->LabelNetscapeColor));
    const QImage expected = layout_->LabelNetscapeColor->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(said, expected) << "the info line does not show the message";
    // Nothing was read, so nothing is copied.
    EXPECT_EQ(CopyBy(layout_->CustomItem6), QString());
}

TEST_F(WaylandE2E, APickThroughTheDesktopsPickerPutsTheClickedColourIntoTheEditor)
{
    const QImage before = Screenshot();
    const QPoint spot(100, 200);
    const QRgb colour = before.pixel(spot);
    ASSERT_TRUE(OpenDesktopPicker()) << "the desktop's picker did not come up";
    ASSERT_TRUE(pointer_.Click(spot));
    ASSERT_TRUE(DesktopPickerGone());
    const TColor P = RGBColor(qRed(colour), qGreen(colour), qBlue(colour));
    // The swatch shows the picked colour; the editor's gradient bars run
    // through it.
    const QRect swatch = OnScreen(layout_->MagPnl);
    ASSERT_TRUE(WaitUntil([&] { return Screenshot().pixel(swatch.center()) == colour; }))
        << "the swatch does not show " << Hex(colour).toStdString();
    const QImage screen = Screenshot();
    const QRect red = OnScreen(layout_->RedBox), green = OnScreen(layout_->GreenBox), blue = OnScreen(layout_->BlueBox);
    EXPECT_EQ(screen.pixel(red.left(), red.top() + 3), qRgb(0, qGreen(colour), qBlue(colour)));
    EXPECT_EQ(screen.pixel(green.left(), green.top() + 3), qRgb(qRed(colour), 0, qBlue(colour)));
    EXPECT_EQ(screen.pixel(blue.left(), blue.top() + 3), qRgb(qRed(colour), qGreen(colour), 0));
    // The copy commands copy it.
    EXPECT_EQ(CopyBy(layout_->CustomItem4), Hex(colour));
    EXPECT_EQ(CopyBy(layout_->CustomItem6).toStdString(), RGBTripleText(P) + "     ");
}

TEST_F(WaylandE2E, APickerClosedWithoutAClickChangesNoColour)
{
    const QImage before = ShotOfWindow();
    ASSERT_TRUE(OpenDesktopPicker()) << "the desktop's picker did not come up";
    // The user closes the picker (Escape, on a desktop with a keyboard).
    RunTool("pkill", {"-TERM", "-x", "slurp"});
    ASSERT_TRUE(DesktopPickerGone());
    QTest::qWait(300);
    const QImage after = ShotOfWindow();
    for (const QWidget* w : std::initializer_list<const QWidget*>{layout_->MagPnl, layout_->RedBox, layout_->GreenBox,
                                                                   layout_->BlueBox, layout_->HexOutEdit,
                                                                   layout_->EditR, layout_->HexaColorPicker1}) {
        const QRect r(w->mapTo(layout_, QPoint()), w->size());
        EXPECT_EQ(after.copy(r), before.copy(r)) << "changed: the control at " << r.x() << "," << r.y();
    }
    EXPECT_EQ(CopyBy(layout_->CustomItem6), QString());
}

// DISPLAY left over from another session names an X server that is not
// there; the Wayland desktop is.
class WaylandStaleDisplay : public WaylandE2E {
protected:
    void SetUp() override
    {
        for (int n = 987; n < 1100 && display_.isEmpty(); ++n)
            if (!QFile::exists(QString("/tmp/.X11-unix/X%1").arg(n)))
                display_ = QString(":%1").arg(n);
        extraEnv_ = {{"DISPLAY", display_}};
        captureErrors_ = true;
        WaylandE2E::SetUp();
    }
    QString display_;
};

TEST_F(WaylandStaleDisplay, TheProgramStartsOnTheWaylandDisplayAndSaysSo)
{
    // The window is there (SetUp waits for it), as a Wayland window: sway
    // knows it by its application id.
    EXPECT_EQ(program_.state(), QProcess::Running);
    const QString said = QString::fromLocal8Bit(program_.readAllStandardError());
    const QString line = QString("tinquor: cannot reach the X display \"%1\"; using the Wayland display \"%2\"")
                             .arg(display_, qEnvironmentVariable("WAYLAND_DISPLAY"));
    EXPECT_TRUE(said.startsWith(line + "\n")) << said.toStdString();
    EXPECT_EQ(said.count("tinquor:"), 1) << said.toStdString();
    // And it works there: the desktop's picker comes up from its button.
    ASSERT_TRUE(OpenDesktopPicker()) << "the desktop's picker did not come up";
    RunTool("pkill", {"-TERM", "-x", "slurp"});
    EXPECT_TRUE(DesktopPickerGone());
}

// `tinquor --pick` on the same desktop, started as a key binding starts it:
// the desktop's picker opens with no window of the program's, and the colour
// clicked is printed and, with --copy, stays on the clipboard after the
// command has returned.
class WaylandPickCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("SWAYSOCK"))
            GTEST_SKIP() << "runs inside scripts/wayland-session.sh";
        ASSERT_TRUE(pointer_.Start()) << "no pointer tool";
        ASSERT_TRUE(pointer_.Do("move 5 5"));
    }
    void TearDown() override
    {
        RunTool("pkill", {"-TERM", "-x", "slurp"});
        if (command_.state() != QProcess::NotRunning) {
            command_.kill();
            command_.waitForFinished(3000);
        }
    }

    // Starts a shell line (the program is $TINQUOR) in the session's own
    // environment, and waits for the desktop's picker to tint the screen.
    bool StartAndWaitForThePicker(const QString& line)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("QT_QPA_PLATFORM");
        env.insert("TINQUOR", TINQUOR_EXE);
        command_.setProcessEnvironment(env);
        const QPoint spot(100, 100);
        const QRgb untinted = Screenshot().pixel(spot);
        command_.start("bash", {"-c", line});
        if (!command_.waitForStarted(5000))
            return false;
        return WaitUntil([&] { return Screenshot().pixel(spot) != untinted; }, 15000);
    }
    bool Ended(int timeoutMs = 15000)
    {
        if (!WaitUntil([&] { return command_.state() == QProcess::NotRunning; }, timeoutMs))
            return false;
        out_ = QString::fromUtf8(command_.readAllStandardOutput());
        err_ = QString::fromUtf8(command_.readAllStandardError());
        return true;
    }

    Pointer pointer_;
    QProcess command_;
    QString out_, err_;
};

TEST_F(WaylandPickCommand, PicksThroughTheDesktopsPickerAndKeepsTheColourOnTheClipboard)
{
    const QPoint spot(600, 300);
    const QRgb colour = Screenshot().pixel(spot);
    ASSERT_TRUE(StartAndWaitForThePicker("x=$(\"$TINQUOR\" --pick --copy --format hex); s=$?; "
                                         "printf '[%s]' \"$x\"; exit $s"))
        << "the desktop's picker did not come up";
    ASSERT_TRUE(pointer_.Click(spot));
    ASSERT_TRUE(Ended()) << "the command did not return";
    EXPECT_EQ(command_.exitCode(), 0) << err_.toStdString();
    EXPECT_EQ(out_, "[" + Hex(colour).toLower() + "]");
    EXPECT_EQ(err_, "");
    // Read by another client once the command has ended.
    EXPECT_EQ(QString::fromUtf8(RunTool("wl-paste", {"-n"}, 3000)), Hex(colour).toLower());
    // Something else copied: the program's keeper lets go.
    auto keeperRuns = [] {
        return !RunTool("pgrep", {"-f", "-x", QString("%1 --serve-clipboard").arg(TINQUOR_EXE)}).isEmpty();
    };
    ASSERT_TRUE(keeperRuns()) << "no clipboard keeper";
    RunTool("wl-copy", {"--clear"});
    EXPECT_TRUE(WaitUntil([&] { return !keeperRuns(); })) << "the clipboard keeper is still running";
}

TEST_F(WaylandPickCommand, APickerClosedWithoutAClickPrintsNoColour)
{
    ASSERT_TRUE(StartAndWaitForThePicker("exec \"$TINQUOR\" --pick")) << "the desktop's picker did not come up";
    RunTool("pkill", {"-TERM", "-x", "slurp"});
    ASSERT_TRUE(Ended());
    EXPECT_EQ(command_.exitCode(), 1);
    EXPECT_EQ(out_, "");
    // This desktop answers a closed picker as one that gave no colour,
    // which the command says.
    EXPECT_EQ(err_, "tinquor: the desktop's colour picker ended without a colour\n");
}

// The clipboard keeper with a long text on the same desktop, through the
// compositor's data control: a paste that stops reading holds up neither
// other pastes nor the keeper's end.
class WaylandKeeper : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("SWAYSOCK"))
            GTEST_SKIP() << "runs inside scripts/wayland-session.sh";
        // Far more than the pipes between the keeper and a paste hold.
        for (int i = 0; text_.size() < 800 * 1024; ++i)
            text_ += QByteArray::number(i) + ' ';
        ASSERT_TRUE(file_.open());
        ASSERT_EQ(file_.write(text_), text_.size());
        ASSERT_TRUE(file_.flush());
        // The keeper as `--copy` starts it: the text on its input, its word
        // on descriptor 3.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TINQUOR", TINQUOR_EXE);
        keeper_.setProcessEnvironment(env);
        keeper_.start("bash", {"-c", "exec \"$TINQUOR\" --serve-clipboard <\"$1\" 3>&1 >/dev/null 2>&1", "keeper",
                               file_.fileName()});
        ASSERT_TRUE(keeper_.waitForStarted(5000));
        ASSERT_TRUE(WaitUntil([this] { return keeper_.canReadLine(); }, 10000)) << "the keeper said nothing";
        ASSERT_EQ(keeper_.readLine(), "ok\n");
    }
    void TearDown() override
    {
        if (keeper_.state() != QProcess::NotRunning) {
            keeper_.kill();
            keeper_.waitForFinished(3000);
        }
    }

    // The pipes the keeper has open: the ones it writes to pastes.
    QStringList KeepersPipes() const
    {
        QStringList pipes;
        const QString fds = QString("/proc/%1/fd/").arg(keeper_.processId());
        for (const QString& fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            char target[256];
            const ssize_t n = readlink(QFile::encodeName(fds + fd).constData(), target, sizeof target);
            if (n > 0 && QByteArray(target, int(n)).startsWith("pipe:"))
                pipes << QString::fromLatin1(target, int(n));
        }
        return pipes;
    }

    QByteArray text_;
    QTemporaryFile file_;
    QProcess keeper_;
};

// wl-paste whose output nobody reads: it takes what the pipes between it and
// the keeper hold, and then nothing more.
class StalledPaste {
public:
    StalledPaste()
    {
        if (pipe2(out_, O_CLOEXEC) != 0)
            return;
        const int end = out_[1];
        paste_.setChildProcessModifier([end] { dup2(end, STDOUT_FILENO); });
        paste_.start("wl-paste", {"-n"});
        close(out_[1]);
    }
    ~StalledPaste()
    {
        if (out_[0] >= 0)
            close(out_[0]);
        if (paste_.state() != QProcess::NotRunning) {
            paste_.kill();
            paste_.waitForFinished(3000);
        }
    }
    // Whether it has had some of the text: it has asked and been answered.
    bool Served() const
    {
        int waiting = 0;
        return out_[0] >= 0 && ioctl(out_[0], FIONREAD, &waiting) == 0 && waiting > 0;
    }
    // Reads its output to the end, which comes once the keeper has let it
    // go; a null array when it does not come.
    QByteArray ReadToTheEnd(int timeoutMs = 10000)
    {
        QByteArray all("");
        pollfd p{out_[0], POLLIN, 0};
        char buf[65536];
        while (poll(&p, 1, timeoutMs) > 0) {
            const ssize_t n = read(out_[0], buf, sizeof buf);
            if (n <= 0)
                return all;
            all.append(buf, int(n));
        }
        return QByteArray();
    }

private:
    int out_[2] = {-1, -1};
    QProcess paste_;
};

TEST_F(WaylandKeeper, PastesThatStopReadingHoldUpNeitherOtherPastesNorANewCopy)
{
    StalledPaste stalled[2];
    for (StalledPaste& p : stalled)
        ASSERT_TRUE(WaitUntil([&] { return p.Served(); }, 10000)) << "the keeper answers one paste at a time";

    const QByteArray pasted = RunTool("wl-paste", {"-n"}, 15000);
    EXPECT_EQ(pasted.size(), text_.size()) << "another paste did not get the whole text";
    EXPECT_TRUE(pasted == text_);

    RunTool("wl-copy", {"something else"});
    EXPECT_TRUE(WaitUntil([this] { return keeper_.state() == QProcess::NotRunning; }, 20000))
        << "the keeper is still running after something else was copied";
    EXPECT_EQ(RunTool("wl-paste", {"-n"}, 5000), "something else");
    // The stalled pastes have part of the text and their end.
    for (StalledPaste& p : stalled) {
        const QByteArray part = p.ReadToTheEnd();
        EXPECT_FALSE(part.isNull()) << "a stalled paste got no end";
        EXPECT_LT(part.size(), text_.size());
        EXPECT_TRUE(text_.startsWith(part));
    }
}

TEST_F(WaylandKeeper, APasteThatStopsReadingIsLetGoAndTheKeeperGoesOn)
{
    const QStringList before = KeepersPipes();
    StalledPaste stalled;
    ASSERT_TRUE(WaitUntil([&] { return stalled.Served(); }, 10000)) << "the keeper did not answer the paste";
    ASSERT_NE(KeepersPipes(), before) << "the keeper holds no pipe to the paste";

    EXPECT_TRUE(WaitUntil([&] { return KeepersPipes() == before; }, 30000)) << "the keeper still holds the paste";
    EXPECT_EQ(keeper_.state(), QProcess::Running);
    const QByteArray part = stalled.ReadToTheEnd();
    EXPECT_FALSE(part.isNull()) << "the paste got no end";
    EXPECT_LT(part.size(), text_.size());
    EXPECT_TRUE(RunTool("wl-paste", {"-n"}, 15000) == text_) << "the keeper no longer serves the text";
}

} // namespace
