#pragma once
// The O-C diagram: a strip of its own in the lower half of the screen, between the status panel (as
// many lines as it can hold) and the three key lines at the bottom. Each timed minimum is a dot at its time
// of minimum and its O-C (observed minus computed time): a filled yellow one for Min I, an open light cyan
// one for Min II; the model's light-travel time runs through the dots as a thin light green line, drawn
// over them. The time axis is the red curve's: 100 periods across the screen's width, starting again at
// the left edge every 100 periods and drawn over the old trace. The strip's height shows the scale
// written at its right edge ("±" "0.06 P": periods of O-C from the zero line to the top and the bottom).

#include "model/EclipseTimer.h"

#include <cstdint>
#include <string>

namespace Simulation {

// The scale: periods of O-C from the zero line to the top or the bottom of the strip. The rows of values
// and the next drawing of the strip follow it at once; what is on the screen is drawn anew by the caller.
double OminusCScale();
void SetOminusCScale(double halfRange);
// The scale of a strip that shows values up to `reach` from its zero line: a tenth more than reach,
// rounded up to 1, 1.2, 1.5, 2, 2.5, 3, 4, 5, 6 or 8 times a power of ten (0.05 gives 0.06).
double OminusCScaleFor(double reach);
// The scale as written at the strip's edge.
std::string OminusCScaleText();

struct OminusCRows {
    std::int32_t Caption = 0;  // the caption's baseline (its lower edge)
    std::int32_t Top = 0;      // first row of the diagram, O-C = +OminusCScale()
    std::int32_t Bottom = 0;   // last row of the diagram, O-C = -OminusCScale()
};
// Follows the screen size and the character cell of the current font. Nothing is drawn when the screen
// is too small to leave room for the strip.
OminusCRows OminusCStripRows();

// Blanks the strip, then writes its caption with the key to the dots (which star is behind at Min I) and
// the scale, and draws the zero line. The model's curve starts anew.
void DrawEmptyOminusCStrip(bool star1BehindIsMinI);
// Paints the strip black, caption and all.
void EraseOminusCStrip();

// The screen column of a time (periods since the set-up) on the shared time axis.
std::int32_t OminusCColumn(double time);
// The screen row of an O-C value; rows outside Top..Bottom for values beyond the range.
std::int32_t OminusCRow(double ominusC);

// The dots' size in pixels: odd, 3 up to a screen 1199 pixels wide, and growing with the screen's width.
std::int32_t OminusCDotSize();
std::int32_t OminusCDotRadius();  // OminusCDotSize() / 2
// Periods of time per column of the strip.
double OminusCPeriodsPerColumn();

// The dot of a minimum of this type; nothing when the value lies beyond the strip.
void PlotOminusCDot(double time, double ominusC, Model::MinimumType type);
// Extends the model's curve to this point. The curve starts anew after DrawEmptyOminusCStrip,
// BreakModelCurve, FinishModelCurve and at every new lap of the time axis; stretches beyond the strip are
// left out.
void ExtendModelCurve(double time, double value);
// Ends the curve at its last point, which is painted too.
void FinishModelCurve();
// Forgets the curve's last point without painting it: for a strip that has just been cleared.
void BreakModelCurve();

}  // namespace Simulation
