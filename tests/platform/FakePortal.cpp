/*
 * Implements the fake screen cast portal's D-Bus side. Each method slot records its name in calls,
 * checks the session path it is given, and passes the request to Answer. Answer registers
 * requestObject at the request path and then does one of three things with the Response signal:
 * schedules it on the event loop, keeps it in held_ for SendHeld, or keeps it and also withholds
 * the method reply. CreateSession must come first because it sets session, which SelectSources and
 * Start compare against and CloseSession signals on. Streams travel as (node, props) structures,
 * so RegisterFakeStream must run before any stream is sent.
 */
#include "tests/platform/FakePortal.h"

#include <QDBusMetaType>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

namespace testsupport {

// Writes a stream as one D-Bus structure, node first and then props, in the same order operator>>
// reads them back.
QDBusArgument& operator<<(QDBusArgument& a, const FakeStream& s)
{
    a.beginStructure();
    a << s.node << s.props;
    a.endStructure();
    return a;
}

const QDBusArgument& operator>>(const QDBusArgument& a, FakeStream& s)
{
    a.beginStructure();
    a >> s.node >> s.props;
    a.endStructure();
    return a;
}

namespace {

// Builds a D-Bus structure of two ints inside a QVariant, for the position and size stream
// properties; for example, Pair(1920, 0) is the second default monitor's position.
QVariant Pair(int a, int b)
{
    QDBusArgument arg;
    arg.beginStructure();
    arg << a << b;
    arg.endStructure();
    return QVariant::fromValue(arg);
}

// Turns the caller's unique bus name into the path element used in request and session paths: it
// drops the first character and replaces dots with underscores, so ":1.42" becomes "1_42".
QString Sender(const QDBusMessage& m)
{
    QString s = m.service().mid(1);
    return s.replace('.', '_');
}

} // namespace

FakeStream MonitorStream(uint node, int x, int y, int width, int height)
{
    // source_type is written as an unsigned literal so that it marshals as a D-Bus uint rather
    // than an int.
    return {node, {{"position", Pair(x, y)}, {"size", Pair(width, height)}, {"source_type", 1u}}};
}

FakeStream MonitorStream(uint node, QRect r) { return MonitorStream(node, r.x(), r.y(), r.width(), r.height()); }

// Both the single stream and the list are registered, because Start sends a QList<FakeStream>
// under "streams".
void RegisterFakeStream()
{
    qDBusRegisterMetaType<FakeStream>();
    qDBusRegisterMetaType<QList<FakeStream>>();
}

QDBusObjectPath FakeCastPortal::CreateSession(const QVariantMap& options, const QDBusMessage& message)
{
    calls << "CreateSession";
    // The session path is built from the caller's name and its session_handle_token; a missing
    // token gives an empty last path element.
    session = QString("/org/freedesktop/portal/desktop/session/%1/%2")
                  .arg(Sender(message), options.value("session_handle_token").toString());
    // The session object is exported at the session path so that the program's Close call on it
    // reaches FakeSession and is recorded.
    bus_.registerObject(session, &sessionObject, QDBusConnection::ExportAllSlots);
    // session_handle in the results is the path the program must use in its later calls.
    return Answer("CreateSession", createMode, message, options, createAnswer, {{"session_handle", session}});
}

QDBusObjectPath FakeCastPortal::SelectSources(const QDBusObjectPath& s, const QVariantMap& options,
                                              const QDBusMessage& message)
{
    calls << "SelectSources";
    // The options are kept whole so that tests can check what the program asked to select.
    selectOptions = options;
    EXPECT_EQ(s.path(), session);
    return Answer("SelectSources", selectMode, message, options, selectAnswer, {});
}

QDBusObjectPath FakeCastPortal::Start(const QDBusObjectPath& s, const QString& parent, const QVariantMap& options,
                                      const QDBusMessage& message)
{
    calls << "Start";
    parentSeen = parent;
    EXPECT_EQ(s.path(), session);
    // Streams always go out as the "streams" result. restore_token is added only when newToken is
    // valid, so setting newToken to an empty QVariant leaves the key out.
    QVariantMap results{{"streams", QVariant::fromValue(streams)}};
    if (newToken.isValid())
        results.insert("restore_token", newToken);
    return Answer("Start", startMode, message, options, startAnswer, results);
}

QDBusUnixFileDescriptor FakeCastPortal::OpenPipeWireRemote(const QDBusObjectPath&, const QVariantMap&,
                                                           const QDBusMessage& message)
{
    calls << "OpenPipeWireRemote";
    // With NoReply the method reply is delayed and never sent, so the caller's call stays
    // unanswered and the returned value is dropped.
    if (openMode == Mode::NoReply) {
        message.setDelayedReply(true);
        return {};
    }
    int fd = -1;
    // Without a remote callback, the read end of a fresh pipe is handed out and its write end is
    // closed at once.
    if (remote) {
        fd = remote();
    } else {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        close(fds[1]);
        fd = fds[0];
    }
    // QDBusUnixFileDescriptor keeps its own duplicate of the descriptor, so the local one can be
    // closed straight away.
    QDBusUnixFileDescriptor handed(fd);
    close(fd);
    return handed;
}

void FakeCastPortal::SendHeld(const QString& step)
{
    // A step with nothing held fails the test and returns here. A sent answer is erased, so each
    // held Response goes out once.
    const auto it = held_.find(step);
    ASSERT_NE(it, held_.end()) << step.toStdString() << " holds no answer";
    QDBusMessage signal = QDBusMessage::createSignal(it->second.path, "org.freedesktop.portal.Request", "Response");
    signal << it->second.response << it->second.results;
    bus_.send(signal);
    held_.erase(it);
}

void FakeCastPortal::CloseSession()
{
    // Closed is signalled with an empty details map on the current session path, which is only set
    // once CreateSession has run.
    QDBusMessage closed = QDBusMessage::createSignal(session, "org.freedesktop.portal.Session", "Closed");
    closed << QVariantMap();
    bus_.send(closed);
}

QDBusObjectPath FakeCastPortal::Answer(const QString& step, Mode mode, const QDBusMessage& message,
                                       const QVariantMap& options, uint response, const QVariantMap& results)
{
    // The request path follows the same pattern as the session path, but uses the call's
    // handle_token.
    const QString path = QString("/org/freedesktop/portal/desktop/request/%1/%2")
                             .arg(Sender(message), options.value("handle_token").toString());
    // requestObject is registered at every request path, so a Close on any request is recorded
    // against that request's path.
    bus_.registerObject(path, &requestObject, QDBusConnection::ExportAllSlots);
    switch (mode) {
    case Mode::AtOnce:
        // The zero timer defers the Response to the event loop, so the method reply carrying the
        // request path reaches the caller before the signal does.
        QTimer::singleShot(0, this, [this, path, response, results] {
            QDBusMessage signal = QDBusMessage::createSignal(path, "org.freedesktop.portal.Request", "Response");
            signal << response << results;
            bus_.send(signal);
        });
        break;
    case Mode::Held:
        held_[step] = {path, response, results};
        break;
    case Mode::NoReply:
        // NoReply keeps the Response as well, so SendHeld can still send it later, and it also
        // delays the method reply, which is never sent.
        held_[step] = {path, response, results};
        message.setDelayedReply(true);
        break;
    }
    return QDBusObjectPath(path);
}

} // namespace testsupport
