// The light-travel-time model and the eclipse timer without a window: the delay's formula and its
// consistency with the period plot, the bisector on light curves of known minimum, and the timer on the
// program's own light curve (the bodies placed and their light computed as each frame does) against the
// model's true minima.
#include "TrueMinima.h"
#include "model/EclipseTimer.h"
#include "model/LightTravelTime.h"
#include "model/OrbitGeometry.h"
#include "model/Photometry.h"
#include "model/TimeBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numbers>
#include <vector>

namespace {

using namespace Model;
constexpr double Pi = std::numbers::pi;

// The star pair and the orbits for a set of answers.
struct Scene {
    StarPair pair;
    Orbit orbit;
};
Scene SceneFor(double radiusRatio, double massRatio, double fluxRatio, double p)
{
    return {MakeStarPair(Star1RadiusFor(radiusRatio), fluxRatio), MakeOrbit(massRatio, InclinationFor(p))};
}

TEST(LightTravelTime, IsLateWhileThePairIsFartherAndZeroAtTheSetUp)
{
    const double a = 0.05;
    EXPECT_EQ(LightTravelDelay(a, Pi, 0), -a * std::sin(Pi));
    EXPECT_NEAR(LightTravelDelay(a, Pi, 0), 0, 1e-17);
    // The planet nearest to us (a quarter turn before the set-up's angle pi, sin = -1): the pair farthest.
    EXPECT_DOUBLE_EQ(LightTravelDelay(a, 1.5 * Pi, 0), a);
    EXPECT_DOUBLE_EQ(LightTravelDelay(a, 0.5 * Pi, 0), -a);
    const double tilt = std::atan(0.5);  // p = 1
    EXPECT_DOUBLE_EQ(LightTravelDelay(a, 1.5 * Pi, tilt), a * std::cos(tilt));
    // The sign agrees with the geometry: the delay grows with the pair's depth, which is opposite the
    // planet's (the pair's centre of mass is not moved by the program, so the planet's depth stands in).
    const Orbit orbit = MakeOrbit(1, tilt);
    for (double phi : {0.3, 1.9, 3.5, 5.2}) {
        const double planetDepth = PlaceBodies(orbit, 0, phi).Planet.Y;
        EXPECT_NEAR(LightTravelDelay(a, phi, tilt), -a * planetDepth / 5, 1e-15) << phi;
    }
    EXPECT_DOUBLE_EQ(ObservedStarAngle(2.25, 0.25), 2 * Pi * 2);
}

TEST(LightTravelTime, ItsSlopeIsProportionalToMinusThePlanetInfluence)
{
    // Over one planet orbit, at 90 steps per period and two tilts: (Delta(k+1) - Delta(k-1)) / 2h against
    // -PlanetInfluence at step k. The ratio is A times the planet's angular speed, 0.02 pi per period.
    for (const double p : {0.0, 1.0}) {
        const double tilt = std::atan(p * 0.5);
        const double a = 0.05;
        const std::int32_t n = 90;
        const double expectedRatio = a * 0.02 * Pi;
        for (std::int64_t k = 1; k < 100 * n; k += 7) {
            const double slope = (LightTravelDelay(a, PlanetAngleAtStep(k + 1, n), tilt) -
                                  LightTravelDelay(a, PlanetAngleAtStep(k - 1, n), tilt)) /
                                 (TimeAtStep(k + 1, n) - TimeAtStep(k - 1, n));
            const double influence = PlanetInfluenceAt(PlanetAngleAtStep(k, n), tilt);
            EXPECT_NEAR(slope, -expectedRatio * influence, 1e-8) << "p " << p << " step " << k;
        }
    }
}

TEST(LightTravelTime, TheKeysHalveAndDoubleTheAmplitudeWithinItsBounds)
{
    EXPECT_GE(DefaultTimingAmplitude, 0.02);
    EXPECT_LE(DefaultTimingAmplitude, 0.05);
    EXPECT_EQ(HalvedTimingAmplitude(DefaultTimingAmplitude), DefaultTimingAmplitude / 2);
    EXPECT_EQ(DoubledTimingAmplitude(DefaultTimingAmplitude), DefaultTimingAmplitude * 2);
    double a = DefaultTimingAmplitude;
    for (int i = 0; i < 10; ++i) a = HalvedTimingAmplitude(a);
    EXPECT_EQ(a, SmallestTimingAmplitude);
    for (int i = 0; i < 10; ++i) a = DoubledTimingAmplitude(a);
    EXPECT_EQ(a, LargestTimingAmplitude);
    // Even the largest keeps the observed star angle growing all the time.
    EXPECT_LT(LargestTimingAmplitude * 0.02 * Pi, 0.1);
}

TEST(TrueMinima, PutStar1BehindStar2AtTheirSmallestDistanceOnTheSky)
{
    for (const double p : {0.0, 1.0, -1.5}) {
        const Orbit orbit = MakeOrbit(2, InclinationFor(p));
        auto starsAt = [&orbit](double t) {
            const double planet = PlanetAngleAtTime(t);
            const double star =
                ObservedStarAngle(t, LightTravelDelay(DefaultTimingAmplitude, planet, orbit.Inclination));
            return PlaceBodies(orbit, star, planet);
        };
        auto skyDistance = [&](double t) {
            const BodyPositions b = starsAt(t);
            return std::hypot(b.Star1.X - b.Star2.X, b.Star1.Z - b.Star2.Z);
        };
        for (const std::int64_t k : {0, 17, 63}) {
            const double t = TrueMinima::PrimaryMinimum(k, DefaultTimingAmplitude, orbit.Inclination);
            EXPECT_NEAR(t, 0.75 + k, 1.1 * DefaultTimingAmplitude) << "the delay shifts it by at most A";
            const BodyPositions b = starsAt(t);
            EXPECT_GT(b.Star1.Y, b.Star2.Y) << "star 1 behind, p " << p;
            EXPECT_NEAR(b.Star1.X, b.Star2.X, 1e-9) << "one sky column, p " << p;
            EXPECT_LT(skyDistance(t), skyDistance(t - 1e-4));
            EXPECT_LT(skyDistance(t), skyDistance(t + 1e-4));
        }
    }
}

// Samples of a light curve symmetric about `centre`, every h periods with the first at `start`.
std::vector<LightSample> Sampled(const std::function<double(double)>& light, double start, double h, int count)
{
    std::vector<LightSample> samples;
    for (int i = 0; i < count; ++i) samples.push_back({start + i * h, light(start + i * h)});
    return samples;
}

TEST(BisectorMinimumTime, FindsTheCentreOfSymmetricDipsToAFractionOfTheSpacing)
{
    const double h = 1.0 / 90;
    struct Dip {
        const char* name;
        std::function<double(double)> shape;  // of the distance from the centre, in periods
    };
    const std::vector<Dip> dips = {
        {"V", [](double x) { return std::min(1.0, 0.2 + 8 * std::fabs(x)); }},
        {"flat bottom", [](double x) { return std::clamp(0.1 + 10 * (std::fabs(x) - 0.05), 0.1, 1.0); }},
        {"rounded", [](double x) { return 1 - 0.7 * std::exp(-x * x / (2 * 0.03 * 0.03)); }},
    };
    for (const Dip& dip : dips) {
        for (const double centre : {0.75, 0.7531, 0.7557, 0.7499}) {
            const auto light = [&](double t) { return dip.shape(t - centre); };
            const auto samples = Sampled(light, 0.5, h, 46);
            const auto minimum = BisectorMinimumTime(samples);
            ASSERT_TRUE(minimum.has_value()) << dip.name;
            EXPECT_NEAR(*minimum, centre, 0.05 * h) << dip.name << " centred at " << centre;
        }
    }
}

TEST(BisectorMinimumTime, RefusesWhatCannotBeTimed)
{
    const auto dip = [](double t) { return std::min(1.0, 0.2 + 8 * std::fabs(t - 0.75)); };
    EXPECT_FALSE(BisectorMinimumTime(Sampled(dip, 0.5, 0.01, 20)).has_value())
        << "cut off before it rises back";
    EXPECT_FALSE(BisectorMinimumTime(Sampled([](double) { return 1.0; }, 0.5, 0.01, 50)).has_value())
        << "no dip at all";
    EXPECT_FALSE(BisectorMinimumTime(Sampled(dip, 0.74, 0.01, 2)).has_value());
    EXPECT_FALSE(BisectorMinimumTime({}).has_value());
    EXPECT_TRUE(BisectorMinimumTime(Sampled(dip, 0.5, 0.01, 51)).has_value());
}

// The program's light curve in timing mode: each step places the bodies at the observed star angle and
// computes the light as the frame does, and the finder takes it with star 1's side.
struct TimedRun {
    std::vector<double> timed;           // measured times of minimum
    int tooShallow = 0;
    int none = 0;
};

TimedRun TimeTheModel(const Scene& scene, std::int32_t stepsPerPeriod, double periods, double amplitude)
{
    PrimaryEclipseFinder finder;
    TimedRun run;
    const auto steps = static_cast<std::int64_t>(periods * stepsPerPeriod);
    for (std::int64_t k = 1; k <= steps; ++k) {
        const double t = TimeAtStep(k, stepsPerPeriod);
        const double planet = PlanetAngleAtStep(k, stepsPerPeriod);
        const double star = ObservedStarAngle(t, LightTravelDelay(amplitude, planet, scene.orbit.Inclination));
        const BodyPositions bodies = PlaceBodies(scene.orbit, star, planet);
        const PairOnSky sky = SeenOnSky(bodies.Star1, bodies.Star2);
        const double light = PairBrightness(scene.pair, sky.Distance, sky.Star1Behind);
        const auto eclipse = finder.AddSample(t, light, sky.Star1Behind, scene.pair.TotalFlux);
        if (!eclipse) continue;
        switch (eclipse->Verdict) {
        case EclipseVerdict::Timed: run.timed.push_back(eclipse->MinimumTime); break;
        case EclipseVerdict::TooShallow: ++run.tooShallow; break;
        case EclipseVerdict::NoEclipse: ++run.none; break;
        }
    }
    return run;
}

double LargestTimingError(const std::vector<double>& timed, double amplitude, double inclination)
{
    double largest = 0;
    for (const double t : timed) {
        const double truth = TrueMinima::PrimaryMinimum(TrueMinima::NearestPrimary(t), amplitude, inclination);
        largest = std::max(largest, std::fabs(t - truth));
    }
    return largest;
}

TEST(PrimaryEclipseFinder, TimesTheProgramsEclipsesWellBelowAStep)
{
    struct Case {
        double radiusRatio, massRatio, fluxRatio, p;
        std::int32_t steps;
        double tolerance;
    };
    const std::vector<Case> cases = {
        {0.5, 1, 10, 0, 90, 0.01},  {0.5, 1, 10, 1, 90, 0.01},  {0.5, 1, 10, 0, 360, 0.001},
        {0.5, 1, 10, 1, 360, 0.001}, {1, 3, 1, 0.5, 90, 0.01},  {0.2, 0.4, 100, -0.8, 360, 0.001},
        {2, 1, 0.5, 0, 90, 0.01},  // star 1 larger than star 2: the disks always overlap
    };
    for (const Case& c : cases) {
        const Scene scene = SceneFor(c.radiusRatio, c.massRatio, c.fluxRatio, c.p);
        const TimedRun run = TimeTheModel(scene, c.steps, 100.3, DefaultTimingAmplitude);
        EXPECT_EQ(run.timed.size(), 100u) << "every primary eclipse of 100 periods, p " << c.p;
        const double error = LargestTimingError(run.timed, DefaultTimingAmplitude, scene.orbit.Inclination);
        EXPECT_LT(error, c.tolerance) << "radii " << c.radiusRatio << " p " << c.p << " steps " << c.steps;
        std::printf("radii %.1f q %.1f p %+.1f at %3d steps per period: largest error %.2e periods\n",
                    c.radiusRatio, c.massRatio, c.p, c.steps, error);
    }
}

TEST(PrimaryEclipseFinder, SaysWhenThereIsNothingToTime)
{
    // Beyond p = 2.27 the disks never touch; near it they only graze.
    TimedRun run = TimeTheModel(SceneFor(0.5, 1, 10, 2.4), 90, 10, DefaultTimingAmplitude);
    EXPECT_TRUE(run.timed.empty());
    EXPECT_EQ(run.tooShallow, 0);
    EXPECT_GE(run.none, 9);
    run = TimeTheModel(SceneFor(0.5, 1, 10, 2.26), 90, 10, DefaultTimingAmplitude);
    EXPECT_TRUE(run.timed.empty());
    EXPECT_GE(run.tooShallow + run.none, 9);
    EXPECT_GE(run.tooShallow, 1);
}

TEST(PrimaryEclipseFinder, TakesOnlyWholeEclipsesAndKeepsItsMemoryBounded)
{
    PrimaryEclipseFinder finder;
    const auto light = [](double t) { return std::min(1.0, 0.2 + 8 * std::fabs(t - std::floor(t) - 0.75)); };
    auto behind = [](double t) { return t - std::floor(t) > 0.5; };
    // Started in the middle of a primary eclipse: that one is left out.
    std::vector<PrimaryEclipse> verdicts;
    const std::int32_t n = 100000;  // far more samples per half orbit than the window keeps
    for (std::int64_t k = 70000; k <= 3 * n; ++k) {
        const double t = TimeAtStep(k, n);
        if (const auto v = finder.AddSample(t, light(t), behind(t), 1.0)) verdicts.push_back(*v);
    }
    ASSERT_EQ(verdicts.size(), 2u);
    for (std::size_t i = 0; i < verdicts.size(); ++i) {
        EXPECT_EQ(verdicts[i].Verdict, EclipseVerdict::Timed);
        EXPECT_NEAR(verdicts[i].MinimumTime, 1.75 + i, 1e-5);
        EXPECT_NEAR(verdicts[i].RelativeDepth, 0.8, 1e-3);
    }
    // A restart in the middle of a half orbit drops it.
    finder.Restart();
    verdicts.clear();
    for (std::int64_t k = 3 * n + 60000; k <= 5 * n; ++k) {
        const double t = TimeAtStep(k, n);
        if (const auto v = finder.AddSample(t, light(t), behind(t), 1.0)) verdicts.push_back(*v);
    }
    ASSERT_EQ(verdicts.size(), 1u);
    EXPECT_NEAR(verdicts[0].MinimumTime, 4.75, 1e-5);
}

}  // namespace
