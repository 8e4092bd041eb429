#include "TimingMode.h"

#include "NumberText.h"
#include "OminusCStrip.h"
#include "Photometry.h"
#include "Simulation.h"
#include "StatusPanel.h"
#include "Translation.h"
#include "model/TimeBase.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>

namespace Simulation {

namespace {

using Model::MinimumType;

std::size_t IndexOf(MinimumType type)
{
    return type == MinimumType::Primary ? 0 : 1;
}

// What the timing has found out about one type of minimum, for the panel.
struct TypeProgress {
    std::int64_t Timed = 0;  // also those beyond MostTimingsKept
    double LastOminusC = 0;
    std::optional<Model::EclipseVerdict> LastVerdict;  // Timed, TooShallow or NoEclipse
    double LastDepth = 0;
};

// A stretch of the light-travel time's model: from this time on, with this A and this tilt.
struct ModelStretch {
    double From = 0;
    double Amplitude = 0;
    double Inclination = 0;
};

Model::EclipseFinder Finder;
std::vector<EclipseTiming> Timings;
std::vector<MissedEpochs> Missed;
std::array<TypeProgress, 2> Progress;
bool Star1BehindPrimary = true;
bool HaveEphemeris = false;
double FirstMinimum = 0;         // T0, the first Min I
double DelayAtFirstMinimum = 0;  // the model's curve runs through the first dot
std::vector<ModelStretch> ModelHistory;  // since the first Min I
// The timings since the strip was last cleared, and the model's curve since then, are those on the screen.
std::size_t FirstTimingShown = 0;
double ShownFrom = 0;
// What the half orbit in progress is seen with: a change moves the stars at once, or changes the depth.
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

double ModelDelay(const ModelStretch& stretch, double time)
{
    return Model::LightTravelDelay(stretch.Amplitude, Model::PlanetAngleAtTime(time), stretch.Inclination);
}

// The model's O-C at a time since the first Min I: the delay then less the delay at the first Min I.
double ModelOminusC(double time)
{
    auto stretch = std::upper_bound(ModelHistory.begin(), ModelHistory.end(), time,
                                    [](double t, const ModelStretch& s) { return t < s.From; });
    if (stretch != ModelHistory.begin()) --stretch;
    return ModelDelay(*stretch, time) - DelayAtFirstMinimum;
}

// How far what the strip shows reaches from its zero line: the dots, and the model's curve over a whole
// lap of the planet with A and the tilt as they are now.
double OminusCReach()
{
    double reach = TimingAmplitude * std::cos(InclinationAngle) + std::fabs(DelayAtFirstMinimum);
    if (!HaveEphemeris) reach = TimingAmplitude * std::cos(InclinationAngle);
    for (std::size_t i = FirstTimingShown; i < Timings.size(); ++i)
        reach = std::max(reach, std::fabs(Timings[i].OminusC));
    return reach;
}

// The model's curve from `from` to `to`, one point per column of the strip, drawn over what is there.
void DrawModelCurve(double from, double to)
{
    if (!HaveEphemeris || !(to > from)) return;
    const double columnTime = OminusCPeriodsPerColumn();
    FinishModelCurve();
    for (double t = from;; t += columnTime) {
        const double time = std::min(t, to);
        ExtendModelCurve(time, ModelOminusC(time));
        if (time >= to) break;
    }
    FinishModelCurve();
}

// The strip drawn anew: the scale, the dots of every kept timing, and over them the model's curve since the
// first Min I. The live curve goes on from the present.
void RedrawOminusC()
{
    SetOminusCScale(OminusCScaleFor(OminusCReach()));
    DrawEmptyOminusCStrip(Star1BehindPrimary);
    for (std::size_t i = FirstTimingShown; i < Timings.size(); ++i)
        PlotOminusCDot(Timings[i].Measured, Timings[i].OminusC, Timings[i].Type);
    DrawModelCurve(std::max(FirstMinimum, ShownFrom), TotalTime);
    if (HaveEphemeris) ExtendModelCurve(TotalTime, ModelOminusC(TotalTime));
}

// Rescales and redraws the strip when what it has to show no longer fits.
void KeepOnTheStrip()
{
    if (OminusCReach() > OminusCScale()) RedrawOminusC();
}

void ForgetTimings()
{
    // The set-up's starting position has the two stars at equal depth: the half orbit begins there.
    if (StepCount == 0) {
        Finder.StartAtQuadrature();
    } else {
        Finder.Restart();
    }
    Timings.clear();
    FirstTimingShown = 0;
    ShownFrom = 0;
    Missed.clear();
    Progress = {};
    Star1BehindPrimary = Model::MinimumTypeOf(CurrentStarPair(), true) == MinimumType::Primary;
    HaveEphemeris = false;
    DelayAtFirstMinimum = 0;
    ModelHistory.clear();
    WindowAmplitude = TimingAmplitude;
    WindowInclination = InclinationAngle;
    SetOminusCScale(OminusCScaleFor(OminusCReach()));
}

void NoteMissed(double epoch, MinimumType type, MissedBecause reason)
{
    // A run goes on when the next epoch of its kind is missed for the same reason: the next half epoch
    // when both types are missed in turn, the next whole one when only one type is (the other being timed,
    // or missed for another reason, in between). A whole epoch is always a Min I and a half one a Min II,
    // so the gap alone tells whether the types alternate.
    const std::size_t lookBack = std::min<std::size_t>(Missed.size(), 2);
    for (std::size_t i = 0; i < lookBack; ++i) {
        MissedEpochs& run = Missed[Missed.size() - 1 - i];
        if (run.Reason != reason) continue;
        const double gap = epoch - run.Last;
        const bool alone = run.First == run.Last;
        if (i == 0 && gap == 0.5 && (alone || run.Step == 0.5)) {
            run.Last = epoch;
            run.Step = 0.5;
            return;
        }
        if (gap == 1 && (alone || run.Step == 1)) {
            run.Last = epoch;
            run.Step = 1;
            return;
        }
    }
    if (Missed.size() < MostMissedRunsKept) Missed.push_back({epoch, epoch, 1, type, reason});
}

void Record(const Model::Eclipse& eclipse, MissedBecause ifInterrupted)
{
    const MinimumType type = Star1BehindPrimary == eclipse.Star1Behind ? MinimumType::Primary : MinimumType::Secondary;
    TypeProgress& progress = Progress[IndexOf(type)];
    const bool timed = eclipse.Verdict == Model::EclipseVerdict::Timed;
    if (eclipse.Verdict != Model::EclipseVerdict::Interrupted) {
        progress.LastVerdict = eclipse.Verdict;
        progress.LastDepth = eclipse.RelativeDepth;
    }
    if (!timed) {
        if (!HaveEphemeris) return;
        // The epoch of a minimum not timed: the nearest of its type to the middle of its half orbit, where
        // the light is faintest, or to the time of the verdict a quarter period after it.
        const double around =
            eclipse.Verdict == Model::EclipseVerdict::Interrupted ? eclipse.MinimumTime : TotalTime - 0.25;
        MissedBecause reason = ifInterrupted;
        if (eclipse.Verdict == Model::EclipseVerdict::TooShallow) reason = MissedBecause::TooShallow;
        if (eclipse.Verdict == Model::EclipseVerdict::NoEclipse) reason = MissedBecause::NoEclipse;
        NoteMissed(Model::EpochOf(type, around, FirstMinimum), type, reason);
        return;
    }
    const double measured = eclipse.MinimumTime;
    const double delay = Model::LightTravelDelay(TimingAmplitude, Model::PlanetAngleAtTime(measured), InclinationAngle);
    if (!HaveEphemeris) {
        // Min II before the first Min I has no epoch yet.
        if (type == MinimumType::Secondary) return;
        HaveEphemeris = true;
        FirstMinimum = measured;
        DelayAtFirstMinimum = delay;
        ModelHistory = {{measured, TimingAmplitude, InclinationAngle}};
        BreakModelCurve();
        RedrawOminusC();
    }
    const double epoch = Model::EpochOf(type, measured, FirstMinimum);
    const double computed = Model::ComputedMinimum(FirstMinimum, epoch);
    const EclipseTiming timing{epoch, type, measured, computed, measured - computed, delay, TimingAmplitude};
    ++progress.Timed;
    progress.LastOminusC = timing.OminusC;
    if (Timings.size() < MostTimingsKept) Timings.push_back(timing);
    if (std::fabs(timing.OminusC) > OminusCScale()) {
        RedrawOminusC();
        return;
    }
    PlotOminusCDot(measured, timing.OminusC, type);
    // The model's curve over the dot, so that it stays in sight.
    const double halfDot = OminusCDotRadius() * OminusCPeriodsPerColumn();
    DrawModelCurve(std::max(FirstMinimum, measured - halfDot), std::min(TotalTime, measured + halfDot));
}

// A change of A or of the tilt: the eclipse under way cannot be timed, and the model's curve goes on with
// the new values from the time `from` on.
void ModelChanged(MissedBecause why, double from)
{
    if (const auto eclipse = Finder.Interrupt(TotalFlux)) Record(*eclipse, why);
    WindowAmplitude = TimingAmplitude;
    WindowInclination = InclinationAngle;
    if (HaveEphemeris) ModelHistory.push_back({from, TimingAmplitude, InclinationAngle});
}

void ChangeAmplitude(double amplitude)
{
    if (!TimingMode || amplitude == TimingAmplitude) return;
    TimingAmplitude = amplitude;
    // The key comes before the step: the next frame is the first with the new A.
    ModelChanged(MissedBecause::AmplitudeChanged, Model::TimeAtStep(StepCount + 1, StepsPerPeriod));
    RedrawOminusC();
    StatusChanged();
}

std::string MinimumName(MinimumType type)
{
    return type == MinimumType::Primary ? "Min I" : "Min II";
}

std::string Percent(double share)
{
    return NumberText::Fixed(100 * share, 1);
}

std::string ProgressOf(MinimumType type)
{
    const TypeProgress& progress = Progress[IndexOf(type)];
    const std::string name = MinimumName(type) + ": ";
    const std::string before =
        progress.Timed > 0 ? " " + Translation::Format(Tr("(%1$s timed before)"), {NumberText::Integer(progress.Timed)})
                           : "";
    if (!progress.LastVerdict) return name + Tr("waiting for the next one");
    switch (*progress.LastVerdict) {
    case Model::EclipseVerdict::Timed:
        if (progress.Timed == 0) return name + Tr("waiting for the first Min I");
        return name + Translation::Format(Tr("%1$s timed, the last O-C %2$s periods"),
                                          {NumberText::Integer(progress.Timed),
                                           NumberText::SignedFixed(progress.LastOminusC, 4)});
    case Model::EclipseVerdict::TooShallow:
        return name + Translation::Format(Tr("too shallow to time (%1$s %% deep)"), {Percent(progress.LastDepth)}) +
               before;
    case Model::EclipseVerdict::NoEclipse:
    case Model::EclipseVerdict::Interrupted:
        break;
    }
    return name + Tr("no eclipse at this tilt") + before;
}

// The panel's rows have changed: the strip follows the panel's bottom.
void FollowStatusPanel()
{
    if (TimingMode && !(OminusCStripRowsNow() == OminusCStripRows())) RedrawOminusC();
}

}  // namespace

void ToggleTimingMode()
{
    TimingMode = !TimingMode;
    ForgetTimings();
    if (!TimingMode) EraseOminusCStrip();
    // The panel's lines first, so that the strip is placed below them.
    ShowInPanel();
    if (TimingMode) DrawEmptyOminusCStrip(Star1BehindPrimary);
}

void HalveTimingAmplitude()
{
    ChangeAmplitude(Model::HalvedTimingAmplitude(TimingAmplitude));
}

void DoubleTimingAmplitude()
{
    ChangeAmplitude(Model::DoubledTimingAmplitude(TimingAmplitude));
}

void StartTimingAfresh()
{
    StatusPanelMoved = FollowStatusPanel;
    ForgetTimings();
    ShowInPanel();
    if (TimingMode) DrawEmptyOminusCStrip(Star1BehindPrimary);
}

void ClearTimingPlot()
{
    if (!TimingMode) return;
    DrawEmptyOminusCStrip(Star1BehindPrimary);
    FirstTimingShown = Timings.size();
    ShownFrom = TotalTime;
}

void RepairTimingPlot(std::span<const DrawnDisk> erased)
{
    if (!TimingMode) return;
    for (const DrawnDisk& disk : erased) {
        if (!RepairOminusCStrip(disk)) continue;
        const std::int64_t left = std::int64_t{disk.X} - disk.Radius, right = std::int64_t{disk.X} + disk.Radius;
        const std::int64_t top = std::int64_t{disk.Y} - disk.Radius, bottom = std::int64_t{disk.Y} + disk.Radius;
        for (std::size_t i = FirstTimingShown; i < Timings.size(); ++i) {
            const EclipseTiming& timing = Timings[i];
            const std::int32_t x = OminusCColumn(timing.Measured), y = OminusCRow(timing.OminusC);
            const std::int32_t r = OminusCDotRadius();
            if (x + r < left || x - r > right || y + r < top || y - r > bottom) continue;
            PlotOminusCDot(timing.Measured, timing.OminusC, timing.Type);
        }
        RepairOminusCCurve(disk);
    }
}

double CurrentLightTravelDelay()
{
    return Model::LightTravelDelay(TimingAmplitude, PlanetAngle, InclinationAngle);
}

double DelayAmplitudeNow()
{
    return TimingMode ? TimingAmplitude : 0;
}

void TimeThisStep()
{
    // A new lap of the planet: the strip starts afresh, as the red curve starts again at the left edge.
    if (OminusCLapOver()) {
        FirstTimingShown = Timings.size();
        ShownFrom = TotalTime;
        RedrawOminusC();
    }
    if (TimingAmplitude != WindowAmplitude) ModelChanged(MissedBecause::AmplitudeChanged, TotalTime);
    if (InclinationAngle != WindowInclination) {
        ModelChanged(MissedBecause::TiltChanged, TotalTime);
        KeepOnTheStrip();
    }
    // The light as the frame has just plotted it.
    if (const auto eclipse = Finder.AddSample(TotalTime, FrameBrightness, FrameStar1Behind, TotalFlux))
        Record(*eclipse, MissedBecause::TooShallow);
    if (HaveEphemeris) ExtendModelCurve(TotalTime, ModelOminusC(TotalTime));
}

const std::vector<EclipseTiming>& EclipseTimings()
{
    return Timings;
}

const std::vector<MissedEpochs>& MissedEpochRuns()
{
    return Missed;
}

std::int64_t MinimaTimed(MinimumType type)
{
    return Progress[IndexOf(type)].Timed;
}

bool Star1BehindIsMinI()
{
    return Star1BehindPrimary;
}

std::string TimingModeStatus()
{
    return Translation::Format(Tr("Timing:     on (\"t\") - light-travel time makes the eclipses early and late by up "
                                  "to A = %1$s periods; \"-\"/\"+\": halve/double A"),
                               {NumberText::Shortest(TimingAmplitude)});
}

std::string TimingProgressStatus()
{
    return Translation::Format(Tr("O-C:        %1$s;  %2$s"),
                               {ProgressOf(MinimumType::Primary), ProgressOf(MinimumType::Secondary)});
}

}  // namespace Simulation
