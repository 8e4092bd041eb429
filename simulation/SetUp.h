#pragma once
// The simulation's frame: the defaults, the help page, the five questions and the set-up of the scene.

#include <cstdint>
#include <string>

namespace Simulation {

// The init hook: once the main window is active, shows the help page, asks for the five parameters and
// sets the scene up. Returns at once, changing nothing, while the main window is not active or while an
// input is already open.
void SimulationInit();
// Once per run: picture prefix, palette, body colours, proposed answers, delay, picture counter.
void SetDefaults();
// The companion text file from the top of the screen, if there is one, leaving free the rows that the
// input dialog will cover (HelpPage.h).
void ShowHelpPage();
// Photometry, font, black screen, scene window, pixel radii, inclination, start values, starting frame,
// legends.
void SetUpScene();

// The answers that break the model are refused at the prompt: ratios must be finite and above 0, the
// eclipse parameter finite, and a period needs at least one step. The radius ratio must also give star 1
// a disk whose area a double can hold, and the flux ratio (with the radius ratio already given) fluxes
// that neither vanish nor overflow, so that the brightness scale stays finite.
bool AcceptableRatio(double value);
bool AcceptableRadiusRatio(double value);
bool AcceptableFluxRatio(double value);
bool AcceptableEclipseParameter(double value);
bool AcceptableStepsPerPeriod(std::int32_t value);

// The texts of the prompts and of the legends.
inline const std::string RadiusRatioPrompt = "Ratio of the star's radii rS1/rS2";
inline const std::string MassRatioPrompt = "Ratio of masses m1/m2";
inline const std::string FluxRatioPrompt = "Ratio of fluxes F1/F2";
inline const std::string ParameterPrompt = "Excentricity of the eclipse (parameter p)";
inline const std::string StepsPrompt = "Time steps per period";

}  // namespace Simulation
