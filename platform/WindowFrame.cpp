#include "WindowFrame.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <qguiapplication_platform.h>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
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

// How often an open question is looked after, besides whenever the window manager changes its state.
constexpr std::chrono::milliseconds QuestionCheckInterval{200};

// The _NET_WM_STATE client message's actions, and the source that names an application.
constexpr std::uint32_t StateRemove = 0;
constexpr std::uint32_t SourceApplication = 1;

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

std::optional<QMargins> FrameOfWindow(QWidget& window, std::chrono::milliseconds answerWait)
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
    if (answerWait.count() <= 0 || !WindowManagerSupports(connection, root, request)) return std::nullopt;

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
    const auto deadline = std::chrono::steady_clock::now() + answerWait;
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
        if (DeviceEventWindow(event) != window_) return false;
        onInput_(Input::Click);
        return false;
    }
    default:
        return false;
    }
}

std::uint32_t BlockedInputWatch::DeviceEventWindow(const void* event)
{
    // A device event holds, after the generic event's ten bytes, the device (2), the time (4) and the
    // detail (4: the button or key), then the root window (4) and the window the event went to (4).
    std::uint32_t target = 0;
    std::memcpy(&target, static_cast<const unsigned char*>(event) + 24, sizeof target);
    return target;
}

namespace {

// The window's ancestor that is a child of the root: the window manager's frame around it, or the window
// itself without one. None when the window is gone.
xcb_window_t TopLevelOf(xcb_connection_t* connection, xcb_window_t window, xcb_window_t root)
{
    while (window != XCB_WINDOW_NONE && window != root) {
        xcb_generic_error_t* error = nullptr;
        const auto tree = Owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), &error));
        std::free(error);
        if (tree == nullptr) return XCB_WINDOW_NONE;
        if (tree->parent == root || tree->parent == XCB_WINDOW_NONE) return window;
        window = tree->parent;
    }
    return XCB_WINDOW_NONE;
}

bool HasAtom(const std::vector<std::uint32_t>& atoms, xcb_atom_t atom)
{
    return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

void SendToRoot(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, xcb_atom_t type,
                std::array<std::uint32_t, 5> data)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    std::copy(data.begin(), data.end(), message.data.data32);
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

}  // namespace

PanelRows RowsKeptByPanels(QWidget& window)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) return {};
    const xcb_window_t root = RootWindow(connection);
    if (!WindowManagerRuns(connection, root)) return {};
    const std::vector<std::uint32_t> area =
        Property(connection, root, Atom(connection, "_NET_WORKAREA"), XCB_ATOM_CARDINAL);
    if (area.size() < 4) return {};
    // One area for each desktop: the one shown.
    const std::vector<std::uint32_t> current =
        Property(connection, root, Atom(connection, "_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL);
    std::size_t desktop = current.empty() ? 0 : current[0];
    if (4 * desktop + 3 >= area.size()) desktop = 0;
    const std::int64_t areaTop = area[4 * desktop + 1];
    const std::int64_t areaBottom = areaTop + area[4 * desktop + 3];
    // The window's rows as the X server counts them, in the screen's pixels, which are the surface's.
    const double ratio = window.devicePixelRatio() > 0 ? window.devicePixelRatio() : 1;
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    const std::int64_t windowTop = std::lround(origin.y() * ratio);
    const std::int64_t windowBottom = windowTop + std::lround(window.height() * ratio);
    PanelRows rows;
    rows.Top = int(std::clamp<std::int64_t>(areaTop - windowTop, 0, windowBottom - windowTop));
    rows.Bottom = int(std::clamp<std::int64_t>(windowBottom - areaBottom, 0, windowBottom - windowTop));
    return rows;
}

QuestionKeeper::QuestionKeeper(QWidget& question, QWidget& owner, std::function<void()> bringBack,
                               std::function<void(QMargins, QPoint)> onPlacement)
    : question_(question), owner_(owner), bringBack_(std::move(bringBack)), onPlacement_(std::move(onPlacement))
{
    if (Connection() == nullptr) return;
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Check(); });
    timer_.start(QuestionCheckInterval);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

QuestionKeeper::~QuestionKeeper()
{
    if (timer_.isActive() && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool QuestionKeeper::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || checkQueued_) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t type = event->response_type & 0x7F;
    xcb_window_t window = XCB_WINDOW_NONE;
    if (type == XCB_PROPERTY_NOTIFY) {
        window = reinterpret_cast<const xcb_property_notify_event_t*>(event)->window;
    } else if (type == XCB_FOCUS_OUT) {
        window = reinterpret_cast<const xcb_focus_out_event_t*>(event)->event;
    } else if (type == XCB_UNMAP_NOTIFY) {
        window = reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window;
    } else {
        return false;
    }
    if (window != static_cast<xcb_window_t>(question_.winId()) && window != static_cast<xcb_window_t>(owner_.winId()))
        return false;
    // Looked at once Qt has handled the event, and once for a burst of them.
    checkQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        checkQueued_ = false;
        Check();
    });
    return false;
}

