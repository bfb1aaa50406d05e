// The screen cast through the portal, against a portal of the test's own on
// a private bus: what is asked at each step, what the answers become (and
// the lack of one), the restore token kept between runs, and the end of a
// cast by the desktop.
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iostream>
#include <limits>
#include <optional>

#include "platform/PortalCast.h"
#include "tests/platform/FakePortal.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::FakeCastPortal;
using testsupport::MonitorStream;
// Object path at which each test exports its fake portal; the cast under test is expected to call
// the portal there.
const QString kPath = testsupport::kPortalPath;
using namespace std::chrono_literals;

// Each test gets two fresh connections to the suite's private bus: one that hosts a fake portal
// and one that the code under test talks through, so every call crosses a real bus.
class PortalCastTest : public testsupport::PrivateBusSuite {
protected:

    void SetUp() override
    {
        // An empty address means the private bus never came up; the assertion stops the test and
        // prints the bus's own reason.
        ASSERT_FALSE(bus_->Address().isEmpty()) << bus_->Why().toStdString();
        // TokenFile() is asked for again after every change to this variable, so the token file
        // lands under a temporary folder owned by the fixture and never in the real user's config.
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
        // Connection names are process-wide, so a name reused in a later test would hand back the
        // old connection. The static counter gives the first test "cast-portal-1" and
        // "cast-client-1", the second test "-2", and so on.
        static int n = 0;
        serviceName_ = QString("cast-portal-%1").arg(++n);
        clientName_ = QString("cast-client-%1").arg(n);
        service_ = std::make_unique<QDBusConnection>(bus_->Connect(serviceName_));
        client_ = std::make_unique<QDBusConnection>(bus_->Connect(clientName_));
        // The fake is built here but exported only by StartPortal. A test that skips StartPortal
        // therefore finds no portal on the bus.
        portal_ = std::make_unique<FakeCastPortal>(*service_);
        cast_ = std::make_unique<platform::ScreenCastPortal>(*client_);
    }
    void TearDown() override
    {
        // The cast goes first, while both connections still exist. The well-known name is released
        // before the fake object behind it is destroyed. The named connections are dropped only
        // after the QDBusConnection copies holding them have been reset.
        cast_.reset();
        service_->unregisterService("org.freedesktop.portal.Desktop");
        portal_.reset();
        service_.reset();
        client_.reset();
        QDBusConnection::disconnectFromBus(serviceName_);
        QDBusConnection::disconnectFromBus(clientName_);
    }

