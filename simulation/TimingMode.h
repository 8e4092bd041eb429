#pragma once
// The timing mode (key "t", off at the start): the planet's pull makes the eclipses come early and late
// by the light-travel time, the program times each primary eclipse from its own light curve, forms the
// linear ephemeris from the first minimum and the true period 1, and plots O-C in a strip of its own.
// With the mode off nothing here draws or changes anything.

#include "model/LightTravelTime.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Simulation {

inline bool TimingMode = false;
// A, periods; kept across new inputs like the speed.
inline double TimingAmplitude = Model::DefaultTimingAmplitude;

// One timed primary eclipse. Times in periods since the set-up.
struct EclipseTiming {
    std::int64_t Number = 0;  // cycles since the first timed minimum
    double Measured = 0;      // time of minimum from the light curve
    double Computed = 0;      // first minimum + Number periods
    double OminusC = 0;       // Measured - Computed
    double ModelDelay = 0;    // the model's light-travel time Delta at the measured time
};
// The timings kept for export; beyond this many the oldest stay and no more are kept.
constexpr std::size_t MostTimingsKept = 1000000;

// Key "t": switches the mode and starts the timing afresh (the O-C strip blank, the ephemeris from the
// next primary eclipse).
void ToggleTimingMode();
// Keys "-" and "+": halve or double A within its bounds; only in timing mode.
void HalveTimingAmplitude();
void DoubleTimingAmplitude();
// The set-up: forgets all timings and, in timing mode, draws the empty strip; the panel's timing lines are
// there exactly while the mode is on.
void StartTimingAfresh();
// Key "l": in timing mode the O-C strip is cleared with the other plots; the timing goes on.
void ClearTimingPlot();

// The light-travel time now, from TimingAmplitude, PlanetAngle and InclinationAngle.
double CurrentLightTravelDelay();
// After each frame in timing mode: one sample of the light curve for the eclipse timer, the model's
// curve extended, and a dot and the panel renewed when an eclipse has been timed.
void TimeThisStep();

const std::vector<EclipseTiming>& EclipseTimings();
// Primary eclipses timed since the timing started, also those beyond MostTimingsKept.
std::int64_t EclipsesTimed();
// The status panel's two lines about the mode: what it does with A, and how the timing goes.
std::string TimingModeStatus();
std::string TimingProgressStatus();

}  // namespace Simulation
