#include "Bitmap.h"

namespace Platform {

Bitmap::Bitmap() : canvas_(std::make_unique<Canvas>(0, 0)) {}

Bitmap::~Bitmap() = default;

void Bitmap::SetSize(int width, int height)
{
    canvas_ = std::make_unique<Canvas>(width, height);
}

}  // namespace Platform
