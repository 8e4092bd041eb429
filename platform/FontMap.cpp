#include "FontMap.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform {

QString ResolveFontFamily(const std::string& name)
{
    const QString requested = QString::fromStdString(name);
    if (requested.compare(QLatin1String("Courier"), Qt::CaseInsensitive) == 0 ||
        requested.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0) {
        return QStringLiteral("Liberation Mono");
    }
    if (requested.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0) return QStringLiteral("DejaVu Sans Mono");
    if (requested.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0) {
        return QStringLiteral("Liberation Sans");
    }
    return requested;
}

int PointsToPixels(int points)
{
    const long long scaled = static_cast<long long>(points) * 96;
    return static_cast<int>((scaled + (scaled >= 0 ? 36 : -36)) / 72);
}

QFont MakeQtFont(const Font& font, double scale)
{
    QFont qfont(ResolveFontFamily(font.Name));
    const int pixels = font.PixelHeight > 0 ? font.PixelHeight : PointsToPixels(font.Size);
    const double scaled = std::clamp(std::round(pixels * scale), 1.0, double(std::numeric_limits<int>::max()));
    qfont.setPixelSize(static_cast<int>(scaled));
    qfont.setBold(font.Bold);
    qfont.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    qfont.setHintingPreference(QFont::PreferFullHinting);
    return qfont;
}

}  // namespace Platform
