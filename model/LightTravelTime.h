#pragma once
// Light-travel time. The planet swings the star pair to and fro along the line of sight, so the pair's
// light reaches the observer a little late while the pair is farther away and a little early while it is
// nearer. In timing mode the stars are drawn, and their light computed, where the observer sees them.

namespace Model {

// The timing amplitude A, in periods of the star pair. Nature's are seconds against days; these are large
// enough for a class to see the stars run early and late and the O-C curve wave. "-" and "+" halve and
// double A, never beyond the bounds: the smallest still shows as a wave at 360 steps per period, and the
// largest O-C (twice A when the timing starts where the delay is largest) keeps within the O-C strip.
constexpr double DefaultTimingAmplitude = 0.05;
constexpr double SmallestTimingAmplitude = DefaultTimingAmplitude / 8;
constexpr double LargestTimingAmplitude = DefaultTimingAmplitude * 2;
double HalvedTimingAmplitude(double amplitude);
double DoubledTimingAmplitude(double amplitude);

// LightTravelDelay: how late the pair's light arrives, in periods of the star pair.
//
// Given:
//   amplitude         A, periods
//   planetAngle       the planet's orbital angle phi, radians
//   inclinationAngle  the tilt i of the orbits from edge-on, radians
//
// Returned:
//   Delta = -A sin(phi) cos(i). The pair lies opposite the planet, so its distance along the line of
//   sight varies as -sin(phi) cos(i); a positive Delta is late. Delta is 0 at the set-up (phi = pi).
//
// Notes:
//   1) d(Delta)/dt = -A cos(phi) cos(i) d(phi)/dt = -A d(phi)/dt PlanetInfluenceAt(phi, i): the period
//      plot, up to scale and offset, is the slope of the O-C curve.
//   2) The observed star angle 2 pi (t - Delta(t)) always grows as long as A d(phi)/dt < 1, which the
//      bounds above keep by far (d(phi)/dt = 0.02 pi per period).
double LightTravelDelay(double amplitude, double planetAngle, double inclinationAngle);

// The star pair's angle as the observer sees it at time t (periods since the set-up) with the delay
// Delta(t): 2 pi (t - Delta(t)), starting from the set-up's start angle 0.
double ObservedStarAngle(double time, double delay);

}  // namespace Model
