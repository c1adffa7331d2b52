#include "AccessibleElements.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace accessibleelements {

namespace {

const char kindProperty[] = "kestrionAccessibleKind";

enum class Kind { plain, summary, decorative };

Kind kindOf(const QObject *object)
{
    return Kind(object->property(kindProperty).toInt());
}

/// A chart or sparkline: one element with a value and nothing inside.
class SummaryInterface final : public QAccessibleWidget
{
public:
    explicit SummaryInterface(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Chart)
    {
    }

    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return widget()->accessibleDescription();
        return QAccessibleWidget::text(kind);
    }
};

/// Nothing to read and nothing inside.
class DecorativeInterface final : public QAccessibleWidget
{
public:
    explicit DecorativeInterface(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::NoRole)
    {
    }

    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = true;
        return state;
    }
};

QAccessibleInterface *factory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    switch (kindOf(widget)) {
    case Kind::summary:
        return new SummaryInterface(widget);
    case Kind::decorative:
        return new DecorativeInterface(widget);
    case Kind::plain:
        break;
    }
    return nullptr;
}

void mark(QWidget *widget, Kind kind)
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(kindProperty, int(kind));
}

} // namespace

void markSummaryElement(QWidget *widget)
{
    mark(widget, Kind::summary);
}

void markDecorative(QWidget *widget)
{
    mark(widget, Kind::decorative);
}

bool isDecorative(const QWidget *widget)
{
    return kindOf(widget) == Kind::decorative;
}

} // namespace accessibleelements
