#include "CodePage.h"

#include <array>

namespace Platform {

namespace {

// 0x80..0x9F differ from Latin-1; 0 marks the five bytes the code page leaves undefined,
// which are shown as the control characters of the same value.
constexpr std::array<char16_t, 32> HighControlRange = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t CharOf(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F && HighControlRange[byte - 0x80] != 0) return HighControlRange[byte - 0x80];
    return byte;
}

}  // namespace

QString FromWindows1252(const std::string& bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (char c : bytes) text.append(QChar(CharOf(static_cast<unsigned char>(c))));
    return text;
}

std::string ToWindows1252(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        char out = '?';
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out = static_cast<char>(u);
        } else {
            for (std::size_t i = 0; i < HighControlRange.size(); ++i) {
                const char16_t mapped = HighControlRange[i] != 0 ? HighControlRange[i] : char16_t(0x80 + i);
                if (mapped == u) {
                    out = static_cast<char>(0x80 + i);
                    break;
                }
            }
        }
        bytes.push_back(out);
    }
    return bytes;
}

}  // namespace Platform
