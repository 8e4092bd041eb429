#pragma once
// Eclipse photometry: the brightness of the star pair as the observer sees it, both stars taken as
// uniform disks. The nearer star hides the lens that the two disks have in common, and the light lost is
// that lens's share of the farther star's flux. The constants live in Simulation.h.

#include "Mathe.h"

#include <cstdint>

namespace Simulation {

// Star 2's disk radius in units of the stars' separation; every other size is relative to it.
constexpr double Star2Radius = 0.5;

// DiskOverlapArea: the area common to two disks in one plane.
//
// Given:
//   d       distance between the two centres, >= 0 (+infinity allowed)
//   r1, r2  the two radii, >= 0, in the same unit as d; either may be the larger
//   (all three below about 1e150 in size, as their squares and products are formed)
//
// Returned:
//   the area of the intersection, in that unit squared:
//   - apart, or touching from outside (d >= r1 + r2): 0;
//   - one disk wholly inside the other, touching from inside included (d <= |r1 - r2|):
//     Pi * rmin * rmin, rmin the smaller radius, evaluated in that order;
//   - otherwise the lens, the sum of the two circular segments that the common chord cuts off
//     towards the other centre.
//
// Notes:
//   1) The chord lies at the signed distances m1 = (d^2 + r1^2 - r2^2) / 2d and m2 = d - m1 from the
//      centres (positive towards the other centre) and has the half length h from Heron's product
//      4 d^2 h^2 = (r1 + r2 - d)(r1 + r2 + d)(d - |r1 - r2|)(d + |r1 - r2|), whose factors are all positive
//      in the lens case. The half angle that the chord subtends at a centre is atan2(h, m): it runs
//      through a right angle when the chord passes through that centre and on to pi when the centre lies
//      beyond the chord, so either disk's larger segment is taken where it lies in the lens.
//   2) The result never exceeds Pi * rmin * rmin, is continuous in d where the cases meet, and does not
//      rise with d beyond rounding.
//   3) NaN for d counts as apart.
//
// Reference: the area of intersection of two circles as two circular segments r^2 (theta - sin theta
//   cos theta), e.g. E. W. Weisstein, "Circle-Circle Intersection", MathWorld.
double DiskOverlapArea(double d, double r1, double r2);

// From Star1Radius and FluxRatio: Star1Area, Star1Flux, Star2Area, Star2Flux, Star2Surface, TotalFlux and
// Star2Level, in that order. FluxRatio must be positive; the parameter input is where to refuse others.
void SetUpPhotometry();

// The brightness of the star pair with the stars at these positions (star 1 first). Only X and Z (the sky
// plane) and Y (depth; larger is farther, equal counts as star 1 in front) are read. TotalFlux when the
// disks are apart; never below 0 or above TotalFlux, and not rising as the disks come closer.
// A negative Star1Radius is taken as its size, as Star1Area already does.
double SystemBrightness(Mathe::TVector3 star1, Mathe::TVector3 star2);

// 25 ln x + 255 rounded half to even: the SetFill brightness of a disk whose surface is x times as bright
// as star 1's. Not limited to 0..255. No surface brightness at all (x <= 0 or NaN) gives the lowest
// integer, and x = +infinity the highest, so the result is always defined.
std::int32_t BrightnessLevel(double x);

}  // namespace Simulation
