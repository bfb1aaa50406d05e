#include "tests/e2e/E2ESupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include "app/HuelarkMain.h"
#include "platform/ScreenSource.h"

namespace e2e {

void WindowTest::SetUp()
{
    ASSERT_TRUE(config_.isValid());
    ASSERT_TRUE(state_.isValid());
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    qputenv("XDG_STATE_HOME", state_.path().toLocal8Bit());
    platform::SetScreen(nullptr); // the real screen
}

std::unique_ptr<TMainForm> WindowTest::ShowMainWindow(int settleMs)
{
    auto f = std::make_unique<TMainForm>();
    f->move(platform::ToLogical(QPoint(20, 20)));
    f->show();
    Wait(settleMs);
    return f;
}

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
    Wait(100);
    return w;
}

} // namespace e2e
