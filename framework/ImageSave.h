#pragma once
// ImageSave: the module through which programs save pictures of the screen. It keeps no state of its own.

#include <cstdint>
#include <string>

namespace ImageSave {

// Writes the screen rectangle, both corners included, to a BMP file; passes the call to GraphKernel.
// Throws Platform::FileError, and a failed save leaves any file of that name as it was.
void SaveImage(const std::string& fileName, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

}  // namespace ImageSave
