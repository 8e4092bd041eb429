// The timing mode in the whole simulation, in process on the offscreen 1600 x 1024 screen: the scene set
// up from the proposed answers (or others), then real key presses and ticks one by one, checked on the
// timings, the module state and the pixels of the O-C strip and the panel lines.
#include "Animation.h"
#include "Eingabe.h"
#include "FensterGraf.h"
#include "Framework.h"
#include "GraphKernel.h"
#include "OminusCStrip.h"
#include "SetUp.h"
#include "Simulation.h"
#include "TimeBase.h"
#include "TimingMode.h"
#include "TimingPanel.h"
#include "TrueMinima.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace Simulation;
using Platform::TColor;

struct Answers {
    double radiusRatio = 0.5;
    double massRatio = 1;
    double fluxRatio = 10;
    double p = 0;
    std::int32_t steps = 90;
};

class TimingRun : public ::testing::Test {
public:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "eclipsetiming-timing-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch = pattern;
        previousDirectory = fs::current_path();
        fs::current_path(scratch);

        StartFrameworkModules((scratch / "eclipsetiming").string());
        DefaultsSet = false;
        TimingMode = false;
        TimingAmplitude = DefaultTimingAmplitude;
        window = std::make_unique<FensterGraf::TGrundfenster>();
        window->Timer()->stop();
        dialog = std::make_unique<Eingabe::TEingabeDialog>();
        GraphKernel::StartGraphics(false, false, "Courier", 10, 0);
        GraphKernel::InitProc = SimulationInit;
        GraphKernel::StepProc = SimulationStep;
        window->ShowOnScreen();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void TearDown() override
    {
        dialog.reset();
        window.reset();
        fs::current_path(previousDirectory);
        fs::remove_all(scratch);
    }

    // The set-up as the input makes it from these answers, with no waiting after a step.
    void SetUpWith(const Answers& answers)
    {
        if (!DefaultsSet) SetDefaults();
        RadiusRatio = answers.radiusRatio;
        Star1Radius = 0.5 * RadiusRatio;
        MassRatio = answers.massRatio;
        FluxRatio = answers.fluxRatio;
        EclipseParameter = answers.p;
        AnsweredEclipseParameter = answers.p;
        TiltSteps = 0;
        StepsPerPeriod = answers.steps;
        TimeStep = 1.0 / StepsPerPeriod;
        SetUpScene();
        FensterGraf::Initialized = true;
        StepDelay = -1;
    }

    void Tick() { window->OnTimer(); }
    void Ticks(std::int64_t count)
    {
        for (std::int64_t i = 0; i < count; ++i) Tick();
    }
    void Periods(double periods) { Ticks(std::llround(periods * StepsPerPeriod)); }
    // Types the character and runs one tick.
    void Press(char typed)
    {
        QTest::keyClick(window.get(), typed);
        Tick();
    }

    Platform::Canvas& Screen() { return window->canvas(); }
    TColor Colour(std::int32_t number) const { return FensterGraf::Palette[number]; }

    int CountInRect(TColor colour, int left, int top, int right, int bottom)
    {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) count += Screen().Pixel(x, y) == colour;
        return count;
    }
    int CountOther(TColor colour, int left, int top, int right, int bottom)
    {
        return (right - left) * (bottom - top) - CountInRect(colour, left, top, right, bottom);
    }

    OminusCRows Strip() const { return OminusCStripRows(TimingPanelBottomRow()); }
    // The dots' rows, without the caption and its symbol.
    int DotsOnScreen()
    {
        return CountInRect(Colour(GraphKernel::Yellow), 0, Strip().Top - 1, 1600, Strip().Bottom + 2);
    }

    std::vector<TColor> Snapshot()
    {
        std::vector<TColor> pixels;
        for (int y = 0; y < 1024; ++y)
            for (int x = 0; x < 1600; ++x) pixels.push_back(Screen().Pixel(x, y));
        return pixels;
    }

    fs::path scratch;
    fs::path previousDirectory;
    std::unique_ptr<FensterGraf::TGrundfenster> window;
    std::unique_ptr<Eingabe::TEingabeDialog> dialog;
};

