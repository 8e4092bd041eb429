// Which display the program starts on, decided before Qt starts: the choice from the environment with the
// displays that answer given as a table, and the two probes against real sockets.
#include "DisplayChoice.h"
#include "ScratchDirectory.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <string>

namespace {

using Platform::ChooseDisplay;
using Platform::DisplayEnvironment;

TEST(DisplayChoice, XWhereItAnswersWaylandWithoutItAndTheUsersChoiceChecked)
{
    // Displays that answer in these cases: X ":0" and the Wayland socket /run/u/wayland-0.
    const auto xAnswers = [](const std::string& name) { return name == ":0"; };
    const auto waylandAnswers = [](const std::string& path) { return path == "/run/u/wayland-0"; };
    const struct {
        DisplayEnvironment environment;  // QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY, XDG_RUNTIME_DIR
        const char* platform;
        const char* problem;
    } cases[] = {
        // A Wayland session with XWayland: X, where windows can be placed and framed.
        {{"", ":0", "wayland-0", "/run/u"}, "xcb", ""},
        {{"", ":0", "", ""}, "xcb", ""},
        // No X server there: natively on Wayland.
        {{"", ":1", "wayland-0", "/run/u"}, "wayland", ""},
        {{"", "", "wayland-0", "/run/u"}, "wayland", ""},
        {{"", "", "/run/u/wayland-0", ""}, "wayland", ""},
        // The user's choice stands where its display answers, and is checked where it does not.
        {{"wayland", ":0", "wayland-0", "/run/u"}, "", ""},
        {{"wayland", ":0", "", "/run/u"}, "", ""},
        {{"xcb", ":0", "wayland-0", "/run/u"}, "", ""},
        {{"xcb:nomitshm", ":0", "", ""}, "", ""},
        {{"wayland-egl", "", "wayland-0", "/run/u"}, "", ""},
        {{"wayland;xcb", ":0", "nosuch", "/run/u"}, "", ""},
        {{"offscreen", "", "", ""}, "", ""},
        {{"offscreen:configfile=/x.json", ":99", "nosuch", ""}, "", ""},
        {{"xcb", ":99", "wayland-0", "/run/u"}, "", "cannot open display :99"},
        {{"xcb", "", "", ""}, "", "cannot open an X display: DISPLAY is not set"},
        {{"wayland", ":0", "nosuch", "/run/u"}, "", "cannot open Wayland display nosuch"},
        {{"wayland", ":0", "wayland-0", ""}, "", "cannot open Wayland display wayland-0"},
        {{"wayland;xcb", ":99", "nosuch", "/run/u"}, "", "cannot open Wayland display nosuch"},
        // Nothing answers.
        {{"", ":99", "", "/run/u"}, "", "cannot open display :99"},
        {{"", "", "nosuch", "/run/u"}, "", "cannot open Wayland display nosuch"},
        {{"", ":99", "nosuch", "/run/u"}, "", "cannot open display :99, nor Wayland display nosuch"},
        // The default socket is not guessed at when no Wayland display is named.
        {{"", ":99", "", "/run/u"}, "", "cannot open display :99"},
        {{"", "", "", "/run/u"}, "", "needs a graphical display: start it in a desktop session, or set DISPLAY "
                                    "(an X server, e.g. Xvfb) or WAYLAND_DISPLAY"},
    };
    for (const auto& c : cases) {
        const auto& e = c.environment;
        const std::string label = "QT_QPA_PLATFORM=" + e.QtPlatform + " DISPLAY=" + e.XDisplay +
                                  " WAYLAND_DISPLAY=" + e.WaylandDisplay + " XDG_RUNTIME_DIR=" + e.RuntimeDirectory;
        const Platform::DisplayChoice choice = ChooseDisplay(e, xAnswers, waylandAnswers);
        EXPECT_EQ(choice.QtPlatform, c.platform) << label;
        EXPECT_EQ(choice.Problem, c.problem) << label;
    }
}

TEST(DisplayChoice, EachDisplayIsProbedOnlyWhenItCounts)
{
    std::set<std::string> probed;
    const auto x = [&](const std::string& name) { probed.insert("x " + name); return true; };
    const auto wayland = [&](const std::string& path) { probed.insert("wayland " + path); return true; };
    ChooseDisplay({"", ":0", "wayland-0", "/run/u"}, x, wayland);
    EXPECT_EQ(probed, std::set<std::string>{"x :0"});
    probed.clear();
    ChooseDisplay({"offscreen", ":0", "wayland-0", "/run/u"}, x, wayland);
    EXPECT_TRUE(probed.empty());
    probed.clear();
    ChooseDisplay({"wayland", ":0", "w", "/run/u"}, x, wayland);
    EXPECT_EQ(probed, std::set<std::string>{"wayland /run/u/w"});
}

TEST(DisplayChoice, WaylandSocketPathFollowsTheClientLibrary)
{
    EXPECT_EQ(Platform::WaylandSocketPath("wayland-1", "/run/user/7"), "/run/user/7/wayland-1");
    EXPECT_EQ(Platform::WaylandSocketPath("", "/run/user/7"), "/run/user/7/wayland-0");
    EXPECT_EQ(Platform::WaylandSocketPath("/tmp/w", ""), "/tmp/w");
    EXPECT_EQ(Platform::WaylandSocketPath("wayland-1", ""), "");
}

// A listening socket of our own stands for a compositor; a file or a closed socket is no display.
TEST(DisplayChoice, TheWaylandProbeConnectsToTheSocket)
{
    const std::filesystem::path root = MakeScratchDirectory("eclipsetiming-display");
    ASSERT_FALSE(root.empty());
    const std::string path = (root / "wayland-test").string();
    EXPECT_FALSE(Platform::CanOpenWaylandSocket(path));
    EXPECT_FALSE(Platform::CanOpenWaylandSocket(""));
    EXPECT_FALSE(Platform::CanOpenWaylandSocket("/" + std::string(200, 'x')));

    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    EXPECT_FALSE(Platform::CanOpenWaylandSocket(path)) << "bound but not listening";
    ASSERT_EQ(listen(listening, 1), 0);
    EXPECT_TRUE(Platform::CanOpenWaylandSocket(path));
    close(listening);
    EXPECT_FALSE(Platform::CanOpenWaylandSocket(path)) << "closed";
    std::filesystem::remove_all(root);
}

TEST(DisplayChoice, TheXProbeFailsWithoutAServer)
{
    EXPECT_FALSE(Platform::CanOpenXDisplay(""));
    // A display number far above any a test server takes, on the local socket only.
    EXPECT_FALSE(Platform::CanOpenXDisplay("unix:7391"));
    EXPECT_FALSE(Platform::CanOpenXDisplay("not a display name"));
}

}  // namespace
