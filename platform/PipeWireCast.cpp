/*
 * Opens one PipeWire stream for each node given, all on one thread loop reached through a remote's
 * fd, and feeds what they deliver into CastFrames. Each stream's format arrives in OnParamChanged,
 * which records the size, the pixel layout and, when pictures cannot be read, the reason.
 * OnProcess then drains the waiting buffers, passes every pointer position on and holds only the
 * newest picture, giving the others straight back. A held buffer stays out of PipeWire until
 * CastFrames calls its release or PipeWire removes it. Core and stream failures go through
 * Impl::End to the owning PipeWireCast, which keeps the first reason and sets a flag other threads
 * read.
 */
#include "platform/PipeWireCast.h"
#include "platform/Translation.h"

#include <pipewire/pipewire.h>
#include <spa/buffer/meta.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <optional>

#include "platform/CastFrames.h"

namespace platform {

namespace {

// Room for the cursor metadata with a bitmap as big as a desktop sends: the
// metadata is dropped altogether when the desktop's bitmap does not fit.
constexpr uint32_t CursorMetaSize(int side)
{
    // Two metadata headers plus 4 bytes a pixel of a square bitmap: for side 64 that is the
    // headers plus 64 * 64 * 4 = 16384 bytes.
    return uint32_t(sizeof(spa_meta_cursor) + sizeof(spa_meta_bitmap) + size_t(side) * side * 4);
}

// Each alpha format maps to the same layout as its padded counterpart, so the alpha byte sits
// where the padding byte would; any other format gives nullopt, which OnParamChanged turns into a
// reason for refusal.
std::optional<CastFrames::Layout> LayoutOf(uint32_t format)
{
    switch (format) {
    case SPA_VIDEO_FORMAT_BGRx:
    case SPA_VIDEO_FORMAT_BGRA: return CastFrames::Layout::BGRx;
    case SPA_VIDEO_FORMAT_RGBx:
    case SPA_VIDEO_FORMAT_RGBA: return CastFrames::Layout::RGBx;
    case SPA_VIDEO_FORMAT_xRGB:
    case SPA_VIDEO_FORMAT_ARGB: return CastFrames::Layout::xRGB;
    case SPA_VIDEO_FORMAT_xBGR:
    case SPA_VIDEO_FORMAT_ABGR: return CastFrames::Layout::xBGR;
    default: return std::nullopt;
    }
}

} // namespace

struct PipeWireCast::Impl {
    // One per monitor; it is kept behind a unique_ptr because its address is the listener's user
    // data, and that address must not move as the vector grows.
    struct Stream {
        Impl* impl = nullptr;
        // The index of the stream's node in Open's list, which is also the monitor's index in
        // CastFrames.
        int monitor = 0;
        pw_stream* stream = nullptr;
        spa_hook listener{};
        QSize size;
        std::optional<CastFrames::Layout> layout;
        QString unreadable;  // why pictures of the negotiated format cannot be read
        pw_buffer* held = nullptr;  // the picture readers see, kept from PipeWire
    };

    PipeWireCast* owner = nullptr;
    CastFrames* frames = nullptr;
    pw_thread_loop* loop = nullptr;
    pw_context* context = nullptr;
    pw_core* core = nullptr;
    spa_hook coreListener{};
    std::vector<std::unique_ptr<Stream>> streams;

    // Under the loop lock no callback runs while frames and streams go; the loop is unlocked
    // before it is stopped, and the context and loop are destroyed only after the loop's thread
    // has stopped.
    ~Impl()
    {
        if (loop)
            pw_thread_loop_lock(loop);
        // The held pictures go back before their streams go.
        if (frames)
            frames->ReleaseFrames();
        for (auto& s : streams)
            if (s->stream)
                pw_stream_destroy(s->stream);
        streams.clear();
        if (core)
            pw_core_disconnect(core);
        if (loop) {
            pw_thread_loop_unlock(loop);
            pw_thread_loop_stop(loop);
        }
        if (context)
            pw_context_destroy(context);
        if (loop)
            pw_thread_loop_destroy(loop);
    }

