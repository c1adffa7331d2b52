#include "ChartPeriodPickerAccessible.h"

#include "ChartPeriodPicker.h"

#include <QAccessibleWidget>
#include <QPointer>

namespace chartperiodpickeraccessible {

namespace {

class PickerInterface;

/// One segment: a button that selects its period.
class SegmentInterface final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    SegmentInterface(ChartPeriodPicker *picker, StockChartPeriod period)
        : m_picker(picker)
        , m_period(period)
    {
    }

    bool isValid() const override { return m_picker; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_picker ? m_picker->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_picker.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!m_picker)
            return state;
        const bool selected = m_picker->selectedPeriod() == m_period;
        state.invisible = !m_picker->isVisible();
        state.focusable = true;
        state.focused = selected && m_picker->hasFocus();
        state.checkable = true;
        state.checked = selected;
        state.selectable = true;
        state.selected = selected;
        return state;
    }
    QRect rect() const override
    {
        if (!m_picker)
            return {};
        const QRect segment = m_picker->segmentRect(m_period);
        return QRect(m_picker->mapToGlobal(segment.topLeft()), segment.size());
    }
    void setText(QAccessible::Text, const QString &) override {}
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? chartperiod::title(m_period) : QString();
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
    void doAction(const QString &action) override
    {
        if (action == pressAction() && m_picker)
            Q_EMIT m_picker->periodClicked(m_period);
    }

private:
    QPointer<ChartPeriodPicker> m_picker;
    StockChartPeriod m_period;
};

class PickerInterface final : public QAccessibleWidget
{
public:
    explicit PickerInterface(ChartPeriodPicker *picker)
        : QAccessibleWidget(picker, QAccessible::Grouping)
    {
    }

    ~PickerInterface() override
    {
        for (const QAccessible::Id id : std::as_const(m_segmentIDs))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return int(chartperiod::allCases().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<StockChartPeriod> periods = chartperiod::allCases();
        if (index < 0 || index >= periods.size())
            return nullptr;
        if (m_segmentIDs.isEmpty()) {
            // The accessibility cache owns the segments; they are dropped with the picker's interface.
            for (const StockChartPeriod period : periods) {
                m_segmentIDs.append(QAccessible::registerAccessibleInterface(
                    new SegmentInterface(static_cast<ChartPeriodPicker *>(widget()), period)));
            }
        }
        return QAccessible::accessibleInterface(m_segmentIDs.at(index));
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface *>(child));
        return int(m_segmentIDs.indexOf(id));
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface *segment = child(i);
            if (segment && segment->rect().contains(x, y))
                return segment;
        }
        return nullptr;
    }

    QAccessibleInterface *focusChild() const override
    {
        if (!widget()->hasFocus())
            return nullptr;
        const auto *picker = static_cast<ChartPeriodPicker *>(widget());
        return child(int(chartperiod::allCases().indexOf(picker->selectedPeriod())));
    }

private:
    mutable QList<QAccessible::Id> m_segmentIDs;
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (className == QLatin1String(ChartPeriodPicker::staticMetaObject.className()))
        return new PickerInterface(static_cast<ChartPeriodPicker *>(object));
    return nullptr;
}

} // namespace

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

void selectionChanged(ChartPeriodPicker *picker, int previousIndex, int index)
{
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.checked = true;
    changed.selected = true;
    for (const int segment : {previousIndex, index}) {
        QAccessibleStateChangeEvent event(picker, changed);
        event.setChild(segment);
        QAccessible::updateAccessibility(&event);
    }
    if (picker->hasFocus()) {
        QAccessibleEvent focus(picker, QAccessible::Focus);
        focus.setChild(index);
        QAccessible::updateAccessibility(&focus);
    }
}

} // namespace chartperiodpickeraccessible
