// The latest frames of a screen cast and the pointer on them: which pixel a
// desktop point reads, at scale 1 and 2, across monitors and off them, and
// reads that never see half a frame.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <limits>
#include <thread>
#include <vector>

#include <QString>

#include "colour/ColorPacking.h"
#include "platform/CastFrames.h"

namespace {

using platform::CastFrames;

// A frame whose pixel (x, y) is rgb(x, y, tag), in BGRx bytes, with `pad`
// spare bytes at the end of every row.
std::vector<uchar> Frame(QSize size, int tag, int pad = 0)
{
    const int stride = size.width() * 4 + pad;
    std::vector<uchar> bytes(size_t(stride) * size.height(), 0xEE);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            uchar* p = &bytes[size_t(y) * stride + size_t(x) * 4];
            p[0] = uchar(tag);
            p[1] = uchar(y);
            p[2] = uchar(x);
            p[3] = 0;
        }
    return bytes;
}

void Put(CastFrames& frames, int monitor, QSize size, int tag, int pad = 0)
{
    const auto bytes = Frame(size, tag, pad);
    frames.PutFrame(monitor, bytes.data(), size, size.width() * 4 + pad, CastFrames::Layout::BGRx);
}

TEST(CastFrames, EachByteOrderReadsAsItsColour)
{
    const struct {
        CastFrames::Layout layout;
        std::array<uchar, 4> bytes;
    } cases[] = {
        {CastFrames::Layout::BGRx, {0x56, 0x34, 0x12, 0x00}},
        {CastFrames::Layout::RGBx, {0x12, 0x34, 0x56, 0x00}},
        {CastFrames::Layout::xRGB, {0x00, 0x12, 0x34, 0x56}},
        {CastFrames::Layout::xBGR, {0x00, 0x56, 0x34, 0x12}},
    };
    for (const auto& c : cases) {
        CastFrames frames;
        frames.SetMonitors({QRect(0, 0, 1, 1)});
        frames.PutFrame(0, c.bytes.data(), QSize(1, 1), 4, c.layout);
        EXPECT_EQ(frames.Pixel(QPoint(0, 0)), RGBColor(0x12, 0x34, 0x56)) << int(c.layout);
        EXPECT_EQ(frames.Grab(QRect(0, 0, 1, 1)).pixel(0, 0), qRgb(0x12, 0x34, 0x56)) << int(c.layout);
    }
}

// Left: 100 x 50 at scale 1. Right: 50 x 25 on the desktop, its frames
// 100 x 50 (scale 2). Below the right one, no monitor.
class TwoMonitorCast : public ::testing::Test {
protected:
    void SetUp() override
    {
        frames_.SetMonitors({QRect(0, 0, 100, 50), QRect(100, 0, 50, 25)});
        Put(frames_, 0, QSize(100, 50), 1, 8);
        Put(frames_, 1, QSize(100, 50), 2);
    }
    CastFrames frames_;
};

TEST_F(TwoMonitorCast, DesktopPointsReadTheirMonitorsFrame)
{
    EXPECT_EQ(frames_.Pixel(QPoint(7, 40)), RGBColor(7, 40, 1)) << "rows keep their stride";
    EXPECT_EQ(frames_.Pixel(QPoint(99, 49)), RGBColor(99, 49, 1));
    EXPECT_EQ(frames_.Pixel(QPoint(100, 0)), RGBColor(0, 0, 2));
    EXPECT_EQ(frames_.Pixel(QPoint(149, 24)), RGBColor(98, 48, 2)) << "scale 2: the frame pixel at twice the offset";
    EXPECT_EQ(frames_.Pixel(QPoint(120, 30)), clInvalid) << "below the right monitor";
    EXPECT_EQ(frames_.Pixel(QPoint(-1, 0)), clInvalid);

    const QImage grab = frames_.Grab(QRect(98, 23, 4, 4));
    EXPECT_EQ(grab.pixel(0, 0), qRgb(98, 23, 1));
    EXPECT_EQ(grab.pixel(3, 0), qRgb(2, 46, 2));
    EXPECT_EQ(grab.pixel(1, 3), qRgb(99, 26, 1));
    EXPECT_EQ(grab.pixel(2, 2), 0xFFFFFFFFu) << "off every monitor";
}

TEST_F(TwoMonitorCast, ThePointersBlockIsOfFramePixelsAtEveryScale)
{
    // On the scale-2 monitor, the pointer on an odd frame pixel: the block is
    // centred on that very pixel, not on the desktop point it rounds to.
    frames_.PutPointer(1, QPoint(31, 7));
    TColor block[9];
    EXPECT_EQ(frames_.PointerAndBlock(3, block), QPoint(115, 3));
    EXPECT_EQ(block[4], RGBColor(31, 7, 2));
    EXPECT_EQ(block[0], RGBColor(30, 6, 2));
    EXPECT_EQ(block[8], RGBColor(32, 8, 2));

    // At the left monitor's right edge the block goes on into the right
    // monitor's frame; below the right monitor, nothing.
    frames_.PutPointer(1, std::nullopt);
    frames_.PutPointer(0, QPoint(99, 24));
    EXPECT_EQ(frames_.PointerAndBlock(3, block), QPoint(99, 24));
    EXPECT_EQ(block[4], RGBColor(99, 24, 1));
    EXPECT_EQ(block[2], RGBColor(0, 46, 2));
    EXPECT_EQ(block[8], clInvalid);
}

