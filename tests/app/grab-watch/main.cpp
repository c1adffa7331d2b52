// Watches an X window for the end-to-end runs under a window manager: prints "ready" once it
// listens, then a line each time another client takes the pointer while it is over the window
// or the bare screen ("grabbed", as a window manager does when it takes a move or resize) and
// each time it gives the pointer back there ("ungrabbed"), with where the window stands at that
// moment: "grabbed X Y WIDTH HEIGHT", root coordinates. A grab makes the server send the window
// under the pointer a LeaveNotify, its end an EnterNotify; everything the manager did before
// ungrabbing is done by the time the line is printed. Runs until killed.
//
// usage: kestrion-grab-watch WINDOW
#include "platform/x11/XcbWindowPlace.h"

#include <cstdio>
#include <cstdlib>

namespace {

void report(xcb_connection_t *connection, xcb_window_t window, const char *what)
{
    if (const std::optional<XcbWindowPlace> place = xcbWindowPlace(connection, window)) {
        const QRect &geometry = place->geometry;
        std::printf("%s %d %d %d %d\n", what, geometry.x(), geometry.y(), geometry.width(), geometry.height());
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s WINDOW\n", argv[0]);
        return 2;
    }
    const auto window = xcb_window_t(std::strtoul(argv[1], nullptr, 0));
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot connect to the X server\n");
        return 1;
    }
    const std::optional<XcbWindowPlace> place = xcbWindowPlace(connection, window);
    if (!place) {
        std::fprintf(stderr, "no window %s\n", argv[1]);
        return 1;
    }
    // Crossing events go to every client that asks for them, beside the window's own program.
    const uint32_t mask = XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW;
    for (const xcb_window_t watched : {window, place->root}) {
        if (xcb_generic_error_t *error = xcb_request_check(
                connection, xcb_change_window_attributes_checked(connection, watched, XCB_CW_EVENT_MASK, &mask))) {
            std::fprintf(stderr, "cannot watch window %u (error %d)\n", watched, error->error_code);
            std::free(error);
            return 1;
        }
    }
    std::printf("ready\n");
    std::fflush(stdout);

    while (xcb_generic_event_t *event = xcb_wait_for_event(connection)) {
        const int type = event->response_type & 0x7f;
        // Enter and leave events share one layout.
        const auto *crossing = reinterpret_cast<const xcb_enter_notify_event_t *>(event);
        if (type == XCB_LEAVE_NOTIFY && crossing->mode == XCB_NOTIFY_MODE_GRAB)
            report(connection, window, "grabbed");
        else if (type == XCB_ENTER_NOTIFY && crossing->mode == XCB_NOTIFY_MODE_UNGRAB)
            report(connection, window, "ungrabbed");
        std::free(event);
    }
    return 0;
}
