/*
 * Computes one row of the curves from a step number and the module state: the step gives the
 * angles, the angles the positions, and these the distance and brightness.
 */
#include "CurveSample.h"

#include "OrbitGeometry.h"
#include "Photometry.h"
#include "Simulation.h"
#include "TimeBase.h"

#include <cmath>

namespace Simulation {

// Half the light gives about 0.75; no light at all gives infinity.
double MagnitudeDifference(double relative)
{
    // Adding 0 turns the -0 of full light into 0.
    return -2.5 * std::log10(relative) + 0.0;
}

CurveSample CurveSampleAtStep(std::int64_t step)
{
    const std::int32_t n = StepsPerPeriod;
    const double planetAngle = PlanetAngleAtStep(step, n);
    const BodyPositions bodies = PlaceBodies(ViewMatrix, MassRatio, StarAngleAtStep(step, n), planetAngle);
    const double dx = bodies.Star1.X - bodies.Star2.X;
    const double dz = bodies.Star1.Z - bodies.Star2.Z;

    CurveSample sample;
    sample.Step = step;
    sample.Time = TimeAtStep(step, n);
    // The remainder is taken on whole steps, so phase stays exact after many periods: step 450 of
    // 200 counts as step 50.
    sample.PeriodPhase = TimeAtStep(step % n, n);
    sample.SkyDistance = std::sqrt(dx * dx + dz * dz);
    // Larger Y is farther away; a tie counts as star 1.
    sample.NearerStar = bodies.Star1.Y > bodies.Star2.Y ? 2 : 1;
    sample.Brightness = SystemBrightness(bodies.Star1, bodies.Star2) / TotalFlux;
    sample.MagnitudeDifference = MagnitudeDifference(sample.Brightness);
    sample.PlotInfluence = PeriodPlotLevel(PlanetInfluenceAt(planetAngle, InclinationAngle));
    return sample;
}

}  // namespace Simulation
