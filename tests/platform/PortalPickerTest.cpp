// The desktop's picker through the portal, against a portal of the test's own
// on a private session bus: what is asked, and what each answer becomes.
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "platform/PortalPicker.h"
#include "tests/platform/FakePortal.h"
#include "tests/support/PrivateBus.h"

namespace {

// The fake registers itself under this well-known name and object path on the service connection,
// so the picker on the client connection has to find it across the private bus.
const char* const kService = "org.freedesktop.portal.Desktop";
const char* const kPath = "/org/freedesktop/portal/desktop";

// What the portal answers a PickColor with.
struct Answer {
    // The number the Request's Response signal carries: in the cases below, 0 ends in Picked or
    // Failed depending on the colour, 1 and 2 in Cancelled, and 3 in Failed.
    uint response = 0;
    QVariantMap results;
    bool replyError = false;      // PickColor itself fails
    QString ownHandle;            // a portal that picks its own request path
};

// Packs the three doubles as one D-Bus structure under "color", the shape a picked colour is
// expected in. The values go in unchecked, so out-of-range numbers and NaN reach the picker as
// they are.
QVariantMap ColourResults(double r, double g, double b)
{
    QDBusArgument colour;
    colour.beginStructure();
    colour << r << g << b;
    colour.endStructure();
    return {{"color", QVariant::fromValue(colour)}};
}

// Answers PickColor the way a portal does: it returns a request path, registers the request object
// there, and later sends Response on that path. Fields set by the test choose how and when that
// answer comes, and the fields it records let the test check what the picker sent.
class FakeScreenshotPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
    Q_PROPERTY(uint version READ version)
public:
    explicit FakeScreenshotPortal(QDBusConnection bus) : bus_(bus) {}
    // With this property readable on the portal object, Probe is expected to report the picker as
    // available.
    uint version() const { return 2; }

    // Read on each PickColor and by SendAnswer; tests reset it to {} between picks so results from
    // one case do not carry over.
    Answer answer;
    // When false, no Response is sent on its own, and the pick stays open until the test calls
    // SendAnswer or SendAnswerTo.
    bool answerAtAll = true;
    QString parentSeen;
    QString tokenSeen;
    // Counts every PickColor, refused ones included. Tests wait on it to know their call has
    // reached the portal.
    int calls = 0;

public slots:
    // The QDBusMessage parameter gives the slot the caller's unique name and lets it send its own
    // reply instead of the returned value.
    QDBusObjectPath PickColor(const QString& parent_window, const QVariantMap& options, const QDBusMessage& message)
    {
        ++calls;
        parentSeen = parent_window;
        tokenSeen = options.value("handle_token").toString();
        if (answer.replyError) {
            // Marking the reply delayed stops Qt from also sending the empty return value. The
            // error text is then passed on as the outcome's message.
            message.setDelayedReply(true);
            bus_.send(message.createErrorReply(QDBusError::AccessDenied, "not allowed here"));
            return {};
        }
        // Rebuilds the path a portal derives from the caller: for example, a unique name ":1.42"
        // loses its colon and turns dots into underscores, giving "1_42", followed by the handle
        // token.
        QString sender = message.service().mid(1);
        sender.replace('.', '_');
        const QString path = answer.ownHandle.isEmpty()
                                 ? QString("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, tokenSeen)
                                 : answer.ownHandle;
        // lastPath_ is what SendAnswer targets. paths keeps every path in call order, so a test
        // can answer an older request.
        lastPath_ = path;
        paths << path;
        // The same requestObject is registered at every path, so its record of Close calls covers
        // all requests.
        bus_.registerObject(path, &requestObject, QDBusConnection::ExportAllSlots);
        if (answerAtOnce) {
            // Before the reply: a portal may answer that fast.
            SendAnswer();
            return QDBusObjectPath(path);
        }
        if (answerAtAll)
            QTimer::singleShot(0, this, [this] { SendAnswer(); });
        return QDBusObjectPath(path);
    }

public:
    void SendAnswer() { SendAnswerTo(lastPath_, answer.results); }
    // Uses answer.response with whatever results are given, so a test can answer any recorded
    // request with a colour of its choice.
    void SendAnswerTo(const QString& path, const QVariantMap& results)
    {
        QDBusMessage signal = QDBusMessage::createSignal(path, "org.freedesktop.portal.Request", "Response");
        signal << answer.response << results;
        bus_.send(signal);
    }
    QStringList paths;
    bool answerAtOnce = false;
    testsupport::FakeRequests requestObject;

private:
    QDBusConnection bus_;
    QString lastPath_;
};

// Something else on the portal's object: a portal without the picker.
class FakeOtherPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public slots:
    void Read() {}
};

