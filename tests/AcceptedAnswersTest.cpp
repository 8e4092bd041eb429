// Every answer the questions accept leaves the model computable: at the smallest and the largest accepted
// value of each prompt, the brightness stays finite and between 0 and the total light at every distance,
// in either depth order.
#include "Mathe.h"
#include "Photometry.h"
#include "SetUp.h"
#include "Simulation.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <vector>

namespace {

using namespace Simulation;
constexpr double Largest = std::numeric_limits<double>::max();
constexpr double Tiniest = std::numeric_limits<double>::denorm_min();

// The last value from accepted towards refused that the check still lets through, by bisection on the
// bits of positive doubles, whose order is that of their values. The check must accept exactly one side.
double Edge(bool (*acceptable)(double), double accepted, double refused)
{
    std::uint64_t in = std::bit_cast<std::uint64_t>(accepted);
    std::uint64_t out = std::bit_cast<std::uint64_t>(refused);
    while (in + 1 != out && out + 1 != in) {
        const std::uint64_t middle = in < out ? in + (out - in) / 2 : out + (in - out) / 2;
        (acceptable(std::bit_cast<double>(middle)) ? in : out) = middle;
    }
    return std::bit_cast<double>(in);
}

// Some flux ratio that the check accepts with the radius ratio given last.
double AnAcceptedFluxRatio()
{
    for (int exponent = -300; exponent <= 300; exponent += 10)
        if (AcceptableFluxRatio(std::pow(10.0, exponent))) return std::pow(10.0, exponent);
    ADD_FAILURE() << "no flux ratio is accepted with rS1/rS2 = " << RadiusRatio;
    return 1;
}

struct Answers {
    double radiusRatio, fluxRatio;
};

// The brightness at these star positions must be a number between 0 and the total light.
void ExpectBounded(const Mathe::TVector3& star1, const Mathe::TVector3& star2, const std::string& where)
{
    const double b = SystemBrightness(star1, star2);
    ASSERT_TRUE(std::isfinite(b)) << where << ": " << b;
    ASSERT_GE(b, 0) << where;
    ASSERT_LE(b, TotalFlux) << where;
}

TEST(AcceptedAnswers, BrightnessStaysFiniteAndBoundedAtTheEdgesOfEveryPrompt)
{
    // The radius ratio's edges, and ratios where each case of the geometry (star 1 the smaller, equal, the
    // larger) is reached.
    const double smallestRadius = Edge(AcceptableRadiusRatio, 0.5, Tiniest);
    const double largestRadius = Edge(AcceptableRadiusRatio, 0.5, Largest);
    EXPECT_FALSE(AcceptableRadiusRatio(std::nextafter(smallestRadius, 0)));
    EXPECT_FALSE(AcceptableRadiusRatio(std::nextafter(largestRadius, Largest)));
    EXPECT_GT(largestRadius, 1e150) << "the edge lies where the disk's area leaves the doubles";

    std::vector<Answers> answers;
    for (const double radiusRatio : {smallestRadius, 0.5, 1.0, 3.0, 1e77, largestRadius}) {
        RadiusRatio = radiusRatio;
        Star1Radius = 0.5 * radiusRatio;
        const double accepted = AnAcceptedFluxRatio();
        for (const double fluxRatio : {Edge(AcceptableFluxRatio, accepted, Tiniest),
                                       Edge(AcceptableFluxRatio, accepted, Largest), accepted})
            answers.push_back({radiusRatio, fluxRatio});
    }

    // Mass ratio and eclipse parameter only place the stars: their edges with the scene's geometry, over a
    // whole period (the number of steps only picks angles from it).
    const double massRatios[] = {Tiniest, 1, Largest};
    const double parameters[] = {-Largest, -2.3, 0, 0.7, Largest};
    for (const double q : massRatios) ASSERT_TRUE(AcceptableRatio(q));
    for (const double p : parameters) ASSERT_TRUE(AcceptableEclipseParameter(p));

    for (const Answers& a : answers) {
        RadiusRatio = a.radiusRatio;
        Star1Radius = 0.5 * a.radiusRatio;
        FluxRatio = a.fluxRatio;
        ASSERT_TRUE(AcceptableFluxRatio(a.fluxRatio));
        SetUpPhotometry();
        std::ostringstream answered;
        answered.precision(17);
        answered << "rS1/rS2 " << a.radiusRatio << ", F1/F2 " << a.fluxRatio;
        SCOPED_TRACE(answered.str());
        ASSERT_TRUE(std::isfinite(TotalFlux) && TotalFlux > 0);

        // Every distance: through both kinds of contact and their neighbours, and far apart.
        const double r1 = Star1Radius;
        std::vector<double> distances{0, 1e-300, 0.25, 0.5, 0.75, 1, 2, 1e10, 1e300, Largest};
        for (const double contact : {std::fabs(r1 - 0.5), r1 + 0.5}) {
            distances.push_back(contact);
            distances.push_back(std::nextafter(contact, 0));
            distances.push_back(std::nextafter(contact, Largest));
            for (int i = 1; i < 64; ++i) distances.push_back(contact * i / 64);
        }
        for (const double d : distances) {
            for (const double depth : {1.0, -1.0, 0.0}) {
                std::ostringstream where;
                where.precision(17);
                where << "d " << d << ", depth of star 1 " << depth;
                ExpectBounded(Mathe::MakeVector(0, depth, 0), Mathe::MakeVector(d, 0, 0), where.str());
            }
        }

        for (const double q : massRatios) {
            for (const double p : parameters) {
                Mathe::TMatrix3 view{};
                Mathe::RotationX(view, std::atan(p * 0.5));
                for (int step = 0; step < 720; ++step) {
                    const double angle = 2 * Pi * step / 720;
                    Mathe::TVector3 star1 = Mathe::SphericalToVector({q / (q + 1), angle + Pi, 0});
                    Mathe::TVector3 star2 = Mathe::SphericalToVector({1 / (q + 1), angle, 0});
                    Mathe::MatrixTimesVector(view, star1);
                    Mathe::MatrixTimesVector(view, star2);
                    std::ostringstream where;
                    where << "m1/m2 " << q << ", p " << p << ", step " << step << " of 720";
                    ExpectBounded(star1, star2, where.str());
                }
            }
        }
    }
}

}  // namespace
