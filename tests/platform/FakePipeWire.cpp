/*
 * Runs a PipeWire daemon and session manager privately for tests and a video source on it that
 * plays a desktop's monitor. PrivatePipeWire starts both processes on a temporary runtime folder
 * with a private bus and points this process's XDG_RUNTIME_DIR there until it is destroyed, so it
 * must exist before FakeMonitor::Start connects. FakeMonitor runs its stream on its own thread
 * loop: Start offers one raw video format, OnParamChanged answers the negotiated format with
 * buffer and metadata needs, and each Send stores colour, pointer and stride shortfall under the
 * loop lock and triggers one OnProcess, which fills a buffer from them on the loop thread.
 */
#include "tests/platform/FakePipeWire.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <spa/buffer/meta.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace testsupport {

// Stream and core go away under the loop lock so no callback runs mid-teardown; the thread is
// stopped before the context and loop it uses are destroyed. Every step is guarded because Start
// may have failed part way.
FakeMonitor::~FakeMonitor()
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

bool FakeMonitor::Start()
{
    pw_init(nullptr, nullptr);
    loop_ = pw_thread_loop_new("fake-monitor", nullptr);
    context_ = pw_context_new(pw_thread_loop_get_loop(loop_), nullptr, 0);
    if (!loop_ || !context_ || pw_thread_loop_start(loop_) < 0)
        return false;
    // The loop thread is already running, so creating the core and stream needs its lock.
    pw_thread_loop_lock(loop_);
    core_ = pw_context_connect(context_, nullptr, 0);
    if (!core_) {
        pw_thread_loop_unlock(loop_);
        return false;
    }
    // One static event table serves every instance; the `this` given with the listener tells
    // callbacks which monitor they belong to.
    static const pw_stream_events events = [] {
        pw_stream_events e{};
        e.version = PW_VERSION_STREAM_EVENTS;
        e.param_changed = &FakeMonitor::OnParamChanged;
        e.process = &FakeMonitor::OnProcess;
        e.state_changed = [](void* data, pw_stream_state, pw_stream_state state, const char*) {
            // Stored in the atomic `state_` so Node and Streaming can read it from the test's
            // thread.
            static_cast<FakeMonitor*>(data)->state_ = state;
        };
        return e;
    }();
    stream_ = pw_stream_new(core_, "fake-monitor",
                            pw_properties_new(PW_KEY_MEDIA_CLASS, "Video/Source", PW_KEY_MEDIA_ROLE, "Screen", nullptr));
    pw_stream_add_listener(stream_, &listener_, &events, this);
    uint8_t storage[1024];
    spa_pod_builder b = SPA_POD_BUILDER_INIT(storage, sizeof storage);
    // The offered size comes from the MonitorOffer, so a test can offer a size the reader must
    // refuse.
    spa_rectangle size = SPA_RECTANGLE(uint32_t(offer_.size.width()), uint32_t(offer_.size.height()));
    spa_fraction rate = SPA_FRACTION(0, 1);
    const spa_pod* format = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &b, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType, SPA_POD_Id(SPA_MEDIA_TYPE_video),
        SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format, SPA_POD_Id(offer_.format),
        SPA_FORMAT_VIDEO_size, SPA_POD_Rectangle(&size), SPA_FORMAT_VIDEO_framerate, SPA_POD_Fraction(&rate)));
    // As driver the stream runs only when triggered by Send; MAP_BUFFERS has PipeWire map buffer
    // memory so OnProcess can write through d.data.
    const int connected = pw_stream_connect(stream_, PW_DIRECTION_OUTPUT, PW_ID_ANY,
                                            pw_stream_flags(PW_STREAM_FLAG_DRIVER | PW_STREAM_FLAG_MAP_BUFFERS),
                                            &format, 1);
    pw_thread_loop_unlock(loop_);
    // Polls for up to 5 seconds, running Qt events, until Node reports an id, which it does only
    // once the stream is at least paused.
    return connected >= 0 && QTest::qWaitFor([this] { return Node() != PW_ID_ANY; }, 5000);
}

