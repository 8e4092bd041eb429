#pragma once
// The timing mode (key "t", off at the start): the planet's pull makes the eclipses come early and late
// by the light-travel time, the program times both eclipses of every orbit from its own light curve, the
// deeper one as Min I and the other as Min II, forms the linear ephemeris from the first Min I and the
// true period 1, and plots O-C in a strip of its own. With the mode off nothing here draws or changes
// anything.

#include "model/EclipseTimer.h"
#include "model/LightTravelTime.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Simulation {

inline bool TimingMode = false;
// A, periods; kept across new inputs like the speed.
inline double TimingAmplitude = Model::DefaultTimingAmplitude;

// One timed minimum. Times in periods since the set-up.
struct EclipseTiming {
    double Epoch = 0;  // E: cycles since the first Min I, whole for a Min I and a half more for a Min II
    Model::MinimumType Type = Model::MinimumType::Primary;
    double Measured = 0;    // time of minimum from the light curve
    double Computed = 0;    // the first Min I + E periods
    double OminusC = 0;     // Measured - Computed
    double ModelDelay = 0;  // the model's light-travel time Delta at the measured time
    double Amplitude = 0;   // A when the minimum was timed
};
// The timings kept for export; beyond this many the oldest stay and no more are kept.
constexpr std::size_t MostTimingsKept = 1000000;

// Why minima after the first Min I have no timing.
enum class MissedBecause {
    AmplitudeChanged,  // A changed while the light was dipping
    TiltChanged,       // the tilt changed while the light was dipping
    TooShallow,        // under 1 % deep, or too few steps in it
    NoEclipse,         // the disks did not overlap
};
// A run of epochs without a timing, for the same reason: First, First + Step, ... Last.
struct MissedEpochs {
    double First = 0;
    double Last = 0;
    double Step = 1;  // 1: minima of one type; 0.5: of both types in turn
    Model::MinimumType Type = Model::MinimumType::Primary;  // when Step is 1
    MissedBecause Reason = MissedBecause::TooShallow;
};
// The runs kept; beyond this many no more are kept.
constexpr std::size_t MostMissedRunsKept = 1000;

// Key "t": switches the mode and starts the timing afresh (the O-C strip blank, the ephemeris from the
// next Min I).
void ToggleTimingMode();
// Keys "-" and "+": halve or double A within its bounds; only in timing mode. The O-C strip is scaled
// anew to the new A and drawn again from the kept timings.
void HalveTimingAmplitude();
void DoubleTimingAmplitude();
// The set-up: forgets all timings and, in timing mode, draws the empty strip; the panel's timing lines are
// there exactly while the mode is on.
void StartTimingAfresh();
// Key "l": in timing mode the O-C strip is cleared with the other plots; the timing goes on.
void ClearTimingPlot();

// The light-travel time now, from TimingAmplitude, PlanetAngle and InclinationAngle.
double CurrentLightTravelDelay();
// The amplitude of the light-travel time with which the stars are placed: A in timing mode, else 0.
double DelayAmplitudeNow();
// After each frame in timing mode: one sample of the light curve for the eclipse timer, the model's
// curve extended, and a dot and the panel renewed when a minimum has been timed.
void TimeThisStep();

const std::vector<EclipseTiming>& EclipseTimings();
const std::vector<MissedEpochs>& MissedEpochRuns();
// Minima of this type timed since the timing started, also those beyond MostTimingsKept.
std::int64_t MinimaTimed(Model::MinimumType type);
// Whether the eclipse with star 1 behind star 2 is Min I for the star pair of the set-up.
bool Star1BehindIsMinI();
// The status panel's two lines about the mode: what it does with A, and how the timing goes.
std::string TimingModeStatus();
std::string TimingProgressStatus();

}  // namespace Simulation
