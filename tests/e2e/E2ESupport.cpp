/*
 * Runs X11 command-line tools as child processes and keeps serving this process's Qt events while
 * they run, so the windows under test can still answer the server, for example a clipboard
 * request. WindowTest::SetUp points the XDG folders at temporary directories before a test builds
 * its main window. The free helpers turn the tools' text output into points, rectangles and window
 * ids, and fall back to zero or empty values when there is no output. Command keeps a process so a
 * test can start it, act on the screen, and then finish it and collect its status and output.
 */
#include "tests/e2e/E2ESupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include "app/HuelarkMain.h"
#include "platform/ScreenSource.h"

namespace e2e {

// The variables are set before any window exists, so settings, state and palettes written during
// the test go to this test's own temporary folders.
void WindowTest::SetUp()
{
    ASSERT_TRUE(config_.isValid());
    ASSERT_TRUE(state_.isValid());
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    qputenv("XDG_STATE_HOME", state_.path().toLocal8Bit());
    ASSERT_TRUE(data_.isValid());
    qputenv("XDG_DATA_HOME", data_.path().toLocal8Bit());
    platform::SetScreen(nullptr); // the real screen
}

std::unique_ptr<TMainForm> WindowTest::ShowMainWindow(int settleMs)
{
    auto f = std::make_unique<TMainForm>();
    // (20, 20) is in physical pixels; ToLogical turns it into Qt coordinates so the corner lands
    // on that pixel at any scale.
    f->move(platform::ToLogical(QPoint(20, 20)));
    f->show();
    Wait(settleMs);
    return f;
}

// This polls in 5 ms waits with events processed in between, instead of blocking in
// waitForFinished, because a tool reading this process's clipboard only gets an answer from this
// event loop. If the tool fails to start or times out, the result is a null QString, and a tool
// that times out is killed and waited for first.
QString Run(const QString& program, const QStringList& args, int timeoutMs)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(5000))
        return QString();
    QElapsedTimer t;
    t.start();
    while (p.state() != QProcess::NotRunning && t.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        p.waitForFinished(5);
    }
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString ReadClipboard()
{
    return Run("xclip", {"-o", "-selection", "clipboard"});
}

void MovePointer(int x, int y)
{
    // xdotool's --sync waits for a move that never comes when the pointer
    // is already there.
    const QString at = Run("xdotool", {"getmouselocation", "--shell"});
    // The trailing newline stops a partial match, for example X=76 being found inside X=760.
    if (at.contains(QString("X=%1\n").arg(x)) && at.contains(QString("Y=%1\n").arg(y))) {
        Wait(30);
        return;
    }
    Run("xdotool", {"mousemove", "--sync", QString::number(x), QString::number(y)});
    Wait(30);
}

void Click(int button)
{
    Run("xdotool", {"click", QString::number(button)});
    Wait(30);
}

void Key(const QString& keysym)
{
    Run("xdotool", {"key", keysym});
    Wait(30);
}

void Start(const QString& program, const QStringList& args)
{
    QProcess::startDetached(program, args);
}

void Wait(int ms) { QTest::qWait(ms); }

std::unique_ptr<QWidget> ShowSwatch(const QRect& physical, const QColor& colour)
{
    // With the window-manager bypass the window keeps exactly the asked geometry and gets no
    // frame; showing without activating leaves the focus where it was.
    auto w = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                                                     | Qt::X11BypassWindowManagerHint);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
    w->setGeometry(platform::ToLogical(physical));
    w->show();
    (void)QTest::qWaitForWindowExposed(w.get());
    // The extra wait gives the fill time to reach the screen before a test reads its pixels.
    Wait(100);
    return w;
}

QPoint PointerNow()
{
    const QString at = Run("xdotool", {"getmouselocation", "--shell"});
    // A missing field captures an empty string, and toInt turns that into 0, so no output gives
    // (0, 0).
    const auto x = QRegularExpression(R"(X=(-?\d+))").match(at);
    const auto y = QRegularExpression(R"(Y=(-?\d+))").match(at);
    return QPoint(x.captured(1).toInt(), y.captured(1).toInt());
}

QRect ServerGeometry(quint64 window)
{
    if (window == 0)
        return QRect();
    const QString info = Run("xwininfo", {"-id", QString::number(window)});
    // A missing label gives -1; a Width that is missing or 0 makes the whole result an empty
    // rectangle.
    auto number = [&](const char* label) {
        const auto m = QRegularExpression(QString(label) + R"(:\s+(-?\d+))").match(info);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    if (number("Width") <= 0)
        return QRect();
    return QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                 number("Height"));
}

quint64 FindWindow(const QString& name)
{
    const QString found = Run("xdotool", {"search", "--onlyvisible", "--name", name});
    // xdotool prints one id per line and the first is taken; with no output, value(0) is empty and
    // converts to 0.
    return found.split('\n', Qt::SkipEmptyParts).value(0).toULongLong();
}

Command::~Command()
{
    // A process that is still running is killed and given up to 3 s to end before its QProcess is
    // destroyed.
    if (Running()) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

bool Command::Start(const QString& program, const QStringList& args, const QStringList& extra)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Each entry is split at its first '=', so "A=b=c" sets A to "b=c".
    for (const QString& e : extra)
        env.insert(e.section('=', 0, 0), e.section('=', 1));
    process_.setProcessEnvironment(env);
    process_.start(program, args);
    return process_.waitForStarted(5000);
}

bool Command::Finish(int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (Running() && t.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        process_.waitForFinished(5);
    }
    if (Running())
        return false;
    // When the program never started, this returns true with status still -1 and both outputs
    // empty.
    if (process_.error() == QProcess::FailedToStart)
        return true;
    // A crash records -1 instead of an exit code.
    status = process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    out = QString::fromUtf8(process_.readAllStandardOutput());
    err = QString::fromUtf8(process_.readAllStandardError());
    return true;
}

// The anchors make only a window named exactly that match.
QRect LoupeOnScreen() { return ServerGeometry(FindWindow("^Tinquor loupe$")); }

} // namespace e2e
