#pragma once

#include <QTest>
#include <QWidget>
#include <QWindow>

// The pointer as the window system delivers it: through the window, which routes each event to
// the widget under the pointer (the chart's surface) or to the one holding the press.
namespace pointer {

inline QWindow *windowOf(QWidget *widget)
{
    return widget->window()->windowHandle();
}

inline QPoint inWindow(QWidget *widget, QPoint position)
{
    return widget->mapTo(widget->window(), position);
}

inline void mouseMove(QWidget *widget, QPoint position)
{
    QTest::mouseMove(windowOf(widget), inWindow(widget, position));
}

inline void mousePress(QWidget *widget, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position)
{
    QTest::mousePress(windowOf(widget), button, modifiers, inWindow(widget, position));
}

inline void mouseRelease(QWidget *widget, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position)
{
    QTest::mouseRelease(windowOf(widget), button, modifiers, inWindow(widget, position));
}

inline void mouseDClick(QWidget *widget, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position)
{
    QTest::mouseDClick(windowOf(widget), button, modifiers, inWindow(widget, position));
}

} // namespace pointer
