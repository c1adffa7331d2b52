#pragma once

#include <QGuiApplication>

#include <xcb/xcb.h>

/// The application's connection to the X server; null off X11 (Wayland, offscreen) and before
/// the application exists.
inline xcb_connection_t *x11Connection()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}
