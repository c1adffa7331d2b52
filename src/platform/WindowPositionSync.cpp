#include "WindowPositionSync.h"

#include "platform/x11/NativePixels.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/XcbWindowPlace.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

namespace {

/// Popups and tooltips stand where the program puts them: no window manager frames them.
bool framedByWindowManager(const QWindow *window)
{
    const Qt::WindowType type = window->type();
    return window->isTopLevel() && type != Qt::Popup && type != Qt::ToolTip
        && !window->flags().testFlag(Qt::BypassWindowManagerHint);
}

/// Places the window where the X server has it, if Qt believes it elsewhere.
void placeWhereItStands(xcb_connection_t *connection, QWindow *window)
{
    // A maximised or full-screen window stands where the window manager keeps it.
    if (window->windowStates() != Qt::WindowNoState)
        return;
    const std::optional<XcbWindowPlace> place = xcbWindowPlace(connection, xcb_window_t(window->winId()));
    if (!place)
        return;
    const QPoint standing = fromNativePixels(window, place->geometry.topLeft());
    // The window's own geometry, not its widget's: the widget may not have heard of the wrong
    // place yet, and follows the window when it does.
    if (window->position() != standing)
        window->setPosition(standing);
}

} // namespace

WindowPositionSync::WindowPositionSync(QObject *parent)
    : QObject(parent)
{
    if (x11Connection())
        qGuiApp->installEventFilter(this);
}

bool WindowPositionSync::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show && event->type() != QEvent::Expose)
        return false;
    auto *window = qobject_cast<QWindow *>(watched);
    if (!window || !framedByWindowManager(window))
        return false;
    if (event->type() == QEvent::Show) {
        m_shown.insert(window);
        connect(window, &QObject::destroyed, this, &WindowPositionSync::forget, Qt::UniqueConnection);
    } else if (window->isExposed() && m_shown.remove(window)) {
        placeWhereItStands(x11Connection(), window);
    }
    return false;
}

void WindowPositionSync::forget(QObject *window)
{
    m_shown.remove(window);
}
