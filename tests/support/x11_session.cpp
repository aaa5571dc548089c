/*
 * Runs an application on a virtual X server and steers it from outside. XvfbServer starts the
 * server and learns its display name; start_application launches a program on that display, and
 * drive_application watches its windows and asks them to close until the process ends. The window
 * helpers open a short connection for each call, so the server often has no client in between. The
 * process id from start_application must go to drive_application, which also reaps the child.
 */
#include "support/x11_session.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <thread>

namespace torvix::x11_test {

namespace {

constexpr auto POLL_INTERVAL = std::chrono::milliseconds(100);

struct ConnectionCloser {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

// An empty pointer means that the display cannot be reached. A failed xcb_connect still returns an
// object, so its error state decides.
Connection connect(const std::string& display) {
    Connection connection(xcb_connect(display.c_str(), nullptr));
    if (connection && xcb_connection_has_error(connection.get()) != 0) connection.reset();
    return connection;
}

// The zero lets the server create the atom if it does not exist yet, so XCB_ATOM_NONE comes back
// only when the request itself fails.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Reads at most 1024 units of four bytes, so a value beyond 4096 bytes is cut. A property the
// window does not have still yields a reply, with format 0 and no data.
std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(xcb_connection_t* connection,
                                                                          xcb_window_t window, xcb_atom_t name) {
    const auto cookie = xcb_get_property(connection, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
    return {xcb_get_property_reply(connection, cookie, nullptr), &std::free};
}

std::string text_property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name) {
    const auto reply = property(connection, window, name);
    if (!reply) return {};
    // The value is not null-terminated, so the string is built from its length.
    const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return std::string(bytes, static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

WindowKind kind_of(xcb_connection_t* connection, xcb_window_t window) {
    const auto reply = property(connection, window, atom(connection, "_NET_WM_WINDOW_TYPE"));
    // Makes sure that at least one 32-bit atom is there before it is read. A window that states no
    // type ends up as OTHER.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return WindowKind::OTHER;
    // The first type is the one the window prefers.
    const xcb_atom_t type = *static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    if (type == atom(connection, "_NET_WM_WINDOW_TYPE_NORMAL")) return WindowKind::NORMAL;
    if (type == atom(connection, "_NET_WM_WINDOW_TYPE_DIALOG")) return WindowKind::DIALOG;
    return WindowKind::OTHER;
}

}  // namespace

XvfbServer::XvfbServer() {
    // Servers of other programs come and go on the same machine; a display that cannot be
    // reached once ours reported it is given up and another one started.
    constexpr int ATTEMPTS = 5;
    for (int attempt = 0; attempt < ATTEMPTS && display_.empty(); ++attempt) {
        start();
        // The temporary connection only tests the display and closes at once. stop() empties
        // display_, which lets the loop try again; if every attempt fails, display_ stays empty.
        if (!display_.empty() && !connect(display_)) stop();
    }
}

// Reports success only through display_. The child writes its display number into a pipe, and the
// parent blocks on the other end until the number is complete or the child is gone.
void XvfbServer::start() {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        // The read end may be descriptor 3 itself, so it goes first.
        close(pipe_ends[0]);
        // If the write end already is descriptor 3, dup2 would do nothing and the close would shut
        // the very descriptor Xvfb is told to use.
        if (pipe_ends[1] != 3) {
            dup2(pipe_ends[1], 3);
            close(pipe_ends[1]);
        }
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        // Without -noreset the server resets whenever its last client leaves, and a client
        // connecting at that moment is refused.
        execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1600x1000x24", "-nolisten", "tcp", "-noreset", nullptr);
        // Reached only when Xvfb cannot be started. _exit skips the exit handlers and buffered
        // output that the child copied from the parent.
        _exit(127);
    }
    // The parent's copy of the write end must go, or the read below would wait forever after a
    // server that died without writing.
    close(pipe_ends[1]);
    std::string number;
    char digit = 0;
    // Xvfb writes its display number and a line feed once it accepts connections.
    while (read(pipe_ends[0], &digit, 1) == 1 && digit != '\n') number += digit;
    close(pipe_ends[0]);
    if (!number.empty()) display_ = ":" + number;
}

void XvfbServer::stop() {
    display_.clear();
    // A failed fork leaves -1 here, and kill with -1 would signal every process the user is
    // allowed to reach.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // Waits for the server to exit, so that no zombie remains.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

XvfbServer::~XvfbServer() { stop(); }

// Looks only at direct children of the root window. With no window manager putting frames around
// them, these are the application's own top-level windows.
std::vector<TopLevelWindow> mapped_windows(const std::string& display) {
    std::vector<TopLevelWindow> windows;
    const Connection connection = connect(display);
    if (!connection) return windows;
    xcb_connection_t* c = connection.get();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr), &std::free);
    if (!tree) return windows;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const xcb_atom_t net_wm_name = atom(c, "_NET_WM_NAME");
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const xcb_window_t window = children[i];
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr), &std::free);
        // A window can vanish between the tree query and this one; it then has no reply and is
        // skipped, as are windows that are not visible.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
        // The window may also disappear at this point, in which case it is still listed, with a
        // size of zero.
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
        windows.push_back(TopLevelWindow{window, text_property(c, window, net_wm_name), kind_of(c, window),
                                         geometry ? geometry->width : 0, geometry ? geometry->height : 0});
    }
    return windows;
}

