/*
 * Exposes the painted watchlist rows to assistive technology as a list of button children, one per
 * shown stock. Each RowInterface wraps a StockListRowElement and looks up the WatchlistStockList
 * again on every query, so it reports itself invalid once no such list shows the row; its name,
 * focus state and press all come from that list. RowsInterface adds which child holds the focus,
 * taken from the list's keyboard-focused stock.
 */
#include "WatchlistRowAccessibility.h"

#include "WatchlistPaneText.h"
#include "WatchlistStockList.h"

#include "stocklist/StockListAccessibility.h"
#include "ui/PaintedElementAccessible.h"

namespace watchlistrowaccessibility {

namespace {

/// The stock list, while it shows the row.
WatchlistStockList *listShowing(const StockListRowElement &element)
{
    // qobject_cast gives null when the element's list is absent or is not a WatchlistStockList.
    return qobject_cast<WatchlistStockList *>(element.list());
}

/// One row: a button that opens its stock.
class RowInterface final : public PaintedActionElementAccessible
{
public:
    RowInterface(QWidget *rows, const QUuid &stockID)
        : PaintedActionElementAccessible(rows)
        , m_element(rows, stockID)
    {
    }

    bool isValid() const override { return listShowing(m_element) != nullptr; }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State state = m_element.shownState();
        state.focusable = true;
        const WatchlistStockList *list = listShowing(m_element);
        // A row counts as focused only while visible, while the rows widget holds keyboard focus,
        // and while the list's focused stock is this row's.
        state.focused = !state.invisible && list->rowsHaveFocus() && list->focusedStockID() == stockID();
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        const WatchlistStockList *list = listShowing(m_element);
        const std::optional<Stock> stock = list ? list->stock(stockID()) : std::nullopt;
        // Only the Name text is given; every other kind is empty, as is the name once the list or
        // the stock is gone.
        if (kind != QAccessible::Name || !stock)
            return {};
        return watchlistpane::rowAccessibleName(*stock);
    }

    QRect rect() const override { return m_element.screenRect(); }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &action) override
    {
        // A press goes through openStock, the same path a tap takes, and only for the press
        // action.
        if (WatchlistStockList *list = listShowing(m_element); list && action == pressAction())
            list->openStock(stockID());
    }

    const QUuid &stockID() const { return m_element.stockID(); }

private:
    StockListRowElement m_element;
};

/// The painted rows: a list whose children are the row buttons, in the order shown.
class RowsInterface final : public StockListRowsAccessible<RowInterface>
{
public:
    using StockListRowsAccessible::StockListRowsAccessible;

    QAccessibleInterface *focusChild() const override
    {
        const auto *list = qobject_cast<const WatchlistStockList *>(stocklistaccessibility::listOf(widget()));
        const std::optional<QUuid> focused = list && list->rowsHaveFocus() ? list->focusedStockID() : std::nullopt;
        // The child index is the focused stock's position among the shown IDs, the order in which
        // the row buttons are listed.
        return focused ? child(int(shownIDs().indexOf(*focused))) : nullptr;
    }
};

} // namespace

QAccessibleInterface *rowsInterface(QWidget *rows)
{
    return new RowsInterface(rows);
}

} // namespace watchlistrowaccessibility