    // The owner is set by the PipeWireCast constructor, which Open runs before the core connects,
    // so any callback that reaches this finds it.
    void End(const QString& why)
    {
        if (owner)
            owner->End(why);
    }

    static void OnCoreError(void* data, uint32_t id, int, int, const char* message)
    {
        // Only errors on the core object itself end the cast; errors reported for other ids are
        // ignored.
        if (id == PW_ID_CORE)
            static_cast<Impl*>(data)->End(
                translation::Tr("ScreenCast", "its connection to PipeWire failed (%1)").arg(QString::fromUtf8(message)));
    }

    static void OnStateChanged(void* data, pw_stream_state, pw_stream_state state, const char* error)
    {
        auto* s = static_cast<Stream*>(data);
        // A stream is connected with DONT_RECONNECT, so Unconnected is final and ends the cast
        // like an error; the other states pass without effect.
        if (state == PW_STREAM_STATE_ERROR)
            s->impl->End(translation::Tr("ScreenCast", "its stream failed (%1)")
                             .arg(error ? QString::fromUtf8(error) : translation::Tr("ScreenCast", "no reason given")));
        else if (state == PW_STREAM_STATE_UNCONNECTED)
            s->impl->End(translation::Tr("ScreenCast", "its stream was disconnected"));
    }

