#pragma once
// The start-up of the framework modules, in their order: Mathe, Eingabe, GraphKernel, FensterGraf,
// ImageSave, WorldCoords. A program calls it once before it creates its main window; tests call it to
// begin from the start-up state.

#include <string>

void StartFrameworkModules(const std::string& executablePath);
