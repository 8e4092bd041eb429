// The w.d format code and the two parsers: the documented examples, the edges of the 32-bit and double
// ranges, and texts made to trip a parser (stray signs, blanks, prefixes, bytes that are digits
// elsewhere, embedded NUL, very long runs).
#include "GraphKernel.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <locale>
#include <string>

namespace {

using GraphKernel::FormatReal;
using GraphKernel::ParseInteger;
using GraphKernel::ParseReal;
using GraphKernel::NumberReading;
using GraphKernel::ParseIntegerReading;
using GraphKernel::ParseRealReading;

struct FormatCase {
    double value;
    double code;
    std::string expected;
};

void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << "FormatReal(" << c.value << ", " << c.code << ")";
}

class FormatRealTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatRealTest, GivesTheExpectedText)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatReal(c.value, c.code), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, FormatRealTest,
    ::testing::Values(
        // w places before the point, right-aligned, never cut.
        FormatCase{5, 2, " 5"}, FormatCase{5, 3, "  5"}, FormatCase{1234, 2, "1234"},
        FormatCase{0.1, 1.3, " 0.100"}, FormatCase{-0.1, 1.3, "-0.100"}, FormatCase{123.456, 1.1, "123.5"},
        // d < 1: the integer nearest, halves to the even neighbour, on both sides of zero.
        FormatCase{2.5, 0, "2"}, FormatCase{3.5, 0, "4"}, FormatCase{-2.5, 0, "-2"}, FormatCase{-3.5, 0, "-4"},
        FormatCase{0.5, 0, "0"}, FormatCase{-0.4, 0, "0"}, FormatCase{2.6, 0, "3"},
        // Beyond the 32-bit range the digits are still all there.
        FormatCase{1e10, 0, "10000000000"}, FormatCase{-4294967296.0, 12, " -4294967296"},
        // Only the first digit after the point counts: 1.34 is 1.3, 2.06 is 2.1.
        FormatCase{2, 1.34, " 2.000"}, FormatCase{2, 2.06, "  2.0"},
        // d reaches ten when the first decimal of the code rounds up: 1.96 is w = 1, d = 10.
        FormatCase{1.0 / 3.0, 1.96, " 0.3333333333"},
        // A negative code has a negative d: the rounded integer, with no field to fill.
        FormatCase{2.6, -1.3, "3"},
        // Zero has no sign; a small negative value keeps its own.
        FormatCase{-0.0, 1.3, " 0.000"}, FormatCase{-0.0001, 1.3, "-0.000"}, FormatCase{-0.0, 0, "0"},
        // An exact half at the last decimal goes to the even neighbour, as every rounding here does.
        FormatCase{0.125, 0.2, "0.12"}, FormatCase{0.375, 0.2, "0.38"}));

TEST(FormatRealEdges, ExtremeValuesAndCodesStayBounded)
{
    // The largest double in full, and a field no counted string could hold, capped at 255 characters.
    const std::string largest = FormatReal(DBL_MAX, 0);
    EXPECT_EQ(largest.size(), 309u);
    EXPECT_EQ(largest.substr(0, 6), "179769");
    EXPECT_EQ(FormatReal(7, 1e9), std::string(254, ' ') + "7");
    EXPECT_EQ(FormatReal(7, 1e300).size(), 255u);
    // A code without a value of its own (NaN, infinity) is taken as 0.
    EXPECT_EQ(FormatReal(7.5, std::nan("")), "8");
    EXPECT_EQ(FormatReal(7.5, INFINITY), "8");
    // Values without digits come out as words in the field, not as garbage or a crash.
    EXPECT_EQ(FormatReal(INFINITY, 1.3), "   inf");
    EXPECT_EQ(FormatReal(-INFINITY, 0), "-inf");
    EXPECT_EQ(FormatReal(std::nan(""), 2), "nan");
}

// A decimal comma in the global C++ locale must not reach the output.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(NumbersLocale, GlobalLocaleWithCommaChangesNothing)
{
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    std::string formatted = FormatReal(1234.5, 1.3);
    std::string integer = FormatReal(1234567, 0);
    double value = 0;
    std::int32_t errorPos = -1;
    ParseReal("1234.5", value, errorPos);
    std::locale::global(previous);
    EXPECT_EQ(formatted, "1234.500");
    EXPECT_EQ(integer, "1234567");
    EXPECT_EQ(errorPos, 0);
    EXPECT_EQ(value, 1234.5);
}

struct IntegerCase {
    std::string text;
    std::int32_t errorPos;
    std::int32_t value;       // looked at only when errorPos is 0
    bool outOfRange = false;  // an error that is a number beyond the range, not a text that is none
};

