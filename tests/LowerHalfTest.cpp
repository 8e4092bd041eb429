// The lower half of the screen on the screen the test runs on (CTest runs it at 800 x 600, 1024 x 768,
// 1280 x 720 and 1600 x 1024): every text stays inside the screen, with a character's width free at the
// right edge, and no text covers another or the O-C strip; the key lines list every key and keep the words
// of the design's three lines, breaking only after an item; the panel's long lines break at a word and the
// strip follows the panel down and up again with its dots. Also the breaking of lines into rows itself.
#include "Animation.h"
#include "GraphKernel.h"
#include "LegendLines.h"
#include "LowerHalf.h"
#include "OminusCStrip.h"
#include "SimulationRun.h"
#include "StatusPanel.h"
#include "TextRows.h"
#include "TimingMode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace SimulationTesting;
using namespace Simulation;

// ---- Rows of a line ----------------------------------------------------------------------------------

// A canvas in the set-up's font for measuring: every character of Courier 12 is 10 pixels wide.
class Rows : public ::testing::Test {
public:
    void SetUp() override
    {
        previous = GraphKernel::DrawingCanvas;
        GraphKernel::DrawingCanvas = &canvas;
        canvas.font = Platform::Font{"Courier", 12, 0, false, 0};
        cell = canvas.TextWidth("T");
        ASSERT_GT(cell, 0);
        ASSERT_EQ(canvas.TextWidth("abcdefghij"), 10 * cell) << "a font with one width for every character";
    }
    void TearDown() override { GraphKernel::DrawingCanvas = previous; }

    Platform::Canvas canvas{200, 50};
    Platform::Canvas* previous = nullptr;
    int cell = 0;
};

struct RowsCase {
    const char* what;
    bool items;
    const char* text;
    int columns;  // the row width in characters
    std::size_t indent;
    std::vector<std::string> want;
};

TEST_F(Rows, BreakAtWordsOrAfterItems)
{
    const std::vector<RowsCase> cases = {
        {"a line that fits stays whole", false, " one two three", 14, 2, {" one two three"}},
        {"at a word, the blank at the break left out", false, " one two three", 9, 2, {" one two", "  three"}},
        {"several rows, each indented", false, "Time: aaa bbb ccc ddd", 11, 6,
         {"Time: aaa", "      bbb", "      ccc", "      ddd"}},
        {"blanks inside a row stay", false, "a  b  c", 5, 0, {"a  b", "c"}},
        {"a word too long for a row is cut where the row is full", false, " abcdefghij", 5, 1,
         {" abcd", " efgh", " ij"}},
        {"after an item, never inside one", true, " \"a\": one two, \"b\": three, \"c\": four", 20, 3,
         {" \"a\": one two,", "   \"b\": three,", "   \"c\": four"}},
        {"items that fit share a row", true, " \"a\": x, \"b\": y, \"c\": zzzzzzzzz", 17, 3,
         {" \"a\": x, \"b\": y,", "   \"c\": zzzzzzzzz"}},
        {"an item longer than a row breaks at its words", true, " \"a\": x, \"b\": one two three four", 14, 3,
         {" \"a\": x, \"b\":", "   one two", "   three four"}},
        {"a no-break space holds two words together", false, "aa\xA0" "bb cc", 5, 0, {"aa\xA0" "bb", "cc"}},
        {"a row narrower than the indent and a character leaves the line whole", false, "one two", 2, 2,
         {"one two"}},
    };
    for (const RowsCase& c : cases) {
        const std::int64_t width = c.columns * cell;
        const auto rows = c.items ? BreakAfterItems(c.text, width, c.indent) : BreakAtWords(c.text, width, c.indent);
        EXPECT_EQ(rows, c.want) << c.what;
    }
}

// ---- The lower half of the running program ----------------------------------------------------------

// The panel's clock: 10 ms on at every reading, so that the running figures change as the steps go.
std::int64_t ClockReadings = 0;
std::chrono::steady_clock::time_point SteppingClock()
{
    return std::chrono::steady_clock::time_point{} + std::chrono::milliseconds(10 * ++ClockReadings);
}

