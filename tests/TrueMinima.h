#pragma once
// The model's true primary minima, found on the model itself and not on any sampled light curve: the
// times t at which the observed star angle 2 pi (t - Delta(t)) is 3 pi / 2 + 2 pi k. There star 2 (at the
// star angle) is nearest to the observer and star 1 (opposite it) farthest, and both stand on the same
// sky column, so that their projected distance is smallest, edge-on or tilted.
#include "model/LightTravelTime.h"
#include "model/TimeBase.h"

#include <cmath>
#include <cstdint>

namespace TrueMinima {

// The observed phase of the star pair that puts star 1 behind star 2.
constexpr double PrimaryPhase = 0.75;

// The time of the k-th primary minimum (k = 0 is the first after the set-up) for amplitude A and tilt i.
// t - Delta(t) grows strictly (its slope is 1 - A 0.02 pi cos(phi) cos(i) > 0), so bisection on a bracket
// of one period around the undelayed time converges to the one root.
inline double PrimaryMinimum(std::int64_t k, double amplitude, double inclinationAngle)
{
    const double target = PrimaryPhase + static_cast<double>(k);
    auto excess = [&](double t) {
        return t - Model::LightTravelDelay(amplitude, Model::PlanetAngleAtTime(t), inclinationAngle) - target;
    };
    double low = target - 0.5, high = target + 0.5;
    for (int i = 0; i < 200 && high - low > 1e-14 * (1 + std::fabs(target)); ++i) {
        const double middle = (low + high) / 2;
        (excess(middle) < 0 ? low : high) = middle;
    }
    return (low + high) / 2;
}

// The number k of the true primary minimum nearest to a time.
inline std::int64_t NearestPrimary(double time)
{
    return static_cast<std::int64_t>(std::llround(time - PrimaryPhase));
}

}  // namespace TrueMinima
