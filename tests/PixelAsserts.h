#pragma once
// Reading a surface back as a character map, so that a failing pixel test shows the picture it drew.

#include "Canvas.h"

#include <string>
#include <vector>

namespace PixelAsserts {

// One line per row; '#' where the pixel has the given colour, '.' elsewhere.
inline std::vector<std::string> Mask(const Platform::Canvas& canvas, Platform::TColor colour)
{
    std::vector<std::string> rows;
    for (int y = 0; y < canvas.Height(); ++y) {
        std::string row;
        for (int x = 0; x < canvas.Width(); ++x) row.push_back(canvas.Pixel(x, y) == colour ? '#' : '.');
        rows.push_back(row);
    }
    return rows;
}

inline int CountPixels(const Platform::Canvas& canvas, Platform::TColor colour)
{
    int count = 0;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) count += canvas.Pixel(x, y) == colour;
    return count;
}

}  // namespace PixelAsserts