uint32_t FakeMonitor::Node()
{
    pw_thread_loop_lock(loop_);
    const uint32_t id = state_ >= PW_STREAM_STATE_PAUSED ? pw_stream_get_node_id(stream_) : PW_ID_ANY;
    pw_thread_loop_unlock(loop_);
    return id;
}

// Writing the three fields under the loop lock keeps OnProcess, which runs on the loop thread,
// from seeing a mix of old and new values.
void FakeMonitor::Send(std::optional<QRgb> colour, QPoint pointer, int strideShortBy)
{
    pw_thread_loop_lock(loop_);
    colour_ = colour;
    pointer_ = pointer;
    strideShortBy_ = strideShortBy;
    pw_stream_trigger_process(stream_);
    pw_thread_loop_unlock(loop_);
}

void FakeMonitor::OnParamChanged(void* data, uint32_t id, const spa_pod* param)
{
    auto* self = static_cast<FakeMonitor*>(data);
    // A null param clears the format, and other ids need no answer.
    if (!param || id != SPA_PARAM_Format)
        return;
    const int width = self->offer_.size.width(), height = self->offer_.size.height();
    // DMA-BUF only, or else memfd and plain memory, so a reader that cannot use GPU memory finds
    // no type it can map.
    const int dataTypes = self->offer_.dmaBufOnly ? 1 << SPA_DATA_DmaBuf : (1 << SPA_DATA_MemFd) | (1 << SPA_DATA_MemPtr);
    uint8_t storage[1024];
    spa_pod_builder b = SPA_POD_BUILDER_INIT(storage, sizeof storage);
    const spa_pod* params[3];
    // Four buffers of one block; for 64 x 48 each is 12288 bytes with a 256-byte stride, and the
    // max with 4 keeps a zero-sized offer from asking for empty buffers.
    params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &b, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_buffers, SPA_POD_Int(4),
        SPA_PARAM_BUFFERS_blocks, SPA_POD_Int(1), SPA_PARAM_BUFFERS_size, SPA_POD_Int(std::max(width * height * 4, 4)),
        SPA_PARAM_BUFFERS_stride, SPA_POD_Int(width * 4), SPA_PARAM_BUFFERS_dataType, SPA_POD_CHOICE_FLAGS_Int(dataTypes)));
    params[1] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &b, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Header),
        SPA_PARAM_META_size, SPA_POD_Int(sizeof(spa_meta_header))));
    // A cursor bitmap of 384 x 384, as big as some desktops send.
    params[2] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &b, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Cursor),
        SPA_PARAM_META_size, SPA_POD_Int(sizeof(spa_meta_cursor) + sizeof(spa_meta_bitmap) + 384 * 384 * 4)));
    pw_stream_update_params(self->stream_, params, 3);
}

void FakeMonitor::OnProcess(void* data)
{
    auto* self = static_cast<FakeMonitor*>(data);
    // No free buffer means this trigger sends nothing.
    pw_buffer* b = pw_stream_dequeue_buffer(self->stream_);
    if (!b)
        return;
    spa_buffer* buf = b->buffer;
    spa_data& d = buf->datas[0];
    if (auto* cursor =
            static_cast<spa_meta_cursor*>(spa_buffer_find_meta_data(buf, SPA_META_Cursor, sizeof(spa_meta_cursor)))) {
        cursor->id = 1;
        cursor->position.x = self->pointer_.x();
        cursor->position.y = self->pointer_.y();
        // A bitmap offset of 0 sends the position with no cursor image.
        cursor->bitmap_offset = 0;
    }
    const int width = self->offer_.size.width(), height = self->offer_.size.height();
    // A picture is written only when a colour was sent, the memory is mapped and it can hold the
    // whole picture; otherwise a chunk of size 0 sends the pointer alone.
    if (self->colour_ && d.data && d.maxsize >= uint32_t(width * height * 4)) {
        auto* px = static_cast<uint32_t*>(d.data);
        for (int i = 0; i < width * height; ++i)
            px[i] = *self->colour_ & 0xFFFFFF;
        px[width + 1] = 0x123456;
        d.chunk->offset = 0;
        // Rows are declared `strideShortBy_` bytes shorter than the width needs, while the written
        // pixels stay tightly packed.
        d.chunk->stride = width * 4 - self->strideShortBy_;
        d.chunk->size = uint32_t(width * height * 4);
    } else {
        d.chunk->size = 0;
    }
    pw_stream_queue_buffer(self->stream_, b);
}

