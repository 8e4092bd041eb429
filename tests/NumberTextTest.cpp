// The numbers as text that everything drawn or written uses: rounding and notation against values worked
// out by hand, and the same text in a German locale, where the C library writes a decimal comma.
#include "NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(NumberText, FixedRoundsTheValueItselfToTheNearest)
{
    const struct {
        double value;
        int decimals;
        const char* want;
    } cases[] = {
        {1.5, 1, "1.5"},
        {0.21598, 3, "0.216"},
        {2.675, 2, "2.67"},      // the double lies just below 2.675
        {0.125, 2, "0.12"},      // exactly half: to the even neighbour
        {0.375, 2, "0.38"},
        {-12.5, 0, "-12"},
        {1e21, 0, "1000000000000000000000"},
        {0.0, 3, "0.000"},
        {-0.0, 3, "0.000"},      // no sign on a zero
        {-0.0001, 3, "-0.000"},  // a negative number keeps its sign
        {Infinity, 3, "inf"},
        {-Infinity, 3, "-inf"},
        {NaN, 3, "nan"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberText::Fixed(c.value, c.decimals), c.want) << c.value;
}

TEST(NumberText, SignedFixedShowsThePlus)
{
    const struct {
        double value;
        const char* want;
    } cases[] = {
        {0.01234, "+0.0123"},
        {-0.004, "-0.0040"},
        {0.0, "+0.0000"},
        {-0.0, "+0.0000"},     // a zero is not negative
        {-0.00001, "-0.0000"}, // a negative number keeps its sign
        {0.00005, "+0.0001"},  // the double lies just above the half
        {Infinity, "+inf"},
        {NaN, "nan"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberText::SignedFixed(c.value, 4), c.want) << c.value;
}

TEST(NumberText, TheLargestValuesFitWithEveryDecimal)
{
    // DBL_MAX has 309 digits before the point; its exact value ends in ...858368.
    const double largest = std::numeric_limits<double>::max();
    const std::string text = NumberText::Fixed(-largest, static_cast<int>(NumberText::MaxFixedDecimals));
    ASSERT_EQ(text.size(), NumberText::MaxLength);
    EXPECT_EQ(text.substr(0, 18), "-17976931348623157");
    EXPECT_EQ(text.substr(310 - 6, 6 + 1 + 3), "858368.000");
    EXPECT_EQ(NumberText::Exact(-largest), "-1.7976931348623157e+308");
    EXPECT_EQ(NumberText::Exact(std::numeric_limits<double>::denorm_min()), "4.9406564584124654e-324");
    EXPECT_EQ(NumberText::Integer(std::numeric_limits<std::int64_t>::max()), "9223372036854775807");
}

TEST(NumberText, ExactGivesEveryDoubleBack)
{
    EXPECT_EQ(NumberText::Exact(0.1), "0.10000000000000001");
    EXPECT_EQ(NumberText::Exact(1.0 / 90), "0.011111111111111112");
    EXPECT_EQ(NumberText::Exact(1e-5), "1.0000000000000001e-05");
    EXPECT_EQ(NumberText::Exact(100), "100");
    EXPECT_EQ(NumberText::Exact(-0.0), "0");
    std::mt19937_64 random(20261216);
    for (int i = 0; i < 10000; ++i) {
        const double value = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                                        std::uniform_int_distribution<int>(-300, 300)(random));
        const std::string text = NumberText::Exact(value);
        double back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(back, value) << text;
    }
}

TEST(NumberText, ShortestIntegerAndZeroPadded)
{
    EXPECT_EQ(NumberText::Shortest(0.05), "0.05");
    EXPECT_EQ(NumberText::Shortest(0.00625), "0.00625");
    EXPECT_EQ(NumberText::Shortest(0.1), "0.1");
    EXPECT_EQ(NumberText::Integer(-12), "-12");
    EXPECT_EQ(NumberText::Integer(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(NumberText::ZeroPadded(7, 2), "07");
    EXPECT_EQ(NumberText::ZeroPadded(0, 3), "000");
    EXPECT_EQ(NumberText::ZeroPadded(123, 2), "123");
}

TEST(NumberText, TheTextIsTheSameInAGermanLocale)
{
    // As the program does (through Qt): the C locale from the environment.
    const char* wanted = std::getenv("ECLIPSE_TEST_LOCALE");
    if (wanted == nullptr) GTEST_SKIP() << "run by CTest in the German locale";
    const char* set = std::setlocale(LC_ALL, "");
    ASSERT_NE(set, nullptr) << "the locale " << wanted << " is not made here (LOCPATH)";
    char german[16];
    std::snprintf(german, sizeof german, "%.1f", 1.5);
    EXPECT_STREQ(german, "1,5") << "the C library writes a decimal comma here";
    EXPECT_EQ(NumberText::Fixed(1.5, 1), "1.5");
    EXPECT_EQ(NumberText::SignedFixed(0.01234, 4), "+0.0123");
    EXPECT_EQ(NumberText::Exact(1.0 / 90), "0.011111111111111112");
    EXPECT_EQ(NumberText::Shortest(0.00625), "0.00625");
    EXPECT_EQ(NumberText::Integer(1234567), "1234567");
    std::setlocale(LC_ALL, "C");
}

}  // namespace
