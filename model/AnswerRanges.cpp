#include "model/AnswerRanges.h"

#include "model/Photometry.h"
#include "Translation.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Model {

namespace {

// A positive amount of light, or of area, that a double holds with full precision.
bool UsableQuantity(double value)
{
    return std::isfinite(value) && value >= std::numeric_limits<double>::min();
}

// A bound for a message, in two significant digits and whatever the locale.
std::string TwoDigits(double value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 2);
    return std::string(text, result.ptr);
}

}  // namespace

bool AcceptableRatio(double value)
{
    return std::isfinite(value) && value > 0;
}

std::string MassRatioRefusal(double massRatio)
{
    if (!AcceptableRatio(massRatio)) return Tr("a ratio of masses must be above 0 (m1/m2 above 0)");
    return {};
}

std::string RadiusRatioRefusal(double radiusRatio)
{
    if (!AcceptableRatio(radiusRatio)) return Tr("a ratio of radii must be above 0 (rS1/rS2 above 0 and at most 1)");
    if (radiusRatio > 1) return Tr("star 1 can be at most as large as star 2 (rS1/rS2 at most 1)");
    if (!UsableQuantity(MakeStarPair(Star1RadiusFor(radiusRatio), 1).Star1Area))
        return Tr("star 1 would be too small to compute with (rS1/rS2 from 1e-150 to 1)");
    return {};
}

std::string FluxRatioRefusal(double radiusRatio, double fluxRatio)
{
    if (!AcceptableRatio(fluxRatio)) return Tr("a ratio of fluxes must be above 0 (F1/F2 above 0)");
    const StarPair pair = MakeStarPair(Star1RadiusFor(radiusRatio), fluxRatio);
    if (!UsableQuantity(pair.Star2Flux) || !UsableQuantity(pair.TotalFlux)) {
        // Star 2's light is star 1's over F1/F2, star 1's its disk's area: both must stay usable doubles.
        const double area = pair.Star1Area;
        return Translation::Format(Tr("the light cannot be computed (F1/F2 from about %1$s to %2$s with this rS1/rS2)"),
                                   {TwoDigits(area / std::numeric_limits<double>::max()),
                                    TwoDigits(area / std::numeric_limits<double>::min())});
    }
    return {};
}

std::string EclipseParameterRefusal(double value)
{
    if (!(std::fabs(value) <= LargestEclipseParameter))
        return Tr("p from -1000 to 1000 (0 is edge-on, 1000 within 0.12 degrees of face-on)");
    return {};
}

std::string StepsPerPeriodRefusal(std::int32_t value)
{
    if (value < 1) return Tr("a period needs at least 1 time step (steps from 1 up)");
    return {};
}

bool AcceptableRadiusRatio(double radiusRatio)
{
    return RadiusRatioRefusal(radiusRatio).empty();
}

bool AcceptableFluxRatio(double radiusRatio, double fluxRatio)
{
    return FluxRatioRefusal(radiusRatio, fluxRatio).empty();
}

bool AcceptableEclipseParameter(double value)
{
    return EclipseParameterRefusal(value).empty();
}

bool AcceptableStepsPerPeriod(std::int32_t value)
{
    return StepsPerPeriodRefusal(value).empty();
}

}  // namespace Model