void PrintTo(const IntegerCase& c, std::ostream* os)
{
    *os << "ParseInteger(\"" << ::testing::PrintToString(c.text) << "\")";
}

class ParseIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ParseIntegerTest, GivesTheExpectedPositionAndValue)
{
    const IntegerCase& c = GetParam();
    std::int32_t value = 12345;
    std::int32_t errorPos = -1;
    ParseInteger(c.text, value, errorPos);
    EXPECT_EQ(errorPos, c.errorPos);
    if (c.errorPos == 0) {
        EXPECT_EQ(value, c.value);
    }
    // What the questions tell apart, from the same reading.
    std::int32_t again = 0, againPos = -1;
    const NumberReading reading = ParseIntegerReading(c.text, again, againPos);
    EXPECT_EQ(againPos, errorPos);
    EXPECT_EQ(reading, c.errorPos == 0 ? NumberReading::Number
                       : c.outOfRange  ? NumberReading::OutOfRange
                                       : NumberReading::NoNumber);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ParseIntegerTest,
    ::testing::Values(
        IntegerCase{"12", 0, 12}, IntegerCase{"12a", 3, 0}, IntegerCase{"", 1, 0}, IntegerCase{"-", 2, 0},
        IntegerCase{"90 ", 0, 90}, IntegerCase{"  42", 0, 42}, IntegerCase{" 42  ", 0, 42}, IntegerCase{"+7", 0, 7}, IntegerCase{"-7", 0, -7},
        IntegerCase{"0", 0, 0}, IntegerCase{"  -0", 0, 0}, IntegerCase{"007", 0, 7},
        IntegerCase{"000000000000000000001", 0, 1},
        // The four hexadecimal introductions, digits in either case, with a sign before them.
        IntegerCase{"$1F", 0, 31}, IntegerCase{"$1f", 0, 31}, IntegerCase{"x10", 0, 16}, IntegerCase{"X10", 0, 16},
        IntegerCase{"0x10", 0, 16}, IntegerCase{"0XaB", 0, 171}, IntegerCase{"-$10", 0, -16},
        IntegerCase{"+x10", 0, 16}, IntegerCase{"0x0", 0, 0}));

INSTANTIATE_TEST_SUITE_P(
    Range, ParseIntegerTest,
    ::testing::Values(
        IntegerCase{"2147483647", 0, 2147483647}, IntegerCase{"-2147483648", 0, -2147483647 - 1},
        IntegerCase{"0x7FFFFFFF", 0, 2147483647}, IntegerCase{"-$80000000", 0, -2147483647 - 1},
        // Out of range at the digit that leaves it, never wrapped.
        IntegerCase{"2147483648", 10, 0, true}, IntegerCase{"-2147483649", 11, 0, true},
        IntegerCase{"4294967296", 10, 0, true}, IntegerCase{"4294967295", 10, 0, true},
        IntegerCase{"99999999999999999999", 10, 0, true}, IntegerCase{"$80000000", 9, 0, true},
        IntegerCase{"$FFFFFFFF", 9, 0, true}, IntegerCase{"0xFFFFFFFF", 10, 0, true},
        IntegerCase{"$100000000", 10, 0, true}, IntegerCase{"-$80000001", 10, 0, true},
        IntegerCase{"  +2147483648", 13, 0, true}, IntegerCase{"2147483648  ", 10, 0, true},
        // Beyond the range, but no number all the same.
        IntegerCase{"99999999999x", 10, 0}, IntegerCase{"99999999999 9", 10, 0}));