TEST_F(TwoMonitorCast, ThePointerIsKnownOnceSeenAndKeptWhenItLeaves)
{
    CastFrames fresh;
    fresh.SetMonitors({QRect(0, 0, 100, 50)});
    Put(fresh, 0, QSize(100, 50), 1);
    EXPECT_FALSE(fresh.Ready()) << "no pointer yet";
    fresh.PutPointer(0, QPoint(5, 6));
    EXPECT_TRUE(fresh.Ready());

    EXPECT_FALSE(frames_.Ready());
    frames_.PutPointer(0, QPoint(10, 20));
    EXPECT_TRUE(frames_.Ready());
    frames_.PutPointer(0, std::nullopt);
    EXPECT_EQ(frames_.Pointer(), QPoint(10, 20)) << "where it was last seen";
    frames_.PutPointer(1, std::nullopt);
    EXPECT_EQ(frames_.Pointer(), QPoint(10, 20)) << "another monitor not having it changes nothing";
    frames_.PutPointer(1, QPoint(0, 2));
    EXPECT_EQ(frames_.Pointer(), QPoint(100, 1));

    // A monitor without a frame yet is not ready; a malformed frame is dropped.
    CastFrames waiting;
    waiting.SetMonitors({QRect(0, 0, 10, 10), QRect(10, 0, 10, 10)});
    Put(waiting, 0, QSize(10, 10), 1);
    waiting.PutPointer(0, QPoint(1, 1));
    EXPECT_FALSE(waiting.Ready());
    const auto bytes = Frame(QSize(10, 10), 3);
    waiting.PutFrame(1, bytes.data(), QSize(10, 10), 20, CastFrames::Layout::BGRx);
    waiting.PutFrame(5, bytes.data(), QSize(10, 10), 40, CastFrames::Layout::BGRx);
    EXPECT_FALSE(waiting.Ready());
    EXPECT_EQ(waiting.Pixel(QPoint(12, 0)), clInvalid);
}

TEST(CastFrames, AHeldFrameGoesBackWhenTheNextComesOrAllAreLetGo)
{
    CastFrames frames;
    frames.SetMonitors({QRect(0, 0, 2, 1), QRect(2, 0, 2, 1)});
    std::vector<int> released;
    const std::array<uchar, 8> first{}, second{};
    auto hold = [&](int monitor, const std::array<uchar, 8>& bytes, int id) {
        frames.HoldFrame(monitor, bytes.data(), QSize(2, 1), 8, CastFrames::Layout::BGRx,
                         [&released, id] { released.push_back(id); });
    };
    hold(0, first, 1);
    hold(1, first, 2);
    EXPECT_TRUE(released.empty());
    hold(0, second, 3);
    EXPECT_EQ(released, std::vector<int>({1})) << "the frame before goes back once the next is in";
    // Its memory going away: forgotten without going back.
    frames.ForgetFrame(1);
    EXPECT_EQ(frames.Pixel(QPoint(2, 0)), clInvalid);
    frames.ReleaseFrames();
    EXPECT_EQ(released, std::vector<int>({1, 3}));
    EXPECT_EQ(frames.Pixel(QPoint(0, 0)), clInvalid);
    // A frame that cannot be read goes back at once.
    frames.HoldFrame(0, first.data(), QSize(2, 1), 4, CastFrames::Layout::BGRx, [&released] { released.push_back(9); });
    EXPECT_EQ(released.back(), 9);
}

