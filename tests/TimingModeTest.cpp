// The timing mode in the whole simulation, in process on the offscreen 1600 x 1024 screen: the scene set
// up from the proposed answers (or others), then real key presses and ticks one by one, checked on the
// timings, the module state and the pixels of the O-C strip and the panel lines.
#include "CurveExport.h"
#include "OminusCStrip.h"
#include "SimulationRun.h"
#include "StatusPanel.h"
#include "SetUp.h"
#include "TimingExport.h"
#include "TimingMode.h"
#include "TrueMinima.h"
#include "model/TimeBase.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <locale>
#include <numbers>
#include <sstream>

namespace {

using namespace SimulationTesting;

using namespace Simulation;
using namespace Model;
constexpr double Pi = std::numbers::pi;


// A real field of a CSV file, all of it or nothing (NaN).
double RealField(const std::string& text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() ? value : std::nan("");
}

// The panel's clock in these tests: 10 ms on at every reading, so that two runs of the same ticks draw the
// same running figures however fast the machine is.
std::int64_t ClockReadings = 0;
std::chrono::steady_clock::time_point SteppingClock()
{
    return std::chrono::steady_clock::time_point{} + std::chrono::milliseconds(10 * ++ClockReadings);
}

class TimingRun : public SimulationRun {
public:
    void SetUp() override
    {
        TimingMode = false;
        TimingAmplitude = DefaultTimingAmplitude;
        SimulationRun::SetUp();
        ClockReadings = 0;
        StatusPanelClock = SteppingClock;
    }

    void TearDown() override
    {
        StatusPanelClock = [] { return std::chrono::steady_clock::now(); };
        SimulationRun::TearDown();
    }

    // The set-up as the input makes it from these answers, with no waiting after a step.
    void SetUpWith(const Answers& answers)
    {
        if (!DefaultsSet) SetDefaults();
        TakeAnswers(answers);
        SetUpScene();
        FensterGraf::Initialized = true;
        StepDelay = -1;
    }

    void Ticks(std::int64_t count)
    {
        for (std::int64_t i = 0; i < count; ++i) Tick();
    }
    void Periods(double periods) { Ticks(std::llround(periods * StepsPerPeriod)); }
    TColor Colour(std::int32_t number) const { return FensterGraf::Palette[number]; }

    int CountOther(TColor colour, int left, int top, int right, int bottom)
    {
        return (right - left) * (bottom - top) - CountInRect(colour, left, top, right, bottom);
    }

    OminusCRows Strip() const { return OminusCStripRows(); }
    int CaptionInk()
    {
        return CountInRect(Colour(GraphKernel::White), 0, Strip().Caption - GraphKernel::CellHeight, 1600, Strip().Caption);
    }
    // The panel's rows below its own lines.
    int TimingLinesInk()
    {
        const int top = StatusPanelTop() + StatusPanelOwnLines * GraphKernel::CellHeight;
        return CountInRect(Colour(GraphKernel::White), 0, top, 1600, top + 2 * GraphKernel::CellHeight);
    }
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
};

TEST_F(TimingRun, IsOffAtTheStartAndItsAmplitudeKeysDoNothingThen)
{
    SetUpWith(ProposedAnswers);
    EXPECT_FALSE(TimingMode);
    Ticks(150);
    const std::vector<TColor> plain = Snapshot();

    SetUpWith(ProposedAnswers);
    ClockReadings = 0;
    for (int i = 0; i < 150; ++i) {
        if (i % 40 == 5) QTest::keyClick(window.get(), '+');
        if (i % 40 == 25) QTest::keyClick(window.get(), '-');
        Tick();
    }
    EXPECT_FALSE(TimingMode);
    EXPECT_EQ(TimingAmplitude, DefaultTimingAmplitude);
    EXPECT_TRUE(EclipseTimings().empty());
    EXPECT_EQ(StatusLines().size(), static_cast<std::size_t>(StatusPanelOwnLines)) << "no timing lines in the panel";
    EXPECT_TRUE(Snapshot() == plain) << "every pixel as without the keys";
    EXPECT_DOUBLE_EQ(StarAngle, 2 * Pi * 150 / 90) << "the stars turn evenly";
    // Below the panel nothing but the key lines.
    const int cell = GraphKernel::CellHeight;
    EXPECT_EQ(CountOther(Colour(GraphKernel::Black), 0, StatusPanelBottom(), 1600, 1023 - 3 * cell), 0);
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
        Answers answers = ProposedAnswers;
        answers.EclipseParameter = c.p;
        answers.StepsPerPeriod = c.steps;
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
            const auto k = static_cast<std::int64_t>(n);
            const double truth = TrueMinima::PrimaryMinimum(k, TimingAmplitude, InclinationAngle);
            largestError = std::max(largestError, std::fabs(e.Measured - truth));
            offset += e.ModelDelay - e.OminusC;
        }
        EXPECT_LT(largestError, c.tolerance);
        // O-C against -A sin(phi) cos(i) up to the constant the ephemeris leaves.
        offset /= static_cast<double>(timings.size());
        double largestResidual = 0, swing = 0;
        for (const EclipseTiming& e : timings) {
            const double phi = PlanetAngleAtTime(e.Measured);
            const double model = -TimingAmplitude * std::sin(phi) * std::cos(InclinationAngle);
            EXPECT_DOUBLE_EQ(e.ModelDelay, model);
            largestResidual = std::max(largestResidual, std::fabs(e.OminusC - (model - offset)));
            swing = std::max(swing, std::fabs(e.OminusC));
        }
        EXPECT_LT(largestResidual, c.tolerance);
        // The panel says the last O-C with its sign and four decimals, with a decimal point in any locale
        // (CTest runs this test in a German one).
        std::ostringstream lastOminusC;
        lastOminusC.imbue(std::locale::classic());
        lastOminusC << std::showpos << std::fixed << std::setprecision(4) << timings.back().OminusC;
        EXPECT_NE(TimingProgressStatus().find("the last O-C " + lastOminusC.str() + " periods"), std::string::npos)
            << TimingProgressStatus();
        EXPECT_GT(swing, 0.9 * TimingAmplitude * std::cos(InclinationAngle)) << "the O-C waves with the planet";
        std::printf("p %.0f, %3d steps per period: largest |measured - true| %.2e, largest O-C residual %.2e periods\n",
                    c.p, c.steps, largestError, largestResidual);

