/*
 * The popup's stock list, built on ReorderableStockList. It keeps the stocks in display order
 * (m_sorted) and each row's content by id, answers the base class's questions about row sizes and
 * membership, and paints rows through StockRow. setRows and setRowStyle feed it. The row menu's
 * remove action and the drag's order source read back the same state.
 */
#include "MenuStockList.h"

#include "MenuBarLayoutRules.h"
#include "MenuStockListAccessibility.h"
#include "StockRow.h"
#include "StockRowParts.h"

#include "ui/SymbolIcon.h"
#include "ui/Theme.h"

#include <QMenu>
#include <QPainter>

#include <algorithm>

MenuStockList::MenuStockList(QWidget *floatingLayer, QWidget *parent)
    : ReorderableStockList(floatingLayer, false, parent)
{
    QAction *remove =
        rowMenu()->addAction(SymbolIcon::icon(QStringLiteral("trash"), Theme::text(false)), QStringLiteral("移除股票"));
    connect(remove, &QAction::triggered, this, [this] {
        // takeMenuStock gives the stock the menu was opened for. Nothing is removed here: the
        // handler decides what happens, and without a handler the action does nothing.
        if (const std::optional<QUuid> stock = takeMenuStock(); stock && m_onRemove)
            m_onRemove(*stock);
    });
    // The icon is rebuilt each time the menu opens, so it follows the current dark or light theme
    // rather than the light text colour used when the action was created.
    connect(rowMenu(), &QMenu::aboutToShow, this, [this, remove] {
        remove->setIcon(SymbolIcon::icon(QStringLiteral("trash"), Theme::text(Theme::isDark(this))));
    });

    menustocklistaccessibility::expose(this);

    // The drag starts from m_sorted, the order last given to setRows, not from the order currently
    // painted.
    reorderDrag().setOrderSource([this] {
        QList<QUuid> ids;
        for (const Stock &stock : std::as_const(m_sorted))
            ids.append(stock.id);
        return ids;
    });
}

void MenuStockList::setRows(const QList<Stock> &sortedStocks, const UuidHash<StockRowContent> &contents)
{
    QList<QUuid> changed;
    // Changes are compared before m_contents is replaced, because the comparison needs the old
    // content. Only stocks present both before and after whose look differs count as changed.
    for (auto it = contents.cbegin(); it != contents.cend(); ++it) {
        const auto previous = m_contents.constFind(it.key());
        if (previous != m_contents.cend() && !previous->looksLike(*it))
            changed.append(it.key());
    }
    m_sorted = sortedStocks;
    m_contents = contents;
    // Rows that come or go move the others; relayout repaints them all then.
    relayout(true);
    repaintChangedRows(changed);
}

void MenuStockList::setRowStyle(bool compact, MenuRowFields fields)
{
    // Nothing happens when both the style and the fields are the same, which avoids a relayout and
    // a full repaint.
    if (m_compact == compact && m_fields == fields)
        return;
    m_compact = compact;
    m_fields = fields;
    relayout(false);
    repaintAllRows();
}

qreal MenuStockList::rowInset() const
{
    return menubarlayout::listInset;
}

qreal MenuStockList::rowHeight() const
{
    return menubarlayout::cellHeight(m_compact);
}

qreal MenuStockList::rowPitch() const
{
    // The pitch leaves room for the separator, which paintBelowRow draws in the gap below each
    // row.
    return rowHeight() + menubarlayout::separatorHeight;
}

void MenuStockList::dragFinished()
{
    // The new order arrives with the store's next change; if none comes, the list settles on
    // the order it holds.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The relayout is queued behind the current event, and it happens only while
            // snapsNextLayout() returns true.
            if (snapsNextLayout())
                relayout(false);
        },
        Qt::QueuedConnection);
}

bool MenuStockList::hasRow(const QUuid &id) const
{
    return std::any_of(m_sorted.cbegin(), m_sorted.cend(), [&](const Stock &stock) { return stock.id == id; });
}

const StockRowContent *MenuStockList::rowContent(const QUuid &id) const
{
    const auto found = m_contents.constFind(id);
    return found != m_contents.cend() ? &*found : nullptr;
}

bool MenuStockList::hasSeparatorBelow(const QUuid &id) const
{
    // This is judged by displayedIDs(), the order on screen, not by m_sorted. A stock that is not
    // displayed has no separator.
    const QList<QUuid> order = displayedIDs();
    return order.contains(id) && order.constLast() != id;
}

void MenuStockList::paintRow(QPainter &painter, const QRectF &cell, const QUuid &id) const
{
    const auto content = m_contents.constFind(id);
    // A stock without content paints nothing, which leaves its cell empty.
    if (content == m_contents.cend())
        return;
    const StockRowPalette palette = StockRowPalette::of(Theme::isDark(this));
    StockRow::paint(painter, cell, *content, m_fields, RowMetrics::of(m_compact), palette);
}

void MenuStockList::paintBelowRow(QPainter &painter, const QRectF &row, qsizetype index, qsizetype count) const
{
    // The last row gets no separator, matching hasSeparatorBelow. The line starts at the inset and
    // runs to the row's right edge.
    if (index + 1 >= count)
        return;
    const qreal inset = RowMetrics::of(m_compact).separatorInset;
    painter.fillRect(QRectF(row.left() + inset, row.bottom(), row.width() - inset, menubarlayout::separatorHeight),
                     Theme::label(Theme::Label::quaternary, Theme::isDark(this)));
}