    static void OnParamChanged(void* data, uint32_t id, const spa_pod* param)
    {
        auto* s = static_cast<Stream*>(data);
        // A null param (the format cleared) or another id leaves the last size, layout and reason
        // as they were.
        if (!param || id != SPA_PARAM_Format)
            return;
        uint32_t mediaType = 0, mediaSubtype = 0;
        spa_video_info_raw info{};
        if (spa_format_parse(param, &mediaType, &mediaSubtype) < 0 || mediaType != SPA_MEDIA_TYPE_video
            || mediaSubtype != SPA_MEDIA_SUBTYPE_raw || spa_format_video_raw_parse(param, &info) < 0) {
            s->layout.reset();
            s->size = QSize();
            s->unreadable = translation::Tr("ScreenCast", "it is not a picture this program reads");
            return;
        }
        // The layout is recorded even when the size is then refused; RefusalOf checks the reason
        // first, so it does not matter.
        s->layout = LayoutOf(info.format);
        // Checked as the unsigned numbers they are: a size beyond any
        // monitor's is none.
        if (info.size.width == 0 || info.size.height == 0 || info.size.width > uint32_t(kMaxMonitorSide)
            || info.size.height > uint32_t(kMaxMonitorSide)) {
            s->size = QSize();
            s->unreadable = translation::Tr("ScreenCast", "it is %1 x %2 pixels").arg(info.size.width).arg(info.size.height);
        } else if (!s->layout) {
            s->size = QSize(int(info.size.width), int(info.size.height));
            s->unreadable = translation::Tr("ScreenCast", "its pixel format is not one this program reads");
        } else {
            s->size = QSize(int(info.size.width), int(info.size.height));
            s->unreadable.clear();
        }

        // Shared-memory buffers, and the metadata: the header (to skip
        // corrupted buffers) and the pointer.
        uint8_t storage[1024];
        // 1024 bytes is room for all three small param objects built in turn into the same
        // storage.
        spa_pod_builder b = SPA_POD_BUILDER_INIT(storage, sizeof storage);
        const spa_pod* params[3];
        params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &b, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_dataType,
            SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemFd) | (1 << SPA_DATA_MemPtr))));
        params[1] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &b, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Header),
            SPA_PARAM_META_size, SPA_POD_Int(sizeof(spa_meta_header))));
        params[2] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &b, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Cursor),
            SPA_PARAM_META_size,
            SPA_POD_CHOICE_RANGE_Int(CursorMetaSize(64), CursorMetaSize(1), CursorMetaSize(512))));
        pw_stream_update_params(s->stream, params, 3);
    }

    // Whether a buffer carries a picture (readable or not) rather than the
    // pointer alone.
    static bool HasPicture(const pw_buffer* b)
    {
        const spa_buffer* buf = b->buffer;
        // A missing chunk, an empty one, or one flagged corrupted counts as no picture; a missing
        // header does not make a buffer corrupt.
        if (buf->n_datas < 1 || !buf->datas[0].chunk)
            return false;
        const spa_chunk* chunk = buf->datas[0].chunk;
        if (chunk->size == 0 || (chunk->flags & SPA_CHUNK_FLAG_CORRUPTED))
            return false;
        const auto* header = static_cast<const spa_meta_header*>(
            spa_buffer_find_meta_data(buf, SPA_META_Header, sizeof(spa_meta_header)));
        return !header || !(header->flags & SPA_META_HEADER_FLAG_CORRUPTED);
    }

    void TakePointer(const Stream& s, const pw_buffer* b)
    {
        const auto* cursor = static_cast<const spa_meta_cursor*>(
            spa_buffer_find_meta_data(b->buffer, SPA_META_Cursor, sizeof(spa_meta_cursor)));
        // An id of 0 carries no news of the pointer.
        if (!cursor || !spa_meta_cursor_is_valid(cursor))
            return;
        const QPoint p(cursor->position.x, cursor->position.y);
        // Some desktops send a place off the frame when the pointer is on
        // another monitor.
        if (s.size.isValid() && QRect(QPoint(), s.size).contains(p))
            frames->PutPointer(s.monitor, p);
        else
            frames->PutPointer(s.monitor, std::nullopt);
    }

    // Why the picture of `b` cannot be read; empty when it can.
    static QString RefusalOf(const Stream& s, const spa_data& d)
    {
        // Checked in order: the format's own reason, then a format not yet known, then unmapped
        // memory, then the layout of the rows.
        if (!s.unreadable.isEmpty())
            return s.unreadable;
        if (!s.layout || s.size.isEmpty())
            return translation::Tr("ScreenCast", "it came before its format");
        if (!d.data)
            return translation::Tr("ScreenCast", "it lies in memory this program cannot read");
        // A picture stored bottom-up (a negative stride) is not one we read.
        if (d.chunk->stride < 0)
            return translation::Tr("ScreenCast", "it is stored bottom-up");
        // A stride of 0 means packed rows: width * 4 bytes.
        const qint64 stride = d.chunk->stride > 0 ? d.chunk->stride : qint64(s.size.width()) * 4;
        if (stride < qint64(s.size.width()) * 4)
            return translation::Tr("ScreenCast", "its rows are shorter than it is wide");
        // The offset is wrapped into the buffer; max(…, 1) keeps a maxsize of 0 from dividing by
        // zero.
        const uint64_t offset = d.chunk->offset % std::max<uint32_t>(d.maxsize, 1);
        // All rows but the last take a full stride, the last only its pixels; at 1920 x 1080 with
        // stride 7680 and offset 0, needed is 7680 * 1079 + 7680 = 8294400, computed in 64 bits so
        // it cannot wrap.
        const uint64_t needed = offset + uint64_t(stride) * uint64_t(s.size.height() - 1) + uint64_t(s.size.width()) * 4;
        if (needed > d.maxsize)
            return translation::Tr("ScreenCast", "it is smaller than its size says");
        return QString();
    }

    // Holds the picture of `b` for the readers until the next picture is
    // held; then it goes back to PipeWire. A picture that cannot be read is
    // refused and goes back at once, and so does the one before it.
    void TakePicture(Stream& s, pw_buffer* b)
    {
        const spa_data& d = b->buffer->datas[0];
        const QString refused = RefusalOf(s, d);
        if (!refused.isEmpty()) {
            // A refused buffer goes back to PipeWire straight away and is never held.
            frames->RejectFrame(s.monitor, refused);
            pw_stream_queue_buffer(s.stream, b);
            return;
        }
        const int stride = d.chunk->stride > 0 ? d.chunk->stride : s.size.width() * 4;
        const uint64_t offset = d.chunk->offset % std::max<uint32_t>(d.maxsize, 1);
        Stream* stream = &s;
        // Set first: a frame the readers cannot take goes back at once, and
        // its release clears this again.
        s.held = b;
        frames->HoldFrame(s.monitor, static_cast<const uchar*>(d.data) + offset, s.size, stride, *s.layout,
                          [stream, b] {
                              // A newer buffer may be held by the time an older one is released;
                              // only a match is cleared, so the newer one stays held.
                              if (stream->held == b)
                                  stream->held = nullptr;
                              pw_stream_queue_buffer(stream->stream, b);
                          });
    }

    static void OnRemoveBuffer(void* data, pw_buffer* b)
    {
        auto* s = static_cast<Stream*>(data);
        // When PipeWire removes the buffer being held, readers are told to forget it before its
        // memory goes, and held is cleared.
        if (s->held == b) {
            s->impl->frames->ForgetFrame(s->monitor);
            s->held = nullptr;
        }
    }

    static void OnProcess(void* data)
    {
        auto* s = static_cast<Stream*>(data);
        // Every waiting buffer tells of the pointer; only the newest picture
        // is worth copying.
        pw_buffer* newest = nullptr;
        // For example buffers A (picture), B (pointer only) and C (picture): all three give the
        // pointer, B goes back at once, A goes back when C comes, and C is the one offered to
        // TakePicture.
        while (pw_buffer* b = pw_stream_dequeue_buffer(s->stream)) {
            s->impl->TakePointer(*s, b);
            if (HasPicture(b)) {
                if (newest)
                    pw_stream_queue_buffer(s->stream, newest);
                newest = b;
            } else {
                pw_stream_queue_buffer(s->stream, b);
            }
        }
        if (newest)
            s->impl->TakePicture(*s, newest);
    }
};

