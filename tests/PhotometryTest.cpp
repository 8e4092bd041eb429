// The brightness of the star pair against an independent computation of the lens in long double, the
// figures worked out by hand for the default and the equal stars, and the limits every result keeps.
#include "model/OrbitGeometry.h"
#include "model/Photometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using namespace Model;
using std::numbers::pi;

constexpr long double PiL = 3.1415926535897932384626433832795029L;

// The textbook area of intersection of two circles, with the two containment cases written out.
long double ReferenceLens(long double d, long double r1, long double r2)
{
    if (d >= r1 + r2) return 0;
    if (d <= std::fabs(r1 - r2)) {
        const long double r = std::min(r1, r2);
        return PiL * r * r;
    }
    const long double angle1 = std::acos((d * d + r1 * r1 - r2 * r2) / (2 * d * r1));
    const long double angle2 = std::acos((d * d + r2 * r2 - r1 * r1) / (2 * d * r2));
    const long double kite = std::sqrt((-d + r1 + r2) * (d + r1 - r2) * (d - r1 + r2) * (d + r1 + r2));
    return r1 * r1 * angle1 + r2 * r2 * angle2 - kite / 2;
}

// Light of both uniform disks, less the lens times the surface brightness of whichever star is farther.
long double ReferenceBrightness(long double d, long double radiusRatio, long double fluxRatio, bool star1Behind)
{
    const long double r1 = radiusRatio / 2;
    const long double flux1 = PiL * r1 * r1;
    const long double flux2 = flux1 / fluxRatio;
    const long double surface2 = flux2 / (PiL / 4);
    const long double hiddenSurface = star1Behind ? 1.0L : surface2;
    return flux1 + flux2 - ReferenceLens(d, r1, 0.5L) * hiddenSurface;
}

// The star pair for the answered ratios rS1/rS2 and F1/F2.
StarPair PairFor(double radiusRatio, double fluxRatio)
{
    return MakeStarPair(Star1RadiusFor(radiusRatio), fluxRatio);
}

class PhotometryTest : public ::testing::Test {
protected:
    void SetUp() override { Configure(0.5, 10); }

    void Configure(double radiusRatio, double fluxRatio) { pair = PairFor(radiusRatio, fluxRatio); }

    // The disks d apart on the sky, star 1 behind or in front.
    double BrightnessAt(double d, bool star1Behind) const { return PairBrightness(pair, d, star1Behind); }

    StarPair pair;
};

TEST_F(PhotometryTest, DefaultConstants)
{
    EXPECT_EQ(pair.Star1Radius, 0.25);
    EXPECT_EQ(pair.Star1Area, pi / 16);
    EXPECT_EQ(pair.Star1Flux, pi / 16);
    EXPECT_EQ(Star2Area, pi / 4);
    EXPECT_NEAR(pair.Star2Flux, 0.01963495, 5e-9);
    EXPECT_NEAR(pair.Star2Surface, 0.025, 1e-16);
    EXPECT_NEAR(pair.TotalFlux, 0.2159845, 5e-8);
    EXPECT_EQ(BrightnessLevel(pair.Star2Surface), 163);  // 25 ln 0.025 + 255 = 162.78
}

TEST_F(PhotometryTest, EqualStarsConstants)
{
    Configure(1, 1);
    EXPECT_EQ(pair.Star1Area, Star2Area);
    EXPECT_EQ(pair.Star2Surface, 1);
    EXPECT_EQ(BrightnessLevel(pair.Star2Surface), 255);
    EXPECT_NEAR(pair.TotalFlux, pi / 2, 1e-15);
}

struct FigureCase {
    const char* what;
    double radiusRatio;
    double fluxRatio;
    double d;
    bool star1Behind;
    double want;
};

