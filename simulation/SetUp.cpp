// The defaults, the help page, the parameter input and the set-up of the scene.
#include "SetUp.h"

#include "CurveExport.h"
#include "FensterGraf.h"
#include "GraphKernel.h"
#include "LegendLines.h"
#include "Photometry.h"
#include "SceneDrawing.h"
#include "Simulation.h"
#include "StatusPanel.h"
#include "TimingMode.h"
#include "VideoRecording.h"
#include "WorldCoords.h"

#include <cmath>
#include <fstream>
#include <limits>

namespace Simulation {

using namespace GraphKernel;
using namespace WorldCoords;

namespace {

// Set while the questions are being asked: the ticks that arrive meanwhile must not start another input.
bool InputOpen = false;

template <typename Value, typename Read>
void Ask(Read read, const std::string& prompt, std::string& text, Value& value, bool (*acceptable)(Value))
{
    for (;;) {
        read(prompt, text, value);
        if (acceptable(value)) return;
        // Met like text that does not parse: the bell, and the question again.
        RefuseAnswer();
    }
}

void AskParameters()
{
    Ask(ReadReal, RadiusRatioPrompt, RadiusRatioText, RadiusRatio, AcceptableRadiusRatio);
    Star1Radius = 0.5 * RadiusRatio;
    Ask(ReadReal, MassRatioPrompt, MassRatioText, MassRatio, AcceptableRatio);
    Ask(ReadReal, FluxRatioPrompt, FluxRatioText, FluxRatio, AcceptableFluxRatio);
    Ask(ReadReal, ParameterPrompt, ParameterText, EclipseParameter, AcceptableEclipseParameter);
    AnsweredEclipseParameter = EclipseParameter;
    TiltSteps = 0;
    Ask(ReadInteger, StepsPrompt, StepsText, StepsPerPeriod, AcceptableStepsPerPeriod);
    TimeStep = 1.0 / StepsPerPeriod;
}

void WriteLegends()
{
    const std::int32_t bottom = MaxY();
    const std::int32_t plots = MaxY() / 2;
    WriteLegendLine(0, bottom - 2 * CellHeight,
                    " \"e\": single step on/off, CursorRight/Left: faster/slower, CursorUp/Down: angle of "
                    "inclination",
                    LightRed);
    WriteLegendLine(0, bottom - CellHeight,
                    " \"l\": clear the plot of brightness, \"s\": storage of the image, \"f\": pictures for a "
                    "movie on/off, \"Esc\": new input",
                    LightRed);
    WriteLegendLine(0, bottom, " \"Strg C\": termination of the program, \"v\": video for slides on/off", LightRed);
    WriteLegendLine(0, plots + 2 * CellHeight, " ____ Plot of brightness", White);
    WriteLegendLine(0, plots + 3 * CellHeight, " ____", LightRed);
    WriteLegendLine(5 * CellWidth, plots + 3 * CellHeight, " The planets influence on the period", White);
}

// A positive amount of light, or of area, that a double holds with full precision.
bool UsableQuantity(double value)
{
    return std::isfinite(value) && value >= std::numeric_limits<double>::min();
}

}  // namespace

bool AcceptableRatio(double value)
{
    return std::isfinite(value) && value > 0;
}

bool AcceptableRadiusRatio(double value)
{
    const double radius = 0.5 * value;
    return AcceptableRatio(value) && UsableQuantity(Pi * radius * radius);
}

bool AcceptableFluxRatio(double value)
{
    const double star1Flux = Pi * Star1Radius * Star1Radius;
    const double star2Flux = star1Flux / value;
    return AcceptableRatio(value) && UsableQuantity(star2Flux) && UsableQuantity(star1Flux + star2Flux);
}

bool AcceptableEclipseParameter(double value)
{
    return std::isfinite(value);
}

bool AcceptableStepsPerPeriod(std::int32_t value)
{
    return value >= 1;
}

void SimulationInit()
{
    if (FensterGraf::Grundfenster == nullptr || !FensterGraf::Grundfenster->isActiveWindow()) return;
    if (InputOpen) return;
    InputOpen = true;
    if (!DefaultsSet) SetDefaults();
    ClearScreen();
    ShowHelpPage();
    try {
        AskParameters();
    } catch (...) {
        InputOpen = false;
        throw;
    }
    InputOpen = false;
    SetUpScene();
    FensterGraf::Initialized = true;
    Aborted = false;
    Paused = false;
}

void SetDefaults()
{
    PicturePrefix = ProgramName;
    InitPalette();
    Star1Colour = White;
    Star2Colour = LightRed;
    PlanetColour = LightBlue;
    RadiusRatioText = "0.5";
    MassRatioText = "1.0";
    FluxRatioText = "10";
    ParameterText = "0";
    StepsText = "90";
    StepDelay = 32;
    DefaultsSet = true;
    PictureCount = 0;
    DataFileCount = 0;
    VideoCount = 0;
    ResetStatusPanel();
}

void SetUpScene()
{
    SetUpPhotometry();
    SetFont("Courier", 12, 0);
    StepCount = 0;
    Phase = 0;
    TotalTime = 0;
    SetFill(255, Black, Black);
    FillBar(0, 0, MaxX() + 1, MaxY() + 1);
    ForgetLegendLines();
    SetTextBackground(Black);

    SetSceneWindow();
    Star1PixelRadius = WorldToScreenX(Star1Radius) - WorldToScreenX(0);
    if (Star1PixelRadius < 1) Star1PixelRadius = 1;
    Star2PixelRadius = WorldToScreenX(0.5) - WorldToScreenX(0);
    PlanetPixelRadius = WorldToScreenX(0.03333333333333333) - WorldToScreenX(0);

    InclinationAngle = std::atan(EclipseParameter * 0.5 / 1);
    Mathe::RotationX(ViewMatrix, InclinationAngle);
    PrevPhase = Phase;
    PrevTotalTime = TotalTime;
    PrevInfluence = -1;
    StarAngle = 0;
    PlanetAngle = Pi;
    DrawFrame(ViewMatrix, StarAngle, PlanetAngle);
    SingleStep = false;
    FilmMode = false;
    WriteLegends();
    StartTimingAfresh();
    // The screen has been painted black: the panel is drawn anew.
    ForgetStatusPanel();
}

}  // namespace Simulation
