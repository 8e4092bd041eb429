#include "WorldCoords.h"

#include "GraphKernel.h"
#include "Rounding.h"

#include <cmath>

namespace WorldCoords {

namespace {

double Scale(std::int64_t pixels, double worldSpan)
{
    // A world window of zero size has no scale; 0 keeps every result finite.
    if (worldSpan == 0 || !std::isfinite(worldSpan)) return 0;
    return static_cast<double>(pixels) / worldSpan;
}

std::int32_t ToScreen(double v)
{
    // NaN compares false with everything: it too lands far off the screen.
    if (!(std::fabs(v) < 2147483647.0)) return OffScreen;
    return static_cast<std::int32_t>(Rounding::RoundHalfEven(v));
}

}  // namespace

void SetViewport(std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom)
{
    ViewLeft = left;
    ViewRight = right;
    ViewTop = top;
    ViewBottom = bottom;
}

void SetWorldWindow(double left, double right, double bottom, double top)
{
    WorldLeft = left;
    WorldRight = right;
    WorldBottom = bottom;
    WorldTop = top;
    ScaleX = Scale(std::int64_t{ViewRight} - ViewLeft, right - left);
    ScaleY = Scale(std::int64_t{ViewBottom} - ViewTop, top - bottom);
}

std::int32_t WorldToScreenX(double x)
{
    return ToScreen((x - WorldLeft) * ScaleX + ViewLeft);
}

std::int32_t WorldToScreenY(double y)
{
    return ToScreen((WorldTop - y) * ScaleY + ViewTop);
}

void MoveToPoint(std::int32_t x, std::int32_t y)
{
    PenX = x;
    PenY = y;
}

void LineToPoint(std::int32_t x, std::int32_t y, std::int32_t colour)
{
    GraphKernel::DrawLine(PenX, PenY, x, y, colour);
    PenX = x;
    PenY = y;
}

void Startup()
{
    PenX = PenY = 0;
    ViewLeft = ViewRight = ViewTop = ViewBottom = 0;
    WorldLeft = WorldRight = WorldBottom = WorldTop = 0;
    ScaleX = ScaleY = 0;
}

}  // namespace WorldCoords
