// The words in the user's language: the placeholders a translation fills, the catalogue's UTF-8 in the
// screen's code page, and which language the C library's locale and LANGUAGE choose, with the build's
// German catalogue (ECLIPSE_TEST_CATALOGUES) and the tests' locales (LOCPATH).
#include "Translation.h"
#include "UserLocale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

TEST(Format, PutsTheArgumentsWhereTheTextSaysAndLeavesWhatItDoesNotKnow)
{
    const struct {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"%s and %s", "one and two"},
        {"%2$s before %1$s", "two before one"},
        {"%1$s, %1$s", "one, one"},
        {"100 %% of %s", "100 % of one"},
        {"3.0 % deep", "3.0 % deep"},          // a lone per cent sign stays
        {"%d and %n", "%d and %n"},            // what a printf would read from the stack: left as text
        {"%3$s", "%3$s"},                      // no third argument
        {"%0$s", "%0$s"},
        {"%s %s %s", "one two %s"},            // one more than given
        {"%1$", "%1$"},
        {"%", "%"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Translation::Format(c.pattern, {"one", "two"}), c.expected) << c.pattern;
    // An argument is put in as it stands, its own per cent signs untouched.
    EXPECT_EQ(Translation::Format("%s: %s", {"50 %s", "%%"}), "50 %s: %%");
}

TEST(Windows1252FromUtf8, GermanAndTheCodePagesOtherCharactersAndNothingElse)
{
    const struct {
        const char* utf8;
        const char* windows1252;
    } cases[] = {
        {"Gr\xC3\xB6\xC3\x9F" "e", "Gr\xF6\xDF" "e"},                    // ö, ß
        {"\xC3\x84\xC3\x96\xC3\x9C\xC3\xA4\xC3\xBC", "\xC4\xD6\xDC\xE4\xFC"},
        {"\xE2\x80\x9Ep\xE2\x80\x9C \xE2\x80\x93 \xE2\x82\xAC", "\x84p\x93 \x96 \x80"},  // „p“ – €
        {"90\xC2\xB0", "90\xB0"},
        {"Ayg\xC4\xB1t", "Ayg?t"},                                       // dotless i: not in the code page
        {"\xF0\x9F\x94\xAD!", "?!"},                                      // one '?' for a character beyond 16 bits
        {"a\xFF" "b", "a?b"},                                            // no UTF-8 at all
        {"a\xC3", "a?"},                                                  // cut off
        {"\xC3" "a", "?a"},
        {"\xC0\xAF", "??"},                                               // an overlong '/'
        {"\xED\xA0\x80", "?"},                                            // a surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(Translation::Windows1252FromUtf8(c.utf8), c.windows1252) << c.utf8;
}

class Catalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* directory = std::getenv("ECLIPSE_TEST_CATALOGUES");
        if (directory == nullptr) GTEST_SKIP() << "ECLIPSE_TEST_CATALOGUES names no catalogues (run it through CTest)";
        catalogues = directory;
        if (const char* language = std::getenv("LANGUAGE")) savedLanguage = language;
    }
    void TearDown() override
    {
        Translation::Stop();
        if (savedLanguage) {
            setenv("LANGUAGE", savedLanguage->c_str(), 1);
        } else {
            unsetenv("LANGUAGE");
        }
    }
    std::string catalogues;
    std::optional<std::string> savedLanguage;
};

TEST_F(Catalogue, GermanInAGermanLocaleOnceStartedAndEnglishOtherwise)
{
    const UserLocale german("de_DE.UTF-8");
    ASSERT_TRUE(german.Active()) << "the German locale is not made (LOCPATH)";
    EXPECT_EQ(Tr("Ratio of masses m1/m2"), "Ratio of masses m1/m2") << "before the catalogues are bound";
    EXPECT_EQ(Translation::Language(), "");

    Translation::Start(catalogues);
    EXPECT_EQ(Translation::Language(), "de");
    EXPECT_EQ(Tr("Ratio of masses m1/m2"), "Massenverh\xE4ltnis m1/m2");
    EXPECT_EQ(Tr("a text of no catalogue"), "a text of no catalogue");
    EXPECT_EQ(TrN("Film:       on - %1$s frame, %2$s MB written since switched on",
                  "Film:       on - %1$s frames, %2$s MB written since switched on", 1),
              "Film:       an \x96 %1$s Bild, %2$s MB geschrieben seit dem Einschalten");
    for (const std::int64_t many : {std::int64_t{0}, std::int64_t{2}, std::int64_t{-1}, INT64_MAX, INT64_MIN})
        EXPECT_EQ(TrN("Film:       on - %1$s frame, %2$s MB written since switched on",
                      "Film:       on - %1$s frames, %2$s MB written since switched on", many),
                  "Film:       an \x96 %1$s Bilder, %2$s MB geschrieben seit dem Einschalten")
            << many;

    Translation::Stop();
    EXPECT_EQ(Tr("Ratio of masses m1/m2"), "Ratio of masses m1/m2");
    EXPECT_EQ(TrN("a frame", "frames", 1), "a frame");
    EXPECT_EQ(TrN("a frame", "frames", 3), "frames");
}

TEST_F(Catalogue, LanguageChoosesAmongTheCataloguesExceptInTheCLocale)
{
    Translation::Start(catalogues);
    const struct {
        const char* locale;
        const char* language;  // LANGUAGE, or none
        const char* expected;
    } cases[] = {
        {"de_DE.UTF-8", "fr:de", "de"},  // the first language of the list that has a catalogue
        {"de_DE.UTF-8", "fr", ""},       // a list without one: English, not the locale's language
        {"tr_TR.UTF-8", nullptr, ""},    // no Turkish catalogue
        {"tr_TR.UTF-8", "de", "de"},
        {"C", "de", ""},                 // the C locale is English whatever LANGUAGE says
    };
    for (const auto& c : cases) {
        const UserLocale locale(c.locale);
        ASSERT_TRUE(locale.Active() || std::string(c.locale) == "C") << c.locale << " is not made (LOCPATH)";
        if (c.language != nullptr) setenv("LANGUAGE", c.language, 1);
        EXPECT_EQ(Translation::Language(), c.expected) << c.locale << " LANGUAGE=" << (c.language ? c.language : "");
        EXPECT_EQ(Tr("Ratio of masses m1/m2") != "Ratio of masses m1/m2", *c.expected != '\0') << c.locale;
        unsetenv("LANGUAGE");
    }
}

}  // namespace
