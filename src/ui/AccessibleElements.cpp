/*
 * Widgets are tagged with a Kind through a dynamic property, and factory reads that Kind back
 * whenever Qt asks for a widget's accessible interface. A summary widget becomes a childless chart
 * whose value is its accessible description. A decorative widget becomes a childless, textless,
 * invisible element. A painted-text widget becomes a group whose children come from a callback
 * kept in a static map keyed by widget. Each child calls that callback afresh, so the group shows
 * the texts of the moment, and the map entry goes away when the widget is destroyed.
 */
#include "AccessibleElements.h"

#include "PaintedElementAccessible.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QVariant>
#include <QWidget>

namespace accessibleelements {

namespace {

// The Kind is stored as an int; an unmarked widget has no such property, which toInt turns into 0,
// that is Kind::plain.
const char kindProperty[] = "kestrionAccessibleKind";

// plain must stay first, with the value 0, for the unset-property case.
enum class Kind { plain, summary, decorative, paintedTexts };

/// The texts of the widgets that paint their own, while they live.
QHash<const QWidget *, std::function<QStringList()>> &paintedTexts()
{
    // The map is created on first use and is keyed by widget address; exposePaintedTexts removes
    // each entry when its widget is destroyed.
    static QHash<const QWidget *, std::function<QStringList()>> texts;
    return texts;
}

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

    // Reporting no children hides the chart's inner widgets from assistive technology.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text kind) const override
    {
        // The value is the widget's accessible description; every other text falls back to
        // QAccessibleWidget.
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
        // Marked invisible so that assistive technology skips it.
        state.invisible = true;
        return state;
    }
};

/// One painted text of a widget.
class PaintedTextInterface final : public PaintedElementAccessible
{
public:
    PaintedTextInterface(QWidget *widget, int index)
        : PaintedElementAccessible(widget)
        , m_index(index)
    {
    }

    // The child is valid only while the widget lives and the callback still has a text at this
    // index, since the list can shrink after the child was made.
    bool isValid() const override { return paintedWidget() && m_index < texts().size(); }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        state.invisible = !isValid() || !paintedWidget()->isVisible();
        return state;
    }
    QRect rect() const override
    {
        // Each text reports the whole widget's rectangle rather than an area of its own.
        return paintedWidget() ? onScreen(paintedWidget(), paintedWidget()->rect()) : QRect();
    }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name && isValid() ? texts().at(m_index) : QString();
    }

    int index() const { return m_index; }

private:
    QStringList texts() const
    {
        // With the widget gone or no callback registered, the list is empty, which makes isValid
        // false.
        const auto found = paintedWidget() ? paintedTexts().constFind(paintedWidget()) : paintedTexts().cend();
        return found != paintedTexts().cend() ? (*found)() : QStringList();
    }

    int m_index;
};

/// A widget read as the texts it paints.
class PaintedTextsInterface final : public QAccessibleWidget
{
public:
    explicit PaintedTextsInterface(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Grouping)
    {
    }

    int childCount() const override
    {
        // The callback runs on every count, so the number of children follows the texts at the
        // time of asking.
        const auto found = paintedTexts().constFind(widget());
        return found != paintedTexts().cend() ? int((*found)().size()) : 0;
    }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // The index is checked against the current count first, so m_texts is only asked for
        // indices that exist now.
        return m_texts.element(index, [&] { return new PaintedTextInterface(widget(), index); });
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *text = dynamic_cast<const PaintedTextInterface *>(child);
        // A child whose index is past the current count, after the texts shrank, is reported as
        // not found (-1).
        return text && text->index() < childCount() ? text->index() : -1;
    }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

private:
    mutable AccessibleElementCache<int> m_texts;
};

QAccessibleInterface *factory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    // Returning nullptr for plain lets Qt fall back to its usual interface for the widget.
    switch (kindOf(widget)) {
    case Kind::summary: return new SummaryInterface(widget);
    case Kind::decorative: return new DecorativeInterface(widget);
    case Kind::paintedTexts: return new PaintedTextsInterface(widget);
    case Kind::plain: break;
    }
    return nullptr;
}

// Every public marker goes through here, so the factory is installed before any widget carries a
// Kind.
void mark(QWidget *widget, Kind kind)
{
    paintedelements::installFactoryOnce(factory);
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

void exposePaintedTexts(QWidget *widget, std::function<QStringList()> texts)
{
    mark(widget, Kind::paintedTexts);
    paintedTexts().insert(widget, std::move(texts));
    // The connection is made without a context object and fires on the widget's destruction, which
    // keeps the map free of callbacks for dead widgets.
    QObject::connect(widget, &QObject::destroyed, [widget] { paintedTexts().remove(widget); });
}

bool isDecorative(const QWidget *widget)
{
    // An unmarked widget reads as plain, so only widgets passed to markDecorative give true.
    return kindOf(widget) == Kind::decorative;
}

} // namespace accessibleelements
