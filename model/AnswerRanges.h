#pragma once
// Which answers the model can compute with. The parameter input refuses every other answer, so that the
// star pair's light and the orbits stay finite: ratios must be finite and above 0, the eclipse parameter
// finite, and a period needs at least one step. The radius ratio must also give star 1 a disk whose area a
// double holds, and the flux ratio (with that radius ratio) fluxes that neither vanish nor overflow, so
// that the brightness scale stays finite.

#include <cstdint>

namespace Model {

bool AcceptableRatio(double value);
bool AcceptableRadiusRatio(double radiusRatio);
bool AcceptableFluxRatio(double radiusRatio, double fluxRatio);
bool AcceptableEclipseParameter(double value);
bool AcceptableStepsPerPeriod(std::int32_t value);

}  // namespace Model
