#pragma once
// The state the set-up makes of the proposed answers (0.5, 1.0, 10, 0, 90) on a 1600 x 1024 client
// area, for drawing frames without asking: photometry, pixel radii, colours, an edge-on view, and the
// plots' start values. The palette must have been initialised (InitPalette) for the colour names.
#include "GraphKernel.h"
#include "Mathe.h"
#include "Photometry.h"
#include "Simulation.h"

#include <cmath>

namespace DefaultScene {

inline void SetEclipseParameter(double p)
{
    using namespace Simulation;
    EclipseParameter = p;
    AnsweredEclipseParameter = p;
    TiltSteps = 0;
    InclinationAngle = std::atan(p * 0.5 / 1);
    Mathe::RotationX(ViewMatrix, InclinationAngle);
}

inline void SetUp()
{
    using namespace Simulation;
    RadiusRatio = 0.5;
    MassRatio = 1;
    FluxRatio = 10;
    Star1Radius = 0.25;
    SetUpPhotometry();
    Star1PixelRadius = 36;
    Star2PixelRadius = 72;
    PlanetPixelRadius = 4;
    Star1Colour = GraphKernel::White;
    Star2Colour = GraphKernel::LightRed;
    PlanetColour = GraphKernel::LightBlue;
    SetEclipseParameter(0);
    StepCount = 0;
    Phase = 0;
    TotalTime = 0;
    PrevPhase = 0;
    PrevTotalTime = 0;
    PrevInfluence = -1;
    PlanetInfluence = 0;
    DrawnDisks = {};
    StarAngle = 0;
    PlanetAngle = Pi;
}

}  // namespace DefaultScene
