// GraphKernel's conversions between numbers and text: the w.d format code and the two parsers with
// their 1-based error positions. The digits come from NumberText (std::to_chars) and the parsers use
// std::from_chars and our own character tests, so that neither the locale nor the C library's idea of
// blanks and digits takes part.
#include "GraphKernel.h"

#include "NumberText.h"

#include "Rounding.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace GraphKernel {

namespace {

// A counted string holds at most 255 characters: a wider field could not be stored, and a format code
// such as 1e9 would otherwise ask for a gigabyte of blanks.
constexpr std::int64_t MaxFieldWidth = 255;

// Significant digits beyond this many cannot change the nearest double; all that matters of them is
// that the value lies above the cut, which a last kept digit of 1 preserves.
constexpr std::size_t MaxSignificantDigits = 800;

// A decimal exponent of this size already puts every possible text far outside the double range;
// saturating there keeps the arithmetic on it exact whatever the length of the digit run.
constexpr std::int64_t ExponentSaturation = 1'000'000'000'000LL;

std::int32_t PositionOf(std::size_t index)
{
    // index is 0-based; positions are 1-based and must fit the caller's 32-bit variable.
    const std::size_t position = index + 1;
    return position > std::size_t{std::numeric_limits<std::int32_t>::max()}
               ? std::numeric_limits<std::int32_t>::max()
               : static_cast<std::int32_t>(position);
}

bool IsDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The value of c as a digit of the base (10 or 16), or -1.
int DigitValue(char c, int base)
{
    if (IsDecimalDigit(c)) return c - '0';
    if (base == 16) {
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    }
    return -1;
}

// The length of the text without the blanks at its end: the part a number is read from.
std::size_t WithoutTrailingBlanks(const std::string& text)
{
    std::size_t length = text.size();
    while (length > 0 && text[length - 1] == ' ') --length;
    return length;
}

// Leading blanks, then an optional sign, within the first `length` characters. False when they end there,
// before any number.
bool ReadBlanksAndSign(const std::string& text, std::size_t length, std::size_t& i, bool& negative)
{
    while (i < length && text[i] == ' ') ++i;
    negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    return i < length;
}

std::string RightAligned(std::string digits, std::int64_t width)
{
    width = std::min(width, MaxFieldWidth);
    if (width > static_cast<std::int64_t>(digits.size())) {
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
    }
    return digits;
}

}  // namespace

std::string FormatReal(double value, double code)
{
    // w is the code truncated towards zero, d its first decimal: both from a finite code only.
    const double whole = std::isfinite(code) ? std::trunc(code) : 0.0;
    const double decimalsReal = std::isfinite(code) ? Rounding::RoundHalfEven((code - whole) * 10) : 0.0;
    // |code - whole| < 1, so d lies within -10..10.
    const int decimals = static_cast<int>(decimalsReal);
    const std::int64_t width = static_cast<std::int64_t>(std::clamp(whole, -double(MaxFieldWidth), double(MaxFieldWidth)));

    // Infinities and NaN have no digits; to_chars writes them as "inf", "-inf" and "nan", aligned like numbers.
    if (decimals < 1) return RightAligned(NumberText::Fixed(Rounding::RoundHalfEven(value), 0), width);
    return RightAligned(NumberText::Fixed(value, decimals), width + decimals + 2);
}

NumberReading ParseIntegerReading(const std::string& text, std::int32_t& value, std::int32_t& errorPos)
{
    value = 0;
    // Blanks after the number are no part of it, as the blanks before it are not.
    const std::size_t length = WithoutTrailingBlanks(text);
    std::size_t i = 0;
    bool negative = false;
    if (!ReadBlanksAndSign(text, length, i, negative)) {
        errorPos = PositionOf(length);
        return NumberReading::NoNumber;
    }

    int base = 10;
    if (text[i] == '$' || text[i] == 'x' || text[i] == 'X') {
        base = 16;
        ++i;
    } else if (text[i] == '0' && i + 1 < length && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i == length) {
        errorPos = PositionOf(length);
        return NumberReading::NoNumber;
    }

    // The magnitude is checked against the range after every digit, so it never wraps, and a
    // hexadecimal 80000000 and above is refused like any other value beyond 2147483647.
    const std::int64_t limit = negative ? std::int64_t{2147483648} : std::int64_t{2147483647};
    std::int64_t magnitude = 0;
    for (; i < length; ++i) {
        const int digit = DigitValue(text[i], base);
        if (digit < 0) break;
        magnitude = magnitude * base + digit;
        if (magnitude > limit) {
            errorPos = PositionOf(i);
            // Beyond the range only if the rest is digits too: otherwise the text is no number at all.
            std::size_t rest = i;
            while (rest < length && DigitValue(text[rest], base) >= 0) ++rest;
            if (rest < length) return NumberReading::NoNumber;
            value = negative ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
            return NumberReading::OutOfRange;
        }
    }
    if (i < length) {
        errorPos = PositionOf(i);
        return NumberReading::NoNumber;
    }
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    errorPos = 0;
    return NumberReading::Number;
}

