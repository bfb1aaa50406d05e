// The screen cast reader against a PipeWire of the test's own: a video
// source of the test's making stands for the desktop's monitor, sending
// pictures with the pointer in their metadata and, in between, buffers with
// the pointer alone, as desktops do on every pointer move.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <pipewire/pipewire.h>
#include <spa/buffer/meta.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "colour/ColorPacking.h"
#include "platform/CastFrames.h"
#include "platform/PipeWireCast.h"
#include "tests/support/PrivateBus.h"

namespace {

constexpr int kWidth = 64, kHeight = 48;

// A monitor as a desktop casts it: BGRx pictures of one colour with a mark
// at (1, 1), the pointer in every buffer's cursor metadata.
class FakeMonitor {
public:
    ~FakeMonitor()
    {
        if (loop_)
            pw_thread_loop_lock(loop_);
        if (stream_)
            pw_stream_destroy(stream_);
        if (core_)
            pw_core_disconnect(core_);
        if (loop_) {
            pw_thread_loop_unlock(loop_);
            pw_thread_loop_stop(loop_);
        }
        if (context_)
            pw_context_destroy(context_);
        if (loop_)
            pw_thread_loop_destroy(loop_);
    }

    bool Start()
    {
        pw_init(nullptr, nullptr);
        loop_ = pw_thread_loop_new("fake-monitor", nullptr);
        context_ = pw_context_new(pw_thread_loop_get_loop(loop_), nullptr, 0);
        if (!loop_ || !context_ || pw_thread_loop_start(loop_) < 0)
            return false;
        pw_thread_loop_lock(loop_);
        core_ = pw_context_connect(context_, nullptr, 0);
        if (!core_) {
            pw_thread_loop_unlock(loop_);
            return false;
        }
        static const pw_stream_events events = [] {
            pw_stream_events e{};
            e.version = PW_VERSION_STREAM_EVENTS;
            e.param_changed = &FakeMonitor::OnParamChanged;
            e.process = &FakeMonitor::OnProcess;
            e.state_changed = [](void* data, pw_stream_state, pw_stream_state state, const char*) {
                static_cast<FakeMonitor*>(data)->state_ = state;
            };
            return e;
        }();
        stream_ = pw_stream_new(core_, "fake-monitor",
                                pw_properties_new(PW_KEY_MEDIA_CLASS, "Video/Source", PW_KEY_MEDIA_ROLE, "Screen",
                                                  nullptr));
        pw_stream_add_listener(stream_, &listener_, &events, this);
        uint8_t storage[1024];
        spa_pod_builder b = SPA_POD_BUILDER_INIT(storage, sizeof storage);
        spa_rectangle size = SPA_RECTANGLE(kWidth, kHeight);
        spa_fraction rate = SPA_FRACTION(0, 1);
        const spa_pod* format = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &b, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType, SPA_POD_Id(SPA_MEDIA_TYPE_video),
            SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
            SPA_POD_Id(SPA_VIDEO_FORMAT_BGRx), SPA_FORMAT_VIDEO_size, SPA_POD_Rectangle(&size),
            SPA_FORMAT_VIDEO_framerate, SPA_POD_Fraction(&rate)));
        const int connected = pw_stream_connect(
            stream_, PW_DIRECTION_OUTPUT, PW_ID_ANY,
            pw_stream_flags(PW_STREAM_FLAG_DRIVER | PW_STREAM_FLAG_MAP_BUFFERS), &format,
            1);
        pw_thread_loop_unlock(loop_);
        return connected >= 0 && QTest::qWaitFor([this] { return Node() != PW_ID_ANY; }, 5000);
    }

    uint32_t Node()
    {
        pw_thread_loop_lock(loop_);
        const uint32_t id = state_ >= PW_STREAM_STATE_PAUSED ? pw_stream_get_node_id(stream_) : PW_ID_ANY;
        pw_thread_loop_unlock(loop_);
        return id;
    }
    bool Streaming() const { return state_ == PW_STREAM_STATE_STREAMING; }

    // Sends one buffer: a picture of `colour` (or none), the pointer at `pointer`.
    void Send(std::optional<QRgb> colour, QPoint pointer)
    {
        pw_thread_loop_lock(loop_);
        colour_ = colour;
        pointer_ = pointer;
        pw_stream_trigger_process(stream_);
        pw_thread_loop_unlock(loop_);
    }