    // Exports the fake with its slots and properties, then claims the portal's well-known name. In
    // that order, nothing can reach the name before the object answers at kPath.
    void StartPortal()
    {
        ASSERT_TRUE(service_->registerObject(kPath, portal_.get(),
                                             QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
        ASSERT_TRUE(service_->registerService("org.freedesktop.portal.Desktop"));
    }

    // One answer from Start's callback: the result, the grant (streams and descriptor) and the
    // reason text.
    struct Outcome {
        platform::ScreenCastPortal::Result result;
        platform::CastGrant grant;
        QString why;
    };
    // Starts `cast` (by default the fixture's), waits for its one answer
    // and counts the answers in `answers`.
    std::optional<Outcome> Start(platform::ScreenCastPortal* cast = nullptr, int* answers = nullptr)
    {
        // Both are shared and captured by value, so an answer arriving after this function has
        // returned writes into live objects and not into a dead stack frame.
        auto outcome = std::make_shared<std::optional<Outcome>>();
        auto count = std::make_shared<int>(0);
        (cast ? cast : cast_.get())
            ->Start("x11:1e00003", [outcome, count](platform::ScreenCastPortal::Result r, const platform::CastGrant& g,
                                                    const QString& why) {
                // Every call is counted, so a second answer from a cast that should answer once
                // shows up as a count of 2.
                ++*count;
                *outcome = Outcome{r, g, why};
            });
        // One answer only, however long one waits.
        if (QTest::qWaitFor([&] { return outcome->has_value(); }, 15000))
            QTest::qWait(50);
        // A caller that passes `answers` checks the count itself, usually after provoking late
        // replies. Otherwise exactly one answer is required here; no answer within 15 s counts 0
        // and fails.
        if (answers)
            *answers = *count;
        else
            EXPECT_EQ(*count, 1);
        // A descriptor of -1 means none was granted. Any real descriptor is kept so the destructor
        // closes it, even when a test stops early.
        if (*outcome && (*outcome)->grant.pipeWireFd >= 0)
            fds_.push_back((*outcome)->grant.pipeWireFd);
        // This is empty when no answer came, which is why every caller asserts on it before
        // reading it.
        return *outcome;
    }

    // Trimmed, so the trailing newline the cast may write does not matter. A missing or unreadable
    // file reads as an empty string, which tests compare with QString() for "no token".
    QString StoredToken()
    {
        QFile f(platform::ScreenCastPortal::TokenFile());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }
    // Untrimmed bytes, for checks that the file is byte-for-byte what it was. An unreadable file
    // gives a marker that no expected content equals.
    QByteArray TokenFileBytes()
    {
        QFile f(platform::ScreenCastPortal::TokenFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    }

    // Google Test runs this after TearDown, so the descriptors are closed after the cast and
    // connections are gone.
    ~PortalCastTest() override
    {
        for (int fd : fds_)
            close(fd);
    }

    // The temporary folder is removed with the fixture, taking any token file written during the
    // test with it.
    QTemporaryDir config_;
    QString serviceName_, clientName_;
    std::unique_ptr<QDBusConnection> service_, client_;
    std::unique_ptr<FakeCastPortal> portal_;
    std::unique_ptr<platform::ScreenCastPortal> cast_;
    // Descriptors collected by Start, closed in the destructor.
    std::vector<int> fds_;
};


TEST_F(PortalCastTest, CastsEveryMonitorWithThePointerAndKeepsTheTokenForTheNextRun)
{
    StartPortal();
    auto first = Start();
    ASSERT_TRUE(first);
    ASSERT_EQ(first->result, platform::ScreenCastPortal::Result::Started) << first->why.toStdString();
    // The four portal methods in the order they must come; any extra, missing or reordered call
    // fails.
    EXPECT_EQ(portal_->calls, QStringList({"CreateSession", "SelectSources", "Start", "OpenPipeWireRemote"}));
    EXPECT_EQ(portal_->selectOptions.value("types").toUInt(), 1u) << "monitors";
    EXPECT_TRUE(portal_->selectOptions.value("multiple").toBool());
    EXPECT_EQ(portal_->selectOptions.value("cursor_mode").toUInt(), 4u) << "the pointer as metadata";
    EXPECT_EQ(portal_->selectOptions.value("persist_mode").toUInt(), 2u);
    EXPECT_FALSE(portal_->selectOptions.contains("restore_token")) << "nothing to restore on the first run";
    EXPECT_EQ(portal_->parentSeen, "x11:1e00003");
    // The fake offers two monitors side by side: node 40 at 1920x1080 from the origin, and node 41
    // starting at x 1920, right where the first one ends.
    ASSERT_EQ(first->grant.streams.size(), 2u);
    EXPECT_EQ(first->grant.streams[0].node, 40u);
    EXPECT_EQ(first->grant.streams[0].rect, QRect(0, 0, 1920, 1080));
    EXPECT_EQ(first->grant.streams[1].node, 41u);
    EXPECT_EQ(first->grant.streams[1].rect, QRect(1920, 0, 1280, 1024));
    // F_GETFD returns -1 on a descriptor that is not open in this process, so this shows the
    // granted descriptor is really usable here.
    EXPECT_NE(fcntl(first->grant.pipeWireFd, F_GETFD), -1) << "the descriptor is the receiver's own";
    // "token-1" is what the fake hands out as the new token by default, and the cast must have
    // stored it.
    EXPECT_EQ(StoredToken(), "token-1");

    // The next run (a new session) hands the token back and keeps the new one.
    const QString firstSession = portal_->session;
    // Stop must close the session; the wait holds until the fake has recorded exactly one close.
    cast_->Stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return portal_->sessionObject.closed.size() == 1; }, 5000)) << "stopping closes the session";
    // The closed session's object is taken off the service connection before the second run, as
    // the other tests do after each session.
    service_->unregisterObject(firstSession);
    portal_->calls.clear();
    // With a different new token, the second run can be checked both ways: "token-1" from the
    // first run goes out, and "token-2" is what stays on disk.
    portal_->newToken = "token-2";
    auto second = Start();
    ASSERT_TRUE(second);
    ASSERT_EQ(second->result, platform::ScreenCastPortal::Result::Started) << second->why.toStdString();
    EXPECT_EQ(portal_->selectOptions.value("restore_token").toString(), "token-1");
    EXPECT_EQ(StoredToken(), "token-2");
}