void ParseInteger(const std::string& text, std::int32_t& value, std::int32_t& errorPos)
{
    ParseIntegerReading(text, value, errorPos);
}

NumberReading ParseRealReading(const std::string& text, double& value, std::int32_t& errorPos)
{
    value = 0;
    const std::size_t length = WithoutTrailingBlanks(text);
    std::size_t i = 0;
    bool negative = false;
    if (!ReadBlanksAndSign(text, length, i, negative)) {
        errorPos = PositionOf(length);
        return NumberReading::NoNumber;
    }

    const std::size_t integerStart = i;
    while (i < length && IsDecimalDigit(text[i])) ++i;
    const std::size_t integerEnd = i;
    std::size_t fractionStart = i;
    std::size_t fractionEnd = i;
    if (i < length && text[i] == '.') {
        ++i;
        fractionStart = i;
        while (i < length && IsDecimalDigit(text[i])) ++i;
        fractionEnd = i;
    }
    // Digits before or after the point: a lone point is no number, and "." is not the way to write 0.
    if (integerEnd == integerStart && fractionEnd == fractionStart) {
        errorPos = PositionOf(i);
        return NumberReading::NoNumber;
    }

    std::int64_t exponent = 0;
    if (i < length && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool exponentNegative = false;
        if (i < length && (text[i] == '+' || text[i] == '-')) {
            exponentNegative = text[i] == '-';
            ++i;
        }
        if (i == length) {
            errorPos = PositionOf(length);
            return NumberReading::NoNumber;
        }
        if (!IsDecimalDigit(text[i])) {
            errorPos = PositionOf(i);
            return NumberReading::NoNumber;
        }
        for (; i < length && IsDecimalDigit(text[i]); ++i) {
            exponent = std::min(exponent * 10 + (text[i] - '0'), ExponentSaturation);
        }
        if (exponentNegative) exponent = -exponent;
    }
    if (i < length) {
        errorPos = PositionOf(i);
        return NumberReading::NoNumber;
    }

    // Beyond the double range: the error lies at the number's last character, since the text has been read
    // to its end before the range is known; value is the infinity on the number's side.
    const auto outOfRange = [&] {
        errorPos = PositionOf(length - 1);
        value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return NumberReading::OutOfRange;
    };

    // The value is 0.<significant digits> x 10^scale. Reading it that way, rather than handing the text
    // on, lets the range be judged from scale alone, whatever the number of leading or trailing zeros.
    std::string digits;
    digits.append(text, integerStart, integerEnd - integerStart);
    digits.append(text, fractionStart, fractionEnd - fractionStart);
    // A zero keeps its sign, as the C library's reading gives it ("-0" is -0.0).
    const double zero = negative ? -0.0 : 0.0;
    const std::size_t firstSignificant = digits.find_first_not_of('0');
    if (firstSignificant == std::string::npos) {
        value = zero;
        errorPos = 0;
        return NumberReading::Number;
    }
    digits.erase(0, firstSignificant);
    digits.erase(digits.find_last_not_of('0') + 1);
    const std::int64_t scale = static_cast<std::int64_t>(integerEnd - integerStart) -
                               static_cast<std::int64_t>(firstSignificant) + exponent;

    // Below 10^-324 every value rounds to zero, which is a valid (if small) reading; at 10^309 and
    // above it cannot be held, which is an error rather than an infinity.
    if (scale > 309) return outOfRange();
    if (scale < -324) {
        value = zero;
        errorPos = 0;
        return NumberReading::Number;
    }
    if (digits.size() > MaxSignificantDigits) {
        digits.resize(MaxSignificantDigits);
        digits.back() = '1';
    }
    const std::string normalised = (negative ? "-0." : "0.") + digits + "e" + std::to_string(scale);
    double result = 0;
    const std::from_chars_result read =
        std::from_chars(normalised.data(), normalised.data() + normalised.size(), result);
    if (read.ec == std::errc::result_out_of_range) {
        // from_chars leaves result alone both when the value overflows and when it underflows to zero.
        if (scale > 0) return outOfRange();
        result = zero;
    }
    if (!std::isfinite(result)) return outOfRange();
    value = result;
    errorPos = 0;
    return NumberReading::Number;
}

void ParseReal(const std::string& text, double& value, std::int32_t& errorPos)
{
    // A caller of the plain reading decides by errorPos alone; the value after an error means nothing.
    if (ParseRealReading(text, value, errorPos) != NumberReading::Number) value = 0;
}

}  // namespace GraphKernel
