// The defaults, the help page, the parameter input and the set-up of the scene.
#include "SetUp.h"

#include "CurveExport.h"
#include "Eingabe.h"
#include "FensterGraf.h"
#include "GraphKernel.h"
#include "HelpPage.h"
#include "LegendLines.h"
#include "LowerHalf.h"
#include "Photometry.h"
#include "SceneDrawing.h"
#include "Simulation.h"
#include "StatusPanel.h"
#include "TimingExport.h"
#include "TimingMode.h"
#include "VideoRecording.h"
#include "WorldCoords.h"
#include "model/AnswerRanges.h"
#include "model/OrbitGeometry.h"
#include "model/Photometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Simulation {

using namespace GraphKernel;
using namespace WorldCoords;

namespace {

// Set while the questions are being asked: the ticks that arrive meanwhile must not start another input.
bool InputOpen = false;

// The dialog's height with its frame, as the window manager will draw it at the coming showing, and room
// for a frame not known.
std::int32_t DialogHeightToKeepFree()
{
    Eingabe::TEingabeDialog* dialog = Eingabe::EingabeDialog;
    if (dialog == nullptr) return 0;
    dialog->PrepareNativeWindow();
    return std::max(dialog->OuterHeight(), dialog->height() + DialogFrameAllowance);
}

// The words of the last refusal, in red on the screen's top row: above the help page, and outside the
// question, which sits in the middle of the screen.
void ShowRefusal(const std::string& why)
{
    const std::int32_t savedBackground = TextBackground;
    SetFill(255, White, White);
    FillBar(0, 0, MaxX() + 1, CellHeight);
    SetTextBackground(White);
    TextOutXY(CellWidth, CellHeight, why, Red);
    SetTextBackground(savedBackground);
}

void ClearRefusal()
{
    SetFill(255, White, White);
    FillBar(0, 0, MaxX() + 1, CellHeight);
}

template <typename Value, typename Read, typename Refusal>
void Ask(Read read, const std::string& prompt, std::string& text, Value& value, Refusal refusal)
{
    for (;;) {
        read(prompt, text, value);
        const std::string why = refusal(value);
        if (why.empty()) {
            ClearRefusal();
            return;
        }
        // Met like text that does not parse: the bell, the reason in words, and the question again.
        RefuseAnswer(text + " refused: " + why);
    }
}

void AskParameters()
{
    Answers answers;
    SetRefusalListener(ShowRefusal);
    Ask(ReadReal, RadiusRatioPrompt, RadiusRatioText, answers.RadiusRatio, Model::RadiusRatioRefusal);
    Ask(ReadReal, MassRatioPrompt, MassRatioText, answers.MassRatio, Model::MassRatioRefusal);
    Ask(ReadReal, FluxRatioPrompt, FluxRatioText, answers.FluxRatio,
        [&answers](double fluxRatio) { return Model::FluxRatioRefusal(answers.RadiusRatio, fluxRatio); });
    Ask(ReadReal, ParameterPrompt, ParameterText, answers.EclipseParameter,
        [&answers](double p) { return Model::EclipseParameterRefusal(answers.RadiusRatio, p); });
    Ask(ReadInteger, StepsPrompt, StepsText, answers.StepsPerPeriod, Model::StepsPerPeriodRefusal);
    SetRefusalListener({});
    TakeAnswers(answers);
}

void WriteLegends()
{
    const std::int32_t plots = MaxY() / 2;
    // The key lines at the bottom, and the rows between them and the plot legends.
    LayOutLowerHalf();
    WriteLegendLine(0, plots + 2 * CellHeight, " ____ Plot of brightness", White);
    WriteLegendLine(0, plots + 3 * CellHeight, " ____", LightRed);
    WriteLegendLine(5 * CellWidth, plots + 3 * CellHeight, " The planets influence on the period", White);
}

}  // namespace

void TakeAnswers(const Answers& answers)
{
    RadiusRatio = answers.RadiusRatio;
    Star1Radius = Model::Star1RadiusFor(RadiusRatio);
    MassRatio = answers.MassRatio;
    FluxRatio = answers.FluxRatio;
    EclipseParameter = answers.EclipseParameter;
    AnsweredEclipseParameter = EclipseParameter;
    TiltSteps = 0;
    StepsPerPeriod = answers.StepsPerPeriod;
    TimeStep = 1.0 / StepsPerPeriod;
}

void TiltOrbit()
{
    InclinationAngle = Model::InclinationFor(EclipseParameter);
    Mathe::RotationX(ViewMatrix, InclinationAngle);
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

void ShowHelpPage()
{
    if (!FileExists(FensterGraf::TextFileName)) return;
    const std::vector<std::string> lines = ReadHelpPage(FensterGraf::TextFileName);
    const std::int32_t clientHeight = MaxY() + 1;
    // The dialog is measured in the window's own pixels, the page in the surface's.
    const auto dialogHeight =
        static_cast<std::int32_t>(std::ceil(DialogHeightToKeepFree() * FensterGraf::PixelRatio()));
    const std::vector<std::int32_t> rows =
        HelpPageRows(lines, 2 * CellHeight, CellHeight, DialogRows(clientHeight, dialogHeight), clientHeight);
    SetTextCursor(0, 2 * CellHeight);
    SetTextBackground(White);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        CursorY = rows[i];
        WriteLine(lines[i]);
    }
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
    TimingFileCount = 0;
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
    Star2PixelRadius = WorldToScreenX(Model::Star2Radius) - WorldToScreenX(0);
    PlanetPixelRadius = WorldToScreenX(0.03333333333333333) - WorldToScreenX(0);

    TiltOrbit();
    PrevPhase = Phase;
    PrevTotalTime = TotalTime;
    PrevInfluence = -1;
    StarAngle = 0;
    PlanetAngle = std::numbers::pi;
    DrawFrame(ViewMatrix, StarAngle, PlanetAngle);
    SingleStep = false;
    FilmMode = false;
    WriteLegends();
    StartTimingAfresh();
    // The screen has been painted black: the panel is drawn anew.
    ForgetStatusPanel();
}

}  // namespace Simulation
