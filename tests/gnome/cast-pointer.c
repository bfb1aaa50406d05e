/*
 * tinquor-cast-pointer: tells where a screen cast's PipeWire stream says the
 * pointer is, for checking what a cast carries besides its pictures.
 *
 *   tinquor-cast-pointer FD NODE
 *
 * Reads the stream NODE of the PipeWire connection FD (as the portal's
 * OpenPipeWireRemote hands it out; inherited from the caller) and writes a
 * line on standard output for every buffer that carries the pointer as
 * cursor metadata (SPA_META_Cursor):
 *
 *   pointer X Y        the pointer's position in the stream's pixels
 *
 * and "frame W H" for every buffer that carries a picture. Runs until its
 * standard input closes (exit 0) or the stream fails (exit 1).
 *
 * The cursor metadata is declared with room for a 512 x 512 bitmap: Mutter
 * leaves it out altogether when the declared room is smaller than its cursor
 * (up to 384 x 384).
 */
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>
#include <pipewire/pipewire.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#define CURSOR_META_SIZE(w, h) \
    (sizeof(struct spa_meta_cursor) + sizeof(struct spa_meta_bitmap) + (w) * (h) * 4)

struct probe {
    struct pw_main_loop *loop;
    struct pw_stream *stream;
    struct spa_video_info_raw format;
    int failed;
};

static void on_param_changed(void *data, uint32_t id, const struct spa_pod *param)
{
    struct probe *p = data;
    if (param == NULL || id != SPA_PARAM_Format)
        return;
    if (spa_format_video_raw_parse(param, &p->format) < 0)
        return;
    uint8_t buffer[1024];
    struct spa_pod_builder b = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
    const struct spa_pod *params[2];
    params[0] = spa_pod_builder_add_object(
        &b, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Cursor),
        SPA_PARAM_META_size,
        SPA_POD_CHOICE_RANGE_Int(CURSOR_META_SIZE(64, 64), CURSOR_META_SIZE(1, 1), CURSOR_META_SIZE(512, 512)));
    params[1] = spa_pod_builder_add_object(
        &b, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_dataType,
        SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemPtr) | (1 << SPA_DATA_MemFd)));
    pw_stream_update_params(p->stream, params, 2);
}

static void on_process(void *data)
{
    struct probe *p = data;
    struct pw_buffer *b;
    while ((b = pw_stream_dequeue_buffer(p->stream)) != NULL) {
        struct spa_meta_cursor *cursor =
            spa_buffer_find_meta_data(b->buffer, SPA_META_Cursor, sizeof(*cursor));
        if (cursor != NULL && spa_meta_cursor_is_valid(cursor))
            printf("pointer %d %d\n", cursor->position.x, cursor->position.y);
        struct spa_data *d = &b->buffer->datas[0];
        if (d->chunk != NULL && d->chunk->size > 0)
            printf("frame %u %u\n", p->format.size.width, p->format.size.height);
        fflush(stdout);
        pw_stream_queue_buffer(p->stream, b);
    }
}

static void on_state_changed(void *data, enum pw_stream_state old, enum pw_stream_state state,
                             const char *error)
{
    (void)old;
    struct probe *p = data;
    if (state == PW_STREAM_STATE_ERROR || state == PW_STREAM_STATE_UNCONNECTED) {
        fprintf(stderr, "tinquor-cast-pointer: the stream %s%s%s\n",
                state == PW_STREAM_STATE_ERROR ? "failed" : "ended", error ? ": " : "", error ? error : "");
        p->failed = 1;
        pw_main_loop_quit(p->loop);
    }
}

static const struct pw_stream_events stream_events = {
    PW_VERSION_STREAM_EVENTS,
    .state_changed = on_state_changed,
    .param_changed = on_param_changed,
    .process = on_process,
};

static void on_input(void *data, int fd, uint32_t mask)
{
    struct probe *p = data;
    char buffer[256];
    if ((mask & (SPA_IO_HUP | SPA_IO_ERR)) || read(fd, buffer, sizeof(buffer)) <= 0)
        pw_main_loop_quit(p->loop);
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s FD NODE\n", argv[0]);
        return 2;
    }
    int fd = atoi(argv[1]);
    uint32_t node = (uint32_t)strtoul(argv[2], NULL, 10);

    pw_init(&argc, &argv);
    struct probe p = {0};
    p.loop = pw_main_loop_new(NULL);
    struct pw_context *context = pw_context_new(pw_main_loop_get_loop(p.loop), NULL, 0);
    struct pw_core *core = pw_context_connect_fd(context, fd, NULL, 0);
    if (core == NULL) {
        perror("tinquor-cast-pointer: cannot connect to PipeWire");
        return 1;
    }
    p.stream = pw_stream_new(core, "tinquor-cast-pointer",
                             pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY, "Capture",
                                               PW_KEY_MEDIA_ROLE, "Screen", NULL));
    struct spa_hook listener;
    pw_stream_add_listener(p.stream, &listener, &stream_events, &p);

    uint8_t buffer[1024];
    struct spa_pod_builder b = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
    const struct spa_pod *params[1];
    params[0] = spa_pod_builder_add_object(
        &b, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType, SPA_POD_Id(SPA_MEDIA_TYPE_video),
        SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
        SPA_POD_CHOICE_ENUM_Id(5, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRA,
                               SPA_VIDEO_FORMAT_RGBx, SPA_VIDEO_FORMAT_RGBA),
        SPA_FORMAT_VIDEO_size,
        SPA_POD_CHOICE_RANGE_Rectangle(&SPA_RECTANGLE(1024, 768), &SPA_RECTANGLE(1, 1), &SPA_RECTANGLE(16384, 16384)),
        SPA_FORMAT_VIDEO_framerate,
        SPA_POD_CHOICE_RANGE_Fraction(&SPA_FRACTION(0, 1), &SPA_FRACTION(0, 1), &SPA_FRACTION(1000, 1)));
    if (pw_stream_connect(p.stream, PW_DIRECTION_INPUT, node,
                          PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS, params, 1) < 0) {
        fprintf(stderr, "tinquor-cast-pointer: cannot connect to node %u\n", node);
        return 1;
    }
    pw_loop_add_io(pw_main_loop_get_loop(p.loop), STDIN_FILENO, SPA_IO_IN | SPA_IO_HUP | SPA_IO_ERR, false,
                   on_input, &p);
    pw_main_loop_run(p.loop);

    spa_hook_remove(&listener);
    pw_stream_destroy(p.stream);
    pw_core_disconnect(core);
    pw_context_destroy(context);
    pw_main_loop_destroy(p.loop);
    pw_deinit();
    return p.failed;
}
