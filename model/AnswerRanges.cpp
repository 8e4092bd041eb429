#include "model/AnswerRanges.h"

#include "model/Photometry.h"

#include <cmath>
#include <limits>

namespace Model {

namespace {

// A positive amount of light, or of area, that a double holds with full precision.
bool UsableQuantity(double value)
{
    return std::isfinite(value) && value >= std::numeric_limits<double>::min();
}

}  // namespace

bool AcceptableRatio(double value)
{
    return std::isfinite(value) && value > 0;
}

bool AcceptableRadiusRatio(double radiusRatio)
{
    return AcceptableRatio(radiusRatio) && UsableQuantity(MakeStarPair(Star1RadiusFor(radiusRatio), 1).Star1Area);
}

bool AcceptableFluxRatio(double radiusRatio, double fluxRatio)
{
    if (!AcceptableRatio(fluxRatio)) return false;
    const StarPair pair = MakeStarPair(Star1RadiusFor(radiusRatio), fluxRatio);
    return UsableQuantity(pair.Star2Flux) && UsableQuantity(pair.TotalFlux);
}

bool AcceptableEclipseParameter(double value)
{
    return std::isfinite(value);
}

bool AcceptableStepsPerPeriod(std::int32_t value)
{
    return value >= 1;
}

}  // namespace Model
