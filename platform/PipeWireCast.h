#pragma once
// Reads the streams of a screen cast from PipeWire, on a thread of its own,
// into CastFrames: the latest picture of every monitor, held in PipeWire's
// own buffer until the next one comes (no copy), and the pointer from the
// cursor metadata the desktop sends along (also in buffers that carry no new
// picture). Shared-memory buffers only: no GPU is assumed. A picture it
// cannot read is refused in CastFrames (RejectFrame), with the reason.
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

class CastFrames;

class PipeWireCast {
public:
    // Connects through `fd` (a PipeWire remote, which it takes over) to one
    // node a monitor, in the order of the monitors in `frames`, asking for
    // `framesPerSecond` pictures a second (more than the reader reads are
    // wasted copies). Null, with `why` set, when it cannot.
    static std::unique_ptr<PipeWireCast> Open(int fd, const std::vector<unsigned>& nodes, CastFrames& frames,
                                              int framesPerSecond, QString* why);
    ~PipeWireCast();
    PipeWireCast(const PipeWireCast&) = delete;
    PipeWireCast& operator=(const PipeWireCast&) = delete;

    // Whether the connection or a stream has ended; read from any thread.
    bool Ended() const { return ended_.load(); }
    // Why, once Ended, of the cast ("its stream was disconnected", "its
    // stream failed (" and PipeWire's words ")"), in words for the user.
    QString WhyEnded() const;

    struct Impl;

private:
    explicit PipeWireCast(std::unique_ptr<Impl> impl);
    void End(const QString& why);

    std::unique_ptr<Impl> impl_;
    mutable std::mutex mutex_;
    QString whyEnded_;
    std::atomic<bool> ended_ = false;
    friend struct Impl;
};

} // namespace platform
