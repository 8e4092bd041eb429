#pragma once
// A fresh empty directory of the test's own under the system's temporary directory, so that tests running
// side by side never meet. Empty when none could be made; the caller removes it when done.
#include <filesystem>
#include <string>

#include <stdlib.h>

inline std::filesystem::path MakeScratchDirectory(const std::string& stem)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}
