#pragma once
// What a window asks of the window manager's frame around it, what frame it gets, and the input that the
// window system delivers to a window while a modal window holds it back.

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <QTimer>

#include <chrono>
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
// in time: it is waited for at most answerWait.
std::optional<QMargins> FrameOfWindow(QWidget& window,
                                      std::chrono::milliseconds answerWait = std::chrono::milliseconds(250));

// The rows at the top and at the bottom of the window that panels and task bars keep for themselves (what
// the window manager leaves out of its work area), in the window's surface pixels. None without a window
// manager or off X11.
struct PanelRows {
    int Top = 0;
    int Bottom = 0;
};
PanelRows RowsKeptByPanels(QWidget& window);

// While an object of this class lives, the question window stays where a person can answer it: above the
// window it belongs to, unrolled, not minimised, with the input focus, whatever the window manager did
// with it or with that window (a roll-up button, a minimise that takes the owner along, a full-screen owner
// raised over it). The focus is taken back only from the program's own windows and the window manager's,
// never from another program that the user went to. onPlacement hears, at every look, the frame that the
// window manager reports for the question and where the question's own area lies on the screen (both in
// the window's own pixels), so that the question can be placed again where the window manager put it
// elsewhere or changed its frame after mapping it. Off X11 nothing is done.
class QuestionKeeper : public QObject, public QAbstractNativeEventFilter {
public:
    QuestionKeeper(QWidget& question, QWidget& owner, std::function<void()> bringBack,
                   std::function<void(QMargins, QPoint)> onPlacement);
    ~QuestionKeeper() override;
    QuestionKeeper(const QuestionKeeper&) = delete;
    QuestionKeeper& operator=(const QuestionKeeper&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void Check();

    QWidget& question_;
    QWidget& owner_;
    std::function<void()> bringBack_;
    std::function<void(QMargins, QPoint)> onPlacement_;
    QTimer timer_;
    bool checkQueued_ = false;
};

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

    // The window that an XInput 2 device event (the raw bytes the X server sent) went to.
    static std::uint32_t DeviceEventWindow(const void* event);

private:
    std::uint32_t window_ = 0;
    std::uint8_t inputExtension_ = 0;
    std::function<void(Input)> onInput_;
};

}  // namespace Platform
