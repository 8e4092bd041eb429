// The time base: phase and time from a whole number of steps, so that the curves meet their edges exactly
// for every number of steps per period.
#include "model/TimeBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

using namespace Model;

TEST(TimeBase, ThePhaseReachesTwoExactlyAndStartsAgain)
{
    for (const std::int32_t n : {1, 3, 7, 30, 90, 360, 1000, 99991}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(PhaseAtStep(0, n), 0);
        EXPECT_LT(PhaseAtStep(2 * n - 1, n), 2);
        EXPECT_EQ(PhaseAtStep(2 * n, n), 2);
        EXPECT_EQ(PhaseAtStep(2 * n + 1, n), 1.0 / n);
        // Far on, after 500 stretches of two periods, still exactly at the edge.
        EXPECT_EQ(PhaseAtStep(1000 * std::int64_t{n}, n), 2);
    }
}

TEST(TimeBase, ThePhaseWithinAPeriodStartsAgainAtEveryWholePeriod)
{
    for (const std::int32_t n : {1, 3, 90, 99991}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(PeriodPhaseAtStep(0, n), 0);
        EXPECT_EQ(PeriodPhaseAtStep(n, n), 0);
        EXPECT_EQ(PeriodPhaseAtStep(37 * std::int64_t{n}, n), 0);
        if (n > 1) {
            EXPECT_EQ(PeriodPhaseAtStep(1, n), 1.0 / n);
            EXPECT_EQ(PeriodPhaseAtStep(5 * std::int64_t{n} + 1, n), 1.0 / n);
            EXPECT_LT(PeriodPhaseAtStep(2 * std::int64_t{n} - 1, n), 1);
        }
    }
    EXPECT_EQ(PeriodPhaseAtStep(4 * 90 + 45, 90), 0.5);
}

TEST(TimeBase, BothBodiesTurnAtTheirRates)
{
    // 4 degrees and 0.04 degrees a step at 90 steps per period; the planet starts opposite the x axis.
    EXPECT_NEAR(StarAngleAtStep(1, 90) * 180 / std::numbers::pi, 4, 1e-12);
    EXPECT_NEAR((PlanetAngleAtStep(1, 90) - std::numbers::pi) * 180 / std::numbers::pi, 0.04, 1e-12);
    EXPECT_EQ(PlanetAngleAtStep(0, 90), std::numbers::pi);
    // One lap of the planet in 100 periods, one turn of the stars per period, whatever the steps.
    for (const std::int32_t n : {1, 7, 90, 360}) {
        EXPECT_NEAR(StarAngleAtStep(3 * std::int64_t{n}, n), 6 * std::numbers::pi, 1e-12) << n;
        EXPECT_NEAR(PlanetAngleAtStep(100 * std::int64_t{n}, n), 3 * std::numbers::pi, 1e-12) << n;
        EXPECT_EQ(PlanetAngleAtTime(TimeAtStep(250, n)), PlanetAngleAtStep(250, n)) << n;
    }
}

TEST(TimeBase, ThePeriodPlotStartsAgainAfterEachLapOfThePlanet)
{
    for (const std::int32_t n : {1, 3, 7, 10, 30, 90, 360, 99991}) {
        SCOPED_TRACE(n);
        const std::int64_t lap = 100 * std::int64_t{n};
        EXPECT_EQ(TimeIntoPlanetLap(TimeAtStep(0, n)), 0);
        EXPECT_EQ(TimeIntoPlanetLap(TimeAtStep(lap - 1, n)), TimeAtStep(lap - 1, n));
        for (const std::int64_t laps : {1, 2, 7, 1000}) {
            EXPECT_EQ(TimeIntoPlanetLap(TimeAtStep(laps * lap, n)), 100) << laps;
            const double after = TimeIntoPlanetLap(TimeAtStep(laps * lap + 1, n));
            EXPECT_GT(after, 0) << laps;
            EXPECT_NEAR(after, 1.0 / n, 1e-9) << laps;
            EXPECT_LT(TimeIntoPlanetLap(TimeAtStep(laps * lap - 1, n)), 100) << laps;
        }
    }
}

TEST(TimeBase, TiltStepsGiveBackTheAnswerAndStayOnTheGridOfSteps)
{
    // Any answer comes back exactly when the steps cancel.
    for (const double answered : {0.0, 0.1, -10.0, 1.0 / 3, 2.3, -0.0125, 1e-300, 7e11, 3e15, -1e300})
        EXPECT_EQ(EclipseParameterAfter(answered, 0), answered) << answered;
    // An answer on the grid moves on the grid: the double nearest to each multiple of 0.025, zero included.
    for (int a = -400; a <= 400; ++a) {
        const double answered = a / 40.0;
        for (const int k : {-400, -17, -3, -1, 1, 3, 17, 400}) {
            const double p = EclipseParameterAfter(answered, k);
            ASSERT_EQ(p, (a + k) / 40.0) << answered << " moved by " << k;
            if (a + k == 0) {
                ASSERT_FALSE(std::signbit(p)) << answered << " moved by " << k;
            }
        }
    }
    EXPECT_EQ(EclipseParameterAfter(0.075, -3), 0);
    EXPECT_EQ(EclipseParameterAfter(0.1, -4), 0);
}

}  // namespace
