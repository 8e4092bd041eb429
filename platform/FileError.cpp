#include "FileError.h"

#include "CodePage.h"

#include <cstring>

namespace Platform {

std::string FileErrorText(const std::string& what, const std::string& path, const std::string& reason)
{
    return Windows1252FromLocale(what + " \"" + path + "\": " + reason);
}

std::string FileErrorText(const std::string& what, const std::string& path, int error)
{
    char buffer[256];
    // The GNU strerror_r gives the message, in the buffer or in static storage, in the locale's language.
    return FileErrorText(what, path, ::strerror_r(error, buffer, sizeof buffer));
}

}  // namespace Platform