TEST_F(TimingRun, IsOffAtTheStartAndItsAmplitudeKeysDoNothingThen)
{
    SetUpWith({});
    EXPECT_FALSE(TimingMode);
    Ticks(150);
    const std::vector<TColor> plain = Snapshot();

    SetUpWith({});
    for (int i = 0; i < 150; ++i) {
        if (i % 40 == 5) QTest::keyClick(window.get(), '+');
        if (i % 40 == 25) QTest::keyClick(window.get(), '-');
        Tick();
    }
    EXPECT_FALSE(TimingMode);
    EXPECT_EQ(TimingAmplitude, DefaultTimingAmplitude);
    EXPECT_TRUE(EclipseTimings().empty());
    EXPECT_TRUE(TimingPanelLines().empty());
    EXPECT_TRUE(Snapshot() == plain) << "every pixel as without the keys";
    EXPECT_DOUBLE_EQ(StarAngle, 2 * Pi * 150 / 90) << "the stars turn evenly";
    // Below the plot captions nothing but the key lines.
    const int cell = GraphKernel::CellHeight;
    EXPECT_EQ(CountOther(Colour(GraphKernel::Black), 0, 511 + 4 * cell, 1600, 1023 - 3 * cell), 0);
}

struct PrecisionCase {
    double p;
    std::int32_t steps;
    double tolerance;  // periods
};

TEST_F(TimingRun, TimesEveryPrimaryEclipseOfAHundredPeriodsToWellBelowAStep)
{
    const std::vector<PrecisionCase> cases = {{0, 90, 0.01}, {1, 90, 0.01}, {0, 360, 0.001}, {1, 360, 0.001}};
    for (const PrecisionCase& c : cases) {
        SCOPED_TRACE("p " + std::to_string(c.p) + ", " + std::to_string(c.steps) + " steps per period");
        Answers answers;
        answers.p = c.p;
        answers.steps = c.steps;
        SetUpWith(answers);
        if (!TimingMode) Press('t');
        ASSERT_TRUE(TimingMode);
        Periods(100.3);

        const std::vector<EclipseTiming>& timings = EclipseTimings();
        ASSERT_EQ(timings.size(), 100u) << "the eclipses at 0.75, 1.75, ... 99.75 periods";
        const double first = timings.front().Measured;
        double largestError = 0, offset = 0;
        for (std::size_t n = 0; n < timings.size(); ++n) {
            const EclipseTiming& e = timings[n];
            EXPECT_EQ(e.Number, static_cast<std::int64_t>(n));
            EXPECT_DOUBLE_EQ(e.Computed, first + static_cast<double>(n)) << "the ephemeris: first minimum, period 1";
            EXPECT_DOUBLE_EQ(e.OminusC, e.Measured - e.Computed);
            const double truth = TrueMinima::PrimaryMinimum(static_cast<std::int64_t>(n), TimingAmplitude, InclinationAngle);
            largestError = std::max(largestError, std::fabs(e.Measured - truth));
            offset += e.ModelDelay - e.OminusC;
        }
        EXPECT_LT(largestError, c.tolerance);
        // O-C against -A sin(phi) cos(i) up to the constant the ephemeris leaves.
        offset /= static_cast<double>(timings.size());
        double largestResidual = 0, swing = 0;
        for (const EclipseTiming& e : timings) {
            const double model = -TimingAmplitude * std::sin(PlanetAngleAtTime(e.Measured)) * std::cos(InclinationAngle);
            EXPECT_DOUBLE_EQ(e.ModelDelay, model);
            largestResidual = std::max(largestResidual, std::fabs(e.OminusC - (model - offset)));
            swing = std::max(swing, std::fabs(e.OminusC));
        }
        EXPECT_LT(largestResidual, c.tolerance);
        EXPECT_GT(swing, 0.9 * TimingAmplitude * std::cos(InclinationAngle)) << "the O-C waves with the planet";
        std::printf("p %.0f, %3d steps per period: largest |measured - true| %.2e, largest O-C residual %.2e periods\n",
                    c.p, c.steps, largestError, largestResidual);

        // A yellow dot on each timing (the last lap's few steps have drawn over the first dot's column).
        for (std::size_t n = 1; n < timings.size(); ++n) {
            const std::int32_t x = OminusCColumn(timings[n].Measured);
            const std::int32_t y = OminusCRow(timings[n].OminusC, TimingPanelBottomRow());
            EXPECT_EQ(Screen().Pixel(x + 1, y + 1), Colour(GraphKernel::Yellow)) << "eclipse " << n;
        }
        // The model's faint curve across the whole strip (under the dots where it meets them), through the dots.
        int columnsWithCurve = 0;
        for (int x = 0; x < 1600; ++x)
            columnsWithCurve += CountInRect(Colour(GraphKernel::DarkGray), x, Strip().Top, x + 1, Strip().Bottom + 1) +
                                    CountInRect(Colour(GraphKernel::Yellow), x, Strip().Top, x + 1, Strip().Bottom + 1) >
                                0;
        EXPECT_GT(columnsWithCurve, 1590);
        const EclipseTiming& middle = timings[50];
        const std::int32_t x = OminusCColumn(middle.Measured + 0.5);
        int curveRow = -1;
        for (int y = Strip().Top; y <= Strip().Bottom; ++y)
            if (Screen().Pixel(x, y) == Colour(GraphKernel::DarkGray)) curveRow = y;
        EXPECT_NEAR(curveRow, OminusCRow(middle.OminusC, TimingPanelBottomRow()), 2);
    }
}