// Sends the message a window manager sends when the user presses the close button. The application
// decides what to do with it and may open a dialog first.
void request_close(const std::string& display, unsigned window) {
    const Connection connection = connect(display);
    if (!connection) return;
    xcb_connection_t* c = connection.get();
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(c, "WM_PROTOCOLS");
    event.data.data32[0] = atom(c, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    // Requests wait in a local buffer, and the connection closes on return, so they have to be
    // pushed out first.
    xcb_flush(c);
}

// Polls until the process ends or the limit passes. The exit code is set only after a normal exit;
// a run that is killed or dies from a signal keeps the initial value of DrivenRun.
DrivenRun drive_application(pid_t pid, const std::string& display, std::chrono::seconds limit) {
    DrivenRun run;
    std::set<unsigned> main_windows;
    const auto give_up = std::chrono::steady_clock::now() + limit;
    int status = 0;
    // With WNOHANG the result is 0 while the child is still running. Once it has ended, this same
    // call reaps it and fills in status.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > give_up) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return run;
        }
        for (const TopLevelWindow& window : mapped_windows(display)) {
            // insert reports true only for an id not seen before, so each main window is recorded
            // once, with the title it had at first sight.
            if (window.kind == WindowKind::NORMAL && main_windows.insert(window.id).second)
                run.main_windows_seen.push_back(window.title);
            if (window.kind == WindowKind::DIALOG) run.dialog_seen = true;
            // The request is repeated on every round while the window exists, so a main window
            // that a dialog was blocking is asked again once the dialog has gone.
            if (window.kind != WindowKind::OTHER) request_close(display, window.id);
        }
        std::this_thread::sleep_for(POLL_INTERVAL);
    }
    if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
    return run;
}

// Changes the environment of the calling process. start_application calls it in the child, so the
// parent's settings stay as they are.
void use_display(const std::string& display) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string options = asan != nullptr ? asan : "";
    // Replaces every occurrence, since the options may name the setting more than once. The new
    // text no longer matches the search, so the loop ends.
    for (std::size_t at = options.find("strict_string_checks=1"); at != std::string::npos;
         at = options.find("strict_string_checks=1"))
        options.replace(at, std::strlen("strict_string_checks=1"), "strict_string_checks=0");
    setenv("ASAN_OPTIONS", options.c_str(), 1);
}

// The command goes to the shell as it is and can carry arguments, while the directory and log file
// are put in single quotes and must contain none themselves. A relative log path is resolved after
// the cd.
pid_t start_application(const std::string& display, const std::string& directory, const std::string& command,
                        const std::string& log_file) {
    const pid_t pid = fork();
    if (pid == 0) {
        use_display(display);
        // exec replaces the shell, so the returned process id is the application's own, and
        // signals and the exit code are not caught by a shell in between.
        const std::string line = "cd '" + directory + "' && exec " + command + " > '" + log_file + "' 2>&1";
        execl("/bin/sh", "sh", "-c", line.c_str(), nullptr);
        _exit(127);
    }
    return pid;
}

}  // namespace torvix::x11_test
