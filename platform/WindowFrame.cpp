#include "WindowFrame.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <qguiapplication_platform.h>
#include <QWidget>

#include <xcb/xcb.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace Platform {

namespace {

// The Motif hints that window managers read for the frame they draw: which fields count, the functions
// the frame offers and the decorations it draws.
constexpr std::uint32_t HintsFunctions = 1u << 0;
constexpr std::uint32_t HintsDecorations = 1u << 1;
constexpr std::uint32_t FunctionMove = 1u << 2;
constexpr std::uint32_t DecorationBorder = 1u << 1;

// How long a window manager may take to say which frame it will draw.
constexpr std::chrono::milliseconds FrameAnswerWait{250};

// The X11 key symbols of "c" and "C", and the XInput 2 event types of a button press.
constexpr std::uint32_t KeySymC = 0x63;
constexpr std::uint32_t KeySymCapitalC = 0x43;
constexpr std::uint16_t XIButtonPress = 4;

template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPointer<Reply> Owned(Reply* reply)
{
    return ReplyPointer<Reply>(reply, &std::free);
}

xcb_connection_t* Connection()
{
    const auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const auto reply = Owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t RootWindow(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// The 32-bit values of a property, empty when the window has none.
std::vector<std::uint32_t> Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                    xcb_atom_t type)
{
    const auto reply = Owned(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr));
    if (reply == nullptr || reply->format != 32) return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<std::uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

// A window manager that follows the desktop conventions names a window of its own on the root window.
bool WindowManagerRuns(xcb_connection_t* connection, xcb_window_t root)
{
    return !Property(connection, root, Atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW).empty();
}

bool WindowManagerSupports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t feature)
{
    for (const std::uint32_t atom : Property(connection, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM))
        if (atom == feature) return true;
    return false;
}

// The X server counts the frame in the screen's pixels; Qt places windows in its own, of which a screen
// at a desktop scale of 200 % has two to every pixel of the window.
std::optional<QMargins> FrameExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents,
                                     double ratio)
{
    const std::vector<std::uint32_t> values = Property(connection, window, extents, XCB_ATOM_CARDINAL);
    if (values.size() != 4) return std::nullopt;
    const auto logical = [ratio](std::uint32_t pixels) { return int(std::lround(pixels / ratio)); };
    return QMargins(logical(values[0]), logical(values[2]), logical(values[1]), logical(values[3]));
}

}  // namespace

void AskForBorderWithoutButtons(QWidget& window)
{
    // Qt can ask for a title bar without buttons, but some window managers (openbox among them) add a close
    // box and minimise button to every title bar; only a frame without a title bar keeps them all off.
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) return;
    const xcb_atom_t hintsAtom = Atom(connection, "_MOTIF_WM_HINTS");
    if (hintsAtom == XCB_ATOM_NONE) return;
    const std::uint32_t hints[5] = {HintsFunctions | HintsDecorations, FunctionMove, DecorationBorder, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), hintsAtom,
                        hintsAtom, 32, 5, hints);
    xcb_flush(connection);
}

std::optional<QMargins> FrameOfWindow(QWidget& window)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_window_t root = RootWindow(connection);
    if (!WindowManagerRuns(connection, root)) return QMargins();
    const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
    // The window manager keeps the frame of a window it knows up to date.
    const double ratio = window.devicePixelRatio() > 0 ? window.devicePixelRatio() : 1;
    if (const auto known = FrameExtents(connection, id, extents, ratio)) return known;
    const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (!WindowManagerSupports(connection, root, request)) return std::nullopt;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    // The answer is a property on the window; Qt's own event reader gets the notice of it, so it is read
    // here until it is there.
    const auto deadline = std::chrono::steady_clock::now() + FrameAnswerWait;
    for (;;) {
        if (const auto answer = FrameExtents(connection, id, extents, ratio)) return answer;
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

BlockedInputWatch::BlockedInputWatch(QWidget& window, std::function<void(Input)> onInput)
    : onInput_(std::move(onInput))
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) return;
    window_ = static_cast<std::uint32_t>(window.winId());
    // Qt takes the mouse through XInput 2 where the server has it; its events come as generic events
    // of that extension.
    static const char name[] = "XInputExtension";
    const auto extension = Owned(xcb_query_extension_reply(
        connection, xcb_query_extension(connection, sizeof name - 1, name), nullptr));
    if (extension != nullptr && extension->present) inputExtension_ = extension->major_opcode;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

BlockedInputWatch::~BlockedInputWatch()
{
    if (window_ != 0 && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool BlockedInputWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (window_ == 0 || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7F) {
    case XCB_KEY_PRESS: {
        const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
        if (key->event != window_) return false;
        bool endKey = false;
        constexpr std::uint16_t held = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
        if ((key->state & held) == XCB_MOD_MASK_CONTROL) {
            xcb_connection_t* connection = Connection();
            const auto mapping = Owned(xcb_get_keyboard_mapping_reply(
                connection, xcb_get_keyboard_mapping(connection, key->detail, 1), nullptr));
            if (mapping != nullptr && xcb_get_keyboard_mapping_keysyms_length(mapping.get()) > 0) {
                const xcb_keysym_t symbol = xcb_get_keyboard_mapping_keysyms(mapping.get())[0];
                endKey = symbol == KeySymC || symbol == KeySymCapitalC;
            }
        }
        onInput_(endKey ? Input::EndKey : Input::Key);
        return false;
    }
    case XCB_BUTTON_PRESS:
        if (reinterpret_cast<const xcb_button_press_event_t*>(event)->event != window_) return false;
        onInput_(Input::Click);
        return false;
    case XCB_GE_GENERIC: {
        const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
        if (inputExtension_ == 0 || generic->extension != inputExtension_ || generic->event_type != XIButtonPress)
            return false;
        // A device event names the window it went to in bytes 16 to 19, within the fixed 32 bytes.
        std::uint32_t target = 0;
        std::memcpy(&target, reinterpret_cast<const unsigned char*>(event) + 16, sizeof target);
        if (target != window_) return false;
        onInput_(Input::Click);
        return false;
    }
    default:
        return false;
    }
}

}  // namespace Platform