// Least squares of O-C = a (-sin(phi) cos(i)) + c: the amplitude a of the measured wave.
double FittedAmplitude(const std::vector<EclipseTiming>& timings, std::size_t from)
{
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    const double n = static_cast<double>(timings.size() - from);
    for (std::size_t k = from; k < timings.size(); ++k) {
        const double x = -std::sin(PlanetAngleAtTime(timings[k].Measured)) * std::cos(InclinationAngle);
        sx += x;
        sy += timings[k].OminusC;
        sxx += x * x;
        sxy += x * timings[k].OminusC;
    }
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

TEST_F(TimingRun, TheAmplitudeHalvesAndDoublesWithTheKeys)
{
    SetUpWith({});
    Press('t');
    Press('-');
    EXPECT_EQ(TimingAmplitude, DefaultTimingAmplitude / 2);
    Press('+');
    Press('+');
    EXPECT_EQ(TimingAmplitude, DefaultTimingAmplitude * 2);
    ASSERT_EQ(TimingPanelLines().size(), 2u);
    EXPECT_NE(TimingPanelLines()[0].find("A = " + std::to_string(DefaultTimingAmplitude * 2).substr(0, 3)), std::string::npos)
        << TimingPanelLines()[0];
    for (int i = 0; i < 10; ++i) Press('+');
    EXPECT_EQ(TimingAmplitude, LargestTimingAmplitude);
    for (int i = 0; i < 10; ++i) Press('-');
    EXPECT_EQ(TimingAmplitude, SmallestTimingAmplitude);

    // The measured wave follows: one planet orbit at A, then one at 2 A, then one at A / 2.
    std::vector<double> fitted;
    for (const int doublings : {0, 1, -1}) {
        SetUpWith({});
        TimingAmplitude = DefaultTimingAmplitude;
        ASSERT_TRUE(TimingMode) << "the mode stays on across a new input";
        if (doublings > 0) Press('+');
        if (doublings < 0) Press('-');
        Periods(100.3);
        ASSERT_EQ(EclipseTimings().size(), 100u);
        fitted.push_back(FittedAmplitude(EclipseTimings(), 0));
    }
    EXPECT_NEAR(fitted[0], DefaultTimingAmplitude, 1e-3);
    EXPECT_NEAR(fitted[1] / fitted[0], 2, 0.01);
    EXPECT_NEAR(fitted[2] / fitted[0], 0.5, 0.01);

    // A change in the middle of a run: the eclipse under way is left out, and the wave then grows.
    SetUpWith({});
    TimingAmplitude = DefaultTimingAmplitude;
    Periods(50.3);
    const std::size_t before = EclipseTimings().size();
    ASSERT_EQ(before, 50u);
    Ticks(30);  // into the primary eclipse at 50.75
    Press('+');
    Periods(50);
    const std::vector<EclipseTiming>& timings = EclipseTimings();
    ASSERT_EQ(timings.size(), 99u);
    EXPECT_EQ(timings[before].Number, 51) << "eclipse 50 was under way when A changed";
    EXPECT_NEAR(FittedAmplitude(timings, before), 2 * DefaultTimingAmplitude, 2e-3);
}

TEST_F(TimingRun, BeyondTheLastEclipseNoDotIsDrawnAndThePanelSaysWhy)
{
    struct Case {
        double p;
        const char* said;
    };
    for (const Case& c : {Case{2.4, "No primary eclipse"}, Case{2.26, "too shallow"}}) {
        SCOPED_TRACE(c.p);
        Answers answers;
        answers.p = c.p;
        SetUpWith(answers);
        if (!TimingMode) Press('t');
        Periods(10);
        EXPECT_TRUE(EclipseTimings().empty());
        EXPECT_EQ(DotsOnScreen(), 0);
        ASSERT_EQ(TimingPanelLines().size(), 2u);
        EXPECT_NE(TimingPanelLines()[1].find(c.said), std::string::npos) << TimingPanelLines()[1];
    }

    // Tilted step by step past the last eclipse: the dots stop, and none come after.
    SetUpWith({});
    Periods(5.3);
    const int dots = DotsOnScreen();
    EXPECT_GT(dots, 4 * 9 - 1);
    for (int i = 0; i < 96; ++i) QTest::keyClick(window.get(), Qt::Key_Down);
    Ticks(96);
    ASSERT_NEAR(EclipseParameter, 2.4, 1e-12);
    const std::size_t timed = EclipseTimings().size();
    Periods(10);
    EXPECT_EQ(EclipseTimings().size(), timed);
    EXPECT_EQ(DotsOnScreen(), dots);
    EXPECT_NE(TimingPanelLines()[1].find("No primary eclipse"), std::string::npos);
}

TEST_F(TimingRun, SwitchingClearsThePlotsAndStartsTheTimingAfresh)
{
    SetUpWith({});
    Ticks(200);
    ASSERT_GT(CountInRect(Colour(GraphKernel::White), 0, 416, 1600, 507), 300);
    Press('t');
    EXPECT_TRUE(TimingMode);
    EXPECT_LT(CountInRect(Colour(GraphKernel::White), 0, 416, 1600, 507), 20) << "the light curve was cleared";
    // The strip's caption and the two panel lines are there, and no dot yet.
    EXPECT_GT(CountInRect(Colour(GraphKernel::White), 0, Strip().Caption - GraphKernel::CellHeight, 1600, Strip().Caption), 200);
    EXPECT_GT(CountInRect(Colour(GraphKernel::White), 0, 511 + 4 * GraphKernel::CellHeight, 1600, Strip().Caption - GraphKernel::CellHeight), 400);
    EXPECT_EQ(DotsOnScreen(), 0);
    // In timing mode the stars stand where the observer sees them; the planet as before.
    Ticks(500);
    EXPECT_DOUBLE_EQ(StarAngle, ObservedStarAngle(TotalTime, CurrentLightTravelDelay()));
    EXPECT_NE(StarAngle, StarAngleAtStep(StepCount, StepsPerPeriod));
    EXPECT_EQ(PlanetAngle, PlanetAngleAtStep(StepCount, StepsPerPeriod));

    const std::vector<EclipseTiming> firstRun = EclipseTimings();
    ASSERT_EQ(firstRun.size(), 5u) << "from the first whole eclipse after the switch at 2.2 periods";
    EXPECT_GT(firstRun[0].Measured, 201.0 / 90);
    EXPECT_GE(DotsOnScreen(), 5 * 8) << "five dots of 3 x 3 pixels, the first under the curve's start";

    // "l" clears the dots with the other plots; the timing goes on with its ephemeris.
    Press('l');
    EXPECT_EQ(DotsOnScreen(), 0);
    Periods(1);
    EXPECT_EQ(EclipseTimings().size(), 6u);
    EXPECT_EQ(EclipseTimings().back().Number, 5);
    EXPECT_GT(DotsOnScreen(), 0);

    // Off: the strip and the panel lines go, and the stars turn evenly again.
    Press('t');
    EXPECT_FALSE(TimingMode);
    const int cell = GraphKernel::CellHeight;
    EXPECT_EQ(CountOther(Colour(GraphKernel::Black), 0, 511 + 4 * cell, 1600, 1023 - 3 * cell), 0);
    EXPECT_DOUBLE_EQ(StarAngle, StarAngleAtStep(StepCount, StepsPerPeriod));
    EXPECT_TRUE(EclipseTimings().empty());

    // On again: a new ephemeris from the next eclipse.
    const double switchedOn = TotalTime;
    Press('t');
    Periods(2);
    ASSERT_FALSE(EclipseTimings().empty());
    EXPECT_EQ(EclipseTimings().front().Number, 0);
    EXPECT_GT(EclipseTimings().front().Measured, switchedOn);
    EXPECT_EQ(EclipseTimings().front().OminusC, 0);
}

TEST_F(TimingRun, ANewInputKeepsTheModeAndStartsTheTimingAfresh)
{
    SetUpWith({});
    Press('t');
    Press('+');
    Periods(3);
    ASSERT_EQ(EclipseTimings().size(), 3u);
    Answers answers;
    answers.p = 1;
    SetUpWith(answers);
    EXPECT_TRUE(TimingMode);
    EXPECT_EQ(TimingAmplitude, 2 * DefaultTimingAmplitude);
    EXPECT_TRUE(EclipseTimings().empty());
    EXPECT_EQ(DotsOnScreen(), 0);
    EXPECT_GT(CountInRect(Colour(GraphKernel::White), 0, Strip().Caption - GraphKernel::CellHeight, 1600, Strip().Caption), 200);
    Periods(1.2);
    EXPECT_EQ(EclipseTimings().size(), 1u);
    EXPECT_NEAR(EclipseTimings()[0].Measured, TrueMinima::PrimaryMinimum(0, TimingAmplitude, InclinationAngle), 0.01);
}

}  // namespace
