// The screen cast reader against a PipeWire of the test's own, with a video
// source of the test's making standing for the desktop's monitor.
#include <QTest>
#include <gtest/gtest.h>

#include "colour/ColorPacking.h"
#include "platform/CastFrames.h"
#include "platform/PipeWireCast.h"
#include "tests/platform/FakePipeWire.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::FakeMonitor;
using testsupport::kMonitorHeight;
using testsupport::kMonitorWidth;
constexpr int kWidth = kMonitorWidth, kHeight = kMonitorHeight;
// Not the ticks' pace: the rate asked for is the one the owner gives.
constexpr int kRate = 17;

class PipeWireCastTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (pipeWire_.Missing())
            TINQUOR_CANNOT_RUN(pipeWire_.Why().toStdString());
        ASSERT_TRUE(pipeWire_.Why().isEmpty()) << pipeWire_.Why().toStdString();
    }
    void TearDown() override { cast_.reset(); }

    // A monitor of the test's own offering `offer`, started.
    std::unique_ptr<FakeMonitor> StartMonitor(testsupport::MonitorOffer offer = {})
    {
        auto monitor = std::make_unique<FakeMonitor>(offer);
        EXPECT_TRUE(monitor->Start()) << "the test's video source did not start";
        return monitor;
    }

    // A monitor of the test's own at `where`, its stream read by the cast
    // under test once they are linked.
    std::unique_ptr<FakeMonitor> CastOneMonitor(QRect where)
    {
        auto monitor = StartMonitor();
        frames_.SetMonitors({where});
        QString why;
        cast_ = platform::PipeWireCast::Open(pipeWire_.Remote(), {monitor->Node()}, frames_, kRate, &why);
        EXPECT_TRUE(cast_) << why.toStdString();
        EXPECT_TRUE(cast_ && QTest::qWaitFor([&] { return monitor->Streaming(); }, 10000))
            << "the streams were not linked";
        return monitor;
    }

    testsupport::PrivatePipeWire pipeWire_;
    platform::CastFrames frames_;
    std::unique_ptr<platform::PipeWireCast> cast_;
};

TEST_F(PipeWireCastTest, PicturesAndThePointerReachTheFrames)
{
    auto monitor = CastOneMonitor(QRect(100, 0, kWidth, kHeight));
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(pipeWire_.AskedRate("tinquor-monitor"), kRate) << "the rate asked for is the one the owner gave";

    // A picture with the pointer.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            monitor->Send(qRgb(200, 100, 50), QPoint(1, 1));
            return frames_.Ready();
        },
        5000));
    EXPECT_EQ(frames_.Pixel(QPoint(110, 10)), RGBColor(200, 100, 50));
    EXPECT_EQ(frames_.Pixel(QPoint(101, 1)), RGBColor(0x12, 0x34, 0x56)) << "the mark, where it was sent";
    TColor block[1];
    EXPECT_EQ(frames_.PointerAndBlock(1, block), QPoint(101, 1));
    EXPECT_EQ(block[0], RGBColor(0x12, 0x34, 0x56));

    // The pointer alone moves it and keeps the picture.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            monitor->Send(std::nullopt, QPoint(40, 30));
            return frames_.Pointer() == QPoint(140, 30);
        },
        5000));
    EXPECT_EQ(frames_.Pixel(QPoint(101, 1)), RGBColor(0x12, 0x34, 0x56));

    // A new picture replaces the old one.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            monitor->Send(qRgb(10, 220, 30), QPoint(40, 30));
            return frames_.Pixel(QPoint(110, 10)) == RGBColor(10, 220, 30);
        },
        5000));
    EXPECT_FALSE(cast_->Ended());
}

TEST_F(PipeWireCastTest, TheEndOfTheCastIsNoticed)
{
    auto monitor = CastOneMonitor(QRect(0, 0, kWidth, kHeight));
    ASSERT_FALSE(HasFailure());
    EXPECT_FALSE(cast_->Ended());
    // The desktop goes away (the compositor stops, the user ends sharing).
    pipeWire_.Kill();
    EXPECT_TRUE(QTest::qWaitFor([this] { return cast_->Ended(); }, 5000));
    EXPECT_FALSE(cast_->WhyEnded().isEmpty());
}

TEST_F(PipeWireCastTest, APictureThatCannotBeReadIsNotShownNorThePictureBeforeIt)
{
    auto monitor = CastOneMonitor(QRect(0, 0, kWidth, kHeight));
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            monitor->Send(qRgb(200, 100, 50), QPoint(1, 1));
            return frames_.Ready();
        },
        5000));
    EXPECT_EQ(frames_.Pixel(QPoint(10, 10)), RGBColor(200, 100, 50));
    EXPECT_TRUE(frames_.Rejected().isEmpty());

    // Rows a pixel short of the picture's width: refused, and the readers
    // see nothing there any more (not the picture before it).
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            monitor->Send(qRgb(10, 20, 30), QPoint(1, 1), 4);
            return !frames_.Rejected().isEmpty();
        },
        5000));
    EXPECT_EQ(frames_.Rejected(), "its rows are shorter than it is wide");
    EXPECT_EQ(frames_.Pixel(QPoint(10, 10)), clInvalid);
    EXPECT_FALSE(frames_.Ready());
    TColor block[1];
    frames_.PointerAndBlock(1, block);
    EXPECT_EQ(block[0], clInvalid);

    // The next readable picture is shown.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            monitor->Send(qRgb(60, 70, 80), QPoint(1, 1));
            return frames_.Pixel(QPoint(10, 10)) == RGBColor(60, 70, 80);
        },
        5000));
    EXPECT_TRUE(frames_.Rejected().isEmpty());
    EXPECT_TRUE(frames_.Ready());
    EXPECT_FALSE(cast_->Ended());
}

TEST(PipeWireCastOpen, WithoutARemoteItSaysWhy)
{
    platform::CastFrames frames;
    QString why;
    EXPECT_FALSE(platform::PipeWireCast::Open(-1, {1}, frames, kRate, &why));
    EXPECT_FALSE(why.isEmpty());
}

} // namespace