TEST_F(PortalCastTest, RefusalsAndFailuresStartNothing)
{
    // `arrange` spoils one thing in a fresh fake; `calls` is exactly the list of portal methods
    // the fake must have seen before the cast gave up.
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
    // The name is claimed once. Each case then swaps in its own fake at kPath, so settings and
    // recorded calls never carry over from one case to the next.
    StartPortal();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // `fresh` dies at the end of each iteration, so it is unregistered below before it goes
        // out of scope.
        FakeCastPortal fresh(*service_);
        service_->unregisterObject(kPath);
        ASSERT_TRUE(service_->registerObject(kPath, &fresh,
                                             QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
        c.arrange(fresh);
        const auto outcome = Start();
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->result, c.result);
        // No case may hand over a PipeWire descriptor.
        EXPECT_EQ(outcome->grant.pipeWireFd, -1);
        EXPECT_FALSE(outcome->why.isEmpty());
        EXPECT_EQ(fresh.calls, c.calls);
        // A session that was opened is closed again, so the desktop shows no
        // sharing left behind.
        QTest::qWait(100);
        // Cases with no calls failed on what the portal offers, before opening a session, so
        // nothing needs closing. Every other case opened a session that must be closed exactly
        // once.
        EXPECT_EQ(fresh.sessionObject.closed.size(), fresh.calls.isEmpty() ? 0 : 1);
        service_->unregisterObject(fresh.session);
        service_->unregisterObject(kPath);
    }
    // No case reached a started cast, so no token file may exist.
    EXPECT_EQ(StoredToken(), QString()) << "no cast, no token";
}

TEST_F(PortalCastTest, WithoutThePortalItSaysSo)
{
    // No object and no well-known name are registered, so the cast has to give up with a clear
    // reason rather than wait forever. Start still insists on one answer.
    const auto outcome = Start();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->result, platform::ScreenCastPortal::Result::Failed);
    EXPECT_EQ(outcome->why, "no desktop portal answers");
}

TEST_F(PortalCastTest, TheDesktopEndingTheCastIsTold)
{
    StartPortal();
    QStringList closedWith;
    // The callback is set before the start, so a closure that fires at any point is recorded.
    cast_->Closed = [&](const QString& why) { closedWith << why; };
    const auto outcome = Start();
    ASSERT_TRUE(outcome);
    ASSERT_EQ(outcome->result, platform::ScreenCastPortal::Result::Started);
    portal_->CloseSession();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !closedWith.isEmpty(); }, 5000));
    // The short extra wait lets a repeated callback land; the list must then hold exactly one
    // entry.
    QTest::qWait(50);
    EXPECT_EQ(closedWith, QStringList({"the desktop ended the screen cast"}));
}

