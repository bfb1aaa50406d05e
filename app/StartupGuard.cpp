/*
 * Holds back Qt's messages while the application object is made, and turns a fatal one into a
 * single line and an exit. A QtMessageHandler is a bare function, so the guard and Hold share this
 * file's globals. The constructor resets them and installs Hold. The destructor restores the
 * handler it replaced and prints what was held, in order, so one guard should stand at a time.
 */
#include "app/StartupGuard.h"
#include "app/ExitStatus.h"
#include "app/StandardStreams.h"
#include "platform/ScreenSource.h"
#include "platform/Translation.h"

#include <QRegularExpression>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

using translation::Tr;

namespace {

QtMessageHandler previous = nullptr;
QStringList held;  // what Qt said while the application was being made
QString failFormat; // the line a command says, why in %1
int failStatus = exit_status::kFailed;

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        held << qFormatLogMessage(type, context, message);
        return;
    }
    held << message;
    // The line names the display asked for, which is the user's text.
    const QString line = StartupGuard::FailureLine(held).mid(QStringLiteral("tinquor: ").size());
    streams::Say(failFormat.arg(line).toStdString());
    // No abort and no core file: nothing went wrong inside the program.
    std::_Exit(failStatus);
}

} // namespace

StartupGuard::StartupGuard() : StartupGuard(QStringLiteral("%1"), exit_status::kFailed) {}

StartupGuard::StartupGuard(const QString& format, int status)
{
    held.clear();
    failFormat = format;
    failStatus = status;
    previous = qInstallMessageHandler(Hold);
}

StartupGuard::~StartupGuard()
{
    qInstallMessageHandler(previous);
    for (const QString& m : std::as_const(held)) {
        const QByteArray text = m.toLocal8Bit();
        std::fprintf(stderr, "%s\n", text.constData());
    }
    held.clear();
}

QString StartupGuard::FailureLine(const QStringList& said)
{
    static const QRegularExpression plugin(QStringLiteral("Could not (load|find) the Qt platform plugin \"([^\"]*)\""));
    QStringList reasons;
    for (const QString& m : said) {
        const auto match = plugin.match(m);
        if (!match.hasMatch())
            continue;
        const QString name = match.captured(2);
        // "find" is taken as the plugin not being installed. "load" means it was found but could
        // not start, and the reason then depends on the platform. For xcb with DISPLAY=":1", the
        // line reads cannot reach the X display ":1".
        if (match.captured(1) == QLatin1String("find")) {
            reasons << Tr("Startup", "Qt's platform plugin \"%1\" is not installed").arg(name);
        } else if (name == QLatin1String("xcb")) {
            const QString display = qEnvironmentVariable("DISPLAY");
            if (display.isEmpty() && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
                reasons << Tr("Startup", "no display is set (DISPLAY and WAYLAND_DISPLAY are empty)");
            else if (display.isEmpty())
                reasons << Tr("Startup", "no X display is set (DISPLAY is empty)");
            else
                reasons << Tr("Startup", "cannot reach the X display \"%1\"").arg(display);
        } else if (name == QLatin1String("wayland")) {
            reasons << Tr("Startup", "cannot reach the Wayland display \"%1\"").arg(platform::WaylandDisplayName());
        } else {
            reasons << Tr("Startup", "the Qt platform \"%1\" could not start").arg(name);
        }
    }
    if (reasons.isEmpty())
        reasons << Tr("Startup", "no display could be opened");
    // Several messages naming the same plugin give one reason.
    reasons.removeDuplicates();
    return QStringLiteral("tinquor: ") + reasons.join(QStringLiteral("; "));
}
