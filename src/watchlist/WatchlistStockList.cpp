/*
 * Implements the watchlist's scrolling stock rows on top of ReorderableStockList: each row is
 * painted through MainStockRow with a keyboard focus ring, the row menu pins or deletes, and a tap
 * or a key opens a stock. All mouse, key and focus input on the rows widget arrives through
 * eventFilter, which feeds presses to trackTap, keys to handleRowKey and focus-in to rowToFocus
 * and focusRow, then passes every event on to the base class. The focused row is held as a stock
 * ID, not an index, so it follows the stock through reordering; announceFocusedRow maps it back to
 * the shown index for accessibility.
 */
#include "WatchlistStockList.h"

#include "MainStockRow.h"
#include "WatchlistRowAccessibility.h"

#include "core/WatchlistStore.h"
#include "stocklist/ReorderFloatingCopy.h"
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
    : ReorderableStockList(store, settings, floatingLayer, true, parent)
{
    // Hands the base list the factory for the row buttons that assistive technology sees.
    exposeRows(watchlistrowaccessibility::rowsInterface);
    floatingCopy()->setCornerRadius(draggedCornerRadius);
    // TabFocus lets Tab reach the rows, while a click does not give them the focus.
    rowsWidget()->setFocusPolicy(Qt::TabFocus);

    m_pin = rowMenu()->addAction(QStringLiteral("置顶"));
    m_pin->setObjectName(QStringLiteral("pinAction"));
    rowMenu()->addSeparator();
    m_delete = rowMenu()->addAction(QStringLiteral("删除"));
    m_delete->setObjectName(QStringLiteral("deleteAction"));
    connect(m_pin, &QAction::triggered, this, [this] {
        // takeMenuStock gives the stock the menu was opened on; the store pointer is checked
        // before the move.
        if (const std::optional<QUuid> stock = takeMenuStock(); stock && this->store())
            this->store()->moveStockToTop(*stock);
    });
    connect(m_delete, &QAction::triggered, this, [this] {
        const std::optional<QUuid> id = takeMenuStock();
        const std::optional<Stock> stock = id ? this->stock(*id) : std::nullopt;
        // Nothing happens when the stock is no longer found or no delete handler is set.
        if (stock && m_onDelete)
            m_onDelete(*stock);
    });

    // Installed after the drag's own filter, so it sees every event first, also those the drag
    // takes for itself.
    rowsWidget()->installEventFilter(this);
}

void WatchlistStockList::paintRow(QPainter &painter, const QRectF &row, const QUuid &id) const
{
    const QRectF content = row.adjusted(rowPadding, 0, -rowPadding, 0);
    // A row without a model is left blank but can still show the focus ring.
    if (const StockRowModel *model = rowModel(id))
        MainStockRow::paint(painter, content, *model, Theme::isDark(this));
    // The ring is drawn only when painting onto the rows widget itself, so painting a row onto any
    // other device leaves it out.
    if (painter.device() == rowsWidget() && rowsHaveFocus() && m_focusedID == id) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Theme::accent(Theme::isDark(this)), 2));
        painter.setBrush(Qt::NoBrush);
        // Inset 1 pixel at the sides and 3 at top and bottom, so the 2-pixel pen stays inside the
        // row's content.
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
    // Keys are left alone on an empty list, during a drag, and with any modifier other than the
    // keypad one, so shortcuts pass through.
    if (shown.isEmpty() || reorderDrag().isDragging() || event->modifiers() & ~Qt::KeypadModifier)
        return false;
    // -1 when no row has had focus yet or the focused stock is no longer shown.
    const qsizetype current = m_focusedID ? shown.indexOf(*m_focusedID) : -1;
    qsizetype next = -1;
    switch (event->key()) {
    // With no current row, Up and Down both land on the first row; otherwise they stop at the
    // ends, e.g. Down on the last of 5 rows stays at index 4.
    case Qt::Key_Up: next = current < 0 ? 0 : std::max<qsizetype>(current - 1, 0); break;
    case Qt::Key_Down: next = current < 0 ? 0 : std::min<qsizetype>(current + 1, shown.size() - 1); break;
    case Qt::Key_Home: next = 0; break;
    case Qt::Key_End: next = shown.size() - 1; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Activation keys are consumed only when a row is focused; otherwise they propagate.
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
    // Repaints only when the row changes, but still scrolls to it and announces it every time.
    if (m_focusedID != id) {
        m_focusedID = id;
        rowsWidget()->update();
    }
    if (const std::optional<QRectF> frame = presentedRowRect(id)) {
        // The row frame is in the viewport's frame; its centre is mapped into the rows widget for
        // ensureVisible, with half the row height as the vertical margin so the whole row comes
        // into view.
        const QPointF center = rowsWidget()->mapFrom(scrollArea()->viewport(), frame->center().toPoint());
        scrollArea()->ensureVisible(int(center.x()), int(center.y()), 0, int(frame->height() / 2));
    }
    announceFocusedRow();
}