// Whether XDG_RUNTIME_DIR was set, and its value, are kept so the destructor can restore it
// exactly.
PrivatePipeWire::PrivatePipeWire()
    : hadRuntime_(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")), oldRuntime_(qgetenv("XDG_RUNTIME_DIR"))
{
    if (bus_.Address().isEmpty()) {
        why_ = bus_.Why();
        return;
    }
    if (!runtime_.isValid()) {
        why_ = "no runtime folder";
        return;
    }
    // Set in this process too, so FakeMonitor and Remote reach the private daemon rather than the
    // user's.
    qputenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime_.path());
    env.insert("DBUS_SESSION_BUS_ADDRESS", bus_.Address());
    env.insert("HOME", runtime_.path());
    for (QProcess* p : {&pipewire_, &wireplumber_}) {
        p->setProcessEnvironment(env);
        // Merging channels lets readAll below report the daemon's error output in `why_`.
        p->setProcessChannelMode(QProcess::MergedChannels);
    }
    pipewire_.start("pipewire", {});
    // Failing to start means the program could not be run, counted as missing, which the header
    // treats as a skip.
    if (!pipewire_.waitForStarted(5000)) {
        why_ = "pipewire is not installed";
        missing_ = true;
        return;
    }
    // The daemon is taken as up once its socket file pipewire-0 appears in the runtime folder.
    if (!QTest::qWaitFor([this] { return QFile::exists(runtime_.filePath("pipewire-0")); }, 5000)) {
        why_ = "pipewire did not start: " + QString::fromLocal8Bit(pipewire_.readAll());
        return;
    }
    wireplumber_.start("wireplumber", {});
    if (!wireplumber_.waitForStarted(5000)) {
        why_ = "wireplumber is not installed";
        missing_ = true;
    }
}

PrivatePipeWire::~PrivatePipeWire()
{
    // The session manager is stopped before the daemon; each gets 3 seconds to terminate before
    // being killed, and ones already stopped, such as after Kill, are skipped.
    for (QProcess* p : {&wireplumber_, &pipewire_}) {
        if (p->state() == QProcess::NotRunning)
            continue;
        p->terminate();
        if (!p->waitForFinished(3000)) {
            p->kill();
            p->waitForFinished(3000);
        }
    }
    if (hadRuntime_)
        qputenv("XDG_RUNTIME_DIR", oldRuntime_);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}

int PrivatePipeWire::Remote() const
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray path = runtime_.filePath("pipewire-0").toLocal8Bit();
    // The zeroed address and the length one short of the field keep sun_path terminated even for a
    // long path.
    std::strncpy(addr.sun_path, path.constData(), sizeof addr.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    // The caller owns the returned descriptor.
    return fd;
}

int PrivatePipeWire::AskedRate(const QString& mediaName) const
{
    QProcess dump;
    // pw-dump gets the daemon's environment so it talks to the private daemon.
    dump.setProcessEnvironment(pipewire_.processEnvironment());
    dump.start("pw-dump", {});
    if (!dump.waitForFinished(10000))
        return 0;
    for (const QJsonValue& object : QJsonDocument::fromJson(dump.readAllStandardOutput()).array()) {
        const QJsonObject info = object["info"].toObject();
        if (object["type"].toString() != "PipeWire:Interface:Node"
            || info["props"].toObject()["media.name"].toString() != mediaName)
            continue;
        // The first EnumFormat whose framerate default has a nonzero numerator decides the result.
        for (const QJsonValue& format : info["params"].toObject()["EnumFormat"].toArray())
            if (const int rate = format["framerate"]["default"]["num"].toInt())
                return rate;
    }
    return 0;
}

void PrivatePipeWire::Kill()
{
    // Only the daemon is killed; the session manager is left to the destructor.
    pipewire_.kill();
    pipewire_.waitForFinished(3000);
}

} // namespace testsupport