TEST_F(PhotometryTest, WorkedFigures)
{
    const FigureCase cases[] = {
        {"defaults, deepest point", 0.5, 10, 0, true, 0.01963495},
        {"defaults, star 1 in front, centred", 0.5, 10, 0, false, 0.2110758},
        {"defaults, star 1 inside, off centre", 0.5, 10, 0.2, true, 0.01963495},
        {"defaults, larger segment of star 1", 0.5, 10, 0.3, true, 0.0331406},
        {"defaults, larger segment of star 1, front", 0.5, 10, 0.3, false, 0.2114134},
        {"defaults, smaller segment of star 1", 0.5, 10, 0.5, true, 0.1282928},
        {"defaults, smaller segment of star 1, front", 0.5, 10, 0.5, false, 0.2137922},
        {"defaults, apart", 0.5, 10, 0.9, true, 0.2159845},
        {"equal stars, centred", 1, 1, 0, true, 0.7853982},
        {"equal stars, centred, front", 1, 1, 0, false, 0.7853982},
        {"equal stars, half overlap", 1, 1, 0.5, true, 1.2637039},
        {"equal stars, half overlap, front", 1, 1, 0.5, false, 1.2637039},
    };
    for (const FigureCase& c : cases) {
        Configure(c.radiusRatio, c.fluxRatio);
        EXPECT_NEAR(BrightnessAt(c.d, c.star1Behind), c.want, 5e-8) << c.what;
    }
}

// Central eclipses of uniform disks, as the textbooks give their depths: a star wholly hidden takes all of
// its light, one wholly in front takes the share of the other's disk that it covers, (r1/r2)^2.
TEST(PairBrightness, CentralEclipseDepths)
{
    const struct {
        const char* what;
        double radiusRatio, fluxRatio;
        bool star1Behind;
        double depthInMagnitudes;  // 2.5 log10(total light / light in eclipse)
    } cases[] = {
        {"defaults, star 1 hidden: 1/11 of the light left", 0.5, 10, true, 2.5 * std::log10(11.0)},
        {"defaults, star 1 covers 1/4 of star 2", 0.5, 10, false, 2.5 * std::log10(11.0 / (11.0 - 0.25))},
        {"equal stars: half the light", 1, 1, true, 2.5 * std::log10(2.0)},
        {"equal stars, in front: half the light", 1, 1, false, 2.5 * std::log10(2.0)},
        {"star 1 a tenth of star 2's size, as bright: 1/100 of star 2 covered", 0.1, 0.01, false,
         2.5 * std::log10(101.0 / (101.0 - 1))},
    };
    for (const auto& c : cases) {
        const StarPair pair = PairFor(c.radiusRatio, c.fluxRatio);
        const double light = PairBrightness(pair, 0, c.star1Behind);
        EXPECT_NEAR(2.5 * std::log10(pair.TotalFlux / light), c.depthInMagnitudes, 1e-12) << c.what;
    }
}

TEST_F(PhotometryTest, WorkedLensAreas)
{
    EXPECT_NEAR(DiskOverlapArea(0.3, 0.25, 0.5), 0.1828439, 5e-8);
    EXPECT_NEAR(DiskOverlapArea(0.5, 0.25, 0.5), 0.0876917, 5e-8);
    EXPECT_NEAR(DiskOverlapArea(0.5, 0.5, 0.5), 0.3070924, 5e-8);
}

TEST_F(PhotometryTest, TouchingDisksGiveTheBoundaryValuesExactly)
{
    // Outside: nothing hidden. Inside: star 1 hidden (behind), or covering its own area of star 2 (front).
    EXPECT_EQ(BrightnessAt(0.75, true), pair.TotalFlux);
    EXPECT_EQ(BrightnessAt(0.75, false), pair.TotalFlux);
    EXPECT_EQ(BrightnessAt(0.25, true), pair.Star2Flux);
    // Star 1 covers a quarter of star 2's disk, and so a quarter of its light.
    EXPECT_DOUBLE_EQ(BrightnessAt(0.25, false), 0.75 * pair.Star2Flux + pair.Star1Flux);
    EXPECT_EQ(BrightnessAt(0.25, false), BrightnessAt(0, false));
}

TEST(SeenOnSky, EqualDepthCountsAsStar1InFront)
{
    const PairOnSky sky = SeenOnSky(Mathe::MakeVector(0, 0.2, 0), Mathe::MakeVector(0.3, 0.2, 0));
    EXPECT_FALSE(sky.Star1Behind);
    EXPECT_EQ(sky.Distance, 0.3);
}

