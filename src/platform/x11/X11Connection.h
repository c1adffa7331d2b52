#pragma once

#include <xcb/xcb.h>

/// The application's connection to the X server; null off X11 (Wayland, offscreen) and before
/// the application exists.
xcb_connection_t *x11Connection();
