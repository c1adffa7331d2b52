/*
 * Exposes the painted period picker to assistive technology. A factory, registered through
 * install(), turns each ChartPeriodPicker into a grouping interface whose children are segment
 * buttons, one per entry of chartperiod::allCases() and in that order. Segment interfaces are made
 * on demand and kept per index. Each segment reads its state from the picker instead of storing
 * it, so it stays current between queries. selectionChanged() then only announces a move:
 * state-change events go to the old and new segment, and focus moves to the new one when the
 * picker has focus.
 */
#include "ChartPeriodPickerAccessible.h"

#include "ChartPeriodPicker.h"

#include "ui/PaintedElementAccessible.h"

#include <QAccessibleWidget>

namespace chartperiodpickeraccessible {

namespace {

/// One segment: a button that selects its period.
class SegmentInterface final : public PaintedActionElementAccessible
{
public:
    SegmentInterface(ChartPeriodPicker *picker, StockChartPeriod period)
        : PaintedActionElementAccessible(picker)
        , m_period(period)
    {
    }

    // A segment counts as valid only while paintedWidget() yields a picker; without one, every
    // query below gives an empty answer.
    bool isValid() const override { return picker() != nullptr; }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        // The selected segment is reported as checked and selected at once, and as focused only
        // while the picker has keyboard focus.
        QAccessible::State state;
        if (!picker())
            return state;
        const bool selected = picker()->selectedPeriod() == m_period;
        state.invisible = !picker()->isVisible();
        state.focusable = true;
        state.focused = selected && picker()->hasFocus();
        state.checkable = true;
        state.checked = selected;
        state.selectable = true;
        state.selected = selected;
        return state;
    }
    QRect rect() const override
    {
        if (!picker())
            return {};
        // segmentRect is in picker coordinates; onScreen places that rectangle on the screen for
        // the accessibility client.
        return onScreen(picker(), picker()->segmentRect(m_period));
    }
    QString text(QAccessible::Text kind) const override
    {
        // Only the name carries text, the period's title; every other text kind is empty.
        return kind == QAccessible::Name ? chartperiod::title(m_period) : QString();
    }

    QStringList actionNames() const override { return {pressAction()}; }
    // Pressing emits the same periodClicked signal as a click on the segment, so the owner selects
    // the period by one path; other action names are ignored.
    void doAction(const QString &action) override
    {
        if (action == pressAction() && picker())
            Q_EMIT picker()->periodClicked(m_period);
    }

    StockChartPeriod period() const { return m_period; }

private:
    ChartPeriodPicker *picker() const { return static_cast<ChartPeriodPicker *>(paintedWidget()); }

    StockChartPeriod m_period;
};

class PickerInterface final : public QAccessibleWidget
{
public:
    explicit PickerInterface(ChartPeriodPicker *picker)
        : QAccessibleWidget(picker, QAccessible::Grouping)
    {
    }

    // Child index i is always the period at position i of allCases(), which child, indexOfChild
    // and focusChild all rely on.
    int childCount() const override { return int(chartperiod::allCases().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<StockChartPeriod> periods = chartperiod::allCases();
        if (index < 0 || index >= periods.size())
            return nullptr;
        const StockChartPeriod period = periods.at(index);
        // The cache hands back the interface already made for this index, or builds it once with
        // the lambda.
        return m_segments.element(
            index, [&] { return new SegmentInterface(static_cast<ChartPeriodPicker *>(widget()), period); });
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Only segment interfaces are children here; any other interface, or a period missing from
        // allCases(), answers -1.
        const auto *segment = dynamic_cast<const SegmentInterface *>(child);
        return segment ? int(chartperiod::allCases().indexOf(segment->period())) : -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override { return paintedelements::childAt(this, x, y); }

    QAccessibleInterface *focusChild() const override
    {
        // Focus sits on a child only while the picker has focus, and then on the selected segment,
        // matching SegmentInterface::state().
        if (!widget()->hasFocus())
            return nullptr;
        const auto *picker = static_cast<ChartPeriodPicker *>(widget());
        return child(int(chartperiod::allCases().indexOf(picker->selectedPeriod())));
    }

private:
    mutable AccessibleElementCache<int> m_segments;
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    // Answers only for ChartPeriodPicker by exact class name; null for every other object lets Qt
    // ask its other factories.
    if (className == QLatin1String(ChartPeriodPicker::staticMetaObject.className()))
        return new PickerInterface(static_cast<ChartPeriodPicker *>(object));
    return nullptr;
}

} // namespace

void install()
{
    paintedelements::installFactoryOnce(factory);
}

void selectionChanged(ChartPeriodPicker *picker, int previousIndex, int index)
{
    // Without an active accessibility client no events are built.
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.checked = true;
    changed.selected = true;
    // The old segment loses and the new one gains checked and selected, so each gets a
    // state-change event naming those two flags.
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
