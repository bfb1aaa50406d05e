#pragma once
// A screen cast portal of the test's own (org.freedesktop.portal.ScreenCast
// on the portal's object), for a private bus: what each step is asked, how
// and whether it answers (at once, never, or only when the test says), the
// streams and restore token it hands out, and which requests and sessions
// the program closes.
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDBusVirtualObject>
#include <QObject>
#include <QRect>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include "tests/support/PrivateBus.h"

#include <functional>
#include <map>
#include <memory>

namespace testsupport {

inline const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");

struct FakeStream {
    uint node = 0;
    QVariantMap props;
};

QDBusArgument& operator<<(QDBusArgument& a, const FakeStream& s);
const QDBusArgument& operator>>(const QDBusArgument& a, FakeStream& s);

// A stream of a monitor at r, as the portal describes it.
FakeStream MonitorStream(uint node, QRect r);
// The same with any numbers, sensible or not.
FakeStream MonitorStream(uint node, int x, int y, int width, int height);

// Registers FakeStream with Qt's D-Bus types; once, before the first use.
void RegisterFakeStream();

// A suite whose tests talk to portals of their own on one private session
// bus, started for the suite.
class PrivateBusSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterFakeStream();
        bus_ = new PrivateBus;
    }
    static void TearDownTestSuite()
    {
        delete bus_;
        bus_ = nullptr;
    }
    static inline PrivateBus* bus_ = nullptr;
};

// A session's own interface: Close, counted by path.
class FakeSession : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Session")
public:
    QStringList closed;
public slots:
    void Close(const QDBusMessage& message) { closed << message.path(); }
};

// A request's own interface: Close, which takes its dialog down.
class FakeRequests : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")
public:
    QStringList closed;
public slots:
    void Close(const QDBusMessage& message) { closed << message.path(); }
};

class FakeCastPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.ScreenCast")
    Q_PROPERTY(uint AvailableSourceTypes MEMBER sourceTypes)
    Q_PROPERTY(uint AvailableCursorModes MEMBER cursorModes)
    Q_PROPERTY(uint version MEMBER version)
public:
    // How a step answers: its Response at once; never (the call returns
    // the request, the Response is held back until SendHeld); or not even
    // the call's own reply.
    enum class Mode { AtOnce, Held, NoReply };

    explicit FakeCastPortal(QDBusConnection bus) : bus_(bus) {}

    uint sourceTypes = 7;
    uint cursorModes = 7;
    uint version = 4;
    // The answer to each step (0 yes, 1 cancelled, 2 failed) and how it comes.
    uint createAnswer = 0, selectAnswer = 0, startAnswer = 0;
    Mode createMode = Mode::AtOnce, selectMode = Mode::AtOnce, startMode = Mode::AtOnce, openMode = Mode::AtOnce;
    QList<FakeStream> streams{MonitorStream(40, QRect(0, 0, 1920, 1080)), MonitorStream(41, QRect(1920, 0, 1280, 1024))};
    // What Start hands back as restore_token; none when invalid.
    QVariant newToken = QStringLiteral("token-1");
    // The PipeWire connection OpenPipeWireRemote hands out (the portal
    // closes its own copy); by default one end of a pipe.
    std::function<int()> remote;

    FakeSession sessionObject;
    FakeRequests requestObject;
    QStringList calls;
    QVariantMap selectOptions;
    QString parentSeen;
    QString session;

    // Sends the Response held back for a step ("CreateSession", ...).
    void SendHeld(const QString& step);
    // The desktop ends the session (the user stops sharing).
    void CloseSession();

public slots:
    QDBusObjectPath CreateSession(const QVariantMap& options, const QDBusMessage& message);
    QDBusObjectPath SelectSources(const QDBusObjectPath& s, const QVariantMap& options, const QDBusMessage& message);
    QDBusObjectPath Start(const QDBusObjectPath& s, const QString& parent, const QVariantMap& options,
                          const QDBusMessage& message);
    QDBusUnixFileDescriptor OpenPipeWireRemote(const QDBusObjectPath& s, const QVariantMap& options,
                                               const QDBusMessage& message);

private:
    struct Held {
        QString path;
        uint response = 0;
        QVariantMap results;
    };
    QDBusObjectPath Answer(const QString& step, Mode mode, const QDBusMessage& message, const QVariantMap& options,
                           uint response, const QVariantMap& results);

    QDBusConnection bus_;
    std::map<QString, Held> held_;
};

// A portal that takes every call and never answers any, not even the
// question what it offers.
class SilentPortal : public QDBusVirtualObject {
    Q_OBJECT
public:
    QStringList calls;
    QString introspect(const QString&) const override { return QString(); }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override
    {
        calls << message.member();
        return true;
    }
};

} // namespace testsupport

Q_DECLARE_METATYPE(testsupport::FakeStream)
