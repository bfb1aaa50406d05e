#pragma once
// A PipeWire of the test's own and a video source of the test's making that
// stands for a desktop's monitor: it sends pictures with the pointer in their
// metadata and, in between, buffers with the pointer alone, as desktops do on
// every pointer move. What it offers (format, size, the kind of memory) and
// how it lays a picture out can be made wrong on purpose.
#include <QPoint>
#include <QProcess>
#include <QRgb>
#include <QSize>
#include <QTemporaryDir>

#include <pipewire/pipewire.h>
#include <spa/param/video/raw.h>

#include <atomic>
#include <mutex>
#include <optional>

#include "tests/support/PrivateBus.h"

namespace testsupport {

constexpr int kMonitorWidth = 64, kMonitorHeight = 48;

// What the monitor offers when the reader connects.
struct MonitorOffer {
    uint32_t format = SPA_VIDEO_FORMAT_BGRx;
    QSize size{kMonitorWidth, kMonitorHeight};
    // Its pictures only in GPU memory (DMA-BUF), which a reader without a
    // GPU cannot map.
    bool dmaBufOnly = false;
};

class FakeMonitor {
public:
    explicit FakeMonitor(MonitorOffer offer = {}) : offer_(offer) {}
    ~FakeMonitor();
    FakeMonitor(const FakeMonitor&) = delete;
    FakeMonitor& operator=(const FakeMonitor&) = delete;

    // Connects to the PipeWire of XDG_RUNTIME_DIR and waits for its node.
    bool Start();
    uint32_t Node();
    bool Streaming() const { return state_ == PW_STREAM_STATE_STREAMING; }

    // Sends one buffer: a picture of `colour` with a mark of 0x123456 at
    // (1, 1), or none; the pointer at `pointer`. `strideShortBy` makes the
    // rows that many bytes shorter than the picture is wide.
    void Send(std::optional<QRgb> colour, QPoint pointer, int strideShortBy = 0);

private:
    static void OnParamChanged(void* data, uint32_t id, const spa_pod* param);
    static void OnProcess(void* data);

    MonitorOffer offer_;
    pw_thread_loop* loop_ = nullptr;
    pw_context* context_ = nullptr;
    pw_core* core_ = nullptr;
    pw_stream* stream_ = nullptr;
    spa_hook listener_{};
    std::atomic<pw_stream_state> state_ = PW_STREAM_STATE_UNCONNECTED;
    std::optional<QRgb> colour_;
    QPoint pointer_;
    int strideShortBy_ = 0;
};

// A PipeWire daemon and its session manager of the test's own, on a runtime
// folder of their own (XDG_RUNTIME_DIR points there while it lives).
class PrivatePipeWire {
public:
    PrivatePipeWire();
    ~PrivatePipeWire();
    PrivatePipeWire(const PrivatePipeWire&) = delete;
    PrivatePipeWire& operator=(const PrivatePipeWire&) = delete;

    // Empty when it runs; else why not. Missing() tells whether PipeWire is
    // not installed at all (a skip, not a failure).
    const QString& Why() const { return why_; }
    bool Missing() const { return missing_; }
    // A new connection to the daemon, as the portal hands one over; -1 when
    // none can be made.
    int Remote() const;
    // The desktop goes away (the compositor stops).
    void Kill();
    // The frame rate a reader's stream named `mediaName` asks for (the
    // default of its format's rate), as pw-dump tells it; 0 when none is found.
    int AskedRate(const QString& mediaName) const;

private:
    bool hadRuntime_;
    QByteArray oldRuntime_;
    PrivateBus bus_;
    QTemporaryDir runtime_;
    QProcess pipewire_, wireplumber_;
    QString why_;
    bool missing_ = false;
};

} // namespace testsupport
