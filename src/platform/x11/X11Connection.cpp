/*
 * Asks Qt's X11 native interface, which exists only on the xcb platform.
 */
#include "X11Connection.h"

#include <QGuiApplication>

xcb_connection_t *x11Connection()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}