TEST(SeenOnSky, DistanceIsMeasuredInTheSkyPlaneOnly)
{
    // 0.3 split between X and Z (a 3-4-5 triangle), with the stars far apart along the line of sight.
    const Mathe::TVector3 star1 = Mathe::MakeVector(0.1, -40, -0.2);
    const Mathe::TVector3 star2 = Mathe::MakeVector(0.1 + 0.18, 25, -0.2 + 0.24);
    EXPECT_NEAR(SeenOnSky(star1, star2).Distance, 0.3, 1e-15);
    EXPECT_FALSE(SeenOnSky(star1, star2).Star1Behind);
    // Swapped, the star at Y = 25 comes first and is now the one behind.
    EXPECT_NEAR(SeenOnSky(star2, star1).Distance, 0.3, 1e-15);
    EXPECT_TRUE(SeenOnSky(star2, star1).Star1Behind);
}

TEST(SeenOnSky, FarApartPositionsThatOverflowCountAsApart)
{
    const Mathe::TVector3 star1 = Mathe::MakeVector(-1e308, 0, 1e308);
    const Mathe::TVector3 star2 = Mathe::MakeVector(1e308, 1, -1e308);
    const StarPair pair = PairFor(0.5, 10);
    for (const PairOnSky& sky : {SeenOnSky(star1, star2), SeenOnSky(star2, star1)})
        EXPECT_EQ(PairBrightness(pair, sky.Distance, sky.Star1Behind), pair.TotalFlux);
}

// The brightness for every kind of pair, against the long-double reference: radius ratios from a tiny
// star 1 to one three times star 2's size, fluxes from star 2 ten times brighter to a thousand times fainter,
// and distances at the centre, around both touching points, through the chord-through-a-centre point and
// across the partial overlap.
TEST_F(PhotometryTest, AgreesWithTheExactLensForAnyPair)
{
    const double radiusRatios[] = {0.01, 0.1, 0.5, 0.9, 1, 1.1, 2, 3};
    const double fluxRatios[] = {0.1, 1, 10, 1000};
    for (const double radiusRatio : radiusRatios) {
        const double r1 = radiusRatio / 2;
        const double inner = std::fabs(0.5 - r1);
        const double outer = r1 + 0.5;
        struct Point {
            double d;
            double tolerance;  // in units of TotalFlux
        };
        std::vector<Point> points{{0, 1e-10}, {std::sqrt(std::fabs(0.25 - r1 * r1)), 1e-10}};
        for (const double touching : {inner, outer}) {
            for (const double offset : {-1e-9, 0.0, 1e-9}) {
                if (touching + offset >= 0) points.push_back({touching + offset, 2e-9});
            }
        }
        for (int i = 1; i < 40; ++i) points.push_back({inner + (outer - inner) * i / 40, 1e-10});
        points.push_back({outer * 1.5, 1e-10});

        for (const double fluxRatio : fluxRatios) {
            Configure(radiusRatio, fluxRatio);
            for (const Point& p : points) {
                for (const bool behind : {true, false}) {
                    const double want =
                        static_cast<double>(ReferenceBrightness(p.d, radiusRatio, fluxRatio, behind));
                    EXPECT_NEAR(BrightnessAt(p.d, behind), want, p.tolerance * pair.TotalFlux)
                        << "rS1/rS2 " << radiusRatio << ", F1/F2 " << fluxRatio << ", d " << p.d
                        << (behind ? ", star 1 behind" : ", star 1 in front");
                }
            }
        }
    }
}

