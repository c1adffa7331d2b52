#include "WindowPositionSync.h"

#include "platform/x11/NativePixels.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/XcbWindowPlace.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

// Qt's reading was checked on 6.4.2 (Debian 12); a later 6.4 release is taken to read alike.
// Built with or running on another Qt, the workaround stands aside, and its test under a window
// manager fails until the range is checked again.
#if QT_VERSION >= QT_VERSION_CHECK(6, 4, 2) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
constexpr bool builtWithCheckedQt = true;
#else
constexpr bool builtWithCheckedQt = false;
#endif

bool isCheckedQt(const QVersionNumber &qt)
{
    return qt >= QVersionNumber(6, 4, 2) && qt < QVersionNumber(6, 5);
}

/// Popups and tooltips stand where the program puts them: no window manager frames them.
bool framedByWindowManager(const QWindow *window)
{
    const Qt::WindowType type = window->type();
    return window->isTopLevel() && type != Qt::Popup && type != Qt::ToolTip
        && !window->flags().testFlag(Qt::BypassWindowManagerHint);
}

QWidget *widgetOf(const QWindow *window)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *widget : windows) {
        if (widget->windowHandle() == window)
            return widget;
    }
    return nullptr;
}

} // namespace

WindowPositionSync::WindowPositionSync(QWidget *window, const QVersionNumber &runningQt)
    : QObject(window)
    , m_engaged(builtWithCheckedQt && isCheckedQt(runningQt) && x11Connection())
{
    if (m_engaged)
        watch(window);
}

void WindowPositionSync::watch(QWidget *window)
{
    // The widget's own events only: its show, before its window is mapped, and a modal window
    // blocking it, which Qt announces before mapping that window.
    if (window)
        window->installEventFilter(this);
}

void WindowPositionSync::arm(QWindow *window)
{
    if (!framedByWindowManager(window))
        return;
    m_armed.insert(window);
    window->installEventFilter(this);
    connect(window, &QObject::destroyed, this, &WindowPositionSync::forget, Qt::UniqueConnection);
}

void WindowPositionSync::forget(QObject *window)
{
    m_armed.remove(window);
}

bool WindowPositionSync::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (const auto *widget = qobject_cast<QWidget *>(watched); widget && widget->windowHandle())
            arm(widget->windowHandle());
        break;
    case QEvent::WindowBlocked:
        if (QWindow *modal = QGuiApplication::modalWindow(); modal && qobject_cast<QWidget *>(watched)) {
            watch(widgetOf(modal));
            arm(modal);
        }
        break;
    case QEvent::Expose: {
        auto *window = qobject_cast<QWindow *>(watched);
        if (window && window->isExposed() && m_armed.remove(window)) {
            // Watched again from its next show on.
            window->removeEventFilter(this);
            correct(window);
        }
        break;
    }
    default: break;
    }
    return false;
}

void WindowPositionSync::correct(QWindow *window)
{
    // A maximised or full-screen window stands where the window manager keeps it.
    if (window->windowStates() != Qt::WindowNoState)
        return;
    const std::optional<XcbWindowPlace> place = xcbWindowPlace(window);
    if (!place)
        return;
    const QPoint standing = fromNativePixels(window, place->geometry.topLeft());
    const QPoint believed = window->position();
    if (believed == standing)
        return;
    // The window's own geometry, not its widget's: the widget may not have heard of the wrong
    // place yet, and follows the window when it does.
    window->setPosition(standing);
    Q_EMIT corrected(window, believed, standing);
}
