#pragma once

// What assistive technology reads of a widget tree, through the same interfaces a screen
// reader's bridge asks.

#include <QAccessible>
#include <QList>
#include <QMetaEnum>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace accessibletree {

/// Every interface below `root` (itself included), depth first, in child order.
inline QList<QAccessibleInterface *> walk(QAccessibleInterface *root)
{
    QList<QAccessibleInterface *> found;
    if (!root)
        return found;
    found.append(root);
    for (int i = 0; i < root->childCount(); ++i)
        found.append(walk(root->child(i)));
    return found;
}

inline QList<QAccessibleInterface *> walk(QObject *root)
{
    return walk(QAccessible::queryAccessibleInterface(root));
}

/// The first interface below `root` with the role and name, or null.
inline QAccessibleInterface *find(QObject *root, QAccessible::Role role, const QString &name)
{
    for (QAccessibleInterface *node : walk(root)) {
        if (node->role() == role && node->text(QAccessible::Name) == name)
            return node;
    }
    return nullptr;
}

/// The names of every interface that a reader shows, in order.
inline QStringList shownNames(QObject *root)
{
    QStringList names;
    for (QAccessibleInterface *node : walk(root)) {
        if (!node->state().invisible && !node->text(QAccessible::Name).isEmpty())
            names.append(node->text(QAccessible::Name));
    }
    return names;
}

inline QStringList actions(QAccessibleInterface *node)
{
    QAccessibleActionInterface *action = node ? node->actionInterface() : nullptr;
    return action ? action->actionNames() : QStringList();
}

/// "Role name = value [actions]", as a reader would list the element.
inline QString describe(QAccessibleInterface *node)
{
    if (!node)
        return QStringLiteral("(none)");
    QString text = QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(node->role())) + u' '
        + node->text(QAccessible::Name);
    if (const QString value = node->text(QAccessible::Value); !value.isEmpty())
        text += QStringLiteral(" = ") + value;
    if (const QStringList names = actions(node); !names.isEmpty())
        text += QStringLiteral(" [") + names.join(u',') + u']';
    return text;
}

/// The element and its children, described, joined by " / ".
inline QString describeWithChildren(QAccessibleInterface *node)
{
    QStringList parts{describe(node)};
    for (int i = 0; node && i < node->childCount(); ++i)
        parts.append(describe(node->child(i)));
    return parts.join(QStringLiteral(" / "));
}

} // namespace accessibletree