class PortalPickerTest : public ::testing::Test {
protected:
    // One private bus serves the whole suite; each test gets its own connections and fake portal.
    static void SetUpTestSuite() { bus_ = new testsupport::PrivateBus; }
    static void TearDownTestSuite()
    {
        delete bus_;
        bus_ = nullptr;
    }

    void SetUp() override
    {
        // The bus may have failed to start, and Why says why. Every test needs it.
        ASSERT_FALSE(bus_->Address().isEmpty()) << bus_->Why().toStdString();
        // A counter that grows across tests gives each test fresh connection names, so a named
        // connection from an earlier test is never handed back.
        static int n = 0;
        serviceName_ = QString("portal-%1").arg(++n);
        clientName_ = QString("client-%1").arg(n);
        service_ = std::make_unique<QDBusConnection>(bus_->Connect(serviceName_));
        client_ = std::make_unique<QDBusConnection>(bus_->Connect(clientName_));
        ASSERT_TRUE(service_->isConnected() && client_->isConnected());
        portal_ = std::make_unique<FakeScreenshotPortal>(*service_);
        // The picker exists before any portal is registered; the probe test relies on nothing
        // answering at first.
        picker_ = platform::CreatePortalPicker(*client_);
    }
    void TearDown() override
    {
        // The picker goes first so nothing still waits on the portal. The portal is unregistered
        // before the fake is deleted, and both connections are released before their names are
        // disconnected.
        picker_.reset();
        StopPortal();
        portal_.reset();
        service_.reset();
        client_.reset();
        QDBusConnection::disconnectFromBus(serviceName_);
        QDBusConnection::disconnectFromBus(clientName_);
    }

