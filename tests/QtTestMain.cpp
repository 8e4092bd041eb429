// The main of the tests that need Qt: a QApplication on the offscreen platform, a private runtime
// directory, and the framework's start-up state before every test.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

int main(int argc, char** argv)
{
    // Run by hand as well as by CTest: the same 1600 x 1024 offscreen screen.
    const std::string platform = std::string("offscreen:configfile=") + ECLIPSE_SCREEN_CONFIG;
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    std::string runtime = (std::filesystem::temp_directory_path() / "eclipsetiming-test-XXXXXX").string();
    if (mkdtemp(runtime.data()) != nullptr) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    const int result = RUN_ALL_TESTS();
    std::filesystem::remove_all(runtime);
    return result;
}