TEST_F(PortalCastTest, AStepTheDesktopLeavesUnansweredEndsTheStartOnce)
{
    using Mode = FakeCastPortal::Mode;
    // Default-constructed deadlines supply every value a case does not shorten. The three values
    // are the dialog wait, the step wait and the probe wait, in that order.
    const platform::PortalDeadlines defaults;
    struct Case {
        const char* name;
        std::function<void(FakeCastPortal&)> arrange;
        platform::PortalDeadlines deadlines;
        QString why;
        QString late;  // the step whose answer then comes late
    };
    // Held cases leave a request unanswered that SendHeld can answer later, so they name a late
    // step. NoReply cases never reply at all, so they name none. The dialog wait is shortened only
    // for Start; the step wait is shortened for the others.
    const Case cases[] = {
        {"no answer to opening a session", [](FakeCastPortal& p) { p.createMode = Mode::Held; },
         {defaults.dialog, 1s, defaults.probe},
         "the desktop did not answer the request to open a screen cast within 1 s", "CreateSession"},
        {"not even a reply to opening a session", [](FakeCastPortal& p) { p.createMode = Mode::NoReply; },
         {defaults.dialog, 1s, defaults.probe},
         "the desktop did not answer the request to open a screen cast within 1 s", ""},
        {"no answer to choosing the monitors", [](FakeCastPortal& p) { p.selectMode = Mode::Held; },
         {defaults.dialog, 1s, defaults.probe},
         "the desktop did not answer the request to choose the monitors to share within 1 s", "SelectSources"},
        {"the share dialog never answered", [](FakeCastPortal& p) { p.startMode = Mode::Held; },
         {1s, defaults.step, defaults.probe},
         "the desktop did not answer the request to share the screen within 1 s", "Start"},
        {"the stream never handed over", [](FakeCastPortal& p) { p.openMode = Mode::NoReply; },
         {defaults.dialog, 1s, defaults.probe}, "the desktop did not hand over the shared screen within 1 s", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeCastPortal fresh(*service_);
        c.arrange(fresh);
        ASSERT_TRUE(service_->registerObject(kPath, &fresh,
                                             QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
        ASSERT_TRUE(service_->registerService("org.freedesktop.portal.Desktop"));
        // A cast of its own per case, built with that case's deadlines; the fixture's cast keeps
        // the default ones.
        platform::ScreenCastPortal cast(*client_, c.deadlines);
        // The count is taken here and checked only after any late answer has had its chance to
        // arrive.
        int answers = 0;
        const auto outcome = Start(&cast, &answers);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->result, platform::ScreenCastPortal::Result::Failed);
        EXPECT_EQ(outcome->why, c.why);
        // Whatever the desktop still shows is taken down: the dialog's
        // request is closed, and so is the session once there is one.
        if (!c.late.isEmpty()) {
            // A held step leaves exactly one open request, and giving up must close it.
            EXPECT_TRUE(QTest::qWaitFor([&] { return fresh.requestObject.closed.size() == 1; }, 5000));
        }
        // More than one call means the session-opening step was answered, so a session exists and
        // must be closed.
        if (fresh.calls.size() > 1) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return fresh.sessionObject.closed == QStringList{fresh.session}; }, 5000));
        }
        // The answer that comes late changes nothing; a session it opens is
        // closed at once.
        if (!c.late.isEmpty()) {
            // The held answer is delivered now. For CreateSession, this late answer creates a
            // session that nobody will use, so the cast must close it at once.
            fresh.SendHeld(c.late);
            if (c.late == "CreateSession") {
                EXPECT_TRUE(QTest::qWaitFor([&] { return fresh.sessionObject.closed == QStringList{fresh.session}; }, 5000));
            }
            // Gives any stray callback time to fire before the count is checked.
            QTest::qWait(100);
        }
        EXPECT_EQ(answers, 1);
        // After a late Start answer, the cast must not go on to ask for the PipeWire remote.
        EXPECT_FALSE(fresh.calls.contains("OpenPipeWireRemote") && c.late == "Start") << "nothing goes on after it";

        // Asked again, a desktop that answers now is heard.
        fresh.createMode = fresh.selectMode = fresh.startMode = fresh.openMode = Mode::AtOnce;
        // Starting the same cast again, with every step answered at once, shows that giving up
        // left it able to start.
        fresh.calls.clear();
        const auto again = Start(&cast);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->result, platform::ScreenCastPortal::Result::Started) << again->why.toStdString();
        cast.Stop();
        // The name and everything registered at or under kPath are released, so the next case can
        // register its own fake afresh.
        service_->unregisterService("org.freedesktop.portal.Desktop");
        service_->unregisterObject(kPath, QDBusConnection::UnregisterTree);
    }
}

