#include "OminusCStrip.h"

#include "GraphKernel.h"
#include "LowerHalf.h"
#include "StatusPanel.h"
#include "TextRows.h"
#include "WorldCoords.h"
#include "model/TimeBase.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

namespace Simulation {

using namespace GraphKernel;

namespace {

// Periods across the strip: one lap of the planet, as for the period plot.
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

// The model's curve as drawn since the strip was last emptied, one piece per line, for drawing it again
// where a disk has passed over it. Beyond this many the oldest are let go: the time axis has started
// again by then, and the newer trace lies over them.
struct CurvePiece {
    std::int32_t X0, Y0, X1, Y1;
};
std::deque<CurvePiece> CurvePieces;
constexpr std::size_t MostCurvePiecesKept = std::size_t{1} << 16;

// Where the strip was last drawn, and its caption's pieces.
OminusCRows PlacedRows;
bool Placed = false;
std::vector<ShownText> CaptionTexts;

// The caption: a dot like the strip's, what the dots are, the model's curve in its colour, and the scale.
// A no-break space (A0) keeps a symbol with the word after it.
struct CaptionPart {
    std::string Text;
    std::int32_t Colour = 0;
    bool Dot = false;  // painted as a dot the size of the strip's, in the middle of its character's box
};

std::vector<CaptionPart> CaptionParts()
{
    return {{" ", White},
            {"o", Yellow, true},
            {"\xA0O-C of each primary eclipse (observed minus computed time of minimum)", White},
            {"   ____", DarkGray},
            {"\xA0the model's light-travel time;  full height \xB1" "0.2 periods", White}};
}

// Continuation rows of the caption start under its words.
constexpr std::size_t CaptionIndent = 3;

struct CaptionText {
    std::string Text;
    std::vector<std::size_t> PartOf;  // for each character, the part it comes from
};

CaptionText JoinedCaption(const std::vector<CaptionPart>& parts)
{
    CaptionText caption;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        caption.Text += parts[i].Text;
        caption.PartOf.insert(caption.PartOf.end(), parts[i].Text.size(), i);
    }
    return caption;
}

std::vector<std::string> CaptionRows(const CaptionText& caption)
{
    return BreakAtWords(caption.Text, WidthFrom(0), CaptionIndent);
}

// Writes the caption's rows from row `top` down, each part in its colour; in the current font.
void WriteCaption(std::int32_t top)
{
    const std::vector<CaptionPart> parts = CaptionParts();
    const CaptionText caption = JoinedCaption(parts);
    const std::vector<std::string> rows = CaptionRows(caption);
    const std::int32_t h = CellHeight;
    std::size_t at = 0;  // the caption's character that the next one shown comes from
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const std::string& row = rows[k];
        std::size_t column = 0;
        if (k > 0) {
            column = std::min(CaptionIndent, row.size());
            // The blanks at the break are not shown.
            while (at < caption.Text.size() && caption.Text[at] == ' ') ++at;
        }
        const std::int32_t bottom = top + static_cast<std::int32_t>(k + 1) * h;
        while (column < row.size() && at < caption.Text.size()) {
            const std::size_t part = caption.PartOf[at];
            std::size_t length = 1;
            while (column + length < row.size() && at + length < caption.Text.size() &&
                   caption.PartOf[at + length] == part)
                ++length;
            const std::int32_t x = DrawingCanvas->TextWidth(row.substr(0, column));
            const std::string piece = row.substr(column, length);
            if (parts[part].Dot) {
                SetFill(255, parts[part].Colour, parts[part].Colour);
                FillBar(x + CellWidth / 2 - 1, bottom - h / 2 - 1, 3, 3);
            } else {
                TextOutXY(x, bottom, piece, parts[part].Colour);
            }
            CaptionTexts.push_back({piece, x, bottom - h, x + DrawingCanvas->TextWidth(piece), bottom});
            column += length;
            at += length;
        }
    }
}

bool StripFits(const OminusCRows& rows)
{
    return rows.Bottom - rows.Top >= LowerHalf().RowHeight;
}

// The zero line between the columns, dotted (every even column) so that the model's curve stays apart
// from it.
void DrawZeroLine(std::int32_t left, std::int32_t right)
{
    const std::int32_t zero = OminusCRow(0);
    for (std::int32_t column = left + (left & 1); column <= right; column += 2) PutPixel(column, zero, Blue);
}

}  // namespace

