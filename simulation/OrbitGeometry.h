#pragma once
// Where the three bodies stand in the observer's frame for given orbital angles. The frame drawing, the
// data export and the eclipse timing all place the bodies through here, so that what is written or timed
// is what is drawn.

#include "Mathe.h"

namespace Simulation {

struct BodyPositions {
    Mathe::TVector3 Star1;
    Mathe::TVector3 Star2;
    Mathe::TVector3 Planet;
};

// The stars circle their common centre of mass on opposite sides of it, each at a distance inversely
// proportional to its mass: star 1 (mass ratio q = m1/m2) at 1/(q + 1) with longitude starAngle + pi, star 2
// at q/(q + 1) with longitude starAngle, so the heavier star runs on the smaller circle and the two
// distances add up to the separation 1. The planet circles at 5 with longitude planetAngle. All three
// orbits lie in one plane, tilted towards the observer by matrix (the caller passes ViewMatrix).
BodyPositions PlaceBodies(const Mathe::TMatrix3& matrix, double massRatio, double starAngle, double planetAngle);

// The planet's speed along the line of sight, in units of its orbital speed: cos(planetAngle) cos(inclination).
double PlanetInfluenceAt(double planetAngle, double inclinationAngle);

// Where the period plot draws an influence, as a fraction of the brightness scale: 0.5 - 0.5 x influence,
// so that the curve swings about the middle of the strip.
double PeriodPlotLevel(double influence);

}  // namespace Simulation
