/*
 * tinquor-test-pointer: a pointer the end-to-end tests drive on a wlroots
 * compositor (sway) whose seat has no input devices of its own.
 *
 *   tinquor-test-pointer [WIDTH HEIGHT]
 *
 * Reads one command a line on standard input and answers each with "ok" on
 * standard output once the compositor has handled it (or "error: ..." for a
 * line it does not understand); exits at the end of the input:
 *
 *   move X Y     puts the pointer on layout pixel (X, Y)
 *   down, up     presses or releases the left button
 *   click        left press and release
 *   rightclick   right press and release
 *
 * Positions are absolute, in layout pixels: WIDTH x HEIGHT is the size of the
 * layout, read from the outputs (position plus mode divided by scale) unless
 * given. It speaks wlr-virtual-pointer-unstable-v1, whose interfaces are
 * written out below as libwayland-client wants them.
 *
 * The seat has a pointer only while this runs. Start it, and wait for the
 * "ok" of a first move, before the programs it is to reach: a client already
 * running learns of the new pointer late and misses the events sent before.
 */
#define _POSIX_C_SOURCE 200809L
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

#define BUTTON_LEFT 0x110
#define BUTTON_RIGHT 0x111

/* The interfaces of wlr-virtual-pointer-unstable-v1, version 1. */
static const struct wl_interface virtual_pointer_interface;

static const struct wl_interface *no_objects[] = {NULL, NULL, NULL, NULL, NULL};
static const struct wl_interface *create_pointer_objects[] = {&wl_seat_interface,
                                                              &virtual_pointer_interface};

enum {
    POINTER_MOTION,
    POINTER_MOTION_ABSOLUTE,
    POINTER_BUTTON,
    POINTER_AXIS,
    POINTER_FRAME,
    POINTER_AXIS_SOURCE,
    POINTER_AXIS_STOP,
    POINTER_AXIS_DISCRETE,
    POINTER_DESTROY,
};

static const struct wl_message virtual_pointer_requests[] = {
    {"motion", "uff", no_objects},
    {"motion_absolute", "uuuuu", no_objects},
    {"button", "uuu", no_objects},
    {"axis", "uuf", no_objects},
    {"frame", "", no_objects},
    {"axis_source", "u", no_objects},
    {"axis_stop", "uu", no_objects},
    {"axis_discrete", "uufi", no_objects},
    {"destroy", "", no_objects},
};

static const struct wl_interface virtual_pointer_interface = {
    "zwlr_virtual_pointer_v1", 1, 9, virtual_pointer_requests, 0, NULL,
};

static const struct wl_message virtual_pointer_manager_requests[] = {
    {"create_virtual_pointer", "?on", create_pointer_objects},
};

static const struct wl_interface virtual_pointer_manager_interface = {
    "zwlr_virtual_pointer_manager_v1", 1, 1, virtual_pointer_manager_requests, 0, NULL,
};

/* What the registry and the outputs tell. */
struct output {
    struct wl_output *proxy;
    int32_t x, y, width, height, scale;
};

struct state {
    struct wl_seat *seat;
    struct wl_proxy *manager;
    struct output outputs[16];
    int output_count;
};

static void output_geometry(void *data, struct wl_output *wl_output, int32_t x, int32_t y,
                            int32_t physical_width, int32_t physical_height, int32_t subpixel,
                            const char *make, const char *model, int32_t transform)
{
    (void)wl_output, (void)physical_width, (void)physical_height, (void)subpixel, (void)make,
        (void)model, (void)transform;
    struct output *o = data;
    o->x = x;
    o->y = y;
}

static void output_mode(void *data, struct wl_output *wl_output, uint32_t flags, int32_t width,
                        int32_t height, int32_t refresh)
{
    (void)wl_output, (void)refresh;
    struct output *o = data;
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        o->width = width;
        o->height = height;
    }
}

static void output_done(void *data, struct wl_output *wl_output)
{
    (void)data, (void)wl_output;
}

static void output_scale(void *data, struct wl_output *wl_output, int32_t factor)
{
    (void)wl_output;
    struct output *o = data;
    o->scale = factor > 0 ? factor : 1;
}

static const struct wl_output_listener output_listener = {
    .geometry = output_geometry,
    .mode = output_mode,
    .done = output_done,
    .scale = output_scale,
};

static void registry_global(void *data, struct wl_registry *registry, uint32_t name,
                            const char *interface, uint32_t version)
{
    struct state *s = data;
    if (strcmp(interface, wl_seat_interface.name) == 0 && !s->seat) {
        s->seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    } else if (strcmp(interface, virtual_pointer_manager_interface.name) == 0) {
        s->manager = wl_registry_bind(registry, name, &virtual_pointer_manager_interface, 1);
    } else if (strcmp(interface, wl_output_interface.name) == 0 && s->output_count < 16) {
        struct output *o = &s->outputs[s->output_count++];
        o->scale = 1;
        o->proxy = wl_registry_bind(registry, name, &wl_output_interface, version < 2 ? version : 2);
        wl_output_add_listener(o->proxy, &output_listener, o);
    }
}