namespace {

// Built once; the version field tells PipeWire which callbacks the table has.
const pw_core_events kCoreEvents = [] {
    pw_core_events e{};
    e.version = PW_VERSION_CORE_EVENTS;
    e.error = &PipeWireCast::Impl::OnCoreError;
    return e;
}();

const pw_stream_events kStreamEvents = [] {
    pw_stream_events e{};
    e.version = PW_VERSION_STREAM_EVENTS;
    e.state_changed = &PipeWireCast::Impl::OnStateChanged;
    e.param_changed = &PipeWireCast::Impl::OnParamChanged;
    e.process = &PipeWireCast::Impl::OnProcess;
    e.remove_buffer = &PipeWireCast::Impl::OnRemoveBuffer;
    return e;
}();

void InitOnce()
{
    static std::once_flag once;
    // pw_init runs once in the process, however many casts are opened and from however many
    // threads.
    std::call_once(once, [] { pw_init(nullptr, nullptr); });
}

} // namespace

PipeWireCast::PipeWireCast(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) { impl_->owner = this; }

// Reset in the body because impl_ is declared first and would otherwise be destroyed after mutex_
// and whyEnded_, which a callback on the loop's thread could still reach through End.
PipeWireCast::~PipeWireCast() { impl_.reset(); }

QString PipeWireCast::WhyEnded() const
{
    std::lock_guard lock(mutex_);
    return whyEnded_;
}

void PipeWireCast::End(const QString& why)
{
    {
        std::lock_guard lock(mutex_);
        // The first cause; what follows from it says less.
        if (whyEnded_.isEmpty())
            whyEnded_ = why;
    }
    // Set after the reason is written, so a reader that sees Ended true and then calls WhyEnded
    // gets the reason.
    ended_ = true;
}

