// The sampler tick while the pointer moves: every tick a new colour under
// the pointer, handed to the readouts and all three pickers, and the paints
// that follow, with the Cube page showing and with the Circle page showing.
// The screen is a synthetic pattern, so the figures are the program's own
// work, without the X server's. The Srgb variants read colours as sRGB
// through a monitor profile (a Display P3-like one), as File > Read Colours
// can choose. Runs on any Qt platform:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_moving
#include <QApplication>
#include <QPaintEvent>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>
#include <map>
#include <memory>
#include <string>

#include "app/HuelarkMain.h"
#include "app/SpaceChoice.h"
#include "bench/BenchMain.h"
#include "tests/support/FakeScreenSource.h"
#include "tests/support/TestProfiles.h"
#include "platform/ScreenSource.h"

namespace {

// Counts what the paints of the ticks cover: each widget's painted area, in
// logical pixels, summed (nested widgets count each time they paint).
class PaintCounter : public QObject {
public:
    qint64 pixels = 0;
    std::map<std::string, qint64> byClass;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            qint64 area = 0;
            for (const QRect& r : static_cast<QPaintEvent*>(e)->region())
                area += qint64(r.width()) * r.height();
            pixels += area;
            int status = 0;
            char* name = abi::__cxa_demangle(typeid(*o).name(), nullptr, nullptr, &status);
            byClass[status == 0 ? name : typeid(*o).name()] += area;
            std::free(name);
        }
        return false;
    }
};

// Every pixel of its own colour, so a step of the pointer always lands on a
// new one.
QImage Pattern()
{
    QImage img(1024, 768, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb((x * 7 + y) & 0xFF, (y * 5 + x / 3) & 0xFF, (x ^ y) & 0xFF));
    return img;
}

void MovingTick(benchmark::State& state, bool circle, bool srgb = false)
{
    auto fake = std::make_unique<testsupport::FakeScreenSource>(Pattern(), QPoint(100, 100));
    testsupport::FakeScreenSource* screen = fake.get();
    if (srgb)
        screen->SetProfileProperty(0, testsupport::DisplayP3Like());
    platform::SetScreen(std::move(fake));
    {
        TMainForm form;
        form.SpaceChoice().Choose(srgb ? ReadingSpace::Srgb : ReadingSpace::Screen);
        form.PickTmr->stop();
        form.Timer1->stop();
        form.move(0, 0);
        if (circle)
            form.suiPageControl1->setCurrentWidget(form.suiTabSheet1);
        form.show();
        QApplication::processEvents();
        PaintCounter paints;
        qApp->installEventFilter(&paints);
        int step = 0;
        for (auto _ : state) {
            ++step;
            screen->SetCursorPos(QPoint(600 + step % 400, 100 + (step / 400) % 600));
            form.PickTmrTimer();
            // The paints the tick asked for, as the event loop runs them.
            QApplication::sendPostedEvents();
            QApplication::processEvents();
        }
        qApp->removeEventFilter(&paints);
        state.counters["painted px/tick"] = benchmark::Counter(double(paints.pixels) / double(step));
        if (qEnvironmentVariableIsSet("TINQUOR_BENCH_PAINTS"))
            for (const auto& [name, area] : paints.byClass)
                std::fprintf(stderr, "  %-24s %8.0f px/tick\n", name.c_str(), double(area) / double(step));
    }
    platform::SetScreen(nullptr);
}

void BM_MovingTickCube(benchmark::State& state) { MovingTick(state, false); }
void BM_MovingTickCircle(benchmark::State& state) { MovingTick(state, true); }
void BM_MovingTickCubeSrgb(benchmark::State& state) { MovingTick(state, false, true); }
void BM_MovingTickCircleSrgb(benchmark::State& state) { MovingTick(state, true, true); }
BENCHMARK(BM_MovingTickCube)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_MovingTickCircle)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_MovingTickCubeSrgb)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_MovingTickCircleSrgb)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
