#pragma once
// The O-C diagram: a strip of its own in the lower half of the screen, between the status panel and the
// key lines at the bottom, under a caption in the panel's font. Each timed primary eclipse is a yellow
// dot at its time of minimum and its O-C (observed minus computed time of minimum); the model's
// light-travel time runs beside the dots as a faint grey curve. The time axis is the red curve's: 100
// periods across the screen's width, starting again at the left edge every 100 periods and drawn over the
// old trace.

#include "Simulation.h"
#include "TextRows.h"

#include <cstdint>
#include <vector>

namespace Simulation {

// Periods of O-C from the zero line to the top or the bottom of the strip.
constexpr double OminusCHalfRange = 0.2;

struct OminusCRows {
    std::int32_t CaptionTop = 0;  // the first row of the caption, half a row below the panel
    std::int32_t Top = 0;         // first row of the diagram, O-C = +OminusCHalfRange
    std::int32_t Bottom = 0;      // last row of the diagram, O-C = -OminusCHalfRange
    bool operator==(const OminusCRows&) const = default;
};
// Where the strip was last drawn (DrawEmptyOminusCStrip); before that, where it would be drawn now.
OminusCRows OminusCStripRows();
// Where the strip would be drawn now: below the panel as it stands, its caption broken to the screen's
// width. Nothing is drawn when the screen leaves the diagram less than one of the panel's rows.
OminusCRows OminusCStripRowsNow();
// The rows the caption takes in the current font.
std::int32_t OminusCCaptionRows();
// The caption's pieces as the strip last wrote them, with the rectangles they cover; none while the strip
// is not drawn.
std::vector<ShownText> OminusCCaptionTexts();

// Places the strip below the panel as it stands, blanks everything from the panel down to the key lines,
// then writes the caption and draws the zero line. The model's curve starts anew.
void DrawEmptyOminusCStrip();
// Paints the strip where it was last drawn black, caption and all.
void EraseOminusCStrip();
// After a disk's box has been painted black: the caption, the zero line and the model's curve drawn again
// where the box covered them. True when the box reached into the diagram, whose dots are then the
// caller's to plot again.
bool RepairOminusCStrip(const DrawnDisk& erased);

// The screen column of a time (periods since the set-up) on the shared time axis.
std::int32_t OminusCColumn(double time);
// The screen row of an O-C value; rows outside Top..Bottom for values beyond the range.
std::int32_t OminusCRow(double ominusC);

// A dot of 3 x 3 pixels; nothing when the value lies beyond the strip.
void PlotOminusCDot(double time, double ominusC);
// Extends the model's curve to this point. The curve starts anew after DrawEmptyOminusCStrip,
// BreakModelCurve and at every new lap of the time axis; stretches beyond the strip are left out.
void ExtendModelCurve(double time, double value);
void BreakModelCurve();

}  // namespace Simulation