class LowerHalfRun : public SimulationRun {
public:
    void SetUp() override
    {
        TimingMode = false;
        TimingAmplitude = Model::DefaultTimingAmplitude;
        SimulationRun::SetUp();
        StatusPanelClock = SteppingClock;
    }

    void TearDown() override
    {
        TimingMode = false;
        StatusPanelClock = [] { return std::chrono::steady_clock::now(); };
        SimulationRun::TearDown();
    }

    // The set-up as the input makes it from the proposed answers with this p and steps per period, with no
    // waiting after a step.
    void SetUpWith(double p, std::int32_t steps)
    {
        if (!DefaultsSet) SetDefaults();
        RadiusRatio = 0.5;
        Star1Radius = 0.25;
        MassRatio = 1;
        FluxRatio = 10;
        EclipseParameter = p;
        AnsweredEclipseParameter = p;
        TiltSteps = 0;
        StepsPerPeriod = steps;
        TimeStep = 1.0 / steps;
        SetUpScene();
        FensterGraf::Initialized = true;
        StepDelay = -1;
    }

    void Periods(int periods)
    {
        for (int i = 0; i < periods * StepsPerPeriod; ++i) Tick();
    }

    int Width() { return Screen().Width(); }
    int Height() { return Screen().Height(); }

    int YellowIn(int top, int bottom) { return CountInRect(FensterGraf::Palette[GraphKernel::Yellow], 0, top, Width(), bottom); }
    // Pixels of a timing's dot in its colour (Min I yellow, Min II light cyan) within the dot's box.
    int DotPixels(const EclipseTiming& timing)
    {
        const int x = OminusCColumn(timing.Measured), y = OminusCRow(timing.OminusC), r = OminusCDotRadius();
        const int colour = timing.Type == Model::MinimumType::Primary ? GraphKernel::Yellow : GraphKernel::LightCyan;
        return CountInRect(FensterGraf::Palette[colour], x - r, y - r, x + r + 1, y + r + 1);
    }
};

std::string Describe(const ShownText& t)
{
    std::ostringstream out;
    out << "\"" << t.Text << "\" at " << t.Left << ".." << t.Right - 1 << " x " << t.Top << ".." << t.Bottom - 1;
    return out.str();
}

