/*
 * Builds the accessible tree of AlertRuleList from its contents rather than its row widgets: a
 * ListInterface for the list, an ItemInterface per rule and a ControlInterface per switch, edit or
 * delete button. Items and controls hold only a rule id and look the rule up again on each query,
 * so they survive row reuse and report offscreen while the rule has no row. A control's action
 * emits the list's own signals, so a rule out of view can still be toggled, edited or deleted.
 * Items are registered with the accessibility cache and remembered by id in the list interface;
 * controls are kept per item in an element cache.
 */
#include "AlertRuleListAccessibility.h"

#include "AlertRowIconButton.h"
#include "AlertRuleList.h"

#include "marketdata/records/UuidKey.h"
#include "ui/PaintedElementAccessible.h"
#include "ui/ToggleSwitch.h"

#include <QAccessibleWidget>
#include <QApplication>

#include <algorithm>
#include <array>

namespace alertrulelistaccessibility {

namespace {

enum class Control { enabledSwitch, edit, remove };
// The place in this array is the child index of a control within its item: 0 switch, 1 edit, 2
// delete.
constexpr std::array controls{Control::enabledSwitch, Control::edit, Control::remove};

QAccessibleInterface *itemOf(AlertRuleList *list, const QUuid &ruleID);

/// A rule's switch, edit or delete button. It acts through the list as the row's own control
/// would, also while the rule is scrolled out of view.
class ControlInterface final : public PaintedActionElementAccessible
{
public:
    ControlInterface(AlertRuleList *list, const QUuid &ruleID, Control control)
        : PaintedActionElementAccessible(list)
        , m_ruleID(ruleID)
        , m_control(control)
    {
    }

    // Valid only while the rule is still in the list's contents.
    bool isValid() const override { return content() != nullptr; }
    // The parent is found through the list's interface, so the same registered item is shared.
    QAccessibleInterface *parent() const override { return itemOf(list(), m_ruleID); }

    QAccessible::Role role() const override
    {
        return m_control == Control::enabledSwitch ? QAccessible::CheckBox : QAccessible::Button;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name)
            return {};
        switch (m_control) {
        case Control::enabledSwitch: return StockAlertRuleRow::switchName;
        case Control::edit: return StockAlertRuleRow::editName;
        case Control::remove: return StockAlertRuleRow::deleteName;
        }
        return {};
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        const StockAlertRuleRow::Content *shown = content();
        // A rule that has gone reports only invisible.
        if (!shown) {
            state.invisible = true;
            return state;
        }
        state.focusable = true;
        const QWidget *widget = controlWidget();
        state.focused = widget && widget->hasFocus();
        // Focused only when the control's widget holds the focus, and offscreen whenever the rule
        // has no row.
        state.offscreen = !widget;
        if (m_control == Control::enabledSwitch) {
            state.checkable = true;
            state.checked = shown->rule.isEnabled;
        }
        // A rule whose stock has gone has nothing to be edited against.
        state.disabled = m_control == Control::edit && !shown->stock;
        return state;
    }

    QRect rect() const override
    {
        const QWidget *widget = controlWidget();
        // A control without a row has no rectangle.
        return widget ? onScreen(widget, widget->rect()) : QRect();
    }

    QStringList actionNames() const override
    {
        // A disabled edit button offers no action.
        if (state().disabled || !isValid())
            return {};
        return {m_control == Control::enabledSwitch ? toggleAction() : pressAction()};
    }

    void doAction(const QString &action) override
    {
        // Actions that are not offered, including every action of a disabled control, are ignored.
        if (!actionNames().contains(action))
            return;
        // The rule is copied first, so the emitted value does not refer into contents that a
        // receiver may replace.
        const StockAlertRule rule = content()->rule;
        switch (m_control) {
        // The toggle asks for the opposite of the stored state; the switch follows only once the
        // store has changed.
        case Control::enabledSwitch: Q_EMIT list()->toggleRequested(rule, !rule.isEnabled); break;
        case Control::edit: Q_EMIT list()->editRequested(rule); break;
        case Control::remove: Q_EMIT list()->deleteRequested(rule); break;
        }
    }