static void registry_global_remove(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data, (void)registry, (void)name;
}

static const struct wl_registry_listener registry_listener = {
    .global = registry_global,
    .global_remove = registry_global_remove,
};

static uint32_t now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

static void request(struct wl_proxy *pointer, uint32_t opcode, uint32_t a, uint32_t b,
                    uint32_t c, uint32_t d, uint32_t e)
{
    wl_proxy_marshal_flags(pointer, opcode, NULL, wl_proxy_get_version(pointer), 0, a, b, c, d, e);
}

static void button(struct wl_proxy *pointer, uint32_t which, uint32_t pressed)
{
    request(pointer, POINTER_BUTTON, now_ms(), which, pressed, 0, 0);
    request(pointer, POINTER_FRAME, 0, 0, 0, 0, 0);
}

static void click(struct wl_proxy *pointer, uint32_t which)
{
    button(pointer, which, WL_POINTER_BUTTON_STATE_PRESSED);
    button(pointer, which, WL_POINTER_BUTTON_STATE_RELEASED);
}

int main(int argc, char **argv)
{
    long width = 0, height = 0;
    if (argc == 3) {
        width = strtol(argv[1], NULL, 10);
        height = strtol(argv[2], NULL, 10);
    }
    if (argc != 1 && (argc != 3 || width <= 0 || height <= 0)) {
        fprintf(stderr, "usage: %s [WIDTH HEIGHT] < commands\n", argv[0]);
        return 2;
    }

    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "tinquor-test-pointer: cannot connect to the Wayland display\n");
        return 1;
    }
    struct state s = {0};
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, &s);
    /* The first round trip lists the globals, the second the outputs' modes. */
    wl_display_roundtrip(display);
    wl_display_roundtrip(display);
    if (!s.manager) {
        fprintf(stderr, "tinquor-test-pointer: the compositor has no virtual pointers\n");
        return 1;
    }
    for (int i = 0; i < s.output_count && argc == 1; ++i) {
        const struct output *o = &s.outputs[i];
        if (o->x + o->width / o->scale > width)
            width = o->x + o->width / o->scale;
        if (o->y + o->height / o->scale > height)
            height = o->y + o->height / o->scale;
    }
    if (width <= 0 || height <= 0) {
        fprintf(stderr, "tinquor-test-pointer: no output tells the layout size\n");
        return 1;
    }

    struct wl_proxy *pointer =
        wl_proxy_marshal_flags(s.manager, 0, &virtual_pointer_interface, 1, 0, s.seat, NULL);

    char line[256];
    while (fgets(line, sizeof line, stdin)) {
        char word[32];
        long x, y;
        int fields = sscanf(line, "%31s %ld %ld", word, &x, &y);
        if (fields < 1)
            continue;
        if (strcmp(word, "move") == 0 && fields == 3 && x >= 0 && y >= 0 && x < width &&
            y < height) {
            /* The compositor places the pointer at x / x_extent of the layout.
             * Sub-pixel steps put it a hair past the pixel's corner, so the
             * pixel never rounds to its neighbour and clients read whole
             * numbers. */
            const uint32_t steps = 1024;
            request(pointer, POINTER_MOTION_ABSOLUTE, now_ms(), (uint32_t)x * steps + 1,
                    (uint32_t)y * steps + 1, (uint32_t)width * steps, (uint32_t)height * steps);
            request(pointer, POINTER_FRAME, 0, 0, 0, 0, 0);
        } else if (strcmp(word, "down") == 0 && fields == 1) {
            button(pointer, BUTTON_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
        } else if (strcmp(word, "up") == 0 && fields == 1) {
            button(pointer, BUTTON_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
        } else if (strcmp(word, "click") == 0 && fields == 1) {
            click(pointer, BUTTON_LEFT);
        } else if (strcmp(word, "rightclick") == 0 && fields == 1) {
            click(pointer, BUTTON_RIGHT);
        } else {
            line[strcspn(line, "\n")] = '\0';
            printf("error: cannot do \"%s\" (layout %ldx%ld)\n", line, width, height);
            fflush(stdout);
            continue;
        }
        if (wl_display_roundtrip(display) < 0) {
            fprintf(stderr, "tinquor-test-pointer: the compositor went away\n");
            return 1;
        }
        printf("ok\n");
        fflush(stdout);
    }

    wl_proxy_marshal_flags(pointer, POINTER_DESTROY, NULL, 1, WL_MARSHAL_FLAG_DESTROY);
    wl_display_roundtrip(display);
    for (int i = 0; i < s.output_count; ++i)
        wl_output_destroy(s.outputs[i].proxy);
    wl_proxy_destroy(s.manager);
    if (s.seat)
        wl_seat_destroy(s.seat);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
