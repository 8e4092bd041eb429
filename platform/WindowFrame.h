#pragma once
// What a window asks of the window manager's frame around it.

class QWidget;

namespace Platform {

// Asks for a plain border and no title bar, so that no window manager can put a close box, minimise or
// maximise buttons or a window menu on the window, and lets it be moved but not resized. The widget's
// native window must exist. Without an X11 window system, or without a window manager, nothing changes.
void AskForBorderWithoutButtons(QWidget& window);

}  // namespace Platform
