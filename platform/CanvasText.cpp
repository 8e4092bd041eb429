// The canvas's text operations: the one place where Qt's painter touches the surface.
#include "Canvas.h"
#include "CodePage.h"
#include "FontMap.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace Platform {

const QFont& Canvas::QtFont()
{
    // Only name, size and style shape the glyphs; the colour is applied when drawing.
    Font shape = font;
    shape.Color = 0;
    if (!cachedFont_ || !(shape == cachedFontSpec_)) {
        cachedFontSpec_ = shape;
        cachedFont_ = std::make_unique<QFont>(MakeQtFont(shape, textScale_));
        cachedMetrics_ = std::make_unique<QFontMetrics>(*cachedFont_, &image_);
    }
    return *cachedFont_;
}

void Canvas::SetTextScale(double scale)
{
    if (!(scale > 0) || scale == textScale_) return;
    textScale_ = scale;
    cachedFont_.reset();
}

const QFontMetrics& Canvas::Metrics()
{
    QtFont();
    return *cachedMetrics_;
}

int Canvas::TextWidth(const std::string& text)
{
    return Metrics().horizontalAdvance(FromWindows1252(text));
}

int Canvas::TextHeight(const std::string& /*text*/)
{
    // Like the original system's, the height is that of the font, whatever the characters.
    return Metrics().height();
}

void Canvas::TextOut(std::int64_t x, std::int64_t y, const std::string& text)
{
    const QString unicode = FromWindows1252(text);
    const QFontMetrics& metrics = Metrics();
    const std::int64_t w = metrics.horizontalAdvance(unicode);
    const std::int64_t h = metrics.height();
    // Glyphs are not cut at the text's box: accents over capitals and some overhangs reach beyond it.
    const QRect glyphs = metrics.boundingRect(unicode);
    const PixelRect inked{std::min<std::int64_t>(x, x + glyphs.left()),
                          std::min<std::int64_t>(y, y + metrics.ascent() + glyphs.top()),
                          std::max<std::int64_t>(x + w, x + glyphs.right() + 1),
                          std::max<std::int64_t>(y + h, y + metrics.ascent() + glyphs.bottom() + 1)};
    const PixelRect visible = Clip(inked);
    if (visible.IsEmpty()) return;
    const PixelRect background = Clip({x, y, x + w, y + h});
    if (brush.Style == BrushStyle::Solid && !background.IsEmpty()) {
        const std::uint32_t word = ToSurfaceWord(brush.Color);
        for (std::int64_t row = background.Top; row < background.Bottom; ++row)
            FillSpan(row, background.Left, background.Right, word);
    }
    {
        QPainter painter(&image_);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(QtFont());
        painter.setPen(QColor::fromRgb(ToSurfaceWord(font.Color)));
        // The inked area reaches the surface, so its corner lies within a text's extent of it and fits an int.
        painter.drawText(QPoint(int(x), int(y) + metrics.ascent()), unicode);
    }
    MarkChanged(visible);
}

}  // namespace Platform
