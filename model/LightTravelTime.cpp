#include "model/LightTravelTime.h"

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

}  // namespace Model
