#pragma once
// Which answers the model can compute with. The parameter input refuses every other answer, so that the
// star pair's light and the orbits stay finite: ratios must be finite and above 0, the eclipse parameter
// at most 1000 either way, and a period needs at least one step. Star 1 is at most as large as star 2
// (rS1/rS2 at most 1): star 2's radius is half the separation, so a larger star 1 would overlap it in
// space at every angle. The radius ratio must also give star 1 a disk whose area a double holds, and the
// flux ratio (with that radius ratio) fluxes that neither vanish nor overflow, so that the brightness
// scale stays finite.
//
// The ...Refusal functions say in one line why an answer is refused, with the range allowed, and are
// empty for an accepted answer; the Acceptable... functions are true exactly when that line is empty.

#include <cstdint>
#include <string>

namespace Model {

// p sets the tilt from edge-on, arctan(p / 2): at 1000 the orbit is face-on to within 0.12 degrees
// (89.885 degrees), and nothing beyond shows in any picture, while a cursor key's step of 0.025 tilts it
// by three millionths of a degree there and, beyond about 1e14, no longer even changes p. A larger p is
// refused as saying nothing more; and every p shown, with three decimals, keeps a short text.
constexpr double LargestEclipseParameter = 1000;

std::string MassRatioRefusal(double massRatio);
std::string RadiusRatioRefusal(double radiusRatio);
std::string FluxRatioRefusal(double radiusRatio, double fluxRatio);
std::string EclipseParameterRefusal(double value);
std::string StepsPerPeriodRefusal(std::int32_t value);

bool AcceptableRatio(double value);
bool AcceptableRadiusRatio(double radiusRatio);
bool AcceptableFluxRatio(double radiusRatio, double fluxRatio);
bool AcceptableEclipseParameter(double value);
bool AcceptableStepsPerPeriod(std::int32_t value);

}  // namespace Model
