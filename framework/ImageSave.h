#pragma once
// ImageSave: the module through which programs save pictures of the screen. It keeps no state of its own.

#include "FileWriting.h"

#include <cstdint>
#include <string>

namespace ImageSave {

// Writes the screen rectangle, both corners included, to a BMP file; passes the call to GraphKernel.
// Throws Platform::FileError, and a failed save leaves any file of that name as it was. A symbolic link is
// followed and only a plain file is replaced, keeping its permission bits; a rectangle without pixels is
// refused.
void SaveImage(const std::string& fileName, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

// The same picture under nameOf(counter + 1) or the next number whose name is free, so that it never
// replaces anything, not even a file that another program creates meanwhile. counter ends at the number
// used (on failure, at the last number tried); returns the name used. Passes the call to GraphKernel.
std::string SaveNewImage(std::int32_t& counter, const Platform::NumberedName& nameOf, std::int32_t x1,
                         std::int32_t y1, std::int32_t x2, std::int32_t y2);

}  // namespace ImageSave