TEST_F(PhotometryTest, LensAreaForAnyRadiiEitherWayRound)
{
    struct Disks {
        double r1, r2;
    };
    const Disks pairs[] = {{0.25, 0.5}, {0.5, 0.5}, {1.5, 0.5}, {0.005, 0.5}, {0, 0.5}, {0, 0}, {3, 2.9}};
    for (const Disks& p : pairs) {
        const double inner = std::fabs(p.r1 - p.r2);
        const double outer = p.r1 + p.r2;
        for (int i = 0; i <= 50; ++i) {
            const double d = (outer + 0.1) * i / 50;
            const double want = static_cast<double>(ReferenceLens(d, p.r1, p.r2));
            const double scale = std::max(pi * p.r1 * p.r1, pi * p.r2 * p.r2) + 1e-300;
            EXPECT_NEAR(DiskOverlapArea(d, p.r1, p.r2), want, 1e-13 * scale) << p.r1 << " " << p.r2 << " d " << d;
            EXPECT_NEAR(DiskOverlapArea(d, p.r2, p.r1), want, 1e-13 * scale) << p.r2 << " " << p.r1 << " d " << d;
        }
        const double smaller = std::min(p.r1, p.r2);
        EXPECT_EQ(DiskOverlapArea(inner, p.r1, p.r2), pi * smaller * smaller);
        EXPECT_EQ(DiskOverlapArea(outer, p.r1, p.r2), 0);
    }
    EXPECT_EQ(DiskOverlapArea(std::numeric_limits<double>::infinity(), 0.25, 0.5), 0);
    EXPECT_EQ(DiskOverlapArea(std::numeric_limits<double>::quiet_NaN(), 0.25, 0.5), 0);
}

// The original step-by-step lens, valid for a star 1 no larger than star 2 and away from the chord through
// star 1's centre; the lens for any radii must agree with it there to rounding. The step-by-step
// form takes the chord's distances as square roots of differences and so loses digits of its own (near
// that chord up to about 1e-7 of a small star 1's area): the tolerance is its rounding, not ours.
double StepByStepLens(double d, double radius1)
{
    const double area1 = pi * radius1 * radius1;
    const double area2 = 0.7853981633974483;
    const double m = (0.25 + d * d - radius1 * radius1) / (2 * d);
    const double h = std::sqrt(0.25 - m * m);
    const double s1 = std::sqrt(radius1 * radius1 - h * h);
    const double s2 = std::sqrt(0.25 - h * h);
    const double alpha1 = std::atan(h / s1);
    const double alpha2 = std::atan(h / s2);
    double segment1 = area1 * alpha1 / pi - h * s1;
    if (s2 > d) segment1 = area1 - segment1;
    const double segment2 = area2 * alpha2 / pi - h * s2;
    return segment1 + segment2;
}

TEST_F(PhotometryTest, SmallerStar1AgreesWithTheStepByStepLens)
{
    for (const double radiusRatio : {0.02, 0.3, 0.5, 0.8, 0.99}) {
        const double r1 = radiusRatio / 2;
        const double chordThroughCentre = std::sqrt(0.25 - r1 * r1);
        for (int i = 1; i < 200; ++i) {
            const double d = (0.5 - r1) + 2 * r1 * i / 200;
            if (std::fabs(d - chordThroughCentre) < 1e-3 * r1) continue;
            EXPECT_NEAR(DiskOverlapArea(d, r1, 0.5), StepByStepLens(d, r1), 1e-10 * pi * r1 * r1)
                << "rS1/rS2 " << radiusRatio << ", d " << d;
        }
    }
}

TEST_F(PhotometryTest, ChordThroughStar1CentreIsFiniteAndContinuous)
{
    for (const double radiusRatio : {0.2, 0.5, 0.9, 0.999999}) {
        Configure(radiusRatio, 10);
        const double r1 = radiusRatio / 2;
        const double d0 = std::sqrt(0.25 - r1 * r1);
        double previous = BrightnessAt(std::nextafter(d0, 0.0), true);
        for (double d = d0, steps = 0; steps < 4; d = std::nextafter(d, 1.0), ++steps) {
            const double b = BrightnessAt(d, true);
            ASSERT_TRUE(std::isfinite(b)) << radiusRatio << " " << d;
            EXPECT_NEAR(b, previous, 1e-14 * pair.TotalFlux) << radiusRatio << " " << d;
            previous = b;
        }
        EXPECT_NEAR(BrightnessAt(d0, true),
                    static_cast<double>(ReferenceBrightness(d0, radiusRatio, 10, true)), 1e-12 * pair.TotalFlux);
    }
}

TEST_F(PhotometryTest, LargerStar1InFrontHidesAllOfStar2)
{
    Configure(2, 10);
    EXPECT_EQ(BrightnessAt(0, false), pair.Star1Flux);
    EXPECT_EQ(BrightnessAt(0.5, false), pair.Star1Flux);
    // Behind, star 1 (area pi) loses star 2's area (pi/4): three quarters of it are left, and star 2 (pi/10).
    EXPECT_NEAR(BrightnessAt(0.5, true), 0.75 * pi + pi / 10, 1e-15);
    // Just outside containment the lens is star 2's whole disk less a sliver, not its smaller segment.
    EXPECT_NEAR(BrightnessAt(0.5 + 1e-6, false), pair.Star1Flux, 1e-7 * pair.TotalFlux);
}