std::optional<QUuid> WatchlistStockList::rowToFocus() const
{
    const QList<QUuid> shown = displayedIDs();
    if (shown.isEmpty())
        return std::nullopt;
    // Taking the focus leaves the list where it was scrolled to: the keyboard comes back to the
    // row it left while that is in sight, else to the first row in sight.
    const QRectF inSight = scrollArea()->viewport()->rect();
    const StockReorderDrag::RowFrames frames = rowFrames();
    // A row counts as in sight only when its frame lies wholly within the viewport.
    const auto seen = [&](const QUuid &id) { return inSight.contains(frames.value(id)); };
    if (m_focusedID && shown.contains(*m_focusedID) && seen(*m_focusedID))
        return m_focusedID;
    const auto first = std::find_if(shown.cbegin(), shown.cend(), seen);
    // Falls back to the first shown row when none is wholly in sight.
    return first != shown.cend() ? *first : shown.first();
}

void WatchlistStockList::announceFocusedRow()
{
    const qsizetype index = m_focusedID ? displayedIDs().indexOf(*m_focusedID) : -1;
    if (index < 0 || !rowsHaveFocus())
        return;
    // The event names the row by its shown index, matching the order of RowsInterface's children.
    QAccessibleEvent event(rowsWidget(), QAccessible::Focus);
    event.setChild(int(index));
    QAccessible::updateAccessibility(&event);
}

void WatchlistStockList::handleRowTap(const QPointF &point)
{
    // A release that ends a drag is not a tap.
    if (reorderDrag().isDragging())
        return;
    if (const std::optional<QUuid> stock = StockReorderDrag::rowAt(rowFrames(), point))
        openStock(*stock);
}

void WatchlistStockList::openStock(const QUuid &stockID)
{
    if (store())
        store()->navigation().setSelectedStockID(stockID);
}

void WatchlistStockList::trackTap(QEvent *event)
{
    const auto *mouse = static_cast<QMouseEvent *>(event);
    // Mapped into the viewport's frame, the one rowFrames and m_tapPress use.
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
        // std::exchange clears the press on every left release, so one press opens at most one
        // stock, and only if it never moved minimumDistance.
        if (mouse->button() == Qt::LeftButton && std::exchange(m_tapPress, std::nullopt))
            handleRowTap(point);
        break;
    default: break;
    }
}

void WatchlistStockList::hideEvent(QHideEvent *event)
{
    ReorderableStockList::hideEvent(event);
    // A hidden list drops a pending press, so a release after it shows again cannot open a row.
    m_tapPress.reset();
}

bool WatchlistStockList::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Tap tracking never consumes the event, so the drag handling further on still sees the same
    // presses.
    if (watched == rowsWidget()
        && (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease))
        trackTap(event);
    // Only keys that handleRowKey claims are eaten; all others go on to the base filter.
    if (watched == rowsWidget() && type == QEvent::KeyPress && handleRowKey(static_cast<QKeyEvent *>(event)))
        return true;
    if (watched == rowsWidget() && type == QEvent::FocusIn) {
        if (const std::optional<QUuid> row = rowToFocus())
            focusRow(*row);
    }
    // Repaints on focus loss so the focus ring disappears.
    if (watched == rowsWidget() && type == QEvent::FocusOut)
        rowsWidget()->update();
    return ReorderableStockList::eventFilter(watched, event);
}
