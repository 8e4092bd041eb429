#include "TimingMode.h"

#include "NumberText.h"
#include "OminusCStrip.h"
#include "Simulation.h"
#include "StatusPanel.h"
#include "model/EclipseTimer.h"
#include "model/TimeBase.h"

#include <cmath>

namespace Simulation {

namespace {

Model::PrimaryEclipseFinder Finder;
std::vector<EclipseTiming> Timings;
std::int64_t TimedCount = 0;   // also those beyond MostTimingsKept
double LastOminusC = 0;
bool HaveEphemeris = false;
double FirstMinimum = 0;
double DelayAtFirstMinimum = 0;  // the model's curve runs through the first dot
bool HaveVerdict = false;
Model::EclipseVerdict LastVerdict = Model::EclipseVerdict::NoEclipse;
// What the half orbit in progress is seen with: a change moves the stars at once, and that eclipse
// cannot be timed.
double WindowAmplitude = 0;
double WindowInclination = 0;

// The panel's timing lines while the mode is on, brought up to date with the next refresh.
void ShowInPanel()
{
    if (TimingMode) {
        AddStatusLine(TimingModeStatus);
        AddStatusLine(TimingProgressStatus);
    } else {
        RemoveStatusLine(TimingModeStatus);
        RemoveStatusLine(TimingProgressStatus);
    }
    StatusChanged();
}

void ForgetTimings()
{
    Finder.Restart();
    Timings.clear();
    TimedCount = 0;
    HaveEphemeris = false;
    HaveVerdict = false;
    WindowAmplitude = TimingAmplitude;
    WindowInclination = InclinationAngle;
}

void Record(const Model::PrimaryEclipse& eclipse)
{
    HaveVerdict = true;
    LastVerdict = eclipse.Verdict;
    if (eclipse.Verdict == Model::EclipseVerdict::Timed) {
        const double measured = eclipse.MinimumTime;
        const double delay =
            Model::LightTravelDelay(TimingAmplitude, Model::PlanetAngleAtTime(measured), InclinationAngle);
        if (!HaveEphemeris) {
            HaveEphemeris = true;
            FirstMinimum = measured;
            DelayAtFirstMinimum = delay;
            BreakModelCurve();
            ExtendModelCurve(measured, 0);
        }
        const auto number = static_cast<std::int64_t>(std::llround(measured - FirstMinimum));
        const double computed = FirstMinimum + static_cast<double>(number);
        const EclipseTiming timing{number, measured, computed, measured - computed, delay};
        ++TimedCount;
        LastOminusC = timing.OminusC;
        if (Timings.size() < MostTimingsKept) Timings.push_back(timing);
        PlotOminusCDot(measured, timing.OminusC);
    }
}

}  // namespace

void ToggleTimingMode()
{
    TimingMode = !TimingMode;
    ForgetTimings();
    if (TimingMode) {
        DrawEmptyOminusCStrip();
    } else {
        EraseOminusCStrip();
    }
    ShowInPanel();
}

void HalveTimingAmplitude()
{
    if (!TimingMode) return;
    TimingAmplitude = Model::HalvedTimingAmplitude(TimingAmplitude);
    StatusChanged();
}

void DoubleTimingAmplitude()
{
    if (!TimingMode) return;
    TimingAmplitude = Model::DoubledTimingAmplitude(TimingAmplitude);
    StatusChanged();
}

void StartTimingAfresh()
{
    ForgetTimings();
    if (TimingMode) DrawEmptyOminusCStrip();
    ShowInPanel();
}

void ClearTimingPlot()
{
    if (TimingMode) DrawEmptyOminusCStrip();
}

double CurrentLightTravelDelay()
{
    return Model::LightTravelDelay(TimingAmplitude, PlanetAngle, InclinationAngle);
}

void TimeThisStep()
{
    if (TimingAmplitude != WindowAmplitude || InclinationAngle != WindowInclination) {
        Finder.Restart();
        WindowAmplitude = TimingAmplitude;
        WindowInclination = InclinationAngle;
    }
    // The light as the frame has just plotted it.
    if (const auto eclipse = Finder.AddSample(TotalTime, FrameBrightness, FrameStar1Behind, TotalFlux))
        Record(*eclipse);
    if (HaveEphemeris)
        ExtendModelCurve(TotalTime, CurrentLightTravelDelay() - DelayAtFirstMinimum);
}

const std::vector<EclipseTiming>& EclipseTimings()
{
    return Timings;
}

std::int64_t EclipsesTimed()
{
    return TimedCount;
}

std::string TimingModeStatus()
{
    return "Timing:     on (\"t\") - light-travel time makes the eclipses early and late by up to A = " +
           NumberText::Shortest(TimingAmplitude) + " periods; \"-\"/\"+\": halve/double A";
}

std::string TimingProgressStatus()
{
    const std::string before = TimedCount > 0 ? " (" + NumberText::Integer(TimedCount) + " timed before)" : "";
    if (!HaveVerdict) return "O-C:        waiting for the next primary eclipse (star 1 behind star 2) to start";
    switch (LastVerdict) {
    case Model::EclipseVerdict::Timed:
        return "O-C:        " + NumberText::Integer(TimedCount) +
               (TimedCount == 1 ? " primary eclipse" : " primary eclipses") + " timed, the last O-C " +
               NumberText::SignedFixed(LastOminusC, 4) + " periods (yellow dots below)";
    case Model::EclipseVerdict::TooShallow:
        return "O-C:        the primary eclipses are too shallow, or too few steps fall into them, to time" + before;
    case Model::EclipseVerdict::NoEclipse:
        break;
    }
    return "O-C:        no primary eclipse at this tilt, nothing to time" + before;
}

}  // namespace Simulation
