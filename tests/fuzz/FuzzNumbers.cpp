// The number parsers as the questions use them: a real answer with its commas read as points, and an
// integer answer, each checked against the C library's own readers (strtod, strtoll) in the C locale,
// value for value, bit for bit, and error position for error position.
//
// The grammar the parsers take (blanks around the number, a sign, digits with at most one point and at
// least one digit, an exponent; integers also in hexadecimal after "$", "x" or "0x") is checked by a
// reading of its own below; the numbers themselves by the C library.
#include "FuzzInput.h"
#include "GraphKernel.h"
#include "WorldCoords.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using Fuzzing::Fail;

bool Digit(char c, int base)
{
    if (c >= '0' && c <= '9') return true;
    return base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}

std::string Shown(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17g (%a)", value, value);
    return text;
}

// ---- Reals ---------------------------------------------------------------------------------------------

// What ParseReal must give for the text: the error position, and the value when that is 0.
struct Expected {
    std::int32_t errorPos = 0;
    double value = 0;
};

// The length of the text without its trailing blanks, which are no part of the number.
std::size_t WithoutTrailingBlanks(const std::string& text)
{
    std::size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ') --n;
    return n;
}

Expected ExpectedReal(const std::string& text)
{
    const std::size_t n = WithoutTrailingBlanks(text);
    std::size_t i = 0;
    while (i < n && text[i] == ' ') ++i;
    const std::size_t numberStart = i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    if (i == n) return {static_cast<std::int32_t>(n + 1)};
    std::size_t digits = 0;
    while (i < n && Digit(text[i], 10)) ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && Digit(text[i], 10)) ++i, ++digits;
    }
    // A point needs a digit beside it.
    if (digits == 0) return {static_cast<std::int32_t>(i + 1)};
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        if (i == n) return {static_cast<std::int32_t>(n + 1)};
        if (!Digit(text[i], 10)) return {static_cast<std::int32_t>(i + 1)};
        while (i < n && Digit(text[i], 10)) ++i;
    }
    if (i < n) return {static_cast<std::int32_t>(i + 1)};

    errno = 0;
    char* end = nullptr;
    const std::string number = text.substr(numberStart, n - numberStart);
    const double value = std::strtod(number.c_str(), &end);
    if (end != number.c_str() + number.size()) Fail("strtod stopped early on a text of the grammar", text);
    // Beyond the range of a double: an error at the last character. Below it: the zero or the small
    // number strtod gives.
    if (errno == ERANGE && std::isinf(value)) return {static_cast<std::int32_t>(n)};
    return {0, value};
}

void CheckReal(const std::string& answer)
{
    const std::string text = WorldCoords::RealNumberText(answer);
    double value = 1;
    std::int32_t errorPos = -1;
    GraphKernel::ParseReal(text, value, errorPos);
    const Expected expected = ExpectedReal(text);
    if (errorPos != expected.errorPos) {
        Fail("ParseReal gives error position " + std::to_string(errorPos) + ", expected " +
                 std::to_string(expected.errorPos),
             answer);
    }
    if (errorPos == 0 && std::memcmp(&value, &expected.value, sizeof value) != 0)
        Fail("ParseReal gives " + Shown(value) + ", strtod " + Shown(expected.value), answer);
}

// ---- Integers ------------------------------------------------------------------------------------------

void CheckInteger(const std::string& text)
{
    const std::size_t n = WithoutTrailingBlanks(text);
    std::size_t i = 0;
    while (i < n && text[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int base = 10;
    if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    const std::size_t runStart = i;
    while (i < n && Digit(text[i], base)) ++i;
    const std::size_t runEnd = i;

    std::int32_t expectedPos = 0;
    std::int64_t expectedValue = 0;
    if (runStart == n) {
        expectedPos = static_cast<std::int32_t>(n + 1);
    } else {
        // The digit at which the number leaves the 32-bit range, if one does: leading zeros change nothing,
        // and a dozen digits after them are beyond the range in either base.
        const std::int64_t limit = negative ? std::int64_t{2147483648} : std::int64_t{2147483647};
        std::size_t firstSignificant = runStart;
        while (firstSignificant < runEnd && text[firstSignificant] == '0') ++firstSignificant;
        std::size_t leaving = std::string::npos;
        for (std::size_t end = firstSignificant + 1; end <= runEnd && end <= firstSignificant + 12; ++end) {
            errno = 0;
            const long long prefix = std::strtoll(text.substr(firstSignificant, end - firstSignificant).c_str(), nullptr, base);
            if (errno == ERANGE || prefix > limit) {
                leaving = end - 1;
                break;
            }
        }
        if (leaving != std::string::npos) {
            expectedPos = static_cast<std::int32_t>(leaving + 1);
        } else if (runEnd < n) {
            expectedPos = static_cast<std::int32_t>(runEnd + 1);
        } else {
            errno = 0;
            const long long magnitude = std::strtoll(text.substr(runStart).c_str(), nullptr, base);
            if (errno != 0) Fail("strtoll refused a digit run within the range", text);
            expectedValue = negative ? -magnitude : magnitude;
        }
    }

    std::int32_t value = 1;
    std::int32_t errorPos = -1;
    GraphKernel::ParseInteger(text, value, errorPos);
    if (errorPos != expectedPos) {
        Fail("ParseInteger gives error position " + std::to_string(errorPos) + ", expected " +
                 std::to_string(expectedPos),
             text);
    }
    if (errorPos == 0 && value != expectedValue)
        Fail("ParseInteger gives " + std::to_string(value) + ", strtoll " + std::to_string(expectedValue), text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The C library reads numbers with the user's decimal mark otherwise; ours never does.
    static const bool cLocale = std::setlocale(LC_ALL, "C") != nullptr;
    (void)cLocale;
    const std::string text = Fuzzing::Text(data, size);
    CheckReal(text);
    CheckInteger(text);
    return 0;
}