// Every result lies between 0 and TotalFlux and does not rise as the stars come closer, for sizes up to a
// star a million times star 2's.
TEST_F(PhotometryTest, BoundedAndMonotoneInDistance)
{
    const double radiusRatios[] = {0.01, 0.5, 1, 1.5, 3, 1e6};
    for (const double radiusRatio : radiusRatios) {
        for (const double fluxRatio : {0.1, 1000.0}) {
            Configure(radiusRatio, fluxRatio);
            const double r1 = radiusRatio / 2;
            const double inner = std::fabs(0.5 - r1);
            const double outer = r1 + 0.5;
            std::vector<double> distances{inner, outer};
            for (int i = 0; i <= 2000; ++i) {
                distances.push_back(outer * 1.2 * i / 2000);
                distances.push_back(inner + (outer - inner) * i / 2000);
            }
            std::sort(distances.begin(), distances.end());
            const double slack = 8 * std::numeric_limits<double>::epsilon() * pair.TotalFlux;
            for (const bool behind : {true, false}) {
                double previous = 0;
                for (const double d : distances) {
                    const double b = BrightnessAt(d, behind);
                    ASSERT_TRUE(std::isfinite(b));
                    EXPECT_GE(b, 0);
                    EXPECT_LE(b, pair.TotalFlux);
                    EXPECT_GE(b, previous - slack) << "rS1/rS2 " << radiusRatio << ", F1/F2 " << fluxRatio
                                                   << ", d " << d << (behind ? " behind" : " in front");
                    previous = b;
                }
            }
        }
    }
}


TEST(BrightnessLevel, LevelsOfSurfaceBrightness)
{
    EXPECT_EQ(BrightnessLevel(1), 255);
    EXPECT_EQ(BrightnessLevel(0.025), 163);  // 162.78
    EXPECT_EQ(BrightnessLevel(std::exp(1.0)), 280);
    EXPECT_EQ(BrightnessLevel(std::exp(-1.0)), 230);
    EXPECT_EQ(BrightnessLevel(4), 290);       // 289.66: above 255 for a surface brighter than star 1's
    EXPECT_EQ(BrightnessLevel(3e-5), -5);     // -5.21: below 0 for a very faint surface
    EXPECT_EQ(BrightnessLevel(std::numeric_limits<double>::denorm_min()), -18356);
}

// x for which 25 ln x + 255 comes out exactly as target, found by stepping x one unit at a time.
double SurfaceGivingLevel(double target)
{
    double x = std::exp((target - 255) / 25);
    for (int step = 0; step < 100000; ++step) {
        const double level = 25 * std::log(x) + 255;
        if (level == target) return x;
        x = std::nextafter(x, level < target ? 2.0 : 0.0);
    }
    return std::numeric_limits<double>::quiet_NaN();
}

TEST(BrightnessLevel, HalvesGoToTheEvenNeighbour)
{
    const struct {
        double exact;
        std::int32_t want;
    } cases[] = {{254.5, 254}, {255.5, 256}, {256.5, 256}, {162.5, 162}, {-3.5, -4}};
    for (const auto& c : cases) {
        const double x = SurfaceGivingLevel(c.exact);
        ASSERT_FALSE(std::isnan(x)) << c.exact;
        EXPECT_EQ(BrightnessLevel(x), c.want) << c.exact;
    }
}

TEST(BrightnessLevel, SurfacesWithoutALogarithmStayDefined)
{
    constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(BrightnessLevel(0), lowest);
    EXPECT_EQ(BrightnessLevel(-2), lowest);
    EXPECT_EQ(BrightnessLevel(std::numeric_limits<double>::quiet_NaN()), lowest);
    EXPECT_EQ(BrightnessLevel(std::numeric_limits<double>::infinity()), std::numeric_limits<std::int32_t>::max());
}

}  // namespace