    void StartPortal(QObject* object)
    {
        // Properties are exported too, so version can be read. The name is registered after the
        // object, so the name never leads to an empty path.
        ASSERT_TRUE(service_->registerObject(kPath, object,
                                             QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
        ASSERT_TRUE(service_->registerService(kService));
    }
    void StopPortal()
    {
        // service_ is still null when SetUp stopped at the bus check.
        if (!service_)
            return;
        service_->unregisterService(kService);
        service_->unregisterObject(kPath);
    }

    // Returns nullopt when the callback has not run within 15 s. qWaitFor runs the event loop,
    // which is what lets the callback arrive.
    std::optional<std::pair<bool, QString>> Probe()
    {
        std::optional<std::pair<bool, QString>> result;
        picker_->Probe([&](bool available, const QString& why) { result.emplace(available, why); });
        if (!QTest::qWaitFor([&] { return result.has_value(); }, 15000))
            return std::nullopt;
        return result;
    }

    std::optional<platform::PickOutcome> WaitFor(std::optional<platform::PickOutcome>& outcome)
    {
        // An outcome still missing after the wait is the caller's to judge.
        (void)QTest::qWaitFor([&] { return outcome.has_value(); }, 5000);
        return outcome;
    }

    // Waits for the outcome, then 50 ms more, so that a second callback would show up in calls.
    std::optional<platform::PickOutcome> Pick(const QString& parent = "x11:4a00007")
    {
        std::optional<platform::PickOutcome> outcome;
        int calls = 0;
        picker_->Pick(parent, [&](const platform::PickOutcome& o) {
            ++calls;
            outcome = o;
        });
        WaitFor(outcome);
        // One answer only, however long one waits.
        QTest::qWait(50);
        EXPECT_LE(calls, 1);
        return outcome;
    }

    static testsupport::PrivateBus* bus_;
    QString serviceName_, clientName_;
    std::unique_ptr<QDBusConnection> service_, client_;
    std::unique_ptr<FakeScreenshotPortal> portal_;
    std::unique_ptr<platform::DesktopPicker> picker_;
};

testsupport::PrivateBus* PortalPickerTest::bus_ = nullptr;

// Three stages on one bus: no name owner, a portal object without the picker, then the fake
// picker.
TEST_F(PortalPickerTest, ProbeFindsThePickerOnlyWhereThePortalOffersIt)
{
    auto none = Probe();
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->first);
    EXPECT_EQ(none->second, "no desktop portal answers");

    FakeOtherPortal other;
    StartPortal(&other);
    auto without = Probe();
    ASSERT_TRUE(without);
    EXPECT_FALSE(without->first);
    EXPECT_EQ(without->second, "the desktop portal offers no colour picker");
    // Frees the path and name, so the fake can take them in the next stage.
    StopPortal();

    StartPortal(portal_.get());
    auto with = Probe();
    ASSERT_TRUE(with);
    EXPECT_TRUE(with->first) << with->second.toStdString();
}

// colour left empty sends an empty results map. expected is checked only when kind is Picked.
struct AnswerCase {
    const char* name;
    uint response;
    std::optional<std::array<double, 3>> colour;
    platform::PickOutcome::Kind kind;
    QRgb expected;
};

TEST_F(PortalPickerTest, EachAnswerBecomesItsOutcome)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Channels are scaled by 255 and rounded: 0.5 gives 127.5, which becomes 128, and 0.2 gives
    // 51. The values 100.49 and 254.51 become 100 and 255. The values -1e-9 and 1+1e-9 are still
    // taken as 0 and 255, while 1.2 and NaN fail.
    const AnswerCase cases[] = {
        {"channels round to the nearest", 0, std::array{0.5, 0.2, 1.0}, platform::PickOutcome::Kind::Picked, qRgb(128, 51, 255)},
        {"just under a half rounds down", 0, std::array{100.49 / 255, 0.0, 254.51 / 255}, platform::PickOutcome::Kind::Picked,
         qRgb(100, 0, 255)},
        {"a hair outside 0..1 is still the end", 0, std::array{-1e-9, 1.0 + 1e-9, 0.0}, platform::PickOutcome::Kind::Picked,
         qRgb(0, 255, 0)},
        {"cancelled", 1, std::nullopt, platform::PickOutcome::Kind::Cancelled, 0},
        {"cancelled with a colour still cancels", 1, std::array{0.5, 0.5, 0.5}, platform::PickOutcome::Kind::Cancelled, 0},
        // "Ended in some other way": how some desktops answer a picker closed
        // without a click.
        {"ended without a colour", 2, std::nullopt, platform::PickOutcome::Kind::Cancelled, 0},
        {"an answer of no known kind", 3, std::nullopt, platform::PickOutcome::Kind::Failed, 0},
        {"a pick without a colour", 0, std::nullopt, platform::PickOutcome::Kind::Failed, 0},
        {"a channel beyond 1", 0, std::array{1.2, 0.0, 0.0}, platform::PickOutcome::Kind::Failed, 0},
        {"a channel that is no number", 0, std::array{0.0, nan, 0.0}, platform::PickOutcome::Kind::Failed, 0},
    };
    // One portal and one picker serve every case. Each pick has finished before the next starts,
    // since a picker turns away a second pick while one is up.
    StartPortal(portal_.get());
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        portal_->answer = {};
        portal_->answer.response = c.response;
        if (c.colour)
            portal_->answer.results = ColourResults((*c.colour)[0], (*c.colour)[1], (*c.colour)[2]);
        // Uses the default parent, which is checked after the loop.
        const auto outcome = Pick();
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->kind, c.kind);
        if (c.kind == platform::PickOutcome::Kind::Picked) {
            EXPECT_EQ(outcome->colour, RGBColor(qRed(c.expected), qGreen(c.expected), qBlue(c.expected)))
                << std::hex << outcome->colour;
            EXPECT_EQ(outcome->origin, platform::PickOrigin::Desktop);
        }
        if (c.kind == platform::PickOutcome::Kind::Failed) {
            EXPECT_FALSE(outcome->message.isEmpty());
        }
        // A cancel says why only where the desktop could not tell.
        EXPECT_EQ(outcome->message.isEmpty(), c.kind != platform::PickOutcome::Kind::Failed && c.response != 2);
    }
    EXPECT_EQ(portal_->parentSeen, "x11:4a00007");
    // The token comes from the picker's options, so a non-empty value shows it sends handle_token.
    EXPECT_FALSE(portal_->tokenSeen.isEmpty());
}

