#include "WatchlistRowAccessibility.h"

#include "WatchlistPaneText.h"
#include "WatchlistStockList.h"

#include "ui/PaintedElementAccessible.h"
#include "ui/PaintedRowsAccessible.h"

#include <QAccessibleWidget>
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
class RowInterface final : public PaintedActionElementAccessible
{
public:
    RowInterface(QWidget *rows, const QUuid &stockID)
        : PaintedActionElementAccessible(rows)
        , m_stockID(stockID)
    {
    }

    bool isValid() const override { return paintedWidget() && list() && list()->displayedIDs().contains(m_stockID); }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !isValid() || !paintedWidget()->isVisible();
        state.focusable = true;
        state.focused = !state.invisible && list()->rowsHaveFocus() && list()->focusedStockID() == m_stockID;
        return state;
    }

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
        return onScreen(paintedWidget()->parentWidget(), QRect(slot->topLeft().toPoint(), slot->size().toSize()));
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &action) override
    {
        if (action == pressAction() && isValid())
            list()->openStock(m_stockID);
    }

    const QUuid &stockID() const { return m_stockID; }

private:
    WatchlistStockList *list() const { return listOf(paintedWidget()); }

    QUuid m_stockID;
};

/// The painted rows: a list whose children are the row buttons, in the order shown.
class RowsInterface final : public PaintedRowsOf<RowInterface>
{
public:
    explicit RowsInterface(QWidget *rows)
        : PaintedRowsOf(rows)
    {
    }

    QAccessibleInterface *focusChild() const override
    {
        const WatchlistStockList *list = listOf(widget());
        const std::optional<QUuid> focused = list && list->rowsHaveFocus() ? list->focusedStockID() : std::nullopt;
        return focused ? child(int(shownIDs().indexOf(*focused))) : nullptr;
    }

protected:
    QList<QUuid> shownIDs() const override
    {
        const WatchlistStockList *list = listOf(widget());
        return list && list->isReady() ? list->displayedIDs() : QList<QUuid>();
    }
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
    paintedelements::installFactoryOnce(factory);
    rows->setProperty(rowsProperty, true);
}

} // namespace watchlistrowaccessibility