INSTANTIATE_TEST_SUITE_P(
    Hostile, ParseIntegerTest,
    ::testing::Values(
        IntegerCase{" ", 1, 0}, IntegerCase{"   ", 1, 0}, IntegerCase{"+", 2, 0}, IntegerCase{"  -", 4, 0},
        IntegerCase{"- ", 2, 0}, IntegerCase{"$ ", 2, 0},
        IntegerCase{"+-1", 2, 0}, IntegerCase{"--1", 2, 0}, IntegerCase{"- 1", 2, 0}, IntegerCase{"1-", 2, 0},
        IntegerCase{"1 2", 2, 0}, IntegerCase{"\t1", 1, 0}, IntegerCase{"1\t", 2, 0}, IntegerCase{"12\n", 3, 0},
        IntegerCase{"$", 2, 0}, IntegerCase{"0x", 3, 0}, IntegerCase{"x", 2, 0}, IntegerCase{"-0X", 4, 0},
        IntegerCase{"$G", 2, 0}, IntegerCase{"0xG", 3, 0}, IntegerCase{"0x1g", 4, 0}, IntegerCase{"$-1", 2, 0},
        IntegerCase{"$ 1", 2, 0}, IntegerCase{"$$1", 2, 0}, IntegerCase{"0x0x1", 4, 0}, IntegerCase{"00x5", 3, 0},
        IntegerCase{"1.0", 2, 0}, IntegerCase{"1e3", 2, 0}, IntegerCase{"1,5", 2, 0}, IntegerCase{"abc", 1, 0},
        IntegerCase{"h10", 1, 0}, IntegerCase{"0b101", 2, 0},
        // Bytes that are digits in other scripts or code pages: superscript two (Windows-1252),
        // an Arabic-Indic three and a full-width one (UTF-8).
        IntegerCase{"\xB2", 1, 0}, IntegerCase{"1\xB2", 2, 0}, IntegerCase{"\xD9\xA3", 1, 0},
        IntegerCase{"\xEF\xBC\x91", 1, 0},
        IntegerCase{std::string("1\0" "2", 3), 2, 0}, IntegerCase{std::string("\0", 1), 1, 0}));

TEST(ParseIntegerLong, VeryLongTextsEndAtTheirFaults)
{
    std::int32_t value = 0;
    std::int32_t errorPos = -1;
    ParseInteger(std::string(100000, ' '), value, errorPos);
    EXPECT_EQ(errorPos, 1) << "blanks alone are an empty answer";
    ParseInteger(std::string(100000, '9'), value, errorPos);
    EXPECT_EQ(errorPos, 10);
    ParseInteger(std::string(100000, '0') + "5", value, errorPos);
    EXPECT_EQ(errorPos, 0);
    EXPECT_EQ(value, 5);
    ParseInteger(std::string(100000, ' ') + "12x", value, errorPos);
    EXPECT_EQ(errorPos, 100003);
}

struct RealCase {
    std::string text;
    std::int32_t errorPos;
    double value;             // looked at only when errorPos is 0
    bool outOfRange = false;  // an error that is a number beyond the range, not a text that is none
};

void PrintTo(const RealCase& c, std::ostream* os)
{
    *os << "ParseReal(" << ::testing::PrintToString(c.text) << ")";
}

class ParseRealTest : public ::testing::TestWithParam<RealCase> {};

