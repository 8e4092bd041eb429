#pragma once
// The O-C diagram: a strip of its own in the lower half of the screen, between the status panel (as
// many lines as it can hold) and the three key lines at the bottom. Each timed primary eclipse is a
// yellow dot at its time of minimum and its O-C (observed minus computed time); the model's light-travel
// time runs beside the dots as a faint grey curve. The time axis is the red curve's: 100 periods across
// the screen's width, starting again at the left edge every 100 periods and drawn over the old trace.

#include <cstdint>

namespace Simulation {

// Periods of O-C from the zero line to the top or the bottom of the strip.
constexpr double OminusCHalfRange = 0.2;

struct OminusCRows {
    std::int32_t Caption = 0;  // the caption's baseline (its lower edge)
    std::int32_t Top = 0;      // first row of the diagram, O-C = +OminusCHalfRange
    std::int32_t Bottom = 0;   // last row of the diagram, O-C = -OminusCHalfRange
};
// Follows the screen size and the character cell of the current font. Nothing is drawn when the screen
// is too small to leave room for the strip.
OminusCRows OminusCStripRows();

// Blanks the strip, then writes its caption and draws the zero line. The model's curve starts anew.
void DrawEmptyOminusCStrip();
// Paints the strip black, caption and all.
void EraseOminusCStrip();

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
