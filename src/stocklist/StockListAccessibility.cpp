/*
 * Answers the accessibility questions about one painted row. Each query finds the owning
 * ReorderableStockList by walking up from the rows widget. The row counts as shown only while that
 * list's displayed ids contain its stock. Its model, screen rectangle and state all follow from
 * that list() check. shownIDs stays empty until the list reports ready.
 */
#include "StockListAccessibility.h"

#include "ReorderableStockList.h"

#include <QWidget>

StockListRowElement::StockListRowElement(QWidget *rows, const QUuid &stockID)
    : m_rows(rows)
    , m_stockID(stockID)
{
}

ReorderableStockList *StockListRowElement::list() const
{
    ReorderableStockList *list = stocklistaccessibility::listOf(m_rows);
    // A stock dropped from the display makes this null, so model and screenRect give nothing for
    // it.
    return list && list->displayedIDs().contains(m_stockID) ? list : nullptr;
}

const StockRowModel *StockListRowElement::model() const
{
    const ReorderableStockList *shown = list();
    return shown ? shown->rowModel(m_stockID) : nullptr;
}

QRect StockListRowElement::screenRect() const
{
    const ReorderableStockList *shown = list();
    const std::optional<QRectF> slot = shown ? shown->presentedRowRect(m_stockID) : std::nullopt;
    if (!slot)
        return {};
    // The slot is in the visible frame, the rows' parent.
    const QWidget *viewport = m_rows->parentWidget();
    // presentedRowRect already adds the rows widget's offset in the viewport, so only the
    // viewport's own mapping to the screen remains.
    return QRect(viewport->mapToGlobal(slot->topLeft().toPoint()), slot->size().toSize());
}

QAccessible::State StockListRowElement::shownState() const
{
    QAccessible::State state;
    state.invisible = !list() || !m_rows->isVisible();
    return state;
}

namespace stocklistaccessibility {

ReorderableStockList *listOf(const QWidget *rows)
{
    // The search starts above the rows widget and returns the nearest list ancestor; null rows
    // give null.
    for (QWidget *widget = rows ? rows->parentWidget() : nullptr; widget; widget = widget->parentWidget()) {
        if (auto *list = qobject_cast<ReorderableStockList *>(widget))
            return list;
    }
    return nullptr;
}

QList<QUuid> shownIDs(const QWidget *rows)
{
    const ReorderableStockList *list = listOf(rows);
    return list && list->isReady() ? list->displayedIDs() : QList<QUuid>();
}

} // namespace stocklistaccessibility
