#pragma once

// The stops a keyboard user meets going round a window with Tab, as a screen reader hears them.

#include <QAccessible>
#include <QApplication>
#include <QSet>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace tabstops {

/// Goes once round the window with Tab (at most `limit` presses) and gives the class of every
/// stop that a screen reader reads as nothing (a scroll area taking the focus, say): such a stop
/// shows no ring either. `visited` receives every stop, in order.
inline QStringList blank(QWidget *window, QList<QWidget *> *visited = nullptr, int limit = 40)
{
    QStringList blankStops;
    QSet<QWidget *> seen;
    for (int i = 0; i < limit; ++i) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Tab);
        QWidget *focused = QApplication::focusWidget();
        if (!focused || seen.contains(focused))
            break;
        seen.insert(focused);
        if (visited)
            visited->append(focused);
        QAccessibleInterface *stop = QAccessible::queryAccessibleInterface(focused);
        if (QAccessibleInterface *child = stop ? stop->focusChild() : nullptr)
            stop = child;
        if (!stop || stop->text(QAccessible::Name).isEmpty())
            blankStops.append(QString::fromLatin1(focused->metaObject()->className()));
    }
    return blankStops;
}

} // namespace tabstops
