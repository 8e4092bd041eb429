// The program's arguments and where it finds its help page: plain functions, no window needed.
#include "CommandLine.h"
#include "HelpPageLocation.h"
#include "ProgramIdentity.h"
#include "ScratchDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What one call printed on each stream, and the status it asked for.
struct Answer {
    std::optional<int> status;
    std::string out;
    std::string err;
};

Answer Ask(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "/usr/bin/eclipsetiming");
    char* outText = nullptr;
    char* errText = nullptr;
    std::size_t outSize = 0;
    std::size_t errSize = 0;
    std::FILE* out = open_memstream(&outText, &outSize);
    std::FILE* err = open_memstream(&errText, &errSize);
    Answer answer;
    const int count = static_cast<int>(arguments.size());
    answer.status = AnswerCommandLine(count, arguments.data(), "eclipsetiming", out, err);
    std::fclose(out);
    std::fclose(err);
    answer.out.assign(outText, outSize);
    answer.err.assign(errText, errSize);
    std::free(outText);
    std::free(errText);
    return answer;
}

TEST(CommandLine, NoArgumentsStartTheSimulationSilently)
{
    const Answer answer = Ask({});
    EXPECT_FALSE(answer.status.has_value());
    EXPECT_EQ(answer.out, "");
    EXPECT_EQ(answer.err, "");
}

TEST(CommandLine, VersionIsNameAndBuildVersionOnOneLine)
{
    const Answer answer = Ask({"--version"});
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(answer.out, std::string("eclipsetiming ") + ProgramVersion() + "\n");
    EXPECT_EQ(answer.err, "");
    EXPECT_STRNE(ProgramVersion(), "");
}

TEST(CommandLine, HelpNamesTheKeysAndThePictureFiles)
{
    using Arguments = std::vector<const char*>;
    for (const auto& arguments : {Arguments{"--help"}, Arguments{"--version", "--help"}}) {
        const Answer answer = Ask(arguments);
        EXPECT_EQ(answer.status, 0);
        EXPECT_EQ(answer.err, "");
        EXPECT_EQ(answer.out.rfind("Usage: eclipsetiming [--help | --version]\n", 0), 0u) << answer.out;
        for (const char* expected : {"Cursor Left/Right", "Ctrl+C", "current directory", "eclipsetiming01.bmp",
                                     "eclipsetimingF001.bmp", "eclipsetimingD01.csv", "eclipsetimingD01.xlsx", "  v  video on/off",
                                     "eclipsetimingV01.mp4", "--version"}) {
            EXPECT_NE(answer.out.find(expected), std::string::npos) << expected;
        }
    }
}

TEST(CommandLine, AnyOtherArgumentIsOneLineOnStandardErrorAndStatusTwo)
{
    const struct {
        std::vector<const char*> arguments;
        const char* named;
    } cases[] = {
        {{"-h"}, "'-h'"},
        {{"--HELP"}, "'--HELP'"},
        {{"--help="}, "'--help='"},
        {{""}, "''"},
        {{"picture.bmp"}, "'picture.bmp'"},
        {{"--help", "-display", ":0"}, "'-display'"},
        {{"--version", "--verbose"}, "'--verbose'"},
    };
    for (const auto& c : cases) {
        const Answer answer = Ask(c.arguments);
        EXPECT_EQ(answer.status, 2) << c.named;
        EXPECT_EQ(answer.out, "") << c.named;
        EXPECT_EQ(answer.err, std::string("eclipsetiming: unknown argument ") + c.named + " (try --help)\n");
    }
}

TEST(CommandLine, AFailedWriteOfTheHelpIsNotSuccess)
{
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    const char* arguments[] = {"eclipsetiming", "--help"};
    EXPECT_EQ(AnswerCommandLine(2, arguments, "eclipsetiming", full, stderr), 1);
    std::fclose(full);
}

class HelpPageLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = MakeScratchDirectory("eclipsetiming-help");
        ASSERT_FALSE(root.empty());
        fs::create_directories(root / "bin");
        besideExecutable = (root / "bin" / "eclipsetiming.txt").string();
        installed = (root / "bin" / InstalledDataDirectory() / "eclipsetiming.txt").string();
    }
    void TearDown() override { fs::remove_all(root); }

    static void Write(const fs::path& file)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "page\n";
    }

    fs::path root;
    std::string besideExecutable;
    std::string installed;
};

TEST_F(HelpPageLookup, TheInstalledDataDirectoryIsBesideTheExecutablesDirectory)
{
    EXPECT_STREQ(InstalledDataDirectory(), "../share/eclipsetiming");
}

TEST_F(HelpPageLookup, APageBesideTheExecutableComesFirst)
{
    Write(besideExecutable);
    Write(installed);
    EXPECT_EQ(LocateHelpPage(besideExecutable), besideExecutable);
}

TEST_F(HelpPageLookup, WithoutOneBesideItTheInstalledPageOfTheSameNameIsUsed)
{
    Write(installed);
    EXPECT_EQ(LocateHelpPage(besideExecutable), installed);
    // The page is named after the executable there too: a renamed copy finds no other program's page.
    EXPECT_EQ(LocateHelpPage((root / "bin" / "other.txt").string()), (root / "bin" / "other.txt").string());
}

TEST_F(HelpPageLookup, WithNeitherTheFrameworksNameStays)
{
    EXPECT_EQ(LocateHelpPage(besideExecutable), besideExecutable);
    // A directory in the page's place is not a page.
    fs::create_directories(installed);
    EXPECT_EQ(LocateHelpPage(besideExecutable), besideExecutable);
}

TEST_F(HelpPageLookup, ANameWithoutADirectoryIsNotLookedUpFromTheCurrentDirectory)
{
    const fs::path previous = fs::current_path();
    fs::create_directories(root / "work");
    Write(root / "share" / "eclipsetiming" / "eclipsetiming.txt");
    fs::current_path(root / "work");
    const std::string found = LocateHelpPage("eclipsetiming.txt");
    fs::current_path(previous);
    EXPECT_EQ(found, "eclipsetiming.txt");
}

}  // namespace