bool Overlap(const ShownText& a, const ShownText& b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

TEST_F(LowerHalfRun, EveryTextFitsTheScreenAndNoneCoversAnotherOrTheStrip)
{
    // A steep tilt (the planet passes over the lower half), timing mode with its two lines, a long error in
    // the file line, and a few periods for the running figures and the O-C dots.
    SetUpWith(1.5, 30);
    Press('t');
    Periods(25);
    NoteSaveFailed("eclipsetiming07.bmp: cannot write into /home/teacher/lessons/eclipsing binaries: No space left "
                   "on device");
    Tick();

    const std::vector<ShownText> texts = LowerHalfTexts();
    const OminusCRows strip = OminusCStripRows();
    const LowerHalfRows& layout = LowerHalf();
    std::printf("%dx%d: panel in Courier %d (rows of %d), %zu texts, panel %d..%d, strip %d..%d, key lines from %d\n",
                Width(), Height(), layout.TextSize, layout.RowHeight, texts.size(), StatusPanelTop(),
                StatusPanelBottom() - 1, strip.Top, strip.Bottom, layout.KeyLinesTop);
    ASSERT_GE(texts.size(), 12u);
    const bool stripShown = strip.Bottom - strip.Top >= layout.RowHeight;
    if (Width() >= 1024) {
        EXPECT_TRUE(stripShown) << "an O-C strip from 1024 x 768 up";
        EXPECT_GE(strip.Bottom - strip.Top, 3 * layout.RowHeight);
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const ShownText& t = texts[i];
        EXPECT_TRUE(t.Left >= 0 && t.Top >= 0 && t.Right <= Width() && t.Bottom <= Height())
            << "outside the screen: " << Describe(t);
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(Overlap(t, texts[j])) << Describe(t) << " and " << Describe(texts[j]);
        // The diagram, with the dots that reach beyond it; only the scale is written inside it.
        if (stripShown && t.Text != OminusCScaleText()) {
            const int r = OminusCDotRadius();
            const ShownText diagram{"", 0, strip.Top - r, Width(), strip.Bottom + r + 1};
            EXPECT_FALSE(Overlap(t, diagram)) << Describe(t) << " over the O-C strip";
        }
    }
    const auto label = std::find_if(texts.begin(), texts.end(),
                                    [](const ShownText& t) { return t.Text == OminusCScaleText(); });
    EXPECT_EQ(label != texts.end(), stripShown) << "the scale with the strip, and only with it";
    if (label != texts.end()) {
        EXPECT_TRUE(label->Top >= strip.Top && label->Bottom <= strip.Bottom + 1 && label->Right <= Width())
            << "the scale " << Describe(*label) << " within the strip's rows " << strip.Top << ".." << strip.Bottom;
        EXPECT_GT(CountInRect(FensterGraf::Palette[GraphKernel::White], label->Left, label->Top, label->Right,
                              label->Bottom),
                  0)
            << "the scale written where it is said to be";
    }
    if (stripShown) {
        EXPECT_GT(YellowIn(strip.Top - 1, strip.Bottom + 2), 9 * 10) << "the dots of the timed eclipses";
    }

    // What the eye sees: no text colour in the last character's width of the lower half, outside the strip.
    std::vector<TColor> textColours;
    for (std::int32_t colour : {GraphKernel::White, GraphKernel::LightRed, GraphKernel::DarkGray})
        textColours.push_back(FensterGraf::Palette[colour]);
    int atEdge = 0;
    for (int y = GraphKernel::MaxY() / 2 + 1; y < Height(); ++y) {
        if (stripShown && y >= strip.Top - 1 && y <= strip.Bottom + 1) continue;
        for (int x = Width() - GraphKernel::CellWidth; x < Width(); ++x)
            for (TColor colour : textColours) atEdge += Screen().Pixel(x, y) == colour;
    }
    EXPECT_EQ(atEdge, 0) << "text pixels in the last columns";
}

TEST_F(LowerHalfRun, TheKeyLinesListEveryKeyAndKeepTheDesignsWords)
{
    SetUpWith(0, 30);
    // The key lines' rows, bottom to top: the lowest lies on row MaxY.
    std::vector<const LegendLine*> rows;
    for (const LegendLine& line : KeptLegendLines())
        if (line.Colour == GraphKernel::LightRed && line.Y >= LowerHalf().KeyLinesTop) rows.push_back(&line);
    ASSERT_FALSE(rows.empty());
    std::sort(rows.begin(), rows.end(), [](const LegendLine* a, const LegendLine* b) { return a->Y < b->Y; });
    const int cell = GraphKernel::CellHeight;
    EXPECT_EQ(rows.back()->Y, GraphKernel::MaxY());
    EXPECT_EQ(LowerHalf().KeyLinesTop, GraphKernel::MaxY() - static_cast<int>(rows.size()) * cell);

    // The rows put together again: a row that starts with three blanks goes on with the line above it, and
    // the line above ends with an item's comma.
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->Y, LowerHalf().KeyLinesTop + static_cast<int>(i + 1) * cell) << "one row after another";
        const std::string& text = rows[i]->Text;
        if (text.rfind("   ", 0) == 0) {
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.back().back(), ',') << "broken after an item: " << lines.back();
            lines.back() += " " + text.substr(3);
        } else {
            lines.push_back(text);
        }
    }
    const std::vector<std::string> design = {
        " \"e\": single step on/off, CursorRight/Left: faster/slower, CursorUp/Down: angle of inclination",
        " \"l\": clear the plot of brightness, \"s\": storage of the image, \"f\": pictures for a movie on/off, "
        "\"Esc\": new input",
        " \"Strg C\": termination of the program",
    };
    ASSERT_EQ(lines.size(), design.size() + 1);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()), design) << "the design's words, in its order";
    if (Width() == 1600 && Height() == 1024) {
        // There the design's lines stand in one row each, where the design puts them.
        EXPECT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[1]->Y, GraphKernel::MaxY() - 2 * cell);
    }

    // Every key the program answers to while it runs.
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    const std::string keys = std::string(1, char(KeySingleStep)) + char(KeyFilm) + char(KeyClearPlots) +
                             char(KeyPause) + char(KeySavePicture) + char(KeyWriteData) + char(KeyTiming) +
                             char(KeySmallerAmplitude) + char(KeyLargerAmplitude) + char(KeyVideo);
    for (const char key : keys)
        EXPECT_NE(all.find(std::string("\"") + key + "\""), std::string::npos) << "key " << key << " in\n" << all;
    for (const char* named : {"\"Esc\"", "\"Strg C\"", "CursorRight/Left", "CursorUp/Down"})
        EXPECT_NE(all.find(named), std::string::npos) << named;
}