private:
    static void OnParamChanged(void* data, uint32_t id, const spa_pod* param)
    {
        auto* self = static_cast<FakeMonitor*>(data);
        if (!param || id != SPA_PARAM_Format)
            return;
        uint8_t storage[1024];
        spa_pod_builder b = SPA_POD_BUILDER_INIT(storage, sizeof storage);
        const spa_pod* params[3];
        params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &b, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_buffers, SPA_POD_Int(4),
            SPA_PARAM_BUFFERS_blocks, SPA_POD_Int(1), SPA_PARAM_BUFFERS_size, SPA_POD_Int(kWidth * kHeight * 4),
            SPA_PARAM_BUFFERS_stride, SPA_POD_Int(kWidth * 4)));
        params[1] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &b, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Header),
            SPA_PARAM_META_size, SPA_POD_Int(sizeof(spa_meta_header))));
        // A cursor bitmap of 384 x 384, as big as some desktops send.
        params[2] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &b, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Cursor),
            SPA_PARAM_META_size,
            SPA_POD_Int(sizeof(spa_meta_cursor) + sizeof(spa_meta_bitmap) + 384 * 384 * 4)));
        pw_stream_update_params(self->stream_, params, 3);
    }

    static void OnProcess(void* data)
    {
        auto* self = static_cast<FakeMonitor*>(data);
        pw_buffer* b = pw_stream_dequeue_buffer(self->stream_);
        if (!b)
            return;
        spa_buffer* buf = b->buffer;
        spa_data& d = buf->datas[0];
        if (auto* cursor = static_cast<spa_meta_cursor*>(
                spa_buffer_find_meta_data(buf, SPA_META_Cursor, sizeof(spa_meta_cursor)))) {
            cursor->id = 1;
            cursor->position.x = self->pointer_.x();
            cursor->position.y = self->pointer_.y();
            cursor->bitmap_offset = 0;
        }
        if (self->colour_ && d.data) {
            auto* px = static_cast<uint32_t*>(d.data);
            for (int i = 0; i < kWidth * kHeight; ++i)
                px[i] = *self->colour_ & 0xFFFFFF;
            px[kWidth + 1] = 0x123456;
            d.chunk->offset = 0;
            d.chunk->stride = kWidth * 4;
            d.chunk->size = kWidth * kHeight * 4;
        } else {
            d.chunk->size = 0;
        }
        pw_stream_queue_buffer(self->stream_, b);
    }

    pw_thread_loop* loop_ = nullptr;
    pw_context* context_ = nullptr;
    pw_core* core_ = nullptr;
    pw_stream* stream_ = nullptr;
    spa_hook listener_{};
    std::atomic<pw_stream_state> state_ = PW_STREAM_STATE_UNCONNECTED;
    std::optional<QRgb> colour_;
    QPoint pointer_;
};

// A PipeWire daemon and its session manager of the test's own.
class PipeWireCastTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(bus_.Address().isEmpty()) << bus_.Why().toStdString();
        ASSERT_TRUE(runtime_.isValid());
        oldRuntime_ = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtime_.path());
        env.insert("DBUS_SESSION_BUS_ADDRESS", bus_.Address());
        env.insert("HOME", runtime_.path());
        for (QProcess* p : {&pipewire_, &wireplumber_}) {
            p->setProcessEnvironment(env);
            p->setProcessChannelMode(QProcess::MergedChannels);
        }
        pipewire_.start("pipewire", {});
        if (!pipewire_.waitForStarted(5000))
            GTEST_SKIP() << "pipewire is not installed";
        ASSERT_TRUE(QTest::qWaitFor([this] { return QFile::exists(runtime_.filePath("pipewire-0")); }, 5000))
            << pipewire_.readAll().toStdString();
        wireplumber_.start("wireplumber", {});
        ASSERT_TRUE(wireplumber_.waitForStarted(5000)) << "wireplumber is not installed";
        ASSERT_TRUE(monitor_.Start()) << "the test's video source did not start";
    }
    void TearDown() override
    {
        cast_.reset();
        for (QProcess* p : {&wireplumber_, &pipewire_}) {
            p->terminate();
            if (!p->waitForFinished(3000))
                p->kill();
        }
        qputenv("XDG_RUNTIME_DIR", oldRuntime_);
    }

    // A connection to the daemon, as the portal hands one over.
    int Remote()
    {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray path = runtime_.filePath("pipewire-0").toLocal8Bit();
        std::strncpy(addr.sun_path, path.constData(), sizeof addr.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            close(fd);
            return -1;
        }
        return fd;
    }

    testsupport::PrivateBus bus_;
    QTemporaryDir runtime_;
    QByteArray oldRuntime_;
    QProcess pipewire_, wireplumber_;
    FakeMonitor monitor_;
    platform::CastFrames frames_;
    std::unique_ptr<platform::PipeWireCast> cast_;
};

TEST_F(PipeWireCastTest, PicturesAndThePointerReachTheFrames)
{
    frames_.SetMonitors({QRect(100, 0, kWidth, kHeight)});
    QString why;
    cast_ = platform::PipeWireCast::Open(Remote(), {monitor_.Node()}, frames_, &why);
    ASSERT_TRUE(cast_) << why.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([this] { return monitor_.Streaming(); }, 10000)) << "the streams were not linked";

    // A picture with the pointer.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            monitor_.Send(qRgb(200, 100, 50), QPoint(1, 1));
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
        [this] {
            monitor_.Send(std::nullopt, QPoint(40, 30));
            return frames_.Pointer() == QPoint(140, 30);
        },
        5000));
    EXPECT_EQ(frames_.Pixel(QPoint(101, 1)), RGBColor(0x12, 0x34, 0x56));

    // A new picture replaces the old one.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            monitor_.Send(qRgb(10, 220, 30), QPoint(40, 30));
            return frames_.Pixel(QPoint(110, 10)) == RGBColor(10, 220, 30);
        },
        5000));
    EXPECT_FALSE(cast_->Ended());
}

TEST_F(PipeWireCastTest, TheEndOfTheCastIsNoticed)
{
    frames_.SetMonitors({QRect(0, 0, kWidth, kHeight)});
    QString why;
    cast_ = platform::PipeWireCast::Open(Remote(), {monitor_.Node()}, frames_, &why);
    ASSERT_TRUE(cast_) << why.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([this] { return monitor_.Streaming(); }, 10000));
    EXPECT_FALSE(cast_->Ended());
    // The desktop goes away (the compositor stops, the user ends sharing).
    pipewire_.kill();
    pipewire_.waitForFinished(3000);
    EXPECT_TRUE(QTest::qWaitFor([this] { return cast_->Ended(); }, 5000));
}

TEST(PipeWireCastOpen, WithoutARemoteItSaysWhy)
{
    platform::CastFrames frames;
    QString why;
    EXPECT_FALSE(platform::PipeWireCast::Open(-1, {1}, frames, &why));
    EXPECT_FALSE(why.isEmpty());
}

} // namespace
