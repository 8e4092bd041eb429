#pragma once
// Which window system the program opens its window on, decided before Qt starts: Qt itself aborts, with a
// core and several lines of advice, when the display it picks cannot be opened.

#include <functional>
#include <string>

namespace Platform {

// What the environment says about the displays there are.
struct DisplayEnvironment {
    std::string QtPlatform;      // QT_QPA_PLATFORM: the user's own choice of Qt's platform plugin
    std::string XDisplay;        // DISPLAY
    std::string WaylandDisplay;  // WAYLAND_DISPLAY
    std::string RuntimeDirectory;  // XDG_RUNTIME_DIR, where a Wayland display's socket lies
};

DisplayEnvironment CurrentDisplayEnvironment();

// A display to open: the display name or socket path a window system is reached by.
using DisplayProbe = std::function<bool(const std::string&)>;

struct DisplayChoice {
    // The platform plugin to give Qt; empty where the user's choice stands.
    std::string QtPlatform;
    // When no display can be opened: what is missing, in a few words ("cannot open display :99"), in the
    // user's language and the code page (Windows-1252).
    std::string Problem;
};

// Where an X server is reachable and the user has chosen nothing, the program runs on X, even inside a
// Wayland session (through XWayland): windows can be placed, stacked and framed there as the program
// needs. Without one it runs natively on a Wayland display that answers. A platform the user chose is
// checked, not changed; platforms other than X and Wayland (offscreen, say) need no display.
DisplayChoice ChooseDisplay(const DisplayEnvironment& environment, const DisplayProbe& canOpenX,
                            const DisplayProbe& canOpenWayland);

// The path of a Wayland display's socket, as the Wayland client library finds it; empty when it cannot.
std::string WaylandSocketPath(const std::string& waylandDisplay, const std::string& runtimeDirectory);

// Whether an X server accepts a connection under that display name (empty: none is named).
bool CanOpenXDisplay(const std::string& displayName);
// Whether something listens on that Wayland socket path.
bool CanOpenWaylandSocket(const std::string& socketPath);

// Decides for the running program and hands the choice to Qt (before its application object exists).
// Returns the problem, empty when a display can be opened. The X connection that showed a display opens is
// held until ReleaseDisplayCheck, which comes once Qt has connected.
std::string PrepareDisplay();
void ReleaseDisplayCheck();

}  // namespace Platform
