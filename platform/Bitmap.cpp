/*
 * Gives a bitmap its canvas: an empty one at first, and on each resize a new one that takes over
 * none of the old pixels.
 */
#include "Bitmap.h"

namespace Platform {

Bitmap::Bitmap() : canvas_(std::make_unique<Canvas>(0, 0)) {}

Bitmap::~Bitmap() = default;

void Bitmap::SetSize(int width, int height)
{
    if (width > 0 && height > 0 && std::int64_t{width} * height > MaxPixels) {
        throw std::length_error("picture of " + std::to_string(width) + " x " + std::to_string(height) +
                                " pixels is too large");
    }
    canvas_ = std::make_unique<Canvas>(width, height);
}

}  // namespace Platform
