#include "model/LightTravelTime.h"

#include "model/TimeBase.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Model {

double HalvedTimingAmplitude(double amplitude)
{
    return std::max(amplitude / 2, SmallestTimingAmplitude);
}

double DoubledTimingAmplitude(double amplitude)
{
    return std::min(amplitude * 2, LargestTimingAmplitude);
}

double LightTravelDelay(double amplitude, double planetAngle, double inclinationAngle)
{
    return -amplitude * std::sin(planetAngle) * std::cos(inclinationAngle);
}

double ObservedStarAngle(double time, double delay)
{
    return 2 * std::numbers::pi * (time - delay);
}

double SeenStarAngleAtStep(std::int64_t step, std::int32_t stepsPerPeriod, double amplitude, double inclinationAngle)
{
    if (amplitude == 0) return StarAngleAtStep(step, stepsPerPeriod);
    const double delay = LightTravelDelay(amplitude, PlanetAngleAtStep(step, stepsPerPeriod), inclinationAngle);
    return ObservedStarAngle(TimeAtStep(step, stepsPerPeriod), delay);
}

}  // namespace Model