    const QUuid &ruleID() const { return m_ruleID; }
    Control control() const { return m_control; }

private:
    AlertRuleList *list() const { return static_cast<AlertRuleList *>(paintedWidget()); }

    const StockAlertRuleRow::Content *content() const
    {
        const qsizetype index = list() ? list()->indexOf(m_ruleID) : -1;
        // The pointer points into the list's contents and holds only until they are next replaced.
        return index < 0 ? nullptr : &list()->contents().at(index);
    }

    /// The control on screen, while the rule has a row.
    QWidget *controlWidget() const
    {
        const StockAlertRuleRow *row = list() ? list()->row(m_ruleID) : nullptr;
        if (!row)
            return nullptr;
        switch (m_control) {
        case Control::enabledSwitch: return row->enabledSwitch();
        case Control::edit: return row->editButton();
        case Control::remove: return row->deleteButton();
        }
        return nullptr;
    }

    QUuid m_ruleID;
    Control m_control;
};

/// One rule: its texts as read, its value, and its three controls.
class ItemInterface final : public PaintedElementAccessible
{
public:
    ItemInterface(AlertRuleList *list, const QUuid &ruleID)
        : PaintedElementAccessible(list)
        , m_ruleID(ruleID)
    {
    }

    const QUuid &ruleID() const { return m_ruleID; }

    bool isValid() const override { return index() >= 0; }
    // A valid rule always has three children, one per control.
    int childCount() const override { return isValid() ? int(controls.size()) : 0; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Each control interface is made on first request and then kept in the element cache under
        // its index.
        return m_controls.element(index,
                                  [&] { return new ControlInterface(list(), m_ruleID, controls[size_t(index)]); });
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *control = dynamic_cast<const ControlInterface *>(child);
        // Only controls of this same rule belong to this item.
        if (!control || control->ruleID() != m_ruleID)
            return -1;
        return int(std::find(controls.begin(), controls.end(), control->control()) - controls.begin());
    }

    QAccessibleInterface *childAt(int x, int y) const override { return paintedelements::childAt(this, x, y); }

    QAccessibleInterface *focusChild() const override
    {
        // The focused control, if any, is found by asking each child for its state.
        for (int index = 0; index < childCount(); ++index) {
            if (child(index)->state().focused)
                return child(index);
        }
        return nullptr;
    }

    QString text(QAccessible::Text kind) const override
    {
        const qsizetype at = index();
        if (at < 0)
            return {};
        const StockAlertRuleRow::Content &content = list()->contents().at(at);
        switch (kind) {
        case QAccessible::Name: return StockAlertRuleRow::accessibleName(content);
        case QAccessible::Value: return StockAlertRuleRow::accessibleValue(content);
        default: return {};
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invisible = true;
            return state;
        }
        // Offscreen while the rule has no row.
        state.offscreen = !list()->row(m_ruleID);
        return state;
    }

    QRect rect() const override
    {
        const qsizetype at = index();
        if (at < 0)
            return {};
        // The rectangle comes from the list's arithmetic, so it is given even for a rule out of
        // view.
        return onScreen(list(), list()->rowRect(at));
    }

private:
    AlertRuleList *list() const { return static_cast<AlertRuleList *>(paintedWidget()); }
    qsizetype index() const { return list() ? list()->indexOf(m_ruleID) : -1; }

    QUuid m_ruleID;
    mutable AccessibleElementCache<int> m_controls;
};

/// The list: one item per rule, in the order shown.
class ListInterface final : public QAccessibleWidget
{
public:
    explicit ListInterface(AlertRuleList *list)
        : QAccessibleWidget(list, QAccessible::List)
    {
    }

