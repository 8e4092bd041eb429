#pragma once
// The model's true minima, found on the model itself and not on any sampled light curve: the times t at
// which the observed star angle 2 pi (t - Delta(t)) is 3 pi / 2 + 2 pi k (star 2, at the star angle,
// nearest to the observer and star 1 opposite it farthest: star 1 behind) or pi / 2 + 2 pi k (star 1 in
// front). Both stars then stand on the same sky column, so that their projected distance is smallest,
// edge-on or tilted.
#include "model/LightTravelTime.h"
#include "model/TimeBase.h"

#include <cmath>
#include <cstdint>

namespace TrueMinima {

// The observed phases of the star pair that put star 1 behind star 2, and in front of it.
constexpr double Star1BehindPhase = 0.75;
constexpr double Star1InFrontPhase = 0.25;
constexpr double PrimaryPhase = Star1BehindPhase;

// The time of the k-th minimum at this observed phase (k = 0 is the first after the set-up) for amplitude
// A and tilt i. t - Delta(t) grows strictly (its slope is 1 - A 0.02 pi cos(phi) cos(i) > 0), so bisection
// on a bracket of one period around the undelayed time converges to the one root.
inline double MinimumAt(double phase, std::int64_t k, double amplitude, double inclinationAngle)
{
    const double target = phase + static_cast<double>(k);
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

// The k-th minimum with star 1 behind star 2.
inline double PrimaryMinimum(std::int64_t k, double amplitude, double inclinationAngle)
{
    return MinimumAt(Star1BehindPhase, k, amplitude, inclinationAngle);
}

// The number k of the true minimum at this observed phase nearest to a time.
inline std::int64_t NearestMinimum(double time, double phase = PrimaryPhase)
{
    return static_cast<std::int64_t>(std::llround(time - phase));
}
inline std::int64_t NearestPrimary(double time)
{
    return NearestMinimum(time, PrimaryPhase);
}

}  // namespace TrueMinima
