#include "CodePage.h"

#include "Windows1252.h"

#include <QList>

#include <climits>
#include <cwchar>
#include <string>

namespace Platform {

using Windows1252::ByteOf;
using Windows1252::CharOf;

QString FromWindows1252(const std::string& bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (char c : bytes) text.append(QChar(CharOf(static_cast<unsigned char>(c))));
    return text;
}

bool IsControlCharacter(char byte)
{
    const char16_t u = CharOf(static_cast<unsigned char>(byte));
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

std::string ToWindows1252(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    // By code point: a character beyond the 16-bit range is one '?', not one for each half of its pair.
    for (const char32_t u : text.toUcs4()) bytes.push_back(ByteOf(u));
    return bytes;
}

bool InWindows1252(const QString& text)
{
    for (const char32_t u : text.toUcs4())
        if (ByteOf(u) == '?' && u != U'?') return false;
    return true;
}

// The C library's wide characters are Unicode code points in every locale (__STDC_ISO_10646__).
QString FromLocale(std::string_view text)
{
    std::u32string points;
    points.reserve(text.size());
    std::mbstate_t state{};
    std::size_t at = 0;
    while (at < text.size()) {
        wchar_t wide = 0;
        const std::size_t n = std::mbrtowc(&wide, text.data() + at, text.size() - at, &state);
        if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2)) {
            // Not a character of the encoding, or cut off at the end: one replacement for the byte, and on.
            points.push_back(U'\uFFFD');
            state = std::mbstate_t{};
            ++at;
            continue;
        }
        points.push_back(static_cast<char32_t>(wide));
        at += n == 0 ? 1 : n;
    }
    return QString::fromUcs4(points.data(), static_cast<qsizetype>(points.size()));
}

std::string ToLocale(const QString& text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    std::mbstate_t state{};
    char buffer[MB_LEN_MAX];
    for (const char32_t u : text.toUcs4()) {
        const std::size_t n = std::wcrtomb(buffer, static_cast<wchar_t>(u), &state);
        if (n == static_cast<std::size_t>(-1)) {
            out.push_back('?');
            state = std::mbstate_t{};
        } else {
            out.append(buffer, n);
        }
    }
    return out;
}

std::string Windows1252FromLocale(std::string_view text)
{
    return ToWindows1252(FromLocale(text));
}

std::string LocaleFromWindows1252(std::string_view text)
{
    return ToLocale(FromWindows1252(std::string(text)));
}

}  // namespace Platform