    ~ListInterface() override
    {
        // The registered items are deleted with the list's interface.
        for (const QAccessible::Id id : std::as_const(m_itemIDs))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return int(list()->contents().size()); }

    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        return item(list()->contents().at(index).rule.id);
    }

    QAccessibleInterface *item(const QUuid &ruleID) const
    {
        // A rule already known reuses its registered item.
        if (const auto known = m_itemIDs.constFind(ruleID); known != m_itemIDs.cend())
            return QAccessible::accessibleInterface(*known);
        // Gone rules are pruned before a new item is added.
        forgetGoneRules();
        // The accessibility cache owns the item; it is dropped with this interface.
        m_itemIDs.insert(ruleID, QAccessible::registerAccessibleInterface(new ItemInterface(list(), ruleID)));
        return QAccessible::accessibleInterface(m_itemIDs.value(ruleID));
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *item = dynamic_cast<const ItemInterface *>(child);
        return item ? int(list()->indexOf(item->ruleID())) : -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint local = list()->mapFromGlobal(QPoint(x, y));
        if (!list()->rect().contains(local))
            return nullptr;
        // The slot height is the gap between the tops of rows 1 and 0, which rowRect computes even
        // for a single rule. Example: with a slot of 57, a point at y 120 falls in row 2.
        const qsizetype index = local.y() / (list()->rowRect(1).top() - list()->rowRect(0).top());
        QAccessibleInterface *row = child(int(index));
        // A point on the divider below a row lies outside the row's rectangle and gives nothing.
        return row && row->rect().contains(x, y) ? row : nullptr;
    }

    QAccessibleInterface *focusChild() const override
    {
        QWidget *focus = QApplication::focusWidget();
        // Only a rule with a row on screen can hold the focus.
        for (const StockAlertRuleRow *row : list()->rows()) {
            if (focus && row->isAncestorOf(focus))
                return item(row->content().rule.id)->focusChild();
        }
        return nullptr;
    }

private:
    AlertRuleList *list() const { return static_cast<AlertRuleList *>(widget()); }

    /// Drops the items of rules no longer listed, so that the cache does not grow with churn.
    void forgetGoneRules() const
    {
        // Pruning runs only once the cache holds more than twice as many items as rules: with 10
        // rules it starts when 21 are known, so the sweep is rare.
        if (m_itemIDs.size() <= 2 * list()->contents().size())
            return;
        for (auto known = m_itemIDs.begin(); known != m_itemIDs.end();) {
            if (list()->indexOf(known.key()) >= 0) {
                ++known;
                continue;
            }
            QAccessible::deleteAccessibleInterface(known.value());
            known = m_itemIDs.erase(known);
        }
    }

    mutable UuidHash<QAccessible::Id> m_itemIDs;
};

QAccessibleInterface *itemOf(AlertRuleList *list, const QUuid &ruleID)
{
    // Items are reached through the list's own interface, so each rule has one shared item.
    auto *interface = dynamic_cast<ListInterface *>(QAccessible::queryAccessibleInterface(list));
    return interface && list->indexOf(ruleID) >= 0 ? interface->item(ruleID) : nullptr;
}

QAccessibleInterface *factory(const QString &, QObject *object)
{
    // Only AlertRuleList gets this interface; every other object is left to other factories.
    if (auto *list = qobject_cast<AlertRuleList *>(object))
        return new ListInterface(list);
    return nullptr;
}

} // namespace

void install()
{
    paintedelements::installFactoryOnce(factory);
}

void announceFocus(AlertRuleList *list)
{
    QAccessibleInterface *rules = QAccessible::queryAccessibleInterface(list);
    // The list's focus child is the focused control itself, so that control is what is announced.
    QAccessibleInterface *focused = rules ? rules->focusChild() : nullptr;
    if (!focused)
        return;
    QAccessibleEvent event(focused, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

} // namespace alertrulelistaccessibility
