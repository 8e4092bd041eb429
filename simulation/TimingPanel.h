#pragma once
// The timing mode's lines in the lower half of the screen, below the plot captions: what the mode does,
// the amplitude, and how the timing goes.

#include <cstdint>
#include <string>
#include <vector>

namespace Simulation {

// The most lines the timing mode shows.
constexpr std::size_t TimingPanelLineCount = 2;

// Writes one line (0 .. TimingPanelLineCount - 1) over the whole width of its row, so that a shorter line
// leaves nothing of a longer one behind.
void ShowTimingPanelLine(std::size_t line, const std::string& text);
// Paints the timing mode's rows black.
void EraseTimingPanelLines();
// The last row of the panel area; what lies below it is free for the O-C strip.
std::int32_t TimingPanelBottomRow();

}  // namespace Simulation
