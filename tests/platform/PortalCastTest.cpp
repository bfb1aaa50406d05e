// The screen cast through the portal, against a portal of the test's own on
// a private bus: what is asked at each step, what the answers become, the
// restore token kept between runs, and the end of a cast by the desktop.
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <optional>

#include "platform/PortalCast.h"
#include "tests/support/PrivateBus.h"

namespace {

struct FakeStream {
    uint node = 0;
    QVariantMap props;
};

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

} // namespace

Q_DECLARE_METATYPE(FakeStream)

namespace {

QVariant Pair(int a, int b)
{
    QDBusArgument arg;
    arg.beginStructure();
    arg << a << b;
    arg.endStructure();
    return QVariant::fromValue(arg);
}

FakeStream Monitor(uint node, QRect r)
{
    return {node, {{"position", Pair(r.x(), r.y())}, {"size", Pair(r.width(), r.height())}, {"source_type", 1u}}};
}

const char* const kPath = "/org/freedesktop/portal/desktop";

// The session object's own interface: Close.
class FakeSession : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Session")
public:
    int closes = 0;
public slots:
    void Close() { ++closes; }
};

class FakeCastPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.ScreenCast")
    Q_PROPERTY(uint AvailableSourceTypes MEMBER sourceTypes)
    Q_PROPERTY(uint AvailableCursorModes MEMBER cursorModes)
    Q_PROPERTY(uint version MEMBER version)
public:
    explicit FakeCastPortal(QDBusConnection bus) : bus_(bus) {}

    uint sourceTypes = 7;
    uint cursorModes = 7;
    uint version = 4;
    // The answer to each step; Start's results.
    uint createAnswer = 0, selectAnswer = 0, startAnswer = 0;
    QList<FakeStream> streams{Monitor(40, QRect(0, 0, 1920, 1080)), Monitor(41, QRect(1920, 0, 1280, 1024))};
    QString newToken = "token-1";

    FakeSession sessionObject;
    QStringList calls;
    QVariantMap selectOptions;
    QString parentSeen;
    QString session;

public slots:
    QDBusObjectPath CreateSession(const QVariantMap& options, const QDBusMessage& message)
    {
        calls << "CreateSession";
        session = QString("/org/freedesktop/portal/desktop/session/%1/%2")
                      .arg(Sender(message), options.value("session_handle_token").toString());
        bus_.registerObject(session, &sessionObject, QDBusConnection::ExportAllSlots);
        return Answer(message, options, createAnswer, {{"session_handle", session}});
    }
    QDBusObjectPath SelectSources(const QDBusObjectPath& s, const QVariantMap& options, const QDBusMessage& message)
    {
        calls << "SelectSources";
        selectOptions = options;
        EXPECT_EQ(s.path(), session);
        return Answer(message, options, selectAnswer, {});
    }
    QDBusObjectPath Start(const QDBusObjectPath& s, const QString& parent, const QVariantMap& options,
                          const QDBusMessage& message)
    {
        calls << "Start";
        parentSeen = parent;
        EXPECT_EQ(s.path(), session);
        QVariantMap results{{"streams", QVariant::fromValue(streams)}};
        if (!newToken.isEmpty())
            results.insert("restore_token", newToken);
        return Answer(message, options, startAnswer, results);
    }
    QDBusUnixFileDescriptor OpenPipeWireRemote(const QDBusObjectPath&, const QVariantMap&)
    {
        calls << "OpenPipeWireRemote";
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        QDBusUnixFileDescriptor fd(fds[0]);
        close(fds[0]);
        close(fds[1]);
        return fd;
    }

    // The desktop ends the session (the user stops sharing).
    void CloseSession()
    {
        QDBusMessage closed = QDBusMessage::createSignal(session, "org.freedesktop.portal.Session", "Closed");
        closed << QVariantMap();
        bus_.send(closed);
    }

