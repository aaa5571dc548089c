/*
 * Reads a window's pixels from an X server and sends it mouse clicks, acting as a separate client
 * beside the application under test. Each call opens its own connection by display name and closes
 * it on return. Requests are followed by a wait for their reply, and a missing reply is turned
 * into an empty or false result.
 */
#include "support/x11_input.hpp"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>

namespace torvix::x11_test {

namespace {

constexpr std::uint8_t FIRST_BUTTON = 1;

struct ConnectionCloser {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

// XCB allocates replies with malloc and leaves them to the caller, so they are released with free
// rather than delete.
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// xcb_connect returns an object even when the connection fails, so the error state has to be asked
// for. Resetting the pointer also releases the failed connection.
Connection connect(const std::string& display) {
    Connection connection(xcb_connect(display.c_str(), nullptr));
    if (connection && xcb_connection_has_error(connection.get()) != 0) connection.reset();
    return connection;
}

xcb_window_t root_of(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

}  // namespace

std::optional<WindowImage> capture_window(const std::string& display, unsigned window) {
    const Connection connection = connect(display);
    if (!connection) return std::nullopt;
    xcb_connection_t* c = connection.get();
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr),
                                                      &std::free);
    // The position in the geometry reply is relative to the parent window. Translating the
    // window's own corner (0, 0) to the root gives its place on the screen.
    const ReplyPtr<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root_of(c), 0, 0), nullptr),
        &std::free);
    if (!geometry || !origin || geometry->width == 0 || geometry->height == 0) return std::nullopt;
    // The plane mask of all ones asks for every bit of each pixel. The server refuses the request,
    // giving no reply, when the window is not viewable.
    const ReplyPtr<xcb_get_image_reply_t> image(
        xcb_get_image_reply(
            c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width, geometry->height, ~0U),
            nullptr),
        &std::free);
    WindowImage result{origin->dst_x, origin->dst_y, geometry->width, geometry->height, {}};
    // Multiplied as size_t so that large windows do not overflow int. The length check below then
    // requires exactly four bytes a pixel, with no padding at the row ends.
    const std::size_t count = static_cast<std::size_t>(result.width) * static_cast<std::size_t>(result.height);
    // Depth 24 comes as 32 bits a pixel, blue in the lowest byte, on the servers tests use.
    if (!image || image->depth != 24 || static_cast<std::size_t>(xcb_get_image_data_length(image.get())) != count * 4)
        return std::nullopt;
    const std::uint8_t* bytes = xcb_get_image_data(image.get());
    result.pixels.resize(count);
    // Drops the unused fourth byte: bytes 33 22 11 00 in hex become 0x112233.
    for (std::size_t i = 0; i < count; ++i)
        result.pixels[i] = static_cast<std::uint32_t>(bytes[4 * i]) |
                           static_cast<std::uint32_t>(bytes[4 * i + 1]) << 8U |
                           static_cast<std::uint32_t>(bytes[4 * i + 2]) << 16U;
    return result;
}

bool click_at(const std::string& display, int root_x, int root_y) {
    const Connection connection = connect(display);
    if (!connection) return false;
    xcb_connection_t* c = connection.get();
    // This reply belongs to the connection's cache and must not be freed, hence the plain pointer.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_test_id);
    if (extension == nullptr || extension->present == 0) return false;
    const xcb_window_t root = root_of(c);
    // The protocol carries coordinates as signed 16-bit numbers, so positions must fit that range.
    const auto x = static_cast<std::int16_t>(root_x);
    const auto y = static_cast<std::int16_t>(root_y);
    // The pointer moves first because a button event takes place wherever the pointer is. Without
    // the release the button would stay held down for later clicks.
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, x, y, 0);
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, FIRST_BUTTON, XCB_CURRENT_TIME, root, x, y, 0);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, FIRST_BUTTON, XCB_CURRENT_TIME, root, x, y, 0);
    // A round trip: the server has taken the events before the connection closes.
    const ReplyPtr<xcb_get_input_focus_reply_t> sync(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr),
                                                     &std::free);
    return sync != nullptr;
}

}  // namespace torvix::x11_test
