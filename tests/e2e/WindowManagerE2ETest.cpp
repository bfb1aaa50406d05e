// The program under a window manager (openbox), started as a user starts it,
// on an X server of the test's own: the frames it opens are centred on the
// screen, and the About box moves by its own title strip.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

namespace {

class WindowManagerE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("openbox").isEmpty() || QStandardPaths::findExecutable("Xvfb").isEmpty())
            TINQUOR_CANNOT_RUN("openbox or Xvfb is not installed");
        ASSERT_TRUE(home_.isValid());
        for (int n = 140; n < 200 && display_.isEmpty(); ++n)
            if (!QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(n)) && !QFileInfo::exists(QString("/tmp/.X%1-lock").arg(n)))
                display_ = QString(":%1").arg(n);
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert("DISPLAY", display_);
        env_.insert("HOME", home_.path());
        env_.insert("XDG_CONFIG_HOME", home_.path() + "/config");
        env_.insert("QT_QPA_PLATFORM", "xcb");
        env_.remove("QT_SCALE_FACTOR");
        Start(xvfb_, "Xvfb", {display_, "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Tool("xdpyinfo", {}).isNull(); }, 10000));
        Start(wm_, "openbox", {});
        ASSERT_TRUE(QTest::qWaitFor([&] { return Tool("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id"); }, 20000))
            << "openbox did not start";
        Start(program_, TINQUOR_EXE, {});
        main_ = Window("^Tinquor " TINQUOR_VERSION "$");
        ASSERT_FALSE(main_.isEmpty());
    }
    void TearDown() override
    {
        for (QProcess* p : {&program_, &wm_, &xvfb_}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(3000))
                    p->kill();
                p->waitForFinished(3000);
            }
        }
    }

    void Start(QProcess& p, const QString& program, const QStringList& args)
    {
        p.setProcessEnvironment(env_);
        p.setProcessChannelMode(QProcess::ForwardedChannels); // openbox says why it stops on stdout
        p.start(program, args);
        ASSERT_TRUE(p.waitForStarted(5000)) << program.toStdString();
    }

    // A tool run against the test's display; null when it failed.
    QString Tool(const QString& program, const QStringList& args)
    {
        QProcess p;
        p.setProcessEnvironment(env_);
        p.start(program, args);
        if (!p.waitForFinished(10000) || p.exitCode() != 0)
            return QString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // The id of the first window whose name matches, waiting for it to appear.
    QString Window(const QString& name)
    {
        QString id;
        (void)QTest::qWaitFor([&] {
            id = Tool("xdotool", {"search", "--onlyvisible", "--name", name}).section('\n', 0, 0).trimmed();
            return !id.isEmpty();
        }, 10000);
        return id;
    }

    // The window's frame on the screen: its client rectangle and the extents
    // the window manager put around it.
    QRect Frame(const QString& id)
    {
        const QString info = Tool("xwininfo", {"-id", id});
        auto number = [&](const char* label) {
            const auto m = QRegularExpression(QString(label) + R"(:\s+(-?\d+))").match(info);
            return m.hasMatch() ? m.captured(1).toInt() : -1;
        };
        QRect r(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height"));
        const auto m = QRegularExpression(R"(= (\d+), (\d+), (\d+), (\d+))")
                           .match(Tool("xprop", {"-id", id, "_NET_FRAME_EXTENTS"}));
        if (m.hasMatch())
            r.adjust(-m.captured(1).toInt(), -m.captured(3).toInt(), m.captured(2).toInt(), m.captured(4).toInt());
        return r;
    }

    // Waits until the frame has settled in the middle of the 1024 x 768 screen.
    void ExpectCentred(const QString& id)
    {
        const QPoint middle = QRect(0, 0, 1024, 768).center();
        QRect frame;
        (void)QTest::qWaitFor([&] {
            frame = Frame(id);
            return (frame.center() - middle).manhattanLength() <= 1;
        }, 4000);
        EXPECT_LE((frame.center() - middle).manhattanLength(), 1)
            << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    }

    void Input(const QStringList& args) { Tool("xdotool", args); }

    QTemporaryDir home_;
    QString display_;
    QProcessEnvironment env_;
    QProcess xvfb_, wm_, program_;
    QString main_;
};

TEST_F(WindowManagerE2E, MainWindowAndOptionsDialogOpenWithTheirFramesCentred)
{
    ExpectCentred(main_);
    // File, then its first item, "Options...".
    const QRect frame = Frame(main_);
    const QRect client = QRect(QPoint(frame.left() + 1, frame.bottom() - 402), QSize(520, 402));
    Input({"mousemove", "--sync", QString::number(client.left() + 15), QString::number(client.top() + 10), "click", "1"});
    QTest::qWait(300);
    Input({"key", "Down", "key", "Return"});
    const QString options = Window("^Options$");
    ASSERT_FALSE(options.isEmpty());
    ExpectCentred(options);
    Input({"key", "Escape"});
}

TEST_F(WindowManagerE2E, AboutBoxMovesByItsTitleStrip)
{
    // The About box is a window of the program's own drawing, without a
    // frame from the window manager: find it through the menu bar's last item
    // once the main window has settled.
    ExpectCentred(main_);
    const QRect frame = Frame(main_);
    const QPoint client(frame.left() + 1, frame.bottom() - 402);
    Input({"mousemove", "--sync", QString::number(client.x() + 185), QString::number(client.y() + 10), "click", "1"});
    const QString about = Window("^About$");
    ASSERT_FALSE(about.isEmpty());
    ExpectCentred(about);
    const QRect before = Frame(about);
    Input({"mousemove", "--sync", QString::number(before.left() + 60), QString::number(before.top() + 10), "mousedown",
           "1"});
    QTest::qWait(100);
    for (int step = 1; step <= 5; ++step) {
        Input({"mousemove", "--sync", QString::number(before.left() + 60 + 10 * step),
               QString::number(before.top() + 10 + 6 * step)});
        QTest::qWait(50);
    }
    Input({"mouseup", "1"});
    QRect after;
    (void)QTest::qWaitFor([&] {
        after = Frame(about);
        return after.topLeft() == before.topLeft() + QPoint(50, 30);
    }, 3000);
    EXPECT_EQ(after.topLeft(), before.topLeft() + QPoint(50, 30));
    // Its close glyph closes it.
    Input({"mousemove", "--sync", QString::number(after.right() - 13), QString::number(after.top() + 12), "click", "1"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return Tool("xdotool", {"search", "--onlyvisible", "--name", "^About$"}).trimmed().isEmpty(); }, 3000));
}

} // namespace
