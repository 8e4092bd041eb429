#include "TimingMode.h"

#include "EclipseTimer.h"
#include "OminusCStrip.h"
#include "OrbitGeometry.h"
#include "Photometry.h"
#include "Simulation.h"
#include "TimeBase.h"
#include "TimingPanel.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace Simulation {

namespace {

PrimaryEclipseFinder Finder;
std::vector<EclipseTiming> Timings;
std::int64_t TimedCount = 0;   // also those beyond MostTimingsKept
double LastOminusC = 0;
bool HaveEphemeris = false;
double FirstMinimum = 0;
double DelayAtFirstMinimum = 0;  // the model's curve runs through the first dot
bool HaveVerdict = false;
EclipseVerdict LastVerdict = EclipseVerdict::NoEclipse;
// What the half orbit in progress is seen with: a change moves the stars at once, and that eclipse
// cannot be timed.
double WindowAmplitude = 0;
double WindowInclination = 0;
std::vector<std::string> LinesShown;

std::string SignedPeriods(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%+.4f", value);
    return text;
}

std::string Amplitude(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

// Only the lines that changed: text is the dearest thing a step can draw.
void ShowPanel()
{
    std::vector<std::string> lines = TimingPanelLines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (i >= LinesShown.size() || lines[i] != LinesShown[i]) ShowTimingPanelLine(i, lines[i]);
    LinesShown = std::move(lines);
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
    LinesShown.clear();
}

void Record(const PrimaryEclipse& eclipse)
{
    HaveVerdict = true;
    LastVerdict = eclipse.Verdict;
    if (eclipse.Verdict == EclipseVerdict::Timed) {
        const double measured = eclipse.MinimumTime;
        const double delay = LightTravelDelay(TimingAmplitude, PlanetAngleAtTime(measured), InclinationAngle);
        const std::int32_t panelBottom = TimingPanelBottomRow();
        if (!HaveEphemeris) {
            HaveEphemeris = true;
            FirstMinimum = measured;
            DelayAtFirstMinimum = delay;
            BreakModelCurve();
            ExtendModelCurve(measured, 0, panelBottom);
        }
        const auto number = static_cast<std::int64_t>(std::llround(measured - FirstMinimum));
        const double computed = FirstMinimum + static_cast<double>(number);
        const EclipseTiming timing{number, measured, computed, measured - computed, delay};
        ++TimedCount;
        LastOminusC = timing.OminusC;
        if (Timings.size() < MostTimingsKept) Timings.push_back(timing);
        PlotOminusCDot(measured, timing.OminusC, panelBottom);
    }
    ShowPanel();
}

}  // namespace

void ToggleTimingMode()
{
    const std::int32_t panelBottom = TimingPanelBottomRow();
    TimingMode = !TimingMode;
    ForgetTimings();
    if (TimingMode) {
        DrawEmptyOminusCStrip(panelBottom);
        ShowPanel();
    } else {
        EraseOminusCStrip(panelBottom);
        EraseTimingPanelLines();
    }
}

void HalveTimingAmplitude()
{
    if (!TimingMode) return;
    TimingAmplitude = HalvedTimingAmplitude(TimingAmplitude);
    ShowPanel();
}

void DoubleTimingAmplitude()
{
    if (!TimingMode) return;
    TimingAmplitude = DoubledTimingAmplitude(TimingAmplitude);
    ShowPanel();
}

void StartTimingAfresh()
{
    ForgetTimings();
    if (!TimingMode) return;
    DrawEmptyOminusCStrip(TimingPanelBottomRow());
    ShowPanel();
}

void ClearTimingPlot()
{
    if (TimingMode) DrawEmptyOminusCStrip(TimingPanelBottomRow());
}

double CurrentLightTravelDelay()
{
    return LightTravelDelay(TimingAmplitude, PlanetAngle, InclinationAngle);
}

void TimeThisStep()
{
    if (TimingAmplitude != WindowAmplitude || InclinationAngle != WindowInclination) {
        Finder.Restart();
        WindowAmplitude = TimingAmplitude;
        WindowInclination = InclinationAngle;
    }
    // The light as the frame has just plotted it, from the same positions.
    const BodyPositions bodies = PlaceBodies(ViewMatrix, MassRatio, StarAngle, PlanetAngle);
    const double light = SystemBrightness(bodies.Star1, bodies.Star2);
    const bool star1Behind = bodies.Star1.Y > bodies.Star2.Y;
    if (const auto eclipse = Finder.AddSample(TotalTime, light, star1Behind, TotalFlux)) Record(*eclipse);
    if (HaveEphemeris)
        ExtendModelCurve(TotalTime, CurrentLightTravelDelay() - DelayAtFirstMinimum, TimingPanelBottomRow());
}

const std::vector<EclipseTiming>& EclipseTimings()
{
    return Timings;
}

std::vector<std::string> TimingPanelLines()
{
    if (!TimingMode) return {};
    std::vector<std::string> lines;
    lines.push_back(" Timing mode (\"t\"): the planet makes the eclipses come early and late by up to A = " +
                    Amplitude(TimingAmplitude) + " periods (\"-\"/\"+\": halve/double A)");
    const std::string before = TimedCount > 0 ? " (" + std::to_string(TimedCount) + " timed before)" : "";
    if (!HaveVerdict) {
        lines.push_back(" Waiting for the next primary eclipse (star 1 behind star 2) to start the ephemeris");
    } else if (LastVerdict == EclipseVerdict::Timed) {
        lines.push_back(" Primary eclipses timed: " + std::to_string(TimedCount) + "; the last O-C: " +
                        SignedPeriods(LastOminusC) + " periods (yellow dots below)");
    } else if (LastVerdict == EclipseVerdict::TooShallow) {
        lines.push_back(" The primary eclipses are too shallow to time at this tilt: no dots" + before);
    } else {
        lines.push_back(" No primary eclipse at this tilt: nothing to time" + before);
    }
    return lines;
}

}  // namespace Simulation
