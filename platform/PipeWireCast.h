#pragma once
// Reads the streams of a screen cast from PipeWire, on a thread of its own,
// into CastFrames: the latest picture of every monitor, held in PipeWire's
// own buffer until the next one comes (no copy), and the pointer from the
// cursor metadata the desktop sends along (also in buffers that carry no new
// picture). Shared-memory buffers only: no GPU is assumed.
#include <QString>

#include <atomic>
#include <memory>
#include <vector>

namespace platform {

class CastFrames;

class PipeWireCast {
public:
    // Connects through `fd` (a PipeWire remote, which it takes over) to one
    // node a monitor, in the order of the monitors in `frames`. Null, with
    // `why` set, when it cannot.
    static std::unique_ptr<PipeWireCast> Open(int fd, const std::vector<unsigned>& nodes, CastFrames& frames,
                                              QString* why);
    ~PipeWireCast();
    PipeWireCast(const PipeWireCast&) = delete;
    PipeWireCast& operator=(const PipeWireCast&) = delete;

    // Whether the connection or a stream has ended; read from any thread.
    bool Ended() const { return ended_.load(); }

    struct Impl;

private:
    explicit PipeWireCast(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    std::atomic<bool> ended_ = false;
    friend struct Impl;
};

} // namespace platform
