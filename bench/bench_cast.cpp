// Reads from the latest screen-cast frames, as the ticks make them on a
// Wayland desktop, and what taking in a new frame costs the cast's thread:
//   bench_cast
#include "bench/BenchMain.h"
#include "platform/CastFrames.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

const QSize kMonitor(1920, 1080);

// One 1920 x 1080 monitor with a picture of varied pixels and the pointer
// inside it.
platform::CastFrames& Frames()
{
    static platform::CastFrames frames;
    static const bool filled = [] {
        platform::CastFrames& f = frames;
        f.SetMonitors({QRect(QPoint(), kMonitor)});
        std::vector<uchar> bytes(size_t(kMonitor.width()) * kMonitor.height() * 4);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = uchar(i * 7);
        f.PutFrame(0, bytes.data(), kMonitor, kMonitor.width() * 4, platform::CastFrames::Layout::BGRx);
        f.PutPointer(0, QPoint(960, 540));
        return true;
    }();
    (void)filled;
    return frames;
}

// The sampler tick's read: the pointer and the block around it.
void BM_CastPointerAndBlock(benchmark::State& state)
{
    const int n = int(state.range(0));
    std::vector<TColor> out(size_t(n * n));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Frames().PointerAndBlock(n, out.data()));
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_CastPointerAndBlock)->Arg(1)->Arg(3)->Arg(5);

// The zoom tick's read (its source at the middle factor), and the overlay's
// snapshot of the whole monitor.
void BM_CastGrab(benchmark::State& state)
{
    const QRect rect(900, 500, int(state.range(0)), int(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Frames().Grab(rect));
}
BENCHMARK(BM_CastGrab)->Args({44, 28})->Args({1920, 1080});

// A new picture from the cast: held where PipeWire delivered it, the one
// before handed back.
void BM_CastHoldFrame(benchmark::State& state)
{
    platform::CastFrames frames;
    frames.SetMonitors({QRect(QPoint(), kMonitor)});
    std::vector<uchar> bytes(size_t(kMonitor.width()) * kMonitor.height() * 4, 0x40);
    int released = 0;
    for (auto _ : state)
        frames.HoldFrame(0, bytes.data(), kMonitor, kMonitor.width() * 4, platform::CastFrames::Layout::BGRx,
                         [&released] { ++released; });
    benchmark::DoNotOptimize(released);
}
BENCHMARK(BM_CastHoldFrame);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
