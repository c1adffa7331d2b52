#include "WatchlistRowAccessibility.h"

#include "WatchlistPaneText.h"
#include "WatchlistStockList.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace watchlistrowaccessibility {

namespace {

const char rowsProperty[] = "kestrionWatchlistRows";

WatchlistStockList *listOf(const QWidget *rows)
{
    for (QWidget *widget = rows ? rows->parentWidget() : nullptr; widget; widget = widget->parentWidget()) {
        if (auto *list = qobject_cast<WatchlistStockList *>(widget))
            return list;
    }
    return nullptr;
}

/// One row: a button that opens its stock.
class RowInterface final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    RowInterface(QWidget *rows, const QUuid &stockID)
        : m_rows(rows)
        , m_stockID(stockID)
    {
    }

    bool isValid() const override { return m_rows && list() && list()->displayedIDs().contains(m_stockID); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_rows ? m_rows->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_rows.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !isValid() || !m_rows->isVisible();
        state.focusable = true;
        state.focused = !state.invisible && list()->rowsHaveFocus() && list()->focusedStockID() == m_stockID;
        return state;
    }
    void setText(QAccessible::Text, const QString &) override {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name || !isValid())
            return {};
        const MainStockRow *row = list()->row(m_stockID);
        return row ? watchlistpane::rowAccessibleName(row->stock()) : QString();
    }

    QRect rect() const override
    {
        WatchlistStockList *shown = isValid() ? list() : nullptr;
        const std::optional<QRectF> slot = shown ? shown->presentedRowRect(m_stockID) : std::nullopt;
        if (!slot)
            return {};
        QWidget *viewport = m_rows->parentWidget();
        return QRect(viewport->mapToGlobal(slot->topLeft().toPoint()), slot->size().toSize());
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
            list()->openStock(m_stockID);
    }

    const QUuid &stockID() const { return m_stockID; }

private:
    WatchlistStockList *list() const { return listOf(m_rows); }

    QPointer<QWidget> m_rows;
    QUuid m_stockID;
};

/// The painted rows: a list whose children are the row buttons, in the order shown.
class RowsInterface final : public QAccessibleWidget
{
public:
    explicit RowsInterface(QWidget *rows)
        : QAccessibleWidget(rows, QAccessible::List)
    {
    }

    ~RowsInterface() override
    {
        for (const QAccessible::Id id : std::as_const(m_rowIDs))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return int(ids().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QUuid> shown = ids();
        if (index < 0 || index >= shown.size())
            return nullptr;
        const QUuid &stockID = shown.at(index);
        if (const auto known = m_rowIDs.constFind(stockID); known != m_rowIDs.cend())
            return QAccessible::accessibleInterface(*known);
        // The accessibility cache owns the row; it is dropped with this interface.
        auto *row = new RowInterface(widget(), stockID);
        m_rowIDs.insert(stockID, QAccessible::registerAccessibleInterface(row));
        return row;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *row = dynamic_cast<const RowInterface *>(child);
        return row ? int(ids().indexOf(row->stockID())) : -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface *row = child(i);
            if (row && row->rect().contains(x, y))
                return row;
        }
        return nullptr;
    }

    QAccessibleInterface *focusChild() const override
    {
        const WatchlistStockList *list = listOf(widget());
        const std::optional<QUuid> focused = list && list->rowsHaveFocus() ? list->focusedStockID() : std::nullopt;
        return focused ? child(int(ids().indexOf(*focused))) : nullptr;
    }

private:
    QList<QUuid> ids() const
    {
        const WatchlistStockList *list = listOf(widget());
        return list && list->isReady() ? list->displayedIDs() : QList<QUuid>();
    }

    mutable UuidHash<QAccessible::Id> m_rowIDs;
};

QAccessibleInterface *factory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && widget->property(rowsProperty).toBool())
        return new RowsInterface(widget);
    return nullptr;
}

} // namespace

void expose(QWidget *rows)
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
    rows->setProperty(rowsProperty, true);
}

} // namespace watchlistrowaccessibility
