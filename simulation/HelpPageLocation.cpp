#include "HelpPageLocation.h"

#include "GraphKernel.h"

#ifndef ECLIPSETIMING_DATA_FROM_BIN
#error "the build system defines ECLIPSETIMING_DATA_FROM_BIN"
#endif

const char* InstalledDataDirectory()
{
    return ECLIPSETIMING_DATA_FROM_BIN;
}

std::string LocateHelpPage(const std::string& besideExecutable)
{
    if (GraphKernel::FileExists(besideExecutable)) return besideExecutable;
    // Without the executable's directory there is nothing to be relative to; the current directory is not it.
    const std::size_t slash = besideExecutable.find_last_of('/');
    if (slash == std::string::npos) return besideExecutable;
    const std::string installed = besideExecutable.substr(0, slash + 1) + InstalledDataDirectory() + "/" +
                                  besideExecutable.substr(slash + 1);
    return GraphKernel::FileExists(installed) ? installed : besideExecutable;
}