        // A yellow dot on each timing (the last lap's few steps have drawn over the first dot's column).
        for (std::size_t n = 1; n < timings.size(); ++n) {
            const std::int32_t x = OminusCColumn(timings[n].Measured);
            const std::int32_t y = OminusCRow(timings[n].OminusC);
            EXPECT_EQ(Screen().Pixel(x + 1, y + 1), Colour(GraphKernel::Yellow)) << "eclipse " << n;
        }
        // The model's faint curve across the whole strip (under the dots where it meets them), through the dots.
        int columnsWithCurve = 0;
        for (int x = 0; x < 1600; ++x) {
            const int curve = CountInRect(Colour(GraphKernel::DarkGray), x, Strip().Top, x + 1, Strip().Bottom + 1);
            const int dots = CountInRect(Colour(GraphKernel::Yellow), x, Strip().Top, x + 1, Strip().Bottom + 1);
            columnsWithCurve += curve + dots > 0;
        }
        EXPECT_GT(columnsWithCurve, 1590);
        const EclipseTiming& middle = timings[50];
        const std::int32_t x = OminusCColumn(middle.Measured + 0.5);
        int curveRow = -1;
        for (int y = Strip().Top; y <= Strip().Bottom; ++y)
            if (Screen().Pixel(x, y) == Colour(GraphKernel::DarkGray)) curveRow = y;
        EXPECT_NEAR(curveRow, OminusCRow(middle.OminusC), 2);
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
    SetUpWith(ProposedAnswers);
    Press('t');
    Press('-');
    EXPECT_EQ(TimingAmplitude, DefaultTimingAmplitude / 2);
    Press('+');
    Press('+');
    EXPECT_EQ(TimingAmplitude, DefaultTimingAmplitude * 2);
    // The panel shows A at once, in the two lines below its own.
    const std::vector<std::string> panel = StatusLines();
    ASSERT_EQ(panel.size(), static_cast<std::size_t>(StatusPanelOwnLines) + 2);
    EXPECT_EQ(panel[StatusPanelOwnLines], TimingModeStatus());
    EXPECT_NE(TimingModeStatus().find("A = 0.1 periods"), std::string::npos) << TimingModeStatus();
    EXPECT_GT(TimingLinesInk(), 600);
    for (int i = 0; i < 10; ++i) Press('+');
    EXPECT_EQ(TimingAmplitude, LargestTimingAmplitude);
    for (int i = 0; i < 10; ++i) Press('-');
    EXPECT_EQ(TimingAmplitude, SmallestTimingAmplitude);