std::unique_ptr<PipeWireCast> PipeWireCast::Open(int fd, const std::vector<unsigned>& nodes, CastFrames& frames,
                                                 int framesPerSecond, QString* why)
{
    auto fail = [&](const char* text) -> std::unique_ptr<PipeWireCast> {
        if (why)
            *why = QString::fromUtf8(text);
        return nullptr;
    };
    // The fd is taken over, so every later failure before the connection closes it itself.
    if (fd < 0)
        return fail("the screen cast gave nothing to read");
    InitOnce();
    auto impl = std::make_unique<Impl>();
    impl->frames = &frames;
    impl->loop = pw_thread_loop_new("tinquor-cast", nullptr);
    if (!impl->loop) {
        close(fd);
        return fail("the screen cast's reader could not start");
    }
    impl->context = pw_context_new(pw_thread_loop_get_loop(impl->loop), nullptr, 0);
    if (!impl->context) {
        close(fd);
        return fail("the screen cast's reader could not start");
    }
    if (pw_thread_loop_start(impl->loop) < 0) {
        close(fd);
        return fail("the screen cast's reader could not start");
    }
    // The cast object is made before the first callback can reach it.
    std::unique_ptr<PipeWireCast> cast(new PipeWireCast(std::move(impl)));
    Impl& im = *cast->impl_;
    // The lock is held while the core and every stream are set up, so no callback runs on a
    // half-built stream.
    pw_thread_loop_lock(im.loop);
    im.core = pw_context_connect_fd(im.context, fd, nullptr, 0);
    if (!im.core) {
        pw_thread_loop_unlock(im.loop);
        return fail("the screen cast could not be reached");
    }
    pw_core_add_listener(im.core, &im.coreListener, &kCoreEvents, &im);

    spa_rectangle defaultSize = SPA_RECTANGLE(1920, 1080), minSize = SPA_RECTANGLE(1, 1),
                  maxSize = SPA_RECTANGLE(kMaxMonitorSide, kMaxMonitorSide);
    // For example 0 asks for 1 a second and 5000 for 1000; the desktop may choose any rate from 0
    // to 1000, with this as the default.
    const uint32_t rate = uint32_t(std::clamp(framesPerSecond, 1, 1000));
    spa_fraction defaultRate = SPA_FRACTION(rate, 1), minRate = SPA_FRACTION(0, 1), maxRate = SPA_FRACTION(1000, 1);
    for (size_t i = 0; i < nodes.size(); ++i) {
        auto s = std::make_unique<Impl::Stream>();
        s->impl = &im;
        s->monitor = int(i);
        s->stream = pw_stream_new(im.core, "tinquor-monitor",
                                  pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY, "Capture",
                                                    PW_KEY_MEDIA_ROLE, "Screen", nullptr));
        if (!s->stream) {
            pw_thread_loop_unlock(im.loop);
            return fail("the screen cast's stream could not be made");
        }
        pw_stream_add_listener(s->stream, &s->listener, &kStreamEvents, s.get());
        uint8_t storage[1024];
        spa_pod_builder b = SPA_POD_BUILDER_INIT(storage, sizeof storage);
        const spa_pod* format = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &b, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType, SPA_POD_Id(SPA_MEDIA_TYPE_video),
            SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
            SPA_POD_CHOICE_ENUM_Id(9, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRA,
                                   SPA_VIDEO_FORMAT_RGBx, SPA_VIDEO_FORMAT_RGBA, SPA_VIDEO_FORMAT_xRGB,
                                   SPA_VIDEO_FORMAT_ARGB, SPA_VIDEO_FORMAT_xBGR, SPA_VIDEO_FORMAT_ABGR),
            SPA_FORMAT_VIDEO_size, SPA_POD_CHOICE_RANGE_Rectangle(&defaultSize, &minSize, &maxSize),
            SPA_FORMAT_VIDEO_framerate, SPA_POD_CHOICE_RANGE_Fraction(&defaultRate, &minRate, &maxRate)));
        const int connected = pw_stream_connect(s->stream, PW_DIRECTION_INPUT, nodes[i],
                                                pw_stream_flags(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS
                                                               | PW_STREAM_FLAG_DONT_RECONNECT),
                                                &format, 1);
        // Added before the connect result is checked, so a stream that failed to connect is still
        // destroyed with the others.
        im.streams.push_back(std::move(s));
        if (connected < 0) {
            // Unlocked before returning; dropping the cast on this return tears down whatever was
            // made so far.
            pw_thread_loop_unlock(im.loop);
            return fail("the screen cast's stream could not be connected");
        }
    }
    pw_thread_loop_unlock(im.loop);
    return cast;
}

} // namespace platform
