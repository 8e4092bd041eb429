#include "LowerHalf.h"

#include "GraphKernel.h"
#include "LegendLines.h"
#include "OminusCStrip.h"
#include "StatusPanel.h"
#include "TextRows.h"

namespace Simulation {

using namespace GraphKernel;

namespace {

LowerHalfRows Layout;
bool LaidOut = false;

// Continuation rows of a key line start under its first item's text.
constexpr std::size_t KeyLineIndent = 3;

// The key lines broken to the screen's width, top to bottom.
std::vector<std::string> KeyRows()
{
    std::vector<std::string> rows;
    for (const std::string& line : KeyLineTexts())
        for (std::string& row : BreakAfterItems(line, WidthFrom(0), KeyLineIndent)) rows.push_back(std::move(row));
    return rows;
}

// The rows as far as they follow from the screen and the current font alone.
LowerHalfRows RowsFromScreen(std::size_t keyRows)
{
    LowerHalfRows rows;
    rows.LegendsBottom = MaxY() / 2 + 3 * CellHeight;
    // The last key line's lower edge lies on row MaxY, as the design has it.
    rows.KeyLinesTop = MaxY() - static_cast<std::int32_t>(keyRows) * CellHeight;
    rows.TextSize = DrawingCanvas != nullptr ? DrawingCanvas->font.Size : 12;
    rows.RowHeight = std::max(CellHeight, 1);
    return rows;
}

}  // namespace

std::vector<std::string> KeyLineTexts()
{
    return {
        " \"p\": pause, \"t\": timing mode on/off, \"-\"/\"+\": halve/double A, \"d\": data (CSV, XLSX), "
        "\"v\": video for slides on/off, \"r\": its pace",
        " \"e\": single step on/off, CursorRight/Left: faster/slower, CursorUp/Down: angle of inclination",
        " \"l\": clear the plot of brightness, \"s\": storage of the image, \"f\": pictures for a movie on/off, "
        "\"Esc\": new input",
        " \"Strg C\": termination of the program",
    };
}

void LayOutLowerHalf()
{
    const std::vector<std::string> keys = KeyRows();
    Layout = RowsFromScreen(keys.size());
    LaidOut = true;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto fromBottom = static_cast<std::int32_t>(keys.size() - 1 - i);
        WriteLegendLine(0, MaxY() - fromBottom * CellHeight, keys[i], LightRed);
    }

    // The largest panel font with which the fullest panel and a strip of three rows fit.
    const std::int32_t room = Layout.KeyLinesTop - Layout.LegendsBottom;
    const std::int32_t strip = 3 * CellHeight;
    for (const std::int32_t size : {12, 10, 9, 8}) {
        const PanelFont font(size);
        const std::int32_t h = std::max(CellHeight, 1);
        Layout.TextSize = size;
        Layout.RowHeight = h;
        // An empty row above the panel; half a row above the caption, below it and below the strip.
        const std::int32_t rows = 1 + StatusPanelRowsAtMost() + OminusCCaptionRows();
        if (rows * h + 3 * (h / 2) + strip <= room) break;
    }
}

const LowerHalfRows& LowerHalf()
{
    if (!LaidOut) {
        static LowerHalfRows fromScreen;
        fromScreen = RowsFromScreen(KeyRows().size());
        return fromScreen;
    }
    return Layout;
}

std::vector<ShownText> LowerHalfTexts()
{
    std::vector<ShownText> texts;
    for (const LegendLine& line : KeptLegendLines())
        texts.push_back({line.Text, line.Left, line.Top, line.Right, line.Bottom});
    for (ShownText& text : StatusPanelTexts()) texts.push_back(std::move(text));
    for (ShownText& text : OminusCCaptionTexts()) texts.push_back(std::move(text));
    return texts;
}

PanelFont::PanelFont() : PanelFont(LowerHalf().TextSize) {}

PanelFont::PanelFont(std::int32_t size)
{
    Platform::Canvas* canvas = DrawingCanvas;
    if (canvas == nullptr) return;
    const Platform::Font& font = canvas->font;
    if (font.Name == "Courier" && font.Size == size && font.PixelHeight == 0 && !font.Bold) return;
    saved_ = font;
    cellWidth_ = CellWidth;
    cellHeight_ = CellHeight;
    changed_ = true;
    SetFont("Courier", size, 0);
}

PanelFont::~PanelFont()
{
    if (!changed_ || DrawingCanvas == nullptr) return;
    // The font as it was, pixel height and colour included, and the cell measured in it.
    const Platform::TColor colour = DrawingCanvas->font.Color;
    DrawingCanvas->font = saved_;
    DrawingCanvas->font.Color = colour;
    CellWidth = cellWidth_;
    CellHeight = cellHeight_;
}

}  // namespace Simulation