void QuestionKeeper::Check()
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || !question_.isVisible() || !question_.testAttribute(Qt::WA_WState_Created)) return;
    const auto question = static_cast<xcb_window_t>(question_.winId());
    const auto owner = static_cast<xcb_window_t>(owner_.winId());
    const xcb_window_t root = RootWindow(connection);
    const bool managed = WindowManagerRuns(connection, root);
    bool bringBack = false;

    if (managed) {
        const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
        const xcb_atom_t shaded = Atom(connection, "_NET_WM_STATE_SHADED");
        const xcb_atom_t hidden = Atom(connection, "_NET_WM_STATE_HIDDEN");
        const xcb_atom_t active = Atom(connection, "_NET_ACTIVE_WINDOW");
        for (const xcb_window_t window : {owner, question}) {
            const std::vector<std::uint32_t> states = Property(connection, window, state, XCB_ATOM_ATOM);
            if (HasAtom(states, shaded)) {
                SendToRoot(connection, root, window, state, {StateRemove, shaded, 0, SourceApplication, 0});
                bringBack = true;
            }
            if (HasAtom(states, hidden)) {
                // A minimised window is shown again when it is mapped or asked to be the active one.
                xcb_map_window(connection, window);
                SendToRoot(connection, root, window, active, {SourceApplication, XCB_CURRENT_TIME, 0, 0, 0});
                bringBack = true;
            }
        }
        // The frame the window manager reports now, which it may have changed since the question was placed.
        const double ratio = question_.devicePixelRatio() > 0 ? question_.devicePixelRatio() : 1;
        const auto frame = FrameExtents(connection, question, Atom(connection, "_NET_FRAME_EXTENTS"), ratio);
        const auto where = Owned(xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, question, root, 0, 0), nullptr));
        // Only a window on the screen has a place the window manager chose.
        const auto attributes = Owned(xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, question), nullptr));
        const bool shown = attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        if (frame && shown && where != nullptr && onPlacement_) {
            const auto logical = [ratio](int pixels) { return int(std::lround(pixels / ratio)); };
            onPlacement_(*frame, QPoint(logical(where->dst_x), logical(where->dst_y)));
        }
    }

    // Above the owner in the X server's own stacking order (the root's children, bottom first).
    const xcb_window_t questionTop = TopLevelOf(connection, question, root);
    const xcb_window_t ownerTop = TopLevelOf(connection, owner, root);
    if (questionTop != XCB_WINDOW_NONE && ownerTop != XCB_WINDOW_NONE) {
        xcb_generic_error_t* error = nullptr;
        const auto tree = Owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, root), &error));
        std::free(error);
        if (tree != nullptr) {
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            const int count = xcb_query_tree_children_length(tree.get());
            int questionAt = -1;
            int ownerAt = -1;
            for (int i = 0; i < count; ++i) {
                if (children[i] == questionTop) questionAt = i;
                if (children[i] == ownerTop) ownerAt = i;
            }
            if (questionAt >= 0 && ownerAt >= 0 && questionAt < ownerAt) bringBack = true;
        }
    }

    // The focus, where it is not with another program the user went to.
    const auto focus = Owned(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    if (focus != nullptr && questionTop != XCB_WINDOW_NONE) {
        const bool noFocus = focus->focus == xcb_window_t{XCB_WINDOW_NONE} ||
                             focus->focus == xcb_window_t{XCB_INPUT_FOCUS_POINTER_ROOT};
        const xcb_window_t focusTop = noFocus ? xcb_window_t{XCB_WINDOW_NONE} : TopLevelOf(connection, focus->focus, root);
        if (focusTop != questionTop) {
            bool elsewhere = false;
            if (managed && focusTop != ownerTop) {
                // Another client the window manager made active is the user's choice.
                const std::vector<std::uint32_t> activeWindow =
                    Property(connection, root, Atom(connection, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
                const xcb_window_t active = activeWindow.empty() ? xcb_window_t{XCB_WINDOW_NONE} : activeWindow[0];
                elsewhere = active != XCB_WINDOW_NONE && active != question && active != owner &&
                            TopLevelOf(connection, active, root) != XCB_WINDOW_NONE;
            } else if (!managed && focusTop != ownerTop && focusTop != XCB_WINDOW_NONE) {
                elsewhere = true;
            }
            if (!elsewhere) bringBack = true;
        }
    }
    xcb_flush(connection);
    if (bringBack && bringBack_) bringBack_();
}

}  // namespace Platform
