#include "ImageSave.h"

#include "GraphKernel.h"

namespace ImageSave {

void SaveImage(const std::string& fileName, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    GraphKernel::SaveImage(fileName, x1, y1, x2, y2);
}

std::string SaveNewImage(std::int32_t& counter, const Platform::NumberedName& nameOf, std::int32_t x1,
                         std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    return GraphKernel::SaveNewImage(counter, nameOf, x1, y1, x2, y2);
}

}  // namespace ImageSave
