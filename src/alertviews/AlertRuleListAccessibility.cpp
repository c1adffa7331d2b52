#include "AlertRuleListAccessibility.h"

#include "AlertRowIconButton.h"
#include "AlertRuleList.h"

#include "marketdata/records/UuidKey.h"
#include "ui/ToggleSwitch.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QPointer>

#include <array>

namespace alertrulelistaccessibility {

namespace {

enum class Control { enabledSwitch, edit, remove };
constexpr std::array controls{Control::enabledSwitch, Control::edit, Control::remove};

QAccessibleInterface *itemOf(AlertRuleList *list, const QUuid &ruleID);

/// A rule's switch, edit or delete button. It acts through the list as the row's own control
/// would, also while the rule is scrolled out of view.
class ControlInterface final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    ControlInterface(AlertRuleList *list, const QUuid &ruleID, Control control)
        : m_list(list)
        , m_ruleID(ruleID)
        , m_control(control)
    {
    }

    bool isValid() const override { return content() != nullptr; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return itemOf(m_list, m_ruleID); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    void setText(QAccessible::Text, const QString &) override {}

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
        if (!shown) {
            state.invisible = true;
            return state;
        }
        state.focusable = true;
        const QWidget *widget = controlWidget();
        state.focused = widget && widget->hasFocus();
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
        return widget ? QRect(widget->mapToGlobal(QPoint()), widget->size()) : QRect();
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        if (state().disabled || !isValid())
            return {};
        return {m_control == Control::enabledSwitch ? toggleAction() : pressAction()};
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    void doAction(const QString &action) override
    {
        if (!actionNames().contains(action))
            return;
        const StockAlertRule rule = content()->rule;
        switch (m_control) {
        case Control::enabledSwitch: Q_EMIT m_list->toggleRequested(rule, !rule.isEnabled); break;
        case Control::edit: Q_EMIT m_list->editRequested(rule); break;
        case Control::remove: Q_EMIT m_list->deleteRequested(rule); break;
        }
    }

private:
    const StockAlertRuleRow::Content *content() const
    {
        const qsizetype index = m_list ? m_list->indexOf(m_ruleID) : -1;
        return index < 0 ? nullptr : &m_list->contents().at(index);
    }

    /// The control on screen, while the rule has a row.
    QWidget *controlWidget() const
    {
        const StockAlertRuleRow *row = m_list ? m_list->row(m_ruleID) : nullptr;
        if (!row)
            return nullptr;
        switch (m_control) {
        case Control::enabledSwitch: return row->enabledSwitch();
        case Control::edit: return row->editButton();
        case Control::remove: return row->deleteButton();
        }
        return nullptr;
    }

    QPointer<AlertRuleList> m_list;
    QUuid m_ruleID;
    Control m_control;
};

/// One rule: its texts as read, its value, and its three controls.
class ItemInterface final : public QAccessibleInterface
{
public:
    ItemInterface(AlertRuleList *list, const QUuid &ruleID)
        : m_list(list)
        , m_ruleID(ruleID)
    {
    }

    ~ItemInterface() override
    {
        for (const QAccessible::Id id : m_controlIDs) {
            if (id)
                QAccessible::deleteAccessibleInterface(id);
        }
    }

    const QUuid &ruleID() const { return m_ruleID; }

    bool isValid() const override { return index() >= 0; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_list.data()); }
    int childCount() const override { return isValid() ? int(controls.size()) : 0; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void setText(QAccessible::Text, const QString &) override {}

    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        QAccessible::Id &id = m_controlIDs[size_t(index)];
        if (!id)
            id = QAccessible::registerAccessibleInterface(
                new ControlInterface(m_list, m_ruleID, controls[size_t(index)]));
        return QAccessible::accessibleInterface(id);
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int index = 0; index < int(m_controlIDs.size()); ++index) {
            if (m_controlIDs[size_t(index)] && QAccessible::accessibleInterface(m_controlIDs[size_t(index)]) == child)
                return index;
        }
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int index = 0; index < childCount(); ++index) {
            QAccessibleInterface *control = child(index);
            if (control->rect().contains(x, y))
                return control;
        }
        return nullptr;
    }

    QAccessibleInterface *focusChild() const override
    {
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
        const StockAlertRuleRow::Content &content = m_list->contents().at(at);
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
        state.offscreen = !m_list->row(m_ruleID);
        return state;
    }

    QRect rect() const override
    {
        const qsizetype at = index();
        if (at < 0)
            return {};
        const QRect row = m_list->rowRect(at);
        return QRect(m_list->mapToGlobal(row.topLeft()), row.size());
    }

private:
    qsizetype index() const { return m_list ? m_list->indexOf(m_ruleID) : -1; }

    QPointer<AlertRuleList> m_list;
    QUuid m_ruleID;
    mutable std::array<QAccessible::Id, controls.size()> m_controlIDs{};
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
        if (const auto known = m_itemIDs.constFind(ruleID); known != m_itemIDs.cend())
            return QAccessible::accessibleInterface(*known);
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
        const qsizetype index = local.y() / (list()->rowRect(1).top() - list()->rowRect(0).top());
        QAccessibleInterface *row = child(int(index));
        return row && row->rect().contains(x, y) ? row : nullptr;
    }

    QAccessibleInterface *focusChild() const override
    {
        QWidget *focus = QApplication::focusWidget();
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
    auto *interface = dynamic_cast<ListInterface *>(QAccessible::queryAccessibleInterface(list));
    return interface && list->indexOf(ruleID) >= 0 ? interface->item(ruleID) : nullptr;
}

QAccessibleInterface *factory(const QString &, QObject *object)
{
    if (auto *list = qobject_cast<AlertRuleList *>(object))
        return new ListInterface(list);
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

void announceFocus(AlertRuleList *list)
{
    QAccessibleInterface *rules = QAccessible::queryAccessibleInterface(list);
    QAccessibleInterface *focused = rules ? rules->focusChild() : nullptr;
    if (!focused)
        return;
    QAccessibleEvent event(focused, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

} // namespace alertrulelistaccessibility
