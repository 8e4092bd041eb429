/*
 * Runs four module start-ups in a fixed order, handing the executable's path to GraphKernel and
 * FensterGraf.
 */
#include "Framework.h"

#include "FensterGraf.h"
#include "GraphKernel.h"
#include "Mathe.h"
#include "WorldCoords.h"

void StartFrameworkModules(const std::string& executablePath)
{
    Mathe::Startup();
    GraphKernel::Startup(executablePath);
    FensterGraf::Startup(executablePath);
    WorldCoords::Startup();
}
