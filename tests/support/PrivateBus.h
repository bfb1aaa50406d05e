#pragma once
// A D-Bus session bus of the test's own (a dbus-daemon that starts nothing
// by itself), for a portal of the test's making and the program's side of
// it, each on a connection of its own.
#include <QDBusConnection>
#include <QString>

#include <memory>

class QProcess;
class QTemporaryDir;

namespace testsupport {

class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Empty when the bus could not be started; Why() says what failed.
    const QString& Address() const { return address_; }
    const QString& Why() const { return why_; }
    // A new connection to the bus under a name of the test's choosing.
    QDBusConnection Connect(const QString& name);

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QProcess> daemon_;
    QString address_;
    QString why_;
};

} // namespace testsupport
