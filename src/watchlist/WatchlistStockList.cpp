#include "WatchlistStockList.h"

#include "WatchlistRowAccessibility.h"

#include "core/WatchlistOrdering.h"
#include "core/WatchlistStore.h"
#include "ui/Theme.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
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
    rowsWidget()->setFocusPolicy(Qt::TabFocus);

    m_pin = rowMenu()->addAction(QStringLiteral("置顶"));
    m_pin->setObjectName(QStringLiteral("pinAction"));
    rowMenu()->addSeparator();
    m_delete = rowMenu()->addAction(QStringLiteral("删除"));
    m_delete->setObjectName(QStringLiteral("deleteAction"));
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
    m_stale = !isVisible();
    if (m_stale)
        return;
    m_sorted = watchlistordering::inDisplayOrder(m_store->stocks());
    UuidHash<std::shared_ptr<MainStockRow>> rows;
    QList<QUuid> changed;
    for (const Stock &stock : std::as_const(m_sorted)) {
        if (rows.contains(stock.id))
            continue; // a repeated id shows once
        std::shared_ptr<MainStockRow> shown = m_rows.value(stock.id);
        // A new row moves the others, and relayout repaints them all.
        if (!shown)
            shown = std::make_shared<MainStockRow>(m_settings, stock);
        bool rowChanged = shown->setStock(stock);
        const auto quote = m_store->quotes().constFind(stock.id);
        rowChanged |= shown->setQuote(quote != m_store->quotes().cend() ? std::optional(*quote) : std::nullopt);
        const auto series = m_store->intradaySeries().constFind(stock.id);
        rowChanged |=
            shown->setSeries(series != m_store->intradaySeries().cend() ? std::optional(*series) : std::nullopt);
        if (rowChanged)
            changed.append(stock.id);
        rows.insert(stock.id, shown);
    }
    m_rows = std::move(rows);
    relayout(true);
    repaintChangedRows(changed);
}

void WatchlistStockList::repaintRows()
{
    repaintAllRows();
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
    const QRectF content = row.adjusted(rowPadding, 0, -rowPadding, 0);
    if (const MainStockRow *shown = this->row(id))
        shown->paint(painter, content, Theme::isDark(this));
    if (painter.device() == rowsWidget() && rowsHaveFocus() && m_focusedID == id) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Theme::accent(Theme::isDark(this)), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(content.adjusted(1, 3, -1, -3), 12, 12);
        painter.restore();
    }
}

bool WatchlistStockList::rowsHaveFocus() const
{
    return rowsWidget()->hasFocus();
}

bool WatchlistStockList::handleRowKey(const QKeyEvent *event)
{
    const QList<QUuid> shown = displayedIDs();
    if (shown.isEmpty() || reorderDrag().isDragging() || event->modifiers() & ~Qt::KeypadModifier)
        return false;
    const qsizetype current = m_focusedID ? shown.indexOf(*m_focusedID) : -1;
    qsizetype next = -1;
    switch (event->key()) {
    case Qt::Key_Up: next = current < 0 ? 0 : std::max<qsizetype>(current - 1, 0); break;
    case Qt::Key_Down: next = current < 0 ? 0 : std::min<qsizetype>(current + 1, shown.size() - 1); break;
    case Qt::Key_Home: next = 0; break;
    case Qt::Key_End: next = shown.size() - 1; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (current >= 0)
            openStock(shown.at(current));
        return current >= 0;
    default: return false;
    }
    focusRow(shown.at(next));
    return true;
}

void WatchlistStockList::focusRow(const QUuid &id)
{
    if (m_focusedID != id) {
        m_focusedID = id;
        rowsWidget()->update();
    }
    if (const std::optional<QRectF> frame = presentedRowRect(id)) {
        const QPointF center = rowsWidget()->mapFrom(scrollArea()->viewport(), frame->center().toPoint());
        scrollArea()->ensureVisible(int(center.x()), int(center.y()), 0, int(frame->height() / 2));
    }
    announceFocusedRow();
}

void WatchlistStockList::announceFocusedRow()
{
    const qsizetype index = m_focusedID ? displayedIDs().indexOf(*m_focusedID) : -1;
    if (index < 0 || !rowsHaveFocus())
        return;
    QAccessibleEvent event(rowsWidget(), QAccessible::Focus);
    event.setChild(int(index));
    QAccessible::updateAccessibility(&event);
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
        m_store->navigation().setSelectedStockID(stockID);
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

void WatchlistStockList::showEvent(QShowEvent *event)
{
    ReorderableStockList::showEvent(event);
    if (m_stale)
        sync();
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
    if (watched == rowsWidget() && type == QEvent::KeyPress && handleRowKey(static_cast<QKeyEvent *>(event)))
        return true;
    if (watched == rowsWidget() && type == QEvent::FocusIn) {
        // The keyboard comes back to the row it left, or to the first one.
        const QList<QUuid> shown = displayedIDs();
        if (!shown.isEmpty())
            focusRow(m_focusedID && shown.contains(*m_focusedID) ? *m_focusedID : shown.first());
    }
    if (watched == rowsWidget() && type == QEvent::FocusOut)
        rowsWidget()->update();
    return ReorderableStockList::eventFilter(watched, event);
}