TEST(CastFrames, SizesAndPlacesNoMonitorHasReadNothingAndReturnAtOnce)
{
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    CastFrames frames;
    // A real monitor beside two no screen has. The rectangles are given by
    // their corners: a size would overflow before they are made.
    const QRect huge(QPoint(4, 0), QPoint(kMax - 1, kMax - 1)), everything(QPoint(kMin, kMin), QPoint(kMax, kMax));
    frames.SetMonitors({QRect(0, 0, 4, 4), huge, everything});
    EXPECT_EQ(frames.Monitors(), std::vector<QRect>({QRect(0, 0, 4, 4), QRect(), QRect()}));
    Put(frames, 0, QSize(4, 4), 1);
    std::vector<uchar> pixels(16, 0x40);

    // Frames of sizes no monitor has, or rows that cannot hold them.
    const struct {
        QSize size;
        int stride;
        QString why;
    } frameCases[] = {
        {QSize(kMax, 1), 4, "it is 2147483647 x 1 pixels"},
        {QSize(1, kMax), 4, "it is 1 x 2147483647 pixels"},
        {QSize(32769, 1), 32769 * 4, "it is 32769 x 1 pixels"},
        {QSize(0, 4), 16, "it is 0 x 4 pixels"},
        {QSize(4, 4), kMin, "its rows are shorter than it is wide"},
    };
    for (const auto& c : frameCases) {
        EXPECT_FALSE(frames.PutFrame(0, pixels.data(), c.size, c.stride, CastFrames::Layout::BGRx)) << c.why.toStdString();
        EXPECT_EQ(frames.Rejected(), c.why);
        EXPECT_EQ(frames.Pixel(QPoint(2, 0)), clInvalid) << c.why.toStdString();
    }

    // Reads at the ends of int's range: nothing there, and no sum overflows.
    Put(frames, 0, QSize(4, 4), 1);
    frames.PutPointer(0, QPoint(kMax, kMax));
    EXPECT_FALSE(frames.Ready()) << "a pointer no frame can hold is no pointer";
    frames.PutPointer(0, QPoint(3, 3));
    TColor block[25];
    frames.Block(QPoint(kMax - 2, kMax - 2), 5, block);
    EXPECT_EQ(std::count(std::begin(block), std::end(block), clInvalid), 25);
    frames.Block(QPoint(kMin, kMin), 5, block);
    EXPECT_EQ(std::count(std::begin(block), std::end(block), clInvalid), 25);
    EXPECT_EQ(frames.PointerAndBlock(5, block), QPoint(3, 3));
    EXPECT_EQ(block[12], RGBColor(3, 3, 1));
    EXPECT_EQ(frames.Pixel(QPoint(kMax, kMin)), clInvalid);

    // Pictures of the whole of such a desktop are not made at all; a real
    // part of it still reads.
    EXPECT_TRUE(frames.Grab(everything).isNull());
    EXPECT_TRUE(frames.Grab(huge).isNull());
    const QImage part = frames.Grab(QRect(2, 0, 4, 1));
    ASSERT_EQ(part.size(), QSize(4, 1));
    EXPECT_EQ(part.pixel(1, 0), qRgb(3, 0, 1));
    EXPECT_EQ(part.pixel(2, 0), 0xFFFFFFFFu);
}

TEST(CastFrames, ARefusedFrameTakesThePictureBeforeItAwayUntilTheNextGoodOne)
{
    CastFrames frames;
    frames.SetMonitors({QRect(0, 0, 4, 4), QRect(4, 0, 4, 4)});
    EXPECT_FALSE(frames.Delivered());
    Put(frames, 0, QSize(4, 4), 1);
    EXPECT_FALSE(frames.Delivered()) << "every monitor";
    Put(frames, 1, QSize(4, 4), 2);
    frames.PutPointer(0, QPoint(1, 1));
    EXPECT_TRUE(frames.Ready());
    EXPECT_TRUE(frames.Delivered());

    std::vector<int> released;
    const std::array<uchar, 64> bytes{};
    frames.HoldFrame(1, bytes.data(), QSize(4, 4), 16, CastFrames::Layout::BGRx, [&] { released.push_back(1); });
    frames.RejectFrame(1, "it is stored bottom-up");
    EXPECT_EQ(released, std::vector<int>({1})) << "the picture before goes back";
    EXPECT_EQ(frames.Rejected(), "it is stored bottom-up");
    EXPECT_EQ(frames.Pixel(QPoint(5, 1)), clInvalid);
    EXPECT_EQ(frames.Pixel(QPoint(1, 1)), RGBColor(1, 1, 1)) << "the other monitor is not touched";
    EXPECT_FALSE(frames.Ready());
    EXPECT_TRUE(frames.Delivered()) << "it did deliver once";

    Put(frames, 1, QSize(4, 4), 3);
    EXPECT_TRUE(frames.Rejected().isEmpty());
    EXPECT_EQ(frames.Pixel(QPoint(5, 1)), RGBColor(1, 1, 3));
    EXPECT_TRUE(frames.Ready());
}

TEST(CastFrames, ReadsNeverSeeHalfAFrame)
{
    // Frames of one colour each, alternating, from the cast's own thread:
    // every block read meanwhile is all one colour.
    CastFrames frames;
    const QSize size(64, 64);
    frames.SetMonitors({QRect(QPoint(), size)});
    std::vector<uchar> a(size_t(size.width()) * size.height() * 4, 0x20), b(a.size(), 0xD0);
    frames.PutFrame(0, a.data(), size, size.width() * 4, CastFrames::Layout::BGRx);
    frames.PutPointer(0, QPoint(32, 32));
    std::atomic<bool> stop = false;
    std::thread cast([&] {
        for (int i = 0; !stop; ++i)
            frames.PutFrame(0, (i % 2 ? a : b).data(), size, size.width() * 4, CastFrames::Layout::BGRx);
    });
    int mixed = 0;
    for (int i = 0; i < 20000; ++i) {
        TColor block[25];
        frames.PointerAndBlock(5, block);
        for (TColor c : block)
            mixed += c != block[0];
        const QImage grab = frames.Grab(QRect(0, 0, 64, 64));
        mixed += grab.pixel(0, 0) != grab.pixel(63, 63);
    }
    stop = true;
    cast.join();
    EXPECT_EQ(mixed, 0);
}

} // namespace