TEST_F(PortalCastTest, APortalThatNeverSaysWhatItOffersIsGivenUp)
{
    // A virtual object receives every message sent under kPath and, here, never answers the
    // property read.
    testsupport::SilentPortal silent;
    ASSERT_TRUE(service_->registerVirtualObject(kPath, &silent));
    ASSERT_TRUE(service_->registerService("org.freedesktop.portal.Desktop"));
    // The dialog wait and step wait are long, so only the 300 ms probe wait can end this start.
    platform::ScreenCastPortal cast(*client_, {30s, 5s, 300ms});
    const auto outcome = Start(&cast);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->result, platform::ScreenCastPortal::Result::Failed);
    EXPECT_EQ(outcome->why, "the desktop portal did not say within 300 ms whether it offers a screen cast");
    // The cast reads the portal's properties before it makes any request, so a silent portal is
    // dropped before any dialog appears.
    EXPECT_EQ(silent.calls, QStringList{"GetAll"}) << "nothing is asked of the user";
}

TEST_F(PortalCastTest, MonitorsNoScreenHasAreABadAnswer)
{
    // The arguments are node, x, y, width and height. Sizes of 0 or 40000 are refused, while 32768
    // square at x -1048576, y 1048576 is accepted. x at kMax plus a width of 1920 lies past the
    // range of int.
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    struct Case {
        const char* name;
        testsupport::FakeStream stream;
        bool started;
    } const cases[] = {
        {"larger than any screen", MonitorStream(40, 0, 0, kMax, kMax), false},
        {"wider than any screen", MonitorStream(40, 0, 0, 40000, 1080), false},
        {"no size at all", MonitorStream(40, 0, 0, 0, 1080), false},
        {"beyond any desktop's end", MonitorStream(40, kMax, 0, 1920, 1080), false},
        {"before any desktop's start", MonitorStream(40, 0, kMin, 1920, 1080), false},
        {"the largest there can be, as far out as can be", MonitorStream(40, -32 * 32768, 32 * 32768, 32768, 32768),
         true},
    };
    StartPortal();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first monitor is always valid, so a refusal can come only from the case's second
        // monitor.
        portal_->streams = {MonitorStream(39, QRect(0, 0, 1920, 1080)), c.stream};
        // portal_ is reused across cases, so its call and close records are cleared before each
        // one.
        portal_->calls.clear();
        portal_->sessionObject.closed.clear();
        const auto outcome = Start();
        ASSERT_TRUE(outcome);
        if (c.started) {
            ASSERT_EQ(outcome->result, platform::ScreenCastPortal::Result::Started) << outcome->why.toStdString();
            ASSERT_EQ(outcome->grant.streams.size(), 2u);
            EXPECT_EQ(outcome->grant.streams[1].rect, QRect(-32 * 32768, 32 * 32768, 32768, 32768));
            cast_->Stop();
        } else {
            EXPECT_EQ(outcome->result, platform::ScreenCastPortal::Result::Failed);
            EXPECT_TRUE(outcome->why.startsWith("the desktop's answer held a monitor no screen has"))
                << outcome->why.toStdString();
            // The bad rectangle is seen in Start's answer, so the PipeWire remote is never asked
            // for.
            EXPECT_EQ(portal_->calls, QStringList({"CreateSession", "SelectSources", "Start"}));
        }
        // Either way, one session is closed: by Stop when started, and by the cast itself on
        // refusal.
        EXPECT_TRUE(QTest::qWaitFor([&] { return portal_->sessionObject.closed.size() == 1; }, 5000));
        service_->unregisterObject(portal_->session);
    }
}