    // The measured wave follows: one planet orbit at A, then one at 2 A, then one at A / 2.
    std::vector<double> fitted;
    for (const int doublings : {0, 1, -1}) {
        SetUpWith(ProposedAnswers);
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
    SetUpWith(ProposedAnswers);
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
    for (const Case& c : {Case{2.4, "no primary eclipse"}, Case{2.26, "too shallow"}}) {
        SCOPED_TRACE(c.p);
        Answers answers = ProposedAnswers;
        answers.EclipseParameter = c.p;
        SetUpWith(answers);
        if (!TimingMode) Press('t');
        Periods(10);
        EXPECT_TRUE(EclipseTimings().empty());
        EXPECT_EQ(DotsOnScreen(), 0);
        EXPECT_NE(TimingProgressStatus().find(c.said), std::string::npos) << TimingProgressStatus();
    }

    // Tilted step by step past the last eclipse: the dots stop, and none come after.
    SetUpWith(ProposedAnswers);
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
    EXPECT_NE(TimingProgressStatus().find("no primary eclipse"), std::string::npos);
}

TEST_F(TimingRun, SwitchingClearsThePlotsAndStartsTheTimingAfresh)
{
    SetUpWith(ProposedAnswers);
    Ticks(200);
    ASSERT_GT(CountInRect(Colour(GraphKernel::White), 0, 416, 1600, 507), 300);
    Press('t');
    EXPECT_TRUE(TimingMode);
    EXPECT_LT(CountInRect(Colour(GraphKernel::White), 0, 416, 1600, 507), 20) << "the light curve was cleared";
    // The strip's caption and the two panel lines are there, and no dot yet.
    EXPECT_GT(CaptionInk(), 200);
    EXPECT_GT(TimingLinesInk(), 600);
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

    // Off: the strip and the panel's timing lines go, and the stars turn evenly again.
    Press('t');
    EXPECT_FALSE(TimingMode);
    const int cell = GraphKernel::CellHeight;
    EXPECT_EQ(StatusPanelBottom(), StatusPanelTop() + StatusPanelOwnLines * cell);
    EXPECT_EQ(CountOther(Colour(GraphKernel::Black), 0, StatusPanelBottom(), 1600, 1023 - 3 * cell), 0);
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
    SetUpWith(ProposedAnswers);
    Press('t');
    Press('+');
    Periods(3);
    ASSERT_EQ(EclipseTimings().size(), 3u);
    Answers answers = ProposedAnswers;
    answers.EclipseParameter = 1;
    SetUpWith(answers);
    EXPECT_TRUE(TimingMode);
    EXPECT_EQ(TimingAmplitude, 2 * DefaultTimingAmplitude);
    EXPECT_TRUE(EclipseTimings().empty());
    EXPECT_EQ(DotsOnScreen(), 0);
    EXPECT_GT(CaptionInk(), 200);
    Periods(1.2);
    EXPECT_EQ(EclipseTimings().size(), 1u);
    EXPECT_NEAR(EclipseTimings()[0].Measured, TrueMinima::PrimaryMinimum(0, TimingAmplitude, InclinationAngle), 0.01);
}

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, ',')) fields.push_back(field);
    return fields;
}

TEST_F(TimingRun, KeyDAlsoWritesTheTimingsInTimingMode)
{
    SetUpWith(ProposedAnswers);
    Press('d');
    EXPECT_TRUE(fs::exists(scratch / "eclipsetimingD01.csv"));
    EXPECT_FALSE(fs::exists(scratch / "eclipsetimingT01.csv")) << "only the curves while the mode is off";

    Press('t');
    Periods(20.3);
    // An earlier file under the next name is kept, and the timings take the name after it.
    std::ofstream(scratch / "eclipsetimingT01.csv") << "an earlier run's timings\n";
    Press('d');
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(fs::exists(scratch / "eclipsetimingD02.csv"));
    std::ifstream kept(scratch / "eclipsetimingT01.csv");
    std::string line;
    std::getline(kept, line);
    EXPECT_EQ(line, "an earlier run's timings");
    EXPECT_EQ(TimingFileCount, 2);
    EXPECT_EQ(StatusLines()[StatusPanelOwnLines - 1], "Last saved: eclipsetimingT02.csv");

    std::ifstream file(scratch / "eclipsetimingT02.csv");
    std::vector<std::vector<std::string>> rows;
    bool headerSeen = false;
    while (std::getline(file, line)) {
        if (line.starts_with("#")) {
            EXPECT_EQ(line.find(','), std::string::npos) << "comments hold no field separator: " << line;
            continue;
        }
        if (!headerSeen) {
            EXPECT_EQ(line, TimingHeader);
            headerSeen = true;
            continue;
        }
        rows.push_back(Fields(line));
    }
    const std::vector<EclipseTiming>& timings = EclipseTimings();
    ASSERT_EQ(timings.size(), 20u);
    ASSERT_EQ(rows.size(), timings.size());
    for (std::size_t n = 0; n < rows.size(); ++n) {
        ASSERT_EQ(rows[n].size(), 5u);
        EXPECT_EQ(std::stoll(rows[n][0]), timings[n].Number);
        // 17 significant digits give back every double exactly, read as a program reads a CSV file, whatever
        // its locale.
        EXPECT_EQ(RealField(rows[n][1]), timings[n].Measured);
        EXPECT_EQ(RealField(rows[n][2]), timings[n].Computed);
        EXPECT_EQ(RealField(rows[n][3]), timings[n].OminusC);
        EXPECT_EQ(RealField(rows[n][4]), timings[n].ModelDelay);
    }
    EXPECT_EQ(rows[0][3], "0");

    // A directory that has gone away: the failure is reported with the file's name, in the panel too.
    const fs::path doomed = scratch / "doomed";
    fs::create_directory(doomed);
    fs::current_path(doomed);
    fs::remove(doomed);
    try {
        SaveTimingData();
        ADD_FAILURE() << "the save should have failed";
    } catch (const Platform::FileError& error) {
        EXPECT_NE(std::string(error.what()).find("eclipsetimingT03.csv"), std::string::npos) << error.what();
        EXPECT_EQ(StatusLines()[StatusPanelOwnLines - 1], "Not saved:  " + std::string(error.what()));
    }
    fs::current_path(scratch);
    EXPECT_FALSE(fs::exists(scratch / "eclipsetimingT03.csv"));
}

}  // namespace