TEST_P(ParseRealTest, GivesTheExpectedPositionAndValue)
{
    const RealCase& c = GetParam();
    double value = 12345;
    std::int32_t errorPos = -1;
    ParseReal(c.text, value, errorPos);
    EXPECT_EQ(errorPos, c.errorPos);
    // Exactly the nearest double, not merely close to it.
    if (c.errorPos == 0) {
        EXPECT_EQ(value, c.value);
    }
    double again = 0;
    std::int32_t againPos = -1;
    const NumberReading reading = ParseRealReading(c.text, again, againPos);
    EXPECT_EQ(againPos, errorPos);
    EXPECT_EQ(reading, c.errorPos == 0 ? NumberReading::Number
                       : c.outOfRange  ? NumberReading::OutOfRange
                                       : NumberReading::NoNumber);
    // Beyond the range, the infinity on the number's side.
    if (c.outOfRange) {
        EXPECT_TRUE(std::isinf(again));
        EXPECT_EQ(again < 0, c.text.find('-') != std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ParseRealTest,
    ::testing::Values(
        RealCase{"1.5", 0, 1.5}, RealCase{"1,5", 2, 0}, RealCase{".5", 0, 0.5}, RealCase{"5.", 0, 5},
        RealCase{"1e", 3, 0}, RealCase{"2.5E-3", 0, 0.0025}, RealCase{"   1.5", 0, 1.5}, RealCase{"1.5 ", 0, 1.5},
        RealCase{" 2.5  ", 0, 2.5}, RealCase{"1e ", 3, 0},
        RealCase{"", 1, 0}, RealCase{"-", 2, 0}, RealCase{"+", 2, 0}, RealCase{"  ", 1, 0},
        // A point needs a digit beside it: alone it is no number, not 0.
        RealCase{".", 2, 0}, RealCase{"-.", 3, 0}, RealCase{" . ", 3, 0}, RealCase{".e5", 2, 0},
        RealCase{"-.5", 0, -0.5}, RealCase{"+5.", 0, 5}, RealCase{"1E5", 0, 1e5}, RealCase{"1e05", 0, 1e5}, RealCase{"1e+2", 0, 100},
        RealCase{"0.1", 0, 0.1}, RealCase{"0.3", 0, 0.3}, RealCase{"7", 0, 7}, RealCase{"-0", 0, 0},
        RealCase{"123456789012345678901234567890", 0, 123456789012345678901234567890.0},
        RealCase{"0.000001e6", 0, 1}));

INSTANTIATE_TEST_SUITE_P(
    Range, ParseRealTest,
    ::testing::Values(
        RealCase{"1.7976931348623157e308", 0, DBL_MAX}, RealCase{"-1.7976931348623157e308", 0, -DBL_MAX},
        RealCase{"4.9e-324", 0, 4.9406564584124654e-324}, RealCase{"2.2250738585072014e-308", 0, DBL_MIN},
        // Overflow is an error at the last character read, never an infinity.
        RealCase{"1e309", 5, 0, true}, RealCase{"1e400", 5, 0, true}, RealCase{"-1e400", 6, 0, true},
        RealCase{"1.8e308", 7, 0, true}, RealCase{" 1e400  ", 6, 0, true},
        RealCase{"1e99999999999999999999999", 25, 0, true}, RealCase{"1" + std::string(400, '0'), 401, 0, true},
        RealCase{"1" + std::string(400, '0') + ".", 402, 0, true},
        // Beyond the range, but no number all the same.
        RealCase{"1e400x", 6, 0}, RealCase{"1e400.5", 6, 0},
        // Underflow reads as zero, which is a number.
        RealCase{"1e-400", 0, 0}, RealCase{"-1e-99999999999999999999", 0, 0}, RealCase{"2e-324", 0, 0},
        // Zero digits with any exponent are zero, and a long run of zeros moves the point only.
        RealCase{"0e99999999999999999999", 0, 0}, RealCase{"0." + std::string(400, '0') + "1e401", 0, 1},
        RealCase{std::string(400, '0') + "25", 0, 25}));

INSTANTIATE_TEST_SUITE_P(
    Hostile, ParseRealTest,
    ::testing::Values(
        RealCase{"e5", 1, 0}, RealCase{"E", 1, 0}, RealCase{"+e5", 2, 0}, RealCase{"1e+", 4, 0},
        RealCase{"1e-", 4, 0}, RealCase{"1ex", 3, 0}, RealCase{"1e5x", 4, 0}, RealCase{"1e 5", 3, 0},
        RealCase{"1e5.5", 4, 0}, RealCase{"1e--5", 4, 0}, RealCase{"1.2.3", 4, 0}, RealCase{"1..2", 3, 0},
        RealCase{"--1", 2, 0}, RealCase{"+-1", 2, 0}, RealCase{"- 1", 2, 0}, RealCase{"1 .5", 2, 0},
        RealCase{"1,000.5", 2, 0}, RealCase{"\t1.5", 1, 0}, RealCase{"1.5\t", 4, 0}, RealCase{"1.5\n", 4, 0},
        RealCase{"inf", 1, 0}, RealCase{"-inf", 2, 0}, RealCase{"nan", 1, 0}, RealCase{"Infinity", 1, 0},
        RealCase{"0x1p3", 2, 0}, RealCase{"$10", 1, 0}, RealCase{"1d5", 2, 0}, RealCase{"1f", 2, 0},
        RealCase{"\xB2", 1, 0}, RealCase{"\xD9\xA3.5", 1, 0}, RealCase{"1\xB7" "5", 2, 0},
        RealCase{std::string("12\0", 3), 3, 0}, RealCase{std::string("1.\0" "5", 4), 3, 0}));

TEST(ParseRealLong, LongDigitRunsRoundToTheNearestDouble)
{
    double value = 0;
    std::int32_t errorPos = -1;
    // A thousand threes lie nearest to the double that is nearest to one third.
    ParseReal("0." + std::string(1000, '3'), value, errorPos);
    EXPECT_EQ(errorPos, 0);
    EXPECT_EQ(value, 1.0 / 3.0);
    // 2^53 + 1 lies half-way between two doubles: the exact tie goes to the even one, while a single
    // non-zero digit 900 places further on decides it upwards.
    ParseReal("9007199254740993." + std::string(900, '0'), value, errorPos);
    EXPECT_EQ(errorPos, 0);
    EXPECT_EQ(value, 9007199254740992.0);
    ParseReal("9007199254740993." + std::string(900, '0') + "1", value, errorPos);
    EXPECT_EQ(errorPos, 0);
    EXPECT_EQ(value, 9007199254740994.0);
    // A million nines overflow, and a million blanks are an empty text.
    ParseReal(std::string(1000000, '9'), value, errorPos);
    EXPECT_EQ(errorPos, 1000000);
    ParseReal(std::string(1000000, ' '), value, errorPos);
    EXPECT_EQ(errorPos, 1);
}

}  // namespace
