#pragma once
// What a window asks of the window manager's frame around it, what frame it gets, and the input that the
// window system delivers to a window while a modal window holds it back.

#include <QAbstractNativeEventFilter>
#include <QMargins>

#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace Platform {

// Asks for a plain border and no title bar, so that no window manager can put a close box, minimise or
// maximise buttons or a window menu on the window, and lets it be moved but not resized. The widget's
// native window must exist and should not be mapped yet: window managers read the hint when they map it.
// Without an X11 window system, or without a window manager, nothing changes.
void AskForBorderWithoutButtons(QWidget& window);

// The frame (left, top, right, bottom) that the window manager puts around the window, title bar included,
// asked for before the window is mapped where the window manager offers that; none without a window
// manager, in the window's own pixels. Unknown (nothing) off X11, or where the window manager does not tell
// in time.
std::optional<QMargins> FrameOfWindow(QWidget& window);

// Key and button presses that the X server delivers to a window which Qt then drops because a modal
// window blocks it: for as long as an object of this class lives, each one is reported instead. Off X11
// nothing is reported.
class BlockedInputWatch : public QAbstractNativeEventFilter {
public:
    enum class Input { Key, EndKey, Click };  // EndKey: Ctrl+C

    BlockedInputWatch(QWidget& window, std::function<void(Input)> onInput);
    ~BlockedInputWatch() override;
    BlockedInputWatch(const BlockedInputWatch&) = delete;
    BlockedInputWatch& operator=(const BlockedInputWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::uint32_t window_ = 0;
    std::uint8_t inputExtension_ = 0;
    std::function<void(Input)> onInput_;
};

}  // namespace Platform