std::vector<ShownText> OminusCCaptionTexts()
{
    return CaptionTexts;
}

std::int32_t OminusCCaptionRows()
{
    if (DrawingCanvas == nullptr) return 1;
    return static_cast<std::int32_t>(CaptionRows(JoinedCaption(CaptionParts())).size());
}

OminusCRows OminusCStripRowsNow()
{
    const std::int32_t h = LowerHalf().RowHeight;
    OminusCRows rows;
    rows.CaptionTop = StatusPanelBottom() + h / 2;
    {
        const PanelFont font;
        rows.Top = rows.CaptionTop + OminusCCaptionRows() * h + h / 2;
    }
    // Half a row above the key lines.
    rows.Bottom = LowerHalf().KeyLinesTop - h / 2 - 1;
    return rows;
}

OminusCRows OminusCStripRows()
{
    return Placed ? PlacedRows : OminusCStripRowsNow();
}

void DrawEmptyOminusCStrip()
{
    const OminusCRows rows = OminusCStripRowsNow();
    PlacedRows = rows;
    Placed = true;
    // Everything between the panel and the key lines is the strip's.
    const std::int32_t h = LowerHalf().RowHeight;
    const std::int32_t from = rows.CaptionTop - h / 2;
    SetFill(255, Black, Black);
    FillBar(0, from, MaxX() + 1, LowerHalf().KeyLinesTop - from);
    CaptionTexts.clear();
    CurvePieces.clear();
    BreakModelCurve();
    if (!StripFits(rows)) return;
    {
        const PanelFont font;
        WriteCaption(rows.CaptionTop);
    }
    DrawZeroLine(0, MaxX());
}

bool RepairOminusCStrip(const DrawnDisk& erased)
{
    if (!Placed || erased.Radius <= 0) return false;
    const OminusCRows& rows = PlacedRows;
    if (!StripFits(rows)) return false;
    const std::int64_t left = std::int64_t{erased.X} - erased.Radius, right = std::int64_t{erased.X} + erased.Radius;
    const std::int64_t top = std::int64_t{erased.Y} - erased.Radius, bottom = std::int64_t{erased.Y} + erased.Radius;
    // The caption is written again whole, over the black the disk left; its pieces land where they were.
    if (top < rows.Top && bottom >= rows.CaptionTop) {
        CaptionTexts.clear();
        const PanelFont font;
        WriteCaption(rows.CaptionTop);
    }
    // The diagram with the dots' row beyond it on either side.
    if (bottom < rows.Top - 1 || top > rows.Bottom + 1) return false;
    DrawZeroLine(static_cast<std::int32_t>(std::max<std::int64_t>(left, 0)),
                 static_cast<std::int32_t>(std::min<std::int64_t>(right, MaxX())));
    for (const CurvePiece& piece : CurvePieces) {
        if (std::max(piece.X0, piece.X1) < left || std::min(piece.X0, piece.X1) > right ||
            std::max(piece.Y0, piece.Y1) < top || std::min(piece.Y0, piece.Y1) > bottom)
            continue;
        DrawLine(piece.X0, piece.Y0, piece.X1, piece.Y1, DarkGray);
    }
    return true;
}

void EraseOminusCStrip()
{
    if (!Placed) return;
    Placed = false;
    CaptionTexts.clear();
    const OminusCRows rows = PlacedRows;
    if (!StripFits(rows)) return;
    SetFill(255, Black, Black);
    // The dots reach a row beyond the diagram's last.
    FillBar(0, rows.CaptionTop, MaxX() + 1, rows.Bottom + 2 - rows.CaptionTop);
}

std::int32_t OminusCColumn(double time)
{
    const StripMapping mapping(OminusCStripRows());
    return WorldCoords::WorldToScreenX(IntoLap(time) * 2 / PeriodsAcross);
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
    const StripMapping mapping(OminusCStripRows());
    return {WorldCoords::WorldToScreenX(IntoLap(time) * 2 / PeriodsAcross), WorldCoords::WorldToScreenY(ominusC)};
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
        CurvePieces.push_back({LastCurvePoint.X, LastCurvePoint.Y, point.X, point.Y});
        if (CurvePieces.size() > MostCurvePiecesKept) CurvePieces.pop_front();
    }
    LastCurvePoint = {true, lap, point.X, point.Y};
}

void BreakModelCurve()
{
    LastCurvePoint.Started = false;
}

}  // namespace Simulation
