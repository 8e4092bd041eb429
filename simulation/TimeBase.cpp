#include "TimeBase.h"

#include "Simulation.h"

#include <cmath>

namespace Simulation {

double TimeAtStep(std::int64_t steps, std::int32_t stepsPerPeriod)
{
    return static_cast<double>(steps) / stepsPerPeriod;
}

double PhaseAtStep(std::int64_t steps, std::int32_t stepsPerPeriod)
{
    const std::int64_t twoPeriods = 2 * std::int64_t{stepsPerPeriod};
    const std::int64_t intoStretch = steps % twoPeriods;
    if (intoStretch == 0 && steps > 0) return 2;
    return static_cast<double>(intoStretch) / stepsPerPeriod;
}

double TimeIntoPlanetLap(double totalTime)
{
    // fmod is exact, and a whole number of laps is exact in a time made by one division of two integers.
    const double intoLap = std::fmod(totalTime, PlanetLapPeriods);
    if (intoLap == 0 && totalTime > 0) return PlanetLapPeriods;
    return intoLap;
}

double StarAngleAtStep(std::int64_t steps, std::int32_t stepsPerPeriod)
{
    return 2 * Pi * static_cast<double>(steps) / stepsPerPeriod;
}

double PlanetAngleAtStep(std::int64_t steps, std::int32_t stepsPerPeriod)
{
    return Pi + 0.02 * Pi * static_cast<double>(steps) / stepsPerPeriod;
}

double PlanetAngleAtTime(double time)
{
    return Pi + 0.02 * Pi * time;
}

double EclipseParameterAfter(double answered, std::int32_t tiltSteps)
{
    // The answer is split into a whole number of steps and the small rest, r = answered - m/40, which is
    // exact because the two lie close together. (m + k)/40 is then the double nearest to the true multiple
    // of the step, so that a p on the grid of steps is shown as its decimals say, and a p stepped back to
    // zero is exactly zero rather than "-0.000"; with k = 0 the sum gives the answer back exactly.
    constexpr double StepsPerUnit = 1 / EclipseParameterStep;
    constexpr double Exact = 1e12;  // far inside the range where m + k and m/40 stay exact enough
    if (!(std::fabs(answered) < Exact)) return answered + EclipseParameterStep * tiltSteps;
    const double wholeSteps = std::nearbyint(answered * StepsPerUnit);
    const double rest = answered - wholeSteps / StepsPerUnit;
    return (wholeSteps + tiltSteps) / StepsPerUnit + rest;
}

}  // namespace Simulation
