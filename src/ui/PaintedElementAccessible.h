#pragma once

#include <QAccessible>
#include <QHash>
#include <QPointer>
#include <QWidget>

/// A part of a painted widget that assistive technology reads as an element of its own: it has
/// no object and no children, and lives in the widget's window under the widget's interface.
class PaintedElementAccessible : public QAccessibleInterface
{
public:
    explicit PaintedElementAccessible(QWidget *widget)
        : m_widget(widget)
    {
    }

    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_widget ? m_widget->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_widget.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    void setText(QAccessible::Text, const QString &) override {}

protected:
    QWidget *paintedWidget() const { return m_widget.data(); }

    /// `local`, in the coordinates of `within`, on the screen.
    static QRect onScreen(const QWidget *within, const QRect &local)
    {
        return QRect(within->mapToGlobal(local.topLeft()), local.size());
    }

private:
    QPointer<QWidget> m_widget;
};

/// A painted element that can be pressed or toggled: it answers for its actions itself.
class PaintedActionElementAccessible : public PaintedElementAccessible, public QAccessibleActionInterface
{
public:
    using PaintedElementAccessible::PaintedElementAccessible;

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

/// The element interfaces a painted widget's interface made, registered with the accessibility
/// cache by key, and dropped from it with the owner.
template<typename Key>
class AccessibleElementCache
{
public:
    AccessibleElementCache() = default;
    AccessibleElementCache(const AccessibleElementCache &) = delete;
    AccessibleElementCache &operator=(const AccessibleElementCache &) = delete;
    ~AccessibleElementCache()
    {
        for (const QAccessible::Id id : std::as_const(m_ids))
            QAccessible::deleteAccessibleInterface(id);
    }

    /// The element for `key`, made by `make` the first time it is asked for.
    template<typename Make>
    QAccessibleInterface *element(const Key &key, Make make)
    {
        if (const auto known = m_ids.constFind(key); known != m_ids.cend())
            return QAccessible::accessibleInterface(*known);
        QAccessibleInterface *made = make();
        m_ids.insert(key, QAccessible::registerAccessibleInterface(made));
        return made;
    }

private:
    QHash<Key, QAccessible::Id> m_ids;
};

namespace paintedelements {

/// Installs the factory the first time it is asked to, so that each painted widget's module can
/// ask whenever it makes one.
inline void installFactoryOnce(QAccessible::InterfaceFactory factory)
{
    static QList<QAccessible::InterfaceFactory> installed;
    if (installed.contains(factory))
        return;
    installed.append(factory);
    QAccessible::installFactory(factory);
}

/// The first of the interface's children whose rectangle holds the screen point.
inline QAccessibleInterface *childAt(const QAccessibleInterface *parent, int x, int y)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface *element = parent->child(i);
        if (element && element->rect().contains(x, y))
            return element;
    }
    return nullptr;
}

} // namespace paintedelements
