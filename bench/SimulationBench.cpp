// The whole program's step at 1600 x 1024: the CPU time of one animation step without its delay, and the
// steps per second the running window reaches with a delay of 1 ms, against the rate that the timer and
// the same delay allow with no work at all (both measured in this one run).
#include "Animation.h"
#include "FensterGraf.h"
#include "Framework.h"
#include "GraphKernel.h"
#include "SetUp.h"
#include "Simulation.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::unique_ptr<FensterGraf::TGrundfenster> Window;

// The default answers, set up as the input would set them.
void SetUpDefaultScene()
{
    using namespace Simulation;
    SetDefaults();
    RadiusRatio = 0.5;
    Star1Radius = 0.25;
    MassRatio = 1;
    FluxRatio = 10;
    EclipseParameter = 0;
    StepsPerPeriod = 90;
    TimeStep = 1.0 / 90;
    SetUpScene();
    FensterGraf::Initialized = true;
}

void BM_AnimationStepWithoutDelay(benchmark::State& state)
{
    SetUpDefaultScene();
    Simulation::StepDelay = -1;  // the delay returns after its first comparison
    for (auto _ : state) {
        Simulation::SimulationStep();
        Window->ShowChanges();
    }
}
BENCHMARK(BM_AnimationStepWithoutDelay)->Unit(benchmark::kMicrosecond);

int Ticks = 0;
void DelayOnly()
{
    ++Ticks;
    GraphKernel::Delay(1);
}
void WholeStep()
{
    ++Ticks;
    Simulation::SimulationStep();
}

// Ticks of the window's timer within the given time, each running the current step hook.
int TicksIn(int milliseconds)
{
    Ticks = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return Ticks;
}

// Steps per second in the running window: the timer's ticks with only the 1 ms delay as their work, then
// with the whole simulation step and the same delay.
void BM_StepsPerSecondAtDelayOne(benchmark::State& state)
{
    SetUpDefaultScene();
    Simulation::StepDelay = 1;
    double allowed = 0, reached = 0;
    for (auto _ : state) {
        GraphKernel::StepProc = DelayOnly;
        allowed = TicksIn(2000) / 2.0;
        GraphKernel::StepProc = WholeStep;
        reached = TicksIn(2000) / 2.0;
    }
    GraphKernel::StepProc = GraphKernel::EmptyProc;
    state.counters["allowed_per_s"] = allowed;
    state.counters["reached_per_s"] = reached;
    state.counters["share"] = reached / allowed;
}
BENCHMARK(BM_StepsPerSecondAtDelayOne)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    const std::string platform = std::string("offscreen:configfile=") + ECLIPSE_SCREEN_CONFIG;
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    QApplication application(argc, argv);
    StartFrameworkModules("/bench/eclipsetiming");
    Window = std::make_unique<FensterGraf::TGrundfenster>();
    Window->ShowOnScreen();
    QApplication::processEvents();
    GraphKernel::StartGraphics(false, false, "Courier", 10, 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Window.reset();
    return 0;
}