// The token file, arranged before a start: what goes to the desktop as the
// token to restore, and what the file is afterwards.
struct TokenFileCase {
    // Shown through SCOPED_TRACE when a check in that case fails.
    const char* name;
    // Gets the token file's path and the case's config folder, and prepares whatever should be at
    // that path before the start.
    std::function<void(const QString& file, const QString& folder)> arrange;
    QString sent;  // the restore token sent; empty for none
    // What is at the file's name afterwards: "token-1" (the new token) or
    // what was there, untouched.
    bool replaced;
};

TEST_F(PortalCastTest, TheTokenFileIsTrustedOnlyAsTheUsersOwnRegularFile)
{
    // An ASSERT inside the lambda only leaves the lambda; the lstat assertion below then catches a
    // file that was never made.
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    const TokenFileCase cases[] = {
        {"a token of the user's own", [&](const QString& file, const QString&) { write(file, "token-0\n"); },
         "token-0", true},
        {"a link to another file of the user's",
         [&](const QString& file, const QString& folder) {
             // The decoy lives in the same temporary folder. The token file is a symbolic link to
             // it, and the decoy's contents are checked unchanged afterwards.
             write(folder + "/bashrc", "export-PATH=/home/user/bin");
             ASSERT_EQ(::symlink(QFile::encodeName(folder + "/bashrc").constData(), QFile::encodeName(file).constData()), 0);
         },
         "", false},
        {"a FIFO nobody writes to",
         [](const QString& file, const QString&) { ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0); },
         "", false},
        {"100 MB of text",
         [&](const QString& file, const QString&) {
             // truncate extends the file with zero bytes to 100,000,000 bytes. The file is too
             // large to read as a token, yet it is an ordinary file of the user's, so it is
             // replaced.
             write(file, QByteArray(8192, 'a'));
             ASSERT_EQ(::truncate(QFile::encodeName(file).constData(), 100'000'000), 0);
         },
         "", true},
        {"longer than any token", [&](const QString& file, const QString&) { write(file, QByteArray(1025, 'b') + "\n"); },
         "", true},
        {"text that is no token", [&](const QString& file, const QString&) { write(file, "two words\n"); }, "", true},
    };
    StartPortal();
    for (const TokenFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own config folder; TokenFile() is asked again after the variable
        // changes.
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        const QString file = platform::ScreenCastPortal::TokenFile();
        // The folder is created so each arrange can put its file straight at the token file's
        // path.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        c.arrange(file, config.path());
        // lstat describes a link itself rather than its target, so the inode and mode compared
        // afterwards are those of what sits at the token file's path.
        struct stat before {};
        ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &before), 0);

        platform::ScreenCastPortal cast(*client_);
        const auto outcome = Start(&cast);
        ASSERT_TRUE(outcome);
        ASSERT_EQ(outcome->result, platform::ScreenCastPortal::Result::Started) << outcome->why.toStdString();
        // A token that was not sent is a missing option, whose value converts to the same empty
        // string as c.sent.
        EXPECT_EQ(portal_->selectOptions.value("restore_token").toString(), c.sent);
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &after), 0);
        // Only the link case creates the decoy; in every other case the open fails and this check
        // is skipped.
        QFile linked(config.path() + "/bashrc");
        if (linked.open(QIODevice::ReadOnly)) {
            EXPECT_EQ(linked.readAll(), "export-PATH=/home/user/bin") << "nothing is written through a link";
        }
        // A replaced file must be a regular file readable and writable by its owner only, holding
        // the portal's default new token.
        if (c.replaced) {
            EXPECT_TRUE(S_ISREG(after.st_mode));
            EXPECT_EQ(after.st_mode & 0777, 0600u);
            EXPECT_EQ(StoredToken(), "token-1");
        } else {
            // An unchanged inode shows that the link or FIFO itself is still in place and was not
            // swapped out.
            EXPECT_EQ(after.st_ino, before.st_ino) << "left where it was";
            EXPECT_EQ(after.st_mode, before.st_mode);
        }
        cast.Stop();
        // The session of this case's cast must be closed before its object is removed and the next
        // case starts.
        EXPECT_TRUE(QTest::qWaitFor([&] { return portal_->sessionObject.closed.contains(portal_->session); }, 5000));
        service_->unregisterObject(portal_->session);
    }
}

