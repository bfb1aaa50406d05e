// The screen source of a Wayland desktop, whole: a portal of the test's own
// on a private bus hands out a PipeWire of the test's own, where a video
// source of the test's making stands for the monitor. What the window polls
// (Live, State, WhyNotLive) through a cast's life: asked and unanswered,
// live, pictures refused, a cast that can never deliver, and its end.
#include <QDBusConnection>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

#include "colour/ColorPacking.h"
#include "platform/PortalScreenSource.h"
#include "platform/Timing.h"
#include "tests/platform/FakePipeWire.h"
#include "tests/platform/FakePortal.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace std::chrono_literals;
using testsupport::FakeCastPortal;
using testsupport::FakeMonitor;
using LiveState = platform::ScreenSource::LiveState;
// The rectangle the portal reports for the monitor's stream.
const QRect kMonitor(0, 0, testsupport::kMonitorWidth, testsupport::kMonitorHeight);

class PortalScreenSourceTest : public testsupport::PrivateBusSuite {
protected:

    void SetUp() override
    {
        ASSERT_FALSE(bus_->Address().isEmpty()) << bus_->Why().toStdString();
        // A missing PipeWire and one that failed some other way are told apart: only the second is
        // asserted as a failure here.
        if (pipeWire_.Missing())
            TINQUOR_CANNOT_RUN(pipeWire_.Why().toStdString());
        ASSERT_TRUE(pipeWire_.Why().isEmpty()) << pipeWire_.Why().toStdString();
        // Points the config home at a fresh temporary directory, owned by the fixture.
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
        // Fresh connection names per test, as in the picker tests.
        static int n = 0;
        serviceName_ = QString("source-portal-%1").arg(++n);
        clientName_ = QString("source-client-%1").arg(n);
        service_ = std::make_unique<QDBusConnection>(bus_->Connect(serviceName_));
        client_ = std::make_unique<QDBusConnection>(bus_->Connect(clientName_));
        portal_ = std::make_unique<FakeCastPortal>(*service_);
        // The cast's PipeWire remote is asked for only when the portal hands it out.
        portal_->remote = [this] { return pipeWire_.Remote(); };
        ASSERT_TRUE(service_->registerObject(testsupport::kPortalPath, portal_.get(),
                                             QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
        ASSERT_TRUE(service_->registerService(testsupport::kPortalService));
    }
    void TearDown() override
    {
        // The source goes before the monitor it reads and the portal whose session it holds.
        source_.reset();
        monitor_.reset();
        if (service_)
            service_->unregisterService(testsupport::kPortalService);
        portal_.reset();
        service_.reset();
        client_.reset();
        QDBusConnection::disconnectFromBus(serviceName_);
        QDBusConnection::disconnectFromBus(clientName_);
    }

    // The monitor the portal's cast shows, offering `offer`.
    void ShowMonitor(testsupport::MonitorOffer offer = {})
    {
        // The monitor is started first, because the stream the portal offers names its node.
        monitor_ = std::make_unique<FakeMonitor>(offer);
        ASSERT_TRUE(monitor_->Start()) << "the test's video source did not start";
        portal_->streams = {testsupport::MonitorStream(monitor_->Node(), kMonitor)};
    }

    void MakeSource(const platform::PortalScreenSourceOptions& options = {})
    {
        source_ = platform::CreatePortalScreenSource(*client_, options);
    }

    struct Answer {
        bool agreed = false;
        QString why;
    };
    // Asks, waits for the one answer.
    std::optional<Answer> Ask()
    {
        // Shared storage gives a callback that arrives after Ask has returned somewhere to write.
        // The extra 50 ms catches a second call.
        auto answer = std::make_shared<std::optional<Answer>>();
        auto count = std::make_shared<int>(0);
        source_->AskToGoLive("x11:1e00003", [answer, count](bool agreed, const QString& why) {
            ++*count;
            *answer = Answer{agreed, why};
        });
        if (QTest::qWaitFor([&] { return answer->has_value(); }, 15000))
            QTest::qWait(50);
        EXPECT_EQ(*count, answer->has_value() ? 1 : 0) << "one answer only";
        return *answer;
    }

    // Sends pictures of `colour` (rows `strideShortBy` bytes short) until
    // the source is in `state`.
    bool SendUntil(QRgb colour, int strideShortBy, LiveState state)
    {
        return QTest::qWaitFor(
            [&] {
                monitor_->Send(colour, QPoint(5, 6), strideShortBy);
                return source_->State() == state;
            },
            10000);
    }

    testsupport::PrivatePipeWire pipeWire_;
    QTemporaryDir config_;
    QString serviceName_, clientName_;
    std::unique_ptr<QDBusConnection> service_, client_;
    std::unique_ptr<FakeCastPortal> portal_;
    std::unique_ptr<FakeMonitor> monitor_;
    std::unique_ptr<platform::ScreenSource> source_;
};


TEST_F(PortalScreenSourceTest, AnAskTheDesktopLeavesUnansweredEndsAndTheNextOneAsksAgain)
{
    ShowMonitor();
    platform::PortalScreenSourceOptions options;
    // The step deadline; the expected message reports it as 1 s.
    options.deadlines.step = 1s;
    MakeSource(options);
    // Held leaves CreateSession unanswered, so only the deadline ends the ask.
    portal_->createMode = FakeCastPortal::Mode::Held;
    const auto unanswered = Ask();
    ASSERT_TRUE(unanswered);
    EXPECT_FALSE(unanswered->agreed);
    EXPECT_EQ(unanswered->why, "the desktop did not answer the request to open a screen cast within 1 s");
    // A failed ask leaves the source off, not stuck asking.
    EXPECT_EQ(source_->State(), LiveState::Off);
    EXPECT_FALSE(source_->Live());

    portal_->createMode = FakeCastPortal::Mode::AtOnce;
    const auto answered = Ask();
    ASSERT_TRUE(answered);
    EXPECT_TRUE(answered->agreed) << answered->why.toStdString();
    // Two calls show the second ask went to the portal again.
    EXPECT_EQ(portal_->calls.count("CreateSession"), 2);
    EXPECT_TRUE(SendUntil(qRgb(1, 2, 3), 0, LiveState::Live));
}

TEST_F(PortalScreenSourceTest, PicturesThatCannotBeReadTakeItOffLiveUntilAReadableOne)
{
    ShowMonitor();
    MakeSource();
    const auto answer = Ask();
    ASSERT_TRUE(answer);
    ASSERT_TRUE(answer->agreed) << answer->why.toStdString();
    // Agreed, but no picture has arrived yet.
    EXPECT_EQ(source_->State(), LiveState::Starting);
    ASSERT_TRUE(SendUntil(qRgb(200, 100, 50), 0, LiveState::Live));
    EXPECT_TRUE(source_->Live());
    EXPECT_EQ(source_->Pixel(QPoint(10, 10)), RGBColor(200, 100, 50));
    EXPECT_EQ(source_->WhyNotLive(), QString());
    // The source is expected to ask PipeWire for pictures at timing::kTicksPerSecond.
    EXPECT_EQ(pipeWire_.AskedRate("tinquor-monitor"), timing::kTicksPerSecond) << "pictures at the ticks' pace";

    // Rows 4 bytes short make the picture unreadable.
    ASSERT_TRUE(SendUntil(qRgb(10, 20, 30), 4, LiveState::PicturesRejected));
    EXPECT_FALSE(source_->Live());
    EXPECT_EQ(source_->WhyNotLive(),
              "the screen cast's latest picture could not be read: its rows are shorter than it is wide");
    // An unreadable picture also hides the last good one.
    EXPECT_EQ(source_->Pixel(QPoint(10, 10)), clInvalid) << "neither the refused picture nor the one before";

    ASSERT_TRUE(SendUntil(qRgb(60, 70, 80), 0, LiveState::Live));
    EXPECT_EQ(source_->Pixel(QPoint(10, 10)), RGBColor(60, 70, 80));
    EXPECT_EQ(source_->WhyNotLive(), QString());
    // Unreadable pictures alone leave the session open.
    EXPECT_TRUE(portal_->sessionObject.closed.isEmpty());
}

TEST_F(PortalScreenSourceTest, ACastThatCannotDeliverIsClosedWithItsSession)
{
    struct Case {
        const char* name;
        testsupport::MonitorOffer offer;
        // Rows this many bytes short; 0 sends readable pictures.
        int strideShortBy;  // of the pictures sent meanwhile
    } const cases[] = {
        {"only GPU memory", {SPA_VIDEO_FORMAT_BGRx, kMonitor.size(), true}, 0},
        {"24-bit RGB", {SPA_VIDEO_FORMAT_RGB, kMonitor.size(), false}, 0},
        {"NV12", {SPA_VIDEO_FORMAT_NV12, kMonitor.size(), false}, 0},
        {"0 x 0 pixels", {SPA_VIDEO_FORMAT_BGRx, QSize(0, 0), false}, 0},
        {"only pictures it cannot read", {}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowMonitor(c.offer);
        platform::PortalScreenSourceOptions options;
        // The time allowed for a picture that can be read; the expected message reports it as 1 s.
        options.firstPictures = 1s;
        MakeSource(options);
        // The portal is shared by all cases, so each case starts with an empty record of closed
        // sessions.
        portal_->sessionObject.closed.clear();
        const auto answer = Ask();
        ASSERT_TRUE(answer);
        ASSERT_TRUE(answer->agreed) << answer->why.toStdString();
        EXPECT_TRUE(SendUntil(qRgb(1, 2, 3), c.strideShortBy, LiveState::CannotDeliver));
        EXPECT_FALSE(source_->Live());
        EXPECT_TRUE(source_->WhyNotLive().startsWith("the screen cast")) << source_->WhyNotLive().toStdString();
        if (c.strideShortBy) {
            EXPECT_EQ(source_->WhyNotLive(), "the screen cast sent no picture this program can read within 1 s "
                                             "(its rows are shorter than it is wide)");
        }
        // Only this case's session is closed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return portal_->sessionObject.closed == QStringList{portal_->session}; }, 5000))
            << "the desktop no longer shows the screen shared";
        EXPECT_EQ(source_->State(), LiveState::CannotDeliver) << "it stays so";
        // A fresh source and monitor for the next case.
        source_.reset();
        monitor_.reset();
    }
}

TEST_F(PortalScreenSourceTest, TheEndOfACastIsToldWithItsReason)
{
    ShowMonitor();
    MakeSource();
    // The user stops sharing.
    auto answer = Ask();
    ASSERT_TRUE(answer && answer->agreed);
    ASSERT_TRUE(SendUntil(qRgb(1, 2, 3), 0, LiveState::Live));
    // Stands for the user stopping the share from the desktop.
    portal_->CloseSession();
    ASSERT_TRUE(QTest::qWaitFor([&] { return source_->State() == LiveState::Ended; }, 5000));
    EXPECT_EQ(source_->WhyNotLive(), "the desktop ended the screen cast");

    // Asked again, it starts again; then the desktop's PipeWire goes away,
    // and the session nobody can use any more is closed.
    answer = Ask();
    ASSERT_TRUE(answer && answer->agreed) << (answer ? answer->why.toStdString() : "");
    ASSERT_TRUE(SendUntil(qRgb(1, 2, 3), 0, LiveState::Live));
    // The session path is kept so the check below names the session that was live before PipeWire
    // went away.
    const QString session = portal_->session;
    pipeWire_.Kill();
    ASSERT_TRUE(QTest::qWaitFor([&] { return source_->State() == LiveState::Ended; }, 5000));
    EXPECT_EQ(source_->WhyNotLive(), "the screen cast stopped");
    // The session is closed as well, not just marked Ended.
    EXPECT_TRUE(QTest::qWaitFor([&] { return portal_->sessionObject.closed.contains(session); }, 5000));
}

} // namespace
