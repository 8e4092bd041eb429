#include "WindowFrame.h"

#include <QGuiApplication>
#include <qguiapplication_platform.h>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

namespace Platform {

namespace {

// The Motif hints that window managers read for the frame they draw: which fields count, the functions
// the frame offers and the decorations it draws.
constexpr std::uint32_t HintsFunctions = 1u << 0;
constexpr std::uint32_t HintsDecorations = 1u << 1;
constexpr std::uint32_t FunctionMove = 1u << 2;
constexpr std::uint32_t DecorationBorder = 1u << 1;

}  // namespace

void AskForBorderWithoutButtons(QWidget& window)
{
    // Qt can ask for a title bar without buttons, but some window managers (openbox among them) add a close
    // box and minimise button to every title bar; only a frame without a title bar keeps them all off.
    const auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) return;
    xcb_connection_t* connection = x11->connection();
    static const char name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (reply == nullptr) return;
    const xcb_atom_t hintsAtom = reply->atom;
    std::free(reply);
    const std::uint32_t hints[5] = {HintsFunctions | HintsDecorations, FunctionMove, DecorationBorder, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), hintsAtom,
                        hintsAtom, 32, 5, hints);
    xcb_flush(connection);
}

}  // namespace Platform
