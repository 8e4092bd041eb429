#pragma once
// Where the help page is found. The framework names it after the executable, beside it; an installed
// program keeps its data apart from the executables, in the data directory of the installation.

#include <string>

// The data directory relative to the directory of the executable, as the build system installs them.
const char* InstalledDataDirectory();

// besideExecutable when that file exists (the build tree, or a copy kept together); otherwise the file of
// the same name in the installed data directory if that exists; otherwise besideExecutable again, so that
// a missing page stays missing under the name the framework gave it.
std::string LocateHelpPage(const std::string& besideExecutable);