TEST_F(PortalPickerTest, AColourOfAnotherShapeIsNoColour)
{
    StartPortal(portal_.get());
    // A string in place of the three-double structure.
    portal_->answer.results = {{"color", QVariant::fromValue(QString("#FF0000"))}};
    const auto outcome = Pick();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->kind, platform::PickOutcome::Kind::Failed);
}

// The returned path differs from the one the picker could derive from its own name and token, so
// only the reply tells the picker where to listen.
TEST_F(PortalPickerTest, APortalThatNamesItsOwnRequestIsStillHeard)
{
    StartPortal(portal_.get());
    portal_->answer.ownHandle = "/org/freedesktop/portal/desktop/request/elsewhere/r7";
    portal_->answer.results = ColourResults(0.0, 0.0, 1.0);
    // Such a portal is heard from its reply on: the user answers later.
    portal_->answerAtAll = false;
    std::optional<platform::PickOutcome> outcome;
    picker_->Pick("", [&](const platform::PickOutcome& o) { outcome = o; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return portal_->calls == 1; }, 5000));
    // Gives the reply time to reach the picker before the answer is sent.
    QTest::qWait(300);
    portal_->SendAnswer();
    ASSERT_TRUE(WaitFor(outcome));
    EXPECT_EQ(outcome->kind, platform::PickOutcome::Kind::Picked);
    EXPECT_EQ(outcome->colour, RGBColor(0, 0, 255));
}

TEST_F(PortalPickerTest, FailuresOfThePortalEndThePick)
{
    // Refused outright.
    StartPortal(portal_.get());
    portal_->answer.replyError = true;
    auto refused = Pick();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->kind, platform::PickOutcome::Kind::Failed);
    // The portal's error text becomes the message.
    EXPECT_EQ(refused->message, "not allowed here");

    // Gone while its picker is up: no answer will ever come.
    portal_->answer = {};
    portal_->answerAtAll = false;
    std::optional<platform::PickOutcome> outcome;
    picker_->Pick("", [&](const platform::PickOutcome& o) { outcome = o; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return portal_->calls == 2; }, 5000));
    // The call has reached the portal, but the user has not answered.
    EXPECT_FALSE(outcome);
    // Dropping the name and object is all the picker can notice. No Response will follow.
    StopPortal();
    ASSERT_TRUE(WaitFor(outcome));
    EXPECT_EQ(outcome->kind, platform::PickOutcome::Kind::Failed);
    EXPECT_EQ(outcome->message, "the desktop portal stopped");

    // Nothing there at all.
    auto absent = Pick();
    ASSERT_TRUE(absent);
    EXPECT_EQ(absent->kind, platform::PickOutcome::Kind::Failed);
}

TEST_F(PortalPickerTest, AnswersFindTheirOwnPick)
{
    StartPortal(portal_.get());
    // An answer sent before the call's own reply is not missed.
    portal_->answerAtOnce = true;
    portal_->answer.results = ColourResults(0.0, 1.0, 0.0);
    const auto fast = Pick();
    ASSERT_TRUE(fast);
    EXPECT_EQ(fast->kind, platform::PickOutcome::Kind::Picked);
    EXPECT_EQ(fast->colour, RGBColor(0, 255, 0));

    // Two pickers on one connection, both up: each answer goes to its own.
    portal_->answerAtOnce = false;
    portal_->answerAtAll = false;
    // A second picker on the same client connection. Its request gets its own token and so its own
    // path.
    auto other = platform::CreatePortalPicker(*client_);
    std::optional<platform::PickOutcome> first, second;
    picker_->Pick("", [&](const platform::PickOutcome& o) { first = o; });
    other->Pick("", [&](const platform::PickOutcome& o) { second = o; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return portal_->calls == 3; }, 5000));
    // Lets both replies arrive before either answer is sent.
    QTest::qWait(200);
    // The first path is from the fast pick above.
    ASSERT_EQ(portal_->paths.size(), 3);
    EXPECT_NE(portal_->paths[1], portal_->paths[2]);
    // Sent in the reverse order of the picks, so matching by order alone would swap the colours.
    portal_->SendAnswerTo(portal_->paths[2], ColourResults(0.0, 0.0, 1.0));
    portal_->SendAnswerTo(portal_->paths[1], ColourResults(1.0, 0.0, 0.0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first && second; }, 5000));
    EXPECT_EQ(first->colour, RGBColor(255, 0, 0));
    EXPECT_EQ(second->colour, RGBColor(0, 0, 255));
}

