#include "OminusCStrip.h"

#include "GraphKernel.h"
#include "NumberText.h"
#include "SceneDrawing.h"
#include "StatusPanel.h"
#include "WorldCoords.h"
#include "model/TimeBase.h"

#include <algorithm>
#include <cmath>

namespace Simulation {

using namespace GraphKernel;

namespace {

// Periods across the strip: one lap of the planet, the period plot's time axis (LapAbscissa).
constexpr double PeriodsAcross = Model::PlanetLapPeriods;

// Periods of O-C from the zero line to the top or the bottom.
double Scale = 0.06;

// The colours of the dots and of the model's curve, all bright enough for a projector.
std::int32_t DotColour(Model::MinimumType type)
{
    return type == Model::MinimumType::Primary ? Yellow : LightCyan;
}
std::int32_t ModelCurveColour()
{
    return LightGreen;
}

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
        WorldCoords::SetWorldWindow(0, 2, -Scale, Scale);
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

// A dot of the strip's size centred on the pixel (x, y): the pixels whose centres lie within half the size
// of the dot's centre, all of them or only those outside a dot two pixels smaller.
void PaintDot(std::int32_t x, std::int32_t y, std::int32_t colour, bool open)
{
    const std::int32_t size = OminusCDotSize();
    const std::int32_t r = size / 2;
    const double outer = size * size / 4.0;
    const double inner = (size - 2) * (size - 2) / 4.0;
    for (std::int32_t dy = -r; dy <= r; ++dy) {
        for (std::int32_t dx = -r; dx <= r; ++dx) {
            const double d2 = dx * dx + dy * dy;
            if (d2 < outer && !(open && d2 < inner)) PutPixel(x + dx, y + dy, colour);
        }
    }
}

// Where the scale is written: right-aligned at the strip's right edge, its top on the strip's top row.
struct LabelBox {
    std::int32_t Left, Top, Right, Bottom;
};
LabelBox ScaleLabelBox(const OminusCRows& rows)
{
    const std::int32_t width = DrawingCanvas != nullptr ? DrawingCanvas->TextWidth(OminusCScaleText()) : 0;
    return {MaxX() - CellWidth / 2 - width, rows.Top, MaxX() - CellWidth / 2, rows.Top + CellHeight};
}

// Writes the scale over what is drawn there, leaving the text settings as they were.
void WriteScaleLabel(const OminusCRows& rows, std::int32_t background)
{
    const LabelBox box = ScaleLabelBox(rows);
    const std::int32_t saved = TextBackground;
    SetTextBackground(background);
    TextOutXY(box.Left, box.Bottom, OminusCScaleText(), White);
    SetTextBackground(saved);
}

// The scale written again when a dot or the model's curve has been drawn across it.
void KeepScaleLabel(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    const OminusCRows rows = OminusCStripRows();
    const LabelBox box = ScaleLabelBox(rows);
    if (right < box.Left || left >= box.Right || bottom < box.Top || top >= box.Bottom) return;
    WriteScaleLabel(rows, -1);
}

}  // namespace

double OminusCScale()
{
    return Scale;
}

void SetOminusCScale(double halfRange)
{
    Scale = halfRange;
}

double OminusCScaleFor(double reach)
{
    // The round values as tenths, so that each scale is one integer divided or multiplied by a power of ten,
    // which a double gives to the nearest: 0.06 is written "0.06".
    constexpr std::int32_t Tenths[] = {10, 12, 15, 20, 25, 30, 40, 50, 60, 80};
    const double wanted = 1.1 * reach;
    if (!(wanted > 0) || !std::isfinite(wanted)) return 0.2;
    int exponent = static_cast<int>(std::floor(std::log10(wanted))) - 1;
    for (;; ++exponent) {
        for (const std::int32_t tenths : Tenths) {
            const double value =
                exponent < 0 ? tenths / std::pow(10.0, -exponent) : tenths * std::pow(10.0, exponent);
            if (value >= wanted) return value;
        }
    }
}

std::string OminusCScaleText()
{
    return "\xB1" + NumberText::Shortest(Scale) + " P";
}

std::int32_t OminusCDotSize()
{
    // 3 pixels up to 1199 columns, 5 from 1200, 7 from 2000, ... about one 400th of the width.
    const std::int32_t steps = std::max<std::int32_t>(1, static_cast<std::int32_t>(std::lround((MaxX() + 1) / 800.0)));
    return 2 * steps + 1;
}

std::int32_t OminusCDotRadius()
{
    return OminusCDotSize() / 2;
}

double OminusCPeriodsPerColumn()
{
    return PeriodsAcross / std::max<std::int32_t>(MaxX(), 1);
}

void DrawEmptyOminusCStrip(bool star1BehindIsMinI)
{
    EraseOminusCStrip();
    const OminusCRows rows = OminusCStripRows();
    if (!StripFits(rows)) return;
    const std::int32_t middle = rows.Caption - CellHeight / 2;
    std::int32_t x = 2 * CellWidth;
    PaintDot(x, middle, DotColour(Model::MinimumType::Primary), false);
    std::string text = star1BehindIsMinI ? " Min I (the deeper: star 1 behind star 2)"
                                         : " Min I (the deeper: star 1 in front of star 2)";
    TextOutXY(x + CellWidth, rows.Caption, text, White);
    x += CellWidth + DrawingCanvas->TextWidth(text) + 2 * CellWidth;
    PaintDot(x, middle, DotColour(Model::MinimumType::Secondary), true);
    text = " Min II:  O-C, observed minus computed time of minimum";
    TextOutXY(x + CellWidth, rows.Caption, text, White);
    x += CellWidth + DrawingCanvas->TextWidth(text) + CellWidth;
    TextOutXY(x, rows.Caption, " ____", ModelCurveColour());
    x += 5 * CellWidth;
    TextOutXY(x, rows.Caption, " the model's light-travel time", White);

    // The zero line, dashed so that the model's curve stays apart from it.
    const std::int32_t zero = OminusCRow(0);
    for (std::int32_t column = 0; column <= MaxX(); ++column)
        if (column % 10 < 6) PutPixel(column, zero, LightGray);
    WriteScaleLabel(rows, Black);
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

void PlotOminusCDot(double time, double ominusC, Model::MinimumType type)
{
    if (!(std::fabs(ominusC) <= Scale) || !StripFits(OminusCStripRows())) return;
    const Pixel dot = PixelOf(time, ominusC);
    PaintDot(dot.X, dot.Y, DotColour(type), type == Model::MinimumType::Secondary);
    const std::int32_t r = OminusCDotRadius();
    KeepScaleLabel(dot.X - r, dot.Y - r, dot.X + r, dot.Y + r);
}

void ExtendModelCurve(double time, double value)
{
    const double lap = LapOf(time);
    if (!(std::fabs(value) <= Scale) || !StripFits(OminusCStripRows())) {
        FinishModelCurve();
        return;
    }
    const Pixel point = PixelOf(time, value);
    if (LastCurvePoint.Started && LastCurvePoint.Lap != lap) FinishModelCurve();
    if (LastCurvePoint.Started) {
        if (point.X == LastCurvePoint.X && point.Y == LastCurvePoint.Y) return;
        DrawLine(LastCurvePoint.X, LastCurvePoint.Y, point.X, point.Y, ModelCurveColour());
        KeepScaleLabel(std::min(LastCurvePoint.X, point.X), std::min(LastCurvePoint.Y, point.Y),
                       std::max(LastCurvePoint.X, point.X), std::max(LastCurvePoint.Y, point.Y));
    }
    LastCurvePoint = {true, lap, point.X, point.Y};
}

void FinishModelCurve()
{
    // A line leaves out its end point: the curve's last point is painted on its own.
    if (LastCurvePoint.Started) {
        PutPixel(LastCurvePoint.X, LastCurvePoint.Y, ModelCurveColour());
        KeepScaleLabel(LastCurvePoint.X, LastCurvePoint.Y, LastCurvePoint.X, LastCurvePoint.Y);
    }
    BreakModelCurve();
}

void BreakModelCurve()
{
    LastCurvePoint.Started = false;
}

}  // namespace Simulation