private:
    static QString Sender(const QDBusMessage& m)
    {
        QString s = m.service().mid(1);
        return s.replace('.', '_');
    }
    QDBusObjectPath Answer(const QDBusMessage& message, const QVariantMap& options, uint response,
                           const QVariantMap& results)
    {
        const QString path = QString("/org/freedesktop/portal/desktop/request/%1/%2")
                                 .arg(Sender(message), options.value("handle_token").toString());
        QTimer::singleShot(0, this, [this, path, response, results] {
            QDBusMessage signal = QDBusMessage::createSignal(path, "org.freedesktop.portal.Request", "Response");
            signal << response << results;
            bus_.send(signal);
        });
        return QDBusObjectPath(path);
    }

    QDBusConnection bus_;
};

class PortalCastTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        qDBusRegisterMetaType<FakeStream>();
        qDBusRegisterMetaType<QList<FakeStream>>();
        bus_ = new testsupport::PrivateBus;
    }
    static void TearDownTestSuite()
    {
        delete bus_;
        bus_ = nullptr;
    }

    void SetUp() override
    {
        ASSERT_FALSE(bus_->Address().isEmpty()) << bus_->Why().toStdString();
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
        static int n = 0;
        serviceName_ = QString("cast-portal-%1").arg(++n);
        clientName_ = QString("cast-client-%1").arg(n);
        service_ = std::make_unique<QDBusConnection>(bus_->Connect(serviceName_));
        client_ = std::make_unique<QDBusConnection>(bus_->Connect(clientName_));
        portal_ = std::make_unique<FakeCastPortal>(*service_);
        cast_ = std::make_unique<platform::ScreenCastPortal>(*client_);
    }
    void TearDown() override
    {
        cast_.reset();
        service_->unregisterService("org.freedesktop.portal.Desktop");
        portal_.reset();
        service_.reset();
        client_.reset();
        QDBusConnection::disconnectFromBus(serviceName_);
        QDBusConnection::disconnectFromBus(clientName_);
    }

    void StartPortal()
    {
        ASSERT_TRUE(service_->registerObject(kPath, portal_.get(),
                                             QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
        ASSERT_TRUE(service_->registerService("org.freedesktop.portal.Desktop"));
    }

    struct Outcome {
        platform::ScreenCastPortal::Result result;
        platform::CastGrant grant;
        QString why;
    };
    std::optional<Outcome> Start()
    {
        std::optional<Outcome> outcome;
        cast_->Start("x11:1e00003", [&](platform::ScreenCastPortal::Result r, const platform::CastGrant& g,
                                        const QString& why) { outcome = Outcome{r, g, why}; });
        QTest::qWaitFor([&] { return outcome.has_value(); }, 15000);
        if (outcome && outcome->grant.pipeWireFd >= 0)
            fds_.push_back(outcome->grant.pipeWireFd);
        return outcome;
    }

    QString StoredToken()
    {
        QFile f(platform::ScreenCastPortal::TokenFile());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }

    ~PortalCastTest() override
    {
        for (int fd : fds_)
            close(fd);
    }

    static testsupport::PrivateBus* bus_;
    QTemporaryDir config_;
    QString serviceName_, clientName_;
    std::unique_ptr<QDBusConnection> service_, client_;
    std::unique_ptr<FakeCastPortal> portal_;
    std::unique_ptr<platform::ScreenCastPortal> cast_;
    std::vector<int> fds_;
};

testsupport::PrivateBus* PortalCastTest::bus_ = nullptr;

TEST_F(PortalCastTest, CastsEveryMonitorWithThePointerAndKeepsTheTokenForTheNextRun)
{
    StartPortal();
    auto first = Start();
    ASSERT_TRUE(first);
    ASSERT_EQ(first->result, platform::ScreenCastPortal::Result::Started) << first->why.toStdString();
    EXPECT_EQ(portal_->calls, QStringList({"CreateSession", "SelectSources", "Start", "OpenPipeWireRemote"}));
    EXPECT_EQ(portal_->selectOptions.value("types").toUInt(), 1u) << "monitors";
    EXPECT_TRUE(portal_->selectOptions.value("multiple").toBool());
    EXPECT_EQ(portal_->selectOptions.value("cursor_mode").toUInt(), 4u) << "the pointer as metadata";
    EXPECT_EQ(portal_->selectOptions.value("persist_mode").toUInt(), 2u);
    EXPECT_FALSE(portal_->selectOptions.contains("restore_token")) << "nothing to restore on the first run";
    EXPECT_EQ(portal_->parentSeen, "x11:1e00003");
    ASSERT_EQ(first->grant.streams.size(), 2u);
    EXPECT_EQ(first->grant.streams[0].node, 40u);
    EXPECT_EQ(first->grant.streams[0].rect, QRect(0, 0, 1920, 1080));
    EXPECT_EQ(first->grant.streams[1].node, 41u);
    EXPECT_EQ(first->grant.streams[1].rect, QRect(1920, 0, 1280, 1024));
    EXPECT_NE(fcntl(first->grant.pipeWireFd, F_GETFD), -1) << "the descriptor is the receiver's own";
    EXPECT_EQ(StoredToken(), "token-1");

    // The next run (a new session) hands the token back and keeps the new one.
    const QString firstSession = portal_->session;
    cast_->Stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return portal_->sessionObject.closes == 1; }, 5000)) << "stopping closes the session";
    service_->unregisterObject(firstSession);
    portal_->calls.clear();
    portal_->newToken = "token-2";
    auto second = Start();
    ASSERT_TRUE(second);
    ASSERT_EQ(second->result, platform::ScreenCastPortal::Result::Started) << second->why.toStdString();
    EXPECT_EQ(portal_->selectOptions.value("restore_token").toString(), "token-1");
    EXPECT_EQ(StoredToken(), "token-2");
}

