#include "OrbitGeometry.h"

#include "Simulation.h"

#include <cmath>

namespace Simulation {

namespace {

Mathe::TVector3 Place(const Mathe::TMatrix3& matrix, double radius, double longitude)
{
    Mathe::TVector3 v = Mathe::SphericalToVector({radius, longitude, 0});
    Mathe::MatrixTimesVector(matrix, v);
    return v;
}

}  // namespace

BodyPositions PlaceBodies(const Mathe::TMatrix3& matrix, double massRatio, double starAngle, double planetAngle)
{
    const double q = massRatio;
    return {Place(matrix, 1 / (q + 1), starAngle + Pi), Place(matrix, q / (q + 1), starAngle),
            Place(matrix, 5, planetAngle)};
}

double PlanetInfluenceAt(double planetAngle, double inclinationAngle)
{
    return std::cos(planetAngle) * std::cos(inclinationAngle);
}

double PeriodPlotLevel(double influence)
{
    return 0.5 - 0.5 * influence;
}

}  // namespace Simulation