TEST_F(PortalCastTest, AnotherUsersTokenFileIsNotTrusted)
{
    // Changing a file's owner needs root.
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    StartPortal();
    const QString file = platform::ScreenCastPortal::TokenFile();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("token-of-another\n");
    }
    // The file is handed to a uid and gid other than the process's own, so it is not the user's
    // file.
    ASSERT_EQ(::chown(QFile::encodeName(file).constData(), 65534, 65534), 0);
    const auto outcome = Start();
    ASSERT_TRUE(outcome);
    ASSERT_EQ(outcome->result, platform::ScreenCastPortal::Result::Started);
    EXPECT_FALSE(portal_->selectOptions.contains("restore_token"));
    EXPECT_EQ(StoredToken(), "token-of-another") << "nor overwritten";
}

TEST_F(PortalCastTest, KeepingTheNewTokenNeverLosesTheOldOne)
{
    // Plain uses an ordinary temporary folder. Full and ReadOnly need a small file system of the
    // test's own.
    enum Disk { Plain, Full, ReadOnly };
    struct Case {
        const char* name;
        QVariant newToken;
        Disk disk;
    } const cases[] = {
        {"a full disk", "token-1", Full},
        {"a read-only disk", "token-1", ReadOnly},
        {"a token that is a number", QVariant(42u), Plain},
        {"a token longer than any", QString(1025, 'c'), Plain},
        {"a token of two lines", "token\nrm", Plain},
    };
    StartPortal();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<testsupport::SmallTmpfs> fs;
        QTemporaryDir plain;
        QString config = plain.path();
        // A file system that cannot be mounted skips only that case, so the remaining cases still
        // run.
        if (c.disk != Plain) {
            fs = std::make_unique<testsupport::SmallTmpfs>(64);
            if (!fs->Mounted()) {
                std::cout << "skipped: no small disk of the test's own: " << fs->Why().toStdString() << "\n";
                continue;
            }
            config = fs->Path();
        }
        qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
        const QString file = platform::ScreenCastPortal::TokenFile();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("token-0\n");
            // Only the owner may read and write the old token, so the checks shown in the previous
            // test accept it as the user's own.
            ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        }
        if (c.disk == Full)
            fs->Fill(0);
        if (c.disk == ReadOnly) {
            ASSERT_TRUE(fs->MakeReadOnly()) << fs->Why().toStdString();
        }
        // Each new token is one the cast must decline to store, or cannot store. Here that is a
        // number instead of text, 1025 characters, or two lines.
        portal_->newToken = c.newToken;

        platform::ScreenCastPortal cast(*client_);
        const auto outcome = Start(&cast);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->result, platform::ScreenCastPortal::Result::Started) << outcome->why.toStdString();
        // The old token is still read and sent, before the new one is handled.
        EXPECT_EQ(portal_->selectOptions.value("restore_token").toString(), "token-0");
        // The exact bytes, newline included: the file is neither rewritten nor shortened.
        EXPECT_EQ(TokenFileBytes(), "token-0\n");
        // Hidden files are counted as well, so a temporary file the cast made and failed to remove
        // would show up as a second entry.
        EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 1)
            << "nothing left beside it";
        cast.Stop();
        EXPECT_TRUE(QTest::qWaitFor([&] { return portal_->sessionObject.closed.contains(portal_->session); }, 5000));
        service_->unregisterObject(portal_->session);
    }
}

} // namespace

