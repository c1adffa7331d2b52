#include "AddStockResultListAccessible.h"

#include "AddStockResultList.h"

#include <QAccessibleWidget>
#include <QPointer>

namespace addstockresultlistaccessible {

namespace {

/// The match at one position of the list.
class ResultInterface final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    ResultInterface(AddStockResultList *list, int row)
        : m_list(list)
        , m_row(row)
    {
    }

    bool isValid() const override { return m_list && m_row < m_list->results().size(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_list.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.invisible = !m_list->isVisible();
        state.selectable = true;
        state.selected = m_list->selectedID() == result().id();
        return state;
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect row = m_list->rowRect(m_row);
        return QRect(m_list->mapToGlobal(row.topLeft()), row.size());
    }
    void setText(QAccessible::Text, const QString &) override {}
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        const StockSearchResult &shown = result();
        if (kind == QAccessible::Name)
            return shown.name;
        if (kind == QAccessible::Description)
            return shown.symbol + QStringLiteral(" · ") + stockmarket::title(shown.market) + u' ' + shown.initials;
        return {};
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
    void doAction(const QString &action) override
    {
        if (action == pressAction() && isValid())
            Q_EMIT m_list->rowClicked(result().id());
    }

    int row() const { return m_row; }

private:
    const StockSearchResult &result() const { return m_list->results().at(m_row); }

    QPointer<AddStockResultList> m_list;
    int m_row;
};

class ListInterface final : public QAccessibleWidget
{
public:
    explicit ListInterface(AddStockResultList *list)
        : QAccessibleWidget(list, QAccessible::List)
    {
    }

    ~ListInterface() override
    {
        for (const QAccessible::Id id : std::as_const(m_rowIDs))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return int(list()->results().size()); }

    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // The accessibility cache owns the rows; they are dropped with this interface.
        while (m_rowIDs.size() <= index) {
            m_rowIDs.append(
                QAccessible::registerAccessibleInterface(new ResultInterface(list(), int(m_rowIDs.size()))));
        }
        return QAccessible::accessibleInterface(m_rowIDs.at(index));
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *row = dynamic_cast<const ResultInterface *>(child);
        return row && row->row() < childCount() ? row->row() : -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        const int row = list()->rowAt(list()->mapFromGlobal(QPoint(x, y)));
        return row >= 0 ? child(row) : nullptr;
    }

private:
    AddStockResultList *list() const { return static_cast<AddStockResultList *>(widget()); }

    mutable QList<QAccessible::Id> m_rowIDs;
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (className == QLatin1String(AddStockResultList::staticMetaObject.className()))
        return new ListInterface(static_cast<AddStockResultList *>(object));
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

} // namespace addstockresultlistaccessible
