#include "WatchlistStockList.h"

#include "WatchlistRowAccessibility.h"

#include "core/WatchlistOrdering.h"
#include "core/WatchlistStore.h"
#include "menubar/ReorderFloatingCopy.h"
#include "ui/Theme.h"

#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

WatchlistStockList::WatchlistStockList(WatchlistStore &store, const SettingsStore &settings, QWidget *floatingLayer,
                                       QWidget *parent)
    : ReorderableStockList(floatingLayer, true, parent)
    , m_store(&store)
    , m_settings(settings)
{
    watchlistrowaccessibility::expose(rowsWidget());

    m_pin = rowMenu()->addAction(QStringLiteral("置顶"));
    rowMenu()->addSeparator();
    m_delete = rowMenu()->addAction(QStringLiteral("删除"));
    connect(m_pin, &QAction::triggered, this, [this] {
        if (const std::optional<QUuid> stock = takeMenuStock(); stock && m_store)
            m_store->moveStockToTop(*stock);
    });
    connect(m_delete, &QAction::triggered, this, [this] {
        const std::optional<QUuid> id = takeMenuStock();
        const auto stock = std::find_if(m_sorted.cbegin(), m_sorted.cend(), [&](const Stock &s) { return s.id == id; });
        if (stock != m_sorted.cend() && m_onDelete)
            m_onDelete(*stock);
    });

    // Installed after the drag's own filter, so it sees every event first, also those the drag
    // takes for itself.
    rowsWidget()->installEventFilter(this);
    // The watchlist of the moment: a drag may end before the list has caught up with an edit.
    reorderDrag().setOrderSource([this] {
        QList<QUuid> ids;
        if (m_store) {
            for (const Stock &stock : watchlistordering::inDisplayOrder(m_store->stocks()))
                ids.append(stock.id);
        }
        return ids;
    });
    reorderDrag().setMoveHandler([this](const QSet<int> &sources, int destination) {
        if (m_store)
            m_store->moveStocks(sources, destination);
    });
    connect(&reorderDrag(), &StockReorderDrag::dragStarted, this, [this] { Q_EMIT draggingChanged(true); });
}

void WatchlistStockList::sync()
{
    if (!m_store)
        return;
    m_sorted = watchlistordering::inDisplayOrder(m_store->stocks());
    UuidHash<std::shared_ptr<MainStockRow>> rows;
    bool changed = false;
    for (const Stock &stock : std::as_const(m_sorted)) {
        if (rows.contains(stock.id))
            continue; // a repeated id shows once
        std::shared_ptr<MainStockRow> shown = m_rows.value(stock.id);
        if (!shown) {
            shown = std::make_shared<MainStockRow>(m_settings, stock);
            changed = true;
        }
        changed |= shown->setStock(stock);
        const auto quote = m_store->quotes().constFind(stock.id);
        changed |= shown->setQuote(quote != m_store->quotes().cend() ? std::optional(*quote) : std::nullopt);
        const auto series = m_store->intradaySeries().constFind(stock.id);
        changed |= shown->setSeries(series != m_store->intradaySeries().cend() ? std::optional(*series) : std::nullopt);
        rows.insert(stock.id, shown);
    }
    changed |= rows.size() != m_rows.size();
    m_rows = std::move(rows);
    relayout(true);
    if (changed)
        rowsWidget()->update();
}

void WatchlistStockList::repaintRows()
{
    rowsWidget()->update();
    if (ReorderFloatingCopy *floating = floatingCopy(); floating && floating->isVisible())
        floating->update();
}

void WatchlistStockList::dragFinished()
{
    sync();
    Q_EMIT draggingChanged(false);
}

const MainStockRow *WatchlistStockList::row(const QUuid &id) const
{
    return m_rows.value(id).get();
}

void WatchlistStockList::paintRow(QPainter &painter, const QRectF &row, const QUuid &id) const
{
    if (const MainStockRow *shown = this->row(id))
        shown->paint(painter, row.adjusted(rowPadding, 0, -rowPadding, 0), Theme::isDark(this));
}

void WatchlistStockList::handleRowTap(const QPointF &point)
{
    if (reorderDrag().isDragging() || !m_store)
        return;
    if (const std::optional<QUuid> stock = StockReorderDrag::rowAt(rowFrames(), point))
        openStock(*stock);
}

void WatchlistStockList::openStock(const QUuid &stockID)
{
    if (m_store)
        m_store->setSelectedStockID(stockID);
}

void WatchlistStockList::trackTap(QEvent *event)
{
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPointF point = rowsWidget()->mapTo(scrollArea()->viewport(), mouse->position());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton)
            m_tapPress = point;
        break;
    case QEvent::MouseMove:
        // A press that has moved this far is a drag, even if it comes back.
        if (m_tapPress
            && std::hypot(point.x() - m_tapPress->x(), point.y() - m_tapPress->y())
                >= StockReorderDrag::minimumDistance)
            m_tapPress.reset();
        break;
    case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::LeftButton && std::exchange(m_tapPress, std::nullopt))
            handleRowTap(point);
        break;
    default: break;
    }
}

void WatchlistStockList::hideEvent(QHideEvent *event)
{
    ReorderableStockList::hideEvent(event);
    m_tapPress.reset();
}

bool WatchlistStockList::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == rowsWidget()
        && (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease))
        trackTap(event);
    return ReorderableStockList::eventFilter(watched, event);
}