TEST_F(LowerHalfRun, ALongPanelLineBreaksAtAWordAndTheStripFollowsThePanelWithItsDots)
{
    SetUpWith(0, 30);
    Press('t');
    Periods(12);
    const OminusCRows before = OminusCStripRows();
    if (before.Bottom - before.Top < LowerHalf().RowHeight) GTEST_SKIP() << "no room for the strip on this screen";
    const int dots = YellowIn(before.Top - 1, before.Bottom + 2);
    // The Min I dots and the Min II ones, each seen (the model's curve is drawn over them).
    ASSERT_GE(EclipseTimings().size(), 16u);
    for (const EclipseTiming& timing : EclipseTimings())
        ASSERT_GE(DotPixels(timing), 5) << "the dot of epoch " << timing.Epoch << " before the panel grew";
    const int panelBottom = StatusPanelBottom();

    // An error message of three rows' length in the file line.
    const int h = LowerHalf().RowHeight;
    std::string message;
    while (static_cast<int>(message.size() + 12) * GraphKernel::CellWidth < 2 * Width()) message += "no space left ";
    NoteSaveFailed(message);
    Tick();
    // The file line's rows: the one with the label, and those after it that go on under its text.
    std::vector<std::string> fileRows;
    for (const ShownText& text : StatusPanelTexts()) {
        if (text.Text.rfind(" Not saved:", 0) == 0) fileRows.push_back(text.Text);
        else if (!fileRows.empty() && text.Text.rfind("  ", 0) == 0) fileRows.push_back(text.Text);
        else if (!fileRows.empty()) break;
    }
    ASSERT_GE(fileRows.size(), 2u);
    for (std::size_t i = 1; i < fileRows.size(); ++i)
        EXPECT_EQ(fileRows[i].find_first_not_of(' '), std::string(" Not saved:  ").size())
            << "under the text after the label: " << fileRows[i];
    const int grown = StatusPanelBottom() - panelBottom;
    EXPECT_EQ(grown, static_cast<int>(fileRows.size() - 1) * h);

    const OminusCRows after = OminusCStripRows();
    EXPECT_EQ(after.CaptionTop, before.CaptionTop + grown) << "the strip below the grown panel";
    EXPECT_EQ(after.Bottom, before.Bottom);
    // Every dot of the timings drawn again at its place in the strip (the model's curve may cross it).
    for (const EclipseTiming& timing : EclipseTimings())
        EXPECT_GE(DotPixels(timing), 5) << "the dot of epoch " << timing.Epoch;
    EXPECT_GE(YellowIn(after.Top - 1, after.Bottom + 2), dots);
    EXPECT_EQ(YellowIn(StatusPanelBottom(), after.CaptionTop), 0);

    // A short line again: the panel shrinks, the strip moves back, and nothing is left between them.
    NoteFileSaved("eclipsetiming01.bmp", false);
    Tick();
    EXPECT_EQ(StatusPanelBottom(), panelBottom);
    EXPECT_EQ(OminusCStripRows(), before);
    EXPECT_GE(YellowIn(before.Top - 1, before.Bottom + 2), dots);
    const int gapTop = StatusPanelBottom();
    EXPECT_EQ(CountInRect(BlackColour, 0, gapTop, Width(), before.CaptionTop), Width() * (before.CaptionTop - gapTop));
}

