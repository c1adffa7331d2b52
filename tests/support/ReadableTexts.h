#pragma once

// Every text a view shows: the text of each of its widgets that has one (labels, buttons,
// fields), and what a screen reader reads of them.

#include <QAccessible>
#include <QStringList>
#include <QWidget>

namespace readabletexts {

inline QStringList of(QWidget *root)
{
    QStringList texts;
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *widget : std::as_const(widgets)) {
        const QString own = widget->property("text").toString();
        if (!own.isEmpty())
            texts.append(own);
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(widget);
        if (!node)
            continue;
        for (const QAccessible::Text kind : {QAccessible::Name, QAccessible::Description, QAccessible::Value}) {
            const QString text = node->text(kind);
            if (!text.isEmpty())
                texts.append(text);
        }
    }
    return texts;
}

/// The texts that name the tray in any of the words the program does not use for it.
inline QStringList namingTheTrayWrongly(QWidget *root)
{
    QStringList wrong;
    for (const QString &text : of(root)) {
        for (const QString &word : {QStringLiteral("菜单栏"), QStringLiteral("状态栏"), QStringLiteral("任务栏")}) {
            if (text.contains(word))
                wrong.append(text);
        }
    }
    return wrong;
}

} // namespace readabletexts
