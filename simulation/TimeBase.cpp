#include "TimeBase.h"

#include "Simulation.h"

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
    return answered + EclipseParameterStep * tiltSteps;
}

}  // namespace Simulation
