// Start-up to the first question on the screen: the time from starting the program until its "Eingabe"
// dialog is mapped on top of every other window and its prompt is drawn in it, against a bare Qt program
// that shows such a dialog and nothing else, both started the same way and measured alternately in this
// one run. Needs an X server with no window manager: the one in DISPLAY, or an Xvfb of its own when
// DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

pid_t Spawn(const std::vector<std::string>& arguments, posix_spawn_file_actions_t* actions = nullptr)
{
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + arguments[0]);
    return pid;
}

void Stop(pid_t pid)
{
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// An Xvfb of our own unless DISPLAY names a server already.
pid_t XServer = 0;
void EnsureDisplay()
{
    if (const char* display = std::getenv("DISPLAY"); display != nullptr && *display != '\0') return;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 3);
    XServer = Spawn(
        {"/usr/bin/Xvfb", "-displayfd", "3", "-screen", "0", "1600x1024x24", "-nolisten", "tcp", "-noreset"},
        &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    char number[32] = {};
    const ssize_t got = read(pipeEnds[0], number, sizeof number - 1);
    close(pipeEnds[0]);
    if (got <= 0) throw std::runtime_error("Xvfb did not start");
    setenv("DISPLAY", (":" + std::string(number, std::strcspn(number, "\n"))).c_str(), 1);
}

std::string NameOf(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
        nullptr);
    if (reply == nullptr) return {};
    std::string name(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    std::free(reply);
    return name;
}

bool OnTop(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window)
{
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    if (tree == nullptr) return false;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    // The topmost mapped child comes last.
    bool top = false;
    for (int i = count - 1; i >= 0; --i) {
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, children[i]), nullptr);
        const bool viewable = attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (viewable) {
            top = children[i] == window;
            break;
        }
    }
    std::free(tree);
    return top;
}

// One connection for the whole run: the X server resets whenever its last client leaves, and a program
// started during a reset would find no server.
xcb_connection_t* Connection = nullptr;
xcb_window_t Root = XCB_NONE;

void Connect()
{
    if (Connection != nullptr) return;
    Connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(Connection)) throw std::runtime_error("no X server");
    Root = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(Connection, Root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(Connection);
}

// The processor time a process has used so far, in milliseconds.
double ProcessorMilliseconds(pid_t pid)
{
    FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (file == nullptr) return 0;
    char line[1024] = {};
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    const char* fields = read ? std::strrchr(line, ')') : nullptr;
    unsigned long user = 0, system = 0;
    if (fields == nullptr || std::sscanf(fields, ") %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user,
                                         &system) != 2)
        return 0;
    return (user + system) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Whether the window's picture holds its prompt yet: a few dozen dark text pixels. Until the program has
// painted it, a freshly mapped window shows nothing of its own.
bool PromptDrawn(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (geometry == nullptr) return false;
    const std::uint16_t width = geometry->width, height = geometry->height;
    std::free(geometry);
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        connection, xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, width, height, ~0u),
        nullptr);
    if (image == nullptr) return false;
    // 24-bit screens deliver four bytes a pixel: blue, green, red, unused.
    const std::uint8_t* pixels = xcb_get_image_data(image);
    const int length = xcb_get_image_data_length(image);
    int dark = 0;
    for (int at = 0; at + 3 < length; at += 4)
        if (pixels[at] < 80 && pixels[at + 1] < 80 && pixels[at + 2] < 80) ++dark;
    std::free(image);
    return dark >= 20;
}

struct StartUp {
    double wall = 0;       // ms until the dialog is on top
    double processor = 0;  // ms of processor time the program used until then
};

// Milliseconds from starting the program until a window named "Eingabe" is mapped, the topmost, and shows
// its prompt.
StartUp MillisecondsToDialog(const std::string& program)
{
    Connect();
    while (xcb_generic_event_t* stale = xcb_poll_for_event(Connection)) std::free(stale);

    const Clock::time_point start = Clock::now();
    const pid_t child = Spawn({program});
    xcb_window_t dialog = XCB_NONE;
    bool onTop = false;
    double milliseconds = -1;
    double processor = 0;
    pollfd waiting{xcb_get_file_descriptor(Connection), POLLIN, 0};
    while (Clock::now() - start < std::chrono::seconds(20)) {
        if (onTop && PromptDrawn(Connection, dialog)) {
            milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            processor = ProcessorMilliseconds(child);
            break;
        }
        xcb_generic_event_t* event = xcb_poll_for_event(Connection);
        if (event == nullptr) {
            // On top but not drawn yet: look again soon; nothing tells another client when a window is painted.
            poll(&waiting, 1, onTop ? 0 : 100);
            if (onTop) usleep(250);
            continue;
        }
        const auto type = event->response_type & 0x7f;
        if (type == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if (NameOf(Connection, map->window) == "Eingabe") dialog = map->window;
        }
        const bool stackingMayHaveChanged = type == XCB_MAP_NOTIFY || type == XCB_CONFIGURE_NOTIFY ||
                                            type == XCB_UNMAP_NOTIFY;
        std::free(event);
        if (dialog != XCB_NONE && stackingMayHaveChanged) onTop = OnTop(Connection, Root, dialog);
    }
    Stop(child);
    if (milliseconds < 0) throw std::runtime_error(program + " showed no question on top within 20 s");
    return {milliseconds, processor};
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_StartUpToTheFirstQuestion(benchmark::State& state)
{
    EnsureDisplay();
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    std::vector<double> program, bare, programProcessor, bareProcessor;
    for (auto _ : state) {
        for (int run = 0; run < 21; ++run) {
            const StartUp ours = MillisecondsToDialog(ECLIPSE_PROGRAM);
            const StartUp yardstick = MillisecondsToDialog(BARE_DIALOG_PROGRAM);
            program.push_back(ours.wall);
            programProcessor.push_back(ours.processor);
            bare.push_back(yardstick.wall);
            bareProcessor.push_back(yardstick.processor);
        }
    }
    state.counters["program_ms"] = Median(program);
    state.counters["bare_dialog_ms"] = Median(bare);
    state.counters["ratio"] = Median(program) / Median(bare);
    // On a busy machine the wall times follow the processor time each program needs.
    state.counters["program_cpu_ms"] = Median(programProcessor);
    state.counters["bare_dialog_cpu_ms"] = Median(bareProcessor);
}
BENCHMARK(BM_StartUpToTheFirstQuestion)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The program writes nothing here; its help page lies beside it.
    if (chdir("/tmp") != 0) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (Connection != nullptr) xcb_disconnect(Connection);
    if (XServer != 0) Stop(XServer);
    return 0;
}