TEST_F(PortalCastTest, RefusalsAndFailuresStartNothing)
{
    struct Case {
        const char* name;
        std::function<void(FakeCastPortal&)> arrange;
        platform::ScreenCastPortal::Result result;
        QStringList calls;
    };
    const Case cases[] = {
        {"the user says no", [](FakeCastPortal& p) { p.startAnswer = 1; }, platform::ScreenCastPortal::Result::Refused,
         {"CreateSession", "SelectSources", "Start"}},
        {"choosing the monitors fails", [](FakeCastPortal& p) { p.selectAnswer = 2; },
         platform::ScreenCastPortal::Result::Failed, {"CreateSession", "SelectSources"}},
        {"no pointer metadata: nothing is asked of the user",
         [](FakeCastPortal& p) { p.cursorModes = 3; }, platform::ScreenCastPortal::Result::Failed, {}},
        {"no monitors to cast", [](FakeCastPortal& p) { p.sourceTypes = 2; },
         platform::ScreenCastPortal::Result::Failed, {}},
        {"a cast without streams", [](FakeCastPortal& p) { p.streams.clear(); },
         platform::ScreenCastPortal::Result::Failed, {"CreateSession", "SelectSources", "Start"}},
    };
    StartPortal();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeCastPortal fresh(*service_);
        service_->unregisterObject(kPath);
        ASSERT_TRUE(service_->registerObject(kPath, &fresh,
                                             QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
        c.arrange(fresh);
        const auto outcome = Start();
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->result, c.result);
        EXPECT_EQ(outcome->grant.pipeWireFd, -1);
        EXPECT_FALSE(outcome->why.isEmpty());
        EXPECT_EQ(fresh.calls, c.calls);
        // A session that was opened is closed again, so the desktop shows no
        // sharing left behind.
        QTest::qWait(100);
        EXPECT_EQ(fresh.sessionObject.closes, fresh.calls.isEmpty() ? 0 : 1);
        service_->unregisterObject(fresh.session);
        service_->unregisterObject(kPath);
    }
    EXPECT_EQ(StoredToken(), QString()) << "no cast, no token";
}

TEST_F(PortalCastTest, WithoutThePortalItSaysSo)
{
    const auto outcome = Start();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->result, platform::ScreenCastPortal::Result::Failed);
    EXPECT_EQ(outcome->why, "no desktop portal answers");
}

TEST_F(PortalCastTest, TheDesktopEndingTheCastIsTold)
{
    StartPortal();
    QStringList closedWith;
    cast_->Closed = [&](const QString& why) { closedWith << why; };
    const auto outcome = Start();
    ASSERT_TRUE(outcome);
    ASSERT_EQ(outcome->result, platform::ScreenCastPortal::Result::Started);
    portal_->CloseSession();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !closedWith.isEmpty(); }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(closedWith, QStringList({"the desktop ended the screen cast"}));
}

} // namespace

#include "PortalCastTest.moc"
