// GraphKernel's text output: placed text with justification, and the text cursor.
#include "GraphKernel.h"

#include "FensterGraf.h"

namespace GraphKernel {

using FensterGraf::Palette;
using Platform::BrushStyle;

void SetTextAlign(std::uint8_t horizontal, std::uint8_t vertical)
{
    TextAlignH = horizontal;
    TextAlignV = vertical;
}

void SetTextBackground(std::int32_t colour)
{
    TextBackground = colour;
}

void TextOutXY(std::int32_t x, std::int32_t y, const std::string& text, std::int32_t colour)
{
    Platform::Canvas* canvas = DrawingCanvas;
    if (canvas == nullptr) return;
    const TColor brushColour = canvas->brush.Color;
    const BrushStyle brushStyle = canvas->brush.Style;
    if (TextBackground == -1) {
        canvas->brush.Style = BrushStyle::Clear;
    } else {
        const TColor background = Palette[TextBackground];
        if (canvas->brush.Color != background) canvas->brush.Color = background;
        canvas->brush.Style = BrushStyle::Solid;
    }
    const std::int64_t w = canvas->TextWidth(text);
    const std::int64_t h = canvas->TextHeight(text);
    canvas->font.Color = Palette[colour];
    // Justification values beyond 2 are taken as 2 (right, top).
    std::int64_t left = x;
    if (TextAlignH == 1) left = x - w / 2;
    else if (TextAlignH >= 2) left = x - w;
    std::int64_t top = y - h;
    if (TextAlignV == 1) top = y - h / 2;
    else if (TextAlignV >= 2) top = y;
    canvas->TextOut(left, top, text);
    canvas->brush.Color = brushColour;
    canvas->brush.Style = brushStyle;
}

void MeasureCharacterCell()
{
    if (DrawingCanvas == nullptr) return;
    CellWidth = DrawingCanvas->TextWidth("T");
    CellHeight = DrawingCanvas->TextHeight("T");
}

void SetFont(const std::string& name, std::int32_t size, std::int32_t bold)
{
    if (DrawingCanvas == nullptr) return;
    DrawingCanvas->font.Name = name;
    DrawingCanvas->font.Size = size;
    DrawingCanvas->font.PixelHeight = 0;
    DrawingCanvas->font.Bold = bold == 1;
    MeasureCharacterCell();
}

void SetTextCursor(std::int32_t x, std::int32_t y)
{
    CursorX = x;
    CursorY = y;
}

void WriteText(const std::string& text)
{
    if (DrawingCanvas == nullptr) return;
    const std::int32_t w = DrawingCanvas->TextWidth(text);
    if (std::int64_t{CursorX} + w > MaxX()) {
        CursorX = CellWidth;
        CursorY += CellHeight;
    }
    TextOutXY(CursorX, CursorY + CellHeight, text, Black);
    CursorX += w;
}

void WriteLine(const std::string& text)
{
    TextOutXY(CursorX, CursorY, text, Black);
    CursorX = CellWidth;
    if (CursorY < ScreenHeight) CursorY += CellHeight;
}

}  // namespace GraphKernel