TEST_F(PortalPickerTest, ASecondPickWhileTheFirstIsUpIsTurnedAway)
{
    StartPortal(portal_.get());
    // The first pick stays open.
    portal_->answerAtAll = false;
    std::optional<platform::PickOutcome> first;
    picker_->Pick("", [&](const platform::PickOutcome& o) { first = o; });
    const auto second = Pick();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->kind, platform::PickOutcome::Kind::Failed);
    EXPECT_FALSE(first) << "the first pick is still waiting for the user";
    // The pick that was turned away never reached the portal.
    EXPECT_EQ(portal_->calls, 1);
}

TEST_F(PortalPickerTest, APickerThatNeverAnswersIsGivenUpAndTakenDown)
{
    using namespace std::chrono_literals;
    StartPortal(portal_.get());
    portal_->answerAtAll = false;
    // Per the expected message, the first duration bounds the wait for the user's answer.
    picker_ = platform::CreatePortalPicker(*client_, {1s, 5s, 10s});
    const auto given = Pick();
    ASSERT_TRUE(given);
    EXPECT_EQ(given->kind, platform::PickOutcome::Kind::Failed);
    EXPECT_EQ(given->message, "it did not answer within 1 s");
    ASSERT_EQ(portal_->paths.size(), 1);
    // Giving up also calls Close on exactly that request.
    EXPECT_TRUE(QTest::qWaitFor([&] { return portal_->requestObject.closed == QStringList{portal_->paths[0]}; }, 5000))
        << "the desktop's picker is closed";

    // The next pick is the desktop's again, and the late colour of the one
    // given up goes nowhere.
    portal_->answer.results = ColourResults(0.0, 1.0, 0.0);
    int calls = 0;
    std::optional<platform::PickOutcome> next;
    picker_->Pick("", [&](const platform::PickOutcome& o) {
        ++calls;
        next = o;
    });
    // The given-up pick no longer counts as up, so this one reaches the portal.
    ASSERT_TRUE(QTest::qWaitFor([&] { return portal_->calls == 2; }, 5000)) << "not turned away as already up";
    // A late answer on the old path must not reach the new pick's callback.
    portal_->SendAnswerTo(portal_->paths[0], ColourResults(1.0, 0.0, 0.0));
    QTest::qWait(100);
    EXPECT_FALSE(next);
    portal_->SendAnswerTo(portal_->paths[1], ColourResults(0.0, 1.0, 0.0));
    ASSERT_TRUE(WaitFor(next));
    QTest::qWait(50);
    // Exactly one callback, from the new request's answer.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(next->kind, platform::PickOutcome::Kind::Picked);
    EXPECT_EQ(next->colour, RGBColor(0, 255, 0));
}

TEST_F(PortalPickerTest, AProbeThatNeverAnswersEnds)
{
    using namespace std::chrono_literals;
    // A virtual object that receives the probe's calls and never replies.
    testsupport::SilentPortal silent;
    ASSERT_TRUE(service_->registerVirtualObject(kPath, &silent));
    ASSERT_TRUE(service_->registerService(kService));
    // Per the expected message, the third duration bounds the probe; 300 ms ends it well inside
    // the 15 s wait.
    picker_ = platform::CreatePortalPicker(*client_, {30s, 5s, 300ms});
    int calls = 0;
    std::optional<std::pair<bool, QString>> result;
    picker_->Probe([&](bool available, const QString& why) {
        ++calls;
        result.emplace(available, why);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 15000));
    QTest::qWait(50);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result->first);
    EXPECT_EQ(result->second, "the desktop portal did not say within 300 ms whether it offers a colour picker");
}

} // namespace

#include "PortalPickerTest.moc"
