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
    const TextBox box = PlaceText(x, y, text, TextAlignH, TextAlignV);
    canvas->font.Color = Palette[colour];
    canvas->TextOut(box.Left, box.Top, text);
    canvas->brush.Color = brushColour;
    canvas->brush.Style = brushStyle;
}

TextBox PlaceText(std::int32_t x, std::int32_t y, const std::string& text, std::uint8_t alignH, std::uint8_t alignV)
{
    Platform::Canvas* canvas = DrawingCanvas;
    if (canvas == nullptr) return {};
    const std::int64_t w = canvas->TextWidth(text);
    const std::int64_t h = canvas->TextHeight(text);
    TextBox box;
    box.Left = x;
    if (alignH == 1) box.Left = x - w / 2;
    else if (alignH >= 2) box.Left = x - w;
    box.Top = y - h;
    if (alignV == 1) box.Top = y - h / 2;
    else if (alignV >= 2) box.Top = y;
    box.Right = box.Left + w;
    box.Bottom = box.Top + h;
    return box;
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
