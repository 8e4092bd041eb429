// The cost of one animation step's disks on the 1600 x 1024 surface, and of showing such a step in the
// window (only the changed rectangles) against showing the whole screen.
#include "FensterGraf.h"
#include "Framework.h"
#include "GraphKernel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>

#include <array>
#include <cstdlib>
#include <string>

namespace {

struct Disk {
    int x, y, r;
};

// The default scene: star 1, star 2 and the planet at one step and the next.
constexpr std::array<Disk, 3> Before{{{727, 206, 36}, {872, 206, 72}, {1090, 206, 4}}};
constexpr std::array<Disk, 3> After{{{728, 201, 36}, {871, 211, 72}, {1090, 205, 4}}};

void Fill(Platform::Canvas& canvas, const Disk& d, Platform::TColor colour)
{
    canvas.brush.Color = colour;
    canvas.Ellipse(d.x - d.r, d.y - d.r, d.x + d.r, d.y + d.r);
}

void PaintStep(Platform::Canvas& canvas, const std::array<Disk, 3>& erase, const std::array<Disk, 3>& paint)
{
    for (const Disk& d : erase) Fill(canvas, d, 0);
    for (const Disk& d : paint) Fill(canvas, d, Platform::MakeColour(252, 40, 40));
}

void BM_EraseAndPaintThreeDisks(benchmark::State& state)
{
    Platform::Canvas canvas(1600, 1024, 0);
    canvas.pen.Style = Platform::PenStyle::Clear;
    bool forward = true;
    for (auto _ : state) {
        PaintStep(canvas, forward ? Before : After, forward ? After : Before);
        forward = !forward;
        canvas.TakeChangedRects();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EraseAndPaintThreeDisks);

// One step's changes handed to the window and painted from the surface, then the whole screen for scale.
void BM_ShowStepInWindow(benchmark::State& state)
{
    StartFrameworkModules("/bench/eclipsetiming");
    FensterGraf::TGrundfenster window;
    window.ShowOnScreen();
    QApplication::processEvents();
    Platform::Canvas& canvas = window.canvas();
    canvas.pen.Style = Platform::PenStyle::Clear;
    const bool wholeScreen = state.range(0) != 0;
    bool forward = true;
    for (auto _ : state) {
        state.PauseTiming();
        PaintStep(canvas, forward ? Before : After, forward ? After : Before);
        forward = !forward;
        state.ResumeTiming();
        if (wholeScreen) {
            canvas.TakeChangedRects();
            window.update();
        } else {
            window.ShowChanges();
        }
        QApplication::processEvents();  // the pending update is painted and flushed here
    }
    window.Timer()->stop();
}
BENCHMARK(BM_ShowStepInWindow)->Arg(0)->ArgName("whole_screen")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowStepInWindow)->Arg(1)->ArgName("whole_screen")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    const std::string platform = std::string("offscreen:configfile=") + ECLIPSE_SCREEN_CONFIG;
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
