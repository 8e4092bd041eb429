#include "OminusCStrip.h"

#include "GraphKernel.h"
#include "SceneDrawing.h"
#include "StatusPanel.h"
#include "WorldCoords.h"
#include "model/TimeBase.h"

#include <cmath>

namespace Simulation {

using namespace GraphKernel;

namespace {

// Periods across the strip: one lap of the planet, the period plot's time axis (LapAbscissa).
constexpr double PeriodsAcross = Model::PlanetLapPeriods;

// The strip's mapping for the span of one drawing; the scene's mapping is put back afterwards, so that the
// plots of the next frame find the world window and the pen as the last frame left them.
class StripMapping {
public:
    explicit StripMapping(const OminusCRows& rows)
        : viewLeft_(WorldCoords::ViewLeft), viewRight_(WorldCoords::ViewRight), viewTop_(WorldCoords::ViewTop),
          viewBottom_(WorldCoords::ViewBottom), worldLeft_(WorldCoords::WorldLeft),
          worldRight_(WorldCoords::WorldRight), worldBottom_(WorldCoords::WorldBottom),
          worldTop_(WorldCoords::WorldTop)
    {
        WorldCoords::SetViewport(0, MaxX(), rows.Top, rows.Bottom);
        WorldCoords::SetWorldWindow(0, 2, -OminusCHalfRange, OminusCHalfRange);
    }
    ~StripMapping()
    {
        WorldCoords::SetViewport(viewLeft_, viewRight_, viewTop_, viewBottom_);
        WorldCoords::SetWorldWindow(worldLeft_, worldRight_, worldBottom_, worldTop_);
    }
    StripMapping(const StripMapping&) = delete;
    StripMapping& operator=(const StripMapping&) = delete;

private:
    std::int32_t viewLeft_, viewRight_, viewTop_, viewBottom_;
    double worldLeft_, worldRight_, worldBottom_, worldTop_;
};

double IntoLap(double time)
{
    return time - PeriodsAcross * std::floor(time / PeriodsAcross);
}

double LapOf(double time)
{
    return std::floor(time / PeriodsAcross);
}

struct CurvePoint {
    bool Started = false;
    double Lap = 0;
    std::int32_t X = 0;
    std::int32_t Y = 0;
};
CurvePoint LastCurvePoint;

}  // namespace

OminusCRows OminusCStripRows()
{
    // Below the fullest panel, so that the strip stays where it is whatever lines the panel shows.
    const std::int32_t panelBottom = StatusPanelTop() + StatusPanelCapacity * CellHeight;
    OminusCRows rows;
    rows.Caption = panelBottom + CellHeight + CellHeight / 2;
    rows.Top = rows.Caption + CellHeight / 2;
    // Clear of the first of the three key lines, whose text reaches up to 3 cells above the bottom.
    rows.Bottom = MaxY() - 3 * CellHeight - CellHeight / 2;
    return rows;
}

namespace {

bool StripFits(const OminusCRows& rows)
{
    return rows.Bottom > rows.Top + 2;
}

}  // namespace

void DrawEmptyOminusCStrip()
{
    EraseOminusCStrip();
    const OminusCRows rows = OminusCStripRows();
    if (!StripFits(rows)) return;
    const std::int32_t symbol = 2 * CellWidth;
    SetFill(255, Yellow, Yellow);
    FillBar(symbol - 1, rows.Caption - CellHeight / 2 - 1, 3, 3);
    std::string caption = " O-C of each primary eclipse (observed minus computed time of minimum)";
    TextOutXY(3 * CellWidth, rows.Caption, caption, White);
    std::int32_t x = 3 * CellWidth + (static_cast<std::int32_t>(caption.size()) + 2) * CellWidth;
    TextOutXY(x, rows.Caption, " ____", DarkGray);
    x += 5 * CellWidth;
    caption = " the model's light-travel time;  full height \xB1" "0.2 periods";
    TextOutXY(x, rows.Caption, caption, White);

    // The zero line, dotted so that the model's curve stays apart from it.
    const std::int32_t zero = OminusCRow(0);
    for (std::int32_t column = 0; column <= MaxX(); column += 2) PutPixel(column, zero, Blue);
    BreakModelCurve();
}

void EraseOminusCStrip()
{
    const OminusCRows rows = OminusCStripRows();
    if (!StripFits(rows)) return;
    SetFill(255, Black, Black);
    FillBar(0, rows.Caption - CellHeight, MaxX() + 1, rows.Bottom + 3 - (rows.Caption - CellHeight));
}

std::int32_t OminusCColumn(double time)
{
    const StripMapping mapping(OminusCStripRows());
    return WorldCoords::WorldToScreenX(LapAbscissa(IntoLap(time)));
}

std::int32_t OminusCRow(double ominusC)
{
    const StripMapping mapping(OminusCStripRows());
    return WorldCoords::WorldToScreenY(ominusC);
}

namespace {

struct Pixel {
    std::int32_t X;
    std::int32_t Y;
};

Pixel PixelOf(double time, double ominusC)
{
    return {OminusCColumn(time), OminusCRow(ominusC)};
}

}  // namespace

void PlotOminusCDot(double time, double ominusC)
{
    if (!(std::fabs(ominusC) <= OminusCHalfRange) || !StripFits(OminusCStripRows())) return;
    const Pixel dot = PixelOf(time, ominusC);
    SetFill(255, Yellow, Yellow);
    FillBar(dot.X - 1, dot.Y - 1, 3, 3);
}

void ExtendModelCurve(double time, double value)
{
    const double lap = LapOf(time);
    if (!(std::fabs(value) <= OminusCHalfRange) || !StripFits(OminusCStripRows())) {
        BreakModelCurve();
        return;
    }
    const Pixel point = PixelOf(time, value);
    if (LastCurvePoint.Started && LastCurvePoint.Lap == lap) {
        if (point.X == LastCurvePoint.X && point.Y == LastCurvePoint.Y) return;
        DrawLine(LastCurvePoint.X, LastCurvePoint.Y, point.X, point.Y, DarkGray);
    }
    LastCurvePoint = {true, lap, point.X, point.Y};
}

void BreakModelCurve()
{
    LastCurvePoint.Started = false;
}

}  // namespace Simulation
