#include "TimingPanel.h"

#include "GraphKernel.h"

namespace Simulation {

using namespace GraphKernel;

namespace {

// Below the plot captions, one blank line apart; room is left for a panel of eight lines.
constexpr std::int32_t FirstLine = 5;
constexpr std::int32_t LinesReserved = 8;

std::int32_t LineBottom(std::size_t line)
{
    return MaxY() / 2 + (FirstLine + static_cast<std::int32_t>(line)) * CellHeight;
}

void BlankRow(std::size_t line)
{
    SetFill(255, Black, Black);
    FillBar(0, LineBottom(line) - CellHeight, MaxX() + 1, CellHeight + 1);
}

}  // namespace

void ShowTimingPanelLine(std::size_t line, const std::string& text)
{
    if (line >= TimingPanelLineCount) return;
    BlankRow(line);
    TextOutXY(0, LineBottom(line), text, White);
}

void EraseTimingPanelLines()
{
    for (std::size_t i = 0; i < TimingPanelLineCount; ++i) BlankRow(i);
}

std::int32_t TimingPanelBottomRow()
{
    return MaxY() / 2 + (FirstLine + LinesReserved) * CellHeight;
}

}  // namespace Simulation