TEST_F(LowerHalfRun, ThePlanetPassingOverTheStripLeavesNoHoleInItsCaptionOrDots)
{
    // A lap of the planet at an edge-on orbit fills the strip with dots from edge to edge; then the orbit is
    // tilted far (p = 10, no more eclipses), so that the planet's path reaches down through the strip.
    SetUpWith(0, 15);
    Press('t');
    Periods(100);
    const OminusCRows strip = OminusCStripRows();
    if (strip.Bottom - strip.Top < LowerHalf().RowHeight) GTEST_SKIP() << "no room for the strip on this screen";
    const std::vector<EclipseTiming> timings = EclipseTimings();
    ASSERT_GE(timings.size(), 90u);
    for (int i = 0; i < 400; ++i) {
        Key(Qt::Key_Down);
        Tick();
    }
    ASSERT_NEAR(EclipseParameter, 10.0, 1e-9);

    const auto planetBox = [] {
        for (const DrawnDisk& disk : DrawnDisks)
            if (disk.Radius == PlanetPixelRadius) return ShownText{"", disk.X - disk.Radius, disk.Y - disk.Radius,
                                                                   disk.X + disk.Radius + 1, disk.Y + disk.Radius + 1};
        return ShownText{};
    };
    const ShownText captionRows{"", 0, strip.CaptionTop, Width(), strip.Top};
    const ShownText diagram{"", 0, strip.Top - OminusCDotRadius(), Width(), strip.Bottom + OminusCDotRadius() + 1};
    const auto inStrip = [&](const ShownText& box) { return Overlap(box, captionRows) || Overlap(box, diagram); };
    // The caption as it stands while the planet is elsewhere (the model's curve never reaches its rows).
    for (int i = 0; i < 100 * StepsPerPeriod && inStrip(planetBox()); ++i) Tick();
    ASSERT_FALSE(inStrip(planetBox())) << "the planet never leaves the strip";
    const QImage caption = Screen().Image().copy(0, strip.CaptionTop, Width(), strip.Top - strip.CaptionTop);

    // Through one pass of the planet over the strip, noting the dots it covers on its way.
    bool crossedCaption = false;
    std::vector<bool> covered(timings.size(), false);
    int ticks = 0;
    for (; ticks < 100 * StepsPerPeriod && !inStrip(planetBox()); ++ticks) Tick();
    if (!inStrip(planetBox())) GTEST_SKIP() << "the planet's path stays above the strip on this screen";
    for (; ticks < 100 * StepsPerPeriod && inStrip(planetBox()); ++ticks) {
        const ShownText box = planetBox();
        crossedCaption = crossedCaption || Overlap(box, captionRows);
        for (std::size_t i = 0; i < timings.size(); ++i) {
            const int x = OminusCColumn(timings[i].Measured), y = OminusCRow(timings[i].OminusC);
            const int r = OminusCDotRadius();
            if (Overlap(box, ShownText{"", x - r, y - r, x + r + 1, y + r + 1})) covered[i] = true;
        }
        Tick();
    }
    ASSERT_FALSE(inStrip(planetBox())) << "the planet stayed over the strip";
    EXPECT_EQ(StatusPanelBottom() + LowerHalf().RowHeight / 2, strip.CaptionTop) << "the strip stayed in place";

    int differing = 0;
    for (int y = 0; y < caption.height(); ++y)
        for (int x = 0; x < caption.width(); ++x)
            differing += caption.pixel(x, y) != Screen().Image().pixel(x, strip.CaptionTop + y);
    EXPECT_EQ(differing, 0) << "caption pixels changed by the planet's pass";
    int coveredDots = 0;
    for (std::size_t i = 0; i < timings.size(); ++i) {
        if (!covered[i]) continue;
        ++coveredDots;
        EXPECT_GE(DotPixels(timings[i]), 5) << "the dot of epoch " << timings[i].Epoch << " after the planet passed";
    }
    std::printf("the planet's pass: %s the caption, over %d dots\n", crossedCaption ? "over" : "beside", coveredDots);
    EXPECT_TRUE(crossedCaption || coveredDots > 0) << "the planet passed neither the caption nor a dot";
}

}  // namespace
