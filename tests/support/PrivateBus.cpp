/*
 * Runs a private dbus-daemon from a config written into a temporary directory, listening on a
 * socket there and allowing any send, eavesdrop and name ownership. The constructor records the
 * first failure in why_ and leaves address_ empty.
 */
#include "tests/support/PrivateBus.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace testsupport {

PrivateBus::PrivateBus() : dir_(std::make_unique<QTemporaryDir>()), daemon_(std::make_unique<QProcess>())
{
    const QString config = dir_->filePath("bus.conf");
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly)) {
        why_ = "cannot write " + config;
        return;
    }
    f.write(QString("<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                    "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                    "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>")
                .arg(dir_->path())
                .toUtf8());
    f.close();
    // --print-address=1 makes the daemon write its address as a line on standard output, which
    // readLine takes below.
    daemon_->start("dbus-daemon", {"--config-file=" + config, "--nofork", "--print-address=1"});
    if (!daemon_->waitForStarted(5000)) {
        why_ = "dbus-daemon is not installed";
        return;
    }
    if (!daemon_->waitForReadyRead(5000)) {
        why_ = "dbus-daemon gave no address";
        return;
    }
    address_ = QString::fromUtf8(daemon_->readLine()).trimmed();
}

PrivateBus::~PrivateBus()
{
    // Killed before dir_, which holds the socket, is destroyed, since members go in reverse order.
    daemon_->kill();
    daemon_->waitForFinished(5000);
}

QDBusConnection PrivateBus::Connect(const QString& name) { return QDBusConnection::connectToBus(address_, name); }

} // namespace testsupport
