/*
 * Turns mouse events from attached widgets into a row-reordering drag. The event filter maps
 * positions into one coordinate space and drives press, move and release: a press is tracked,
 * becomes a gesture after minimumDistance, and handleDragChanged picks the row and recomputes the
 * preview order. release commits through committedMove and the move handler. cancel, Hide, window
 * deactivation, a lost grab or Escape end the drag through finish without moving, and finish also
 * removes the application-wide EscapeWatch that handleDragChanged installs. The static helpers do
 * the geometry and order arithmetic and keep no state.
 */
#include "StockReorderDrag.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

/// Calls `onEscape` for an Escape key press anywhere, and swallows it.
class EscapeWatch final : public QObject
{
public:
    EscapeWatch(std::function<void()> onEscape, QObject *parent)
        : QObject(parent)
        , m_onEscape(std::move(onEscape))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // ShortcutOverride comes before the KeyPress; either event is cast to QKeyEvent only after
        // its type is checked.
        const bool escape = (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape;
        if (!escape)
            return QObject::eventFilter(watched, event);
        // Claimed from any shortcut on Escape, so that the key press comes to us.
        event->accept();
        // Only the real key press cancels; the override is swallowed too, so no shortcut fires on
        // Escape during a drag.
        if (event->type() == QEvent::KeyPress)
            m_onEscape();
        return true;
    }

private:
    std::function<void()> m_onEscape;
};

} // namespace

StockReorderDrag::StockReorderDrag(QObject *parent)
    : QObject(parent)
    , m_escapeWatch(new EscapeWatch([this] { cancel(); }, this))
{
}

void StockReorderDrag::attach(QWidget *source, QWidget *coordinateSpace)
{
    if (!source)
        return;
    source->installEventFilter(this);
    m_sources.append(source);
    // One coordinate space serves every source, and each attach replaces it.
    m_coordinateSpace = coordinateSpace ? coordinateSpace : source;
}

bool StockReorderDrag::eventFilter(QObject *watched, QEvent *event)
{
    auto *source = qobject_cast<QWidget *>(watched);
    if (!source)
        return false;
    const auto position = [&](const QMouseEvent *mouse) {
        // Maps through global coordinates: with the source's origin at (10,20) inside the space, a
        // local (5,5) becomes (15,25).
        if (!m_coordinateSpace || m_coordinateSpace == source)
            return mouse->position();
        return m_coordinateSpace->mapFromGlobal(source->mapToGlobal(mouse->position()));
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const bool wasPressed = m_pressPosition.has_value();
        press(position(mouse), mouse->button());
        // Tracking is switched on only when this press started the gesture, so a second press
        // during one keeps the saved tracking state.
        if (!wasPressed && m_pressPosition) {
            m_pressedSource = source;
            m_sourceTrackedBefore = source->hasMouseTracking();
            source->setMouseTracking(true);
        }
        // Presses are never consumed, so the row still gets its click and its context menu.
        return false;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        move(position(mouse), mouse->buttons());
        // Moves are consumed only once a row is held; before that, and for a gesture that found no
        // row, they pass on to the rows.
        return isDragging();
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Read before release, which clears the drag in commit or finish, so the release that ends
        // a drag is still consumed.
        const bool wasDragging = isDragging();
        release(mouse->button());
        return wasDragging;
    }
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
    // These leave no release to come, so the drag is dropped; the event still passes on.
    case QEvent::UngrabMouse: cancel(); return false;
    default: return false;
    }
}

void StockReorderDrag::press(const QPointF &position, Qt::MouseButton button)
{
    // Only the left button drags; a right press (the context menu) leaves a gesture alone.
    if (button != Qt::LeftButton || m_pressPosition)
        return;
    m_pressPosition = position;
    m_gestureActive = false;
}

void StockReorderDrag::move(const QPointF &position, Qt::MouseButtons buttons)
{
    if (!m_pressPosition)
        return;
    if (!buttons.testFlag(Qt::LeftButton)) {
        // The release went somewhere else.
        cancel();
        return;
    }
    if (!m_gestureActive) {
        const QPointF distance = position - *m_pressPosition;
        // Example: a press at (0,0) moving to (3,2) is about 3.6 away, below 4, so nothing
        // happens; (3,3) is about 4.24 away and starts the gesture. Once active, the distance is
        // not checked again.
        if (std::hypot(distance.x(), distance.y()) < minimumDistance)
            return;
        m_gestureActive = true;
    }
    // Always from the press point, so the row is picked where the press was, not where the
    // threshold was crossed.
    handleDragChanged(*m_pressPosition, position);
}

void StockReorderDrag::release(Qt::MouseButton button)
{
    if (button != Qt::LeftButton || !m_pressPosition)
        return;
    // Saved because endPress clears it; a press that never moved far enough commits nothing and
    // emits no dragEnded.
    const bool active = m_gestureActive;
    endPress();
    if (active)
        commit();
}

void StockReorderDrag::cancel()
{
    endPress();
    // finish, and with it dragEnded, runs only when there was drag state; cancelling a bare press
    // stays silent.
    if (m_draggedStockID || m_previewOrder || m_dragLocation)
        finish(false);
}

void StockReorderDrag::endPress()
{
    m_pressPosition.reset();
    m_gestureActive = false;
    if (QWidget *source = m_pressedSource.data()) {
        // Restores the tracking the source had before the press.
        source->setMouseTracking(m_sourceTrackedBefore);
        m_pressedSource.clear();
    }
}

QList<QUuid> StockReorderDrag::currentOrder() const
{
    return m_orderSource ? m_orderSource() : QList<QUuid>();
}

void StockReorderDrag::handleDragChanged(const QPointF &start, const QPointF &current)
{
    // Each move before a row is held tries the same press point against the current frames.
    if (!m_draggedStockID) {
        const std::optional<QUuid> row = rowAt(m_rowFrames, start);
        if (!row)
            return;
        m_draggedStockID = row;
        // Example: a press at y=112 on a row whose frame centre is at y=100 gives an anchor of 12.
        m_dragAnchorY = start.y() - m_rowFrames.value(*row).center().y();
        // Without an order source this is an empty list, in which the dragged id is never found,
        // so the preview never changes.
        m_previewOrder = currentOrder();
        watchForEscape(true);
        Q_EMIT dragStarted(*row);
    }
    m_dragLocation = current;
    Q_EMIT dragLocationChanged(current);
    if (!m_previewOrder)
        return;
    if (std::optional<QList<QUuid>> order =
            updatedPreviewOrder(*m_previewOrder, *m_draggedStockID, current, m_rowFrames)) {
        m_previewOrder = std::move(order);
        Q_EMIT previewOrderChanged();
    }
}

void StockReorderDrag::commit()
{
    bool moved = false;
    if (m_draggedStockID && m_previewOrder) {
        // committedMove works on the order as it is now, which may differ from the order the drag
        // began with.
        if (const std::optional<Move> move = committedMove(currentOrder(), *m_previewOrder, *m_draggedStockID)) {
            // Cleared first: the handler's store signals may already ask for the drag's state.
            const Move chosen = *move;
            m_previewOrder.reset();
            m_draggedStockID.reset();
            m_dragLocation.reset();
            if (m_moveHandler)
                m_moveHandler({chosen.source}, chosen.destination);
            moved = true;
        }
    }
    // Runs as well when the stock was dropped in place, then with false.
    finish(moved);
}

void StockReorderDrag::watchForEscape(bool watch)
{
    if (QCoreApplication *application = QCoreApplication::instance()) {
        // Removing first means the watch ends up installed at most once, whatever its previous
        // state.
        application->removeEventFilter(m_escapeWatch);
        if (watch)
            application->installEventFilter(m_escapeWatch);
    }
}

void StockReorderDrag::finish(bool moved)
{
    watchForEscape(false);
    m_previewOrder.reset();
    m_draggedStockID.reset();
    m_dragLocation.reset();
    Q_EMIT dragEnded(moved);
}

std::optional<QUuid> StockReorderDrag::rowAt(const RowFrames &frames, const QPointF &point)
{
    for (auto it = frames.cbegin(); it != frames.cend(); ++it) {
        const QRectF &frame = it.value();
        // Half-open bounds: a point on the shared edge of two stacked rows belongs to the lower
        // row only.
        if (frame.left() <= point.x() && point.x() < frame.right() && frame.top() <= point.y()
            && point.y() < frame.bottom())
            return it.key();
    }
    return std::nullopt;
}

std::optional<QList<QUuid>> StockReorderDrag::updatedPreviewOrder(const QList<QUuid> &order, const QUuid &dragged,
                                                                  const QPointF &pointer, const RowFrames &frames)
{
    const qsizetype current = order.indexOf(dragged);
    if (current < 0)
        return std::nullopt;

    struct Other
    {
        qsizetype position;
        QRectF frame;
    };
    QList<Other> others;
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (order.at(i) == dragged)
            continue;
        const auto frame = frames.constFind(order.at(i));
        if (frame != frames.cend())
            others.append({i, *frame});
    }
    if (others.isEmpty())
        return std::nullopt;
    const QRectF &first = others.constFirst().frame;
    // Only the first framed row's horizontal span is checked, both edges inclusive, so all rows
    // are taken as one column.
    if (pointer.x() < first.left() || pointer.x() > first.right())
        return std::nullopt;

    std::optional<qsizetype> target;
    for (const Other &other : std::as_const(others)) {
        // Example: order A,B,C,D dragging B (current 1), centres of A,C,D at 10,30,40, pointer
        // y=35: D at position 3 is the first centre below, 1 < 3 gives target 2, and the result is
        // A,C,B,D.
        if (other.frame.center().y() > pointer.y()) {
            // Positions after the dragged row shift down by one once it is removed, hence the
            // minus one.
            target = current < other.position ? other.position - 1 : other.position;
            break;
        }
    }
    if (!target) {
        const Other &last = others.constLast();
        // Reached only when no centre lies below the pointer; a pointer level with the last centre
        // leaves the order as it is.
        if (!(pointer.y() > last.frame.center().y()))
            return std::nullopt;
        target = current < last.position ? last.position : last.position + 1;
    }
    // A target equal to the current position means the row stays, so no new preview is signalled.
    if (*target == current)
        return std::nullopt;

    QList<QUuid> result = order;
    result.removeAt(current);
    // The clamp keeps the insertion index within the list shortened by the removal.
    result.insert(std::clamp<qsizetype>(*target, 0, result.size()), dragged);
    return result;
}

std::optional<StockReorderDrag::Move> StockReorderDrag::committedMove(const QList<QUuid> &currentOrder,
                                                                      const QList<QUuid> &previewOrder,
                                                                      const QUuid &dragged)
{
    const qsizetype source = currentOrder.indexOf(dragged);
    if (source < 0)
        return std::nullopt;
    // Preview ids that have left the watchlist are skipped when finding the stock before the
    // dragged one.
    const UuidSet present(currentOrder.cbegin(), currentOrder.cend());
    std::optional<QUuid> before;
    bool found = false;
    for (const QUuid &id : previewOrder) {
        if (id == dragged) {
            found = true;
            break;
        }
        if (present.contains(id))
            before = id;
    }
    if (!found)
        return std::nullopt;
    // Example: current A,B,C,D, preview A,C,B,D, dragging B (source 1): C at 2 comes before B, so
    // the destination is 3, counted before B is taken out.
    qsizetype destination = before ? currentOrder.indexOf(*before) + 1 : 0;
    destination = std::clamp<qsizetype>(destination, 0, currentOrder.size());
    // Destinations source and source+1 both put the stock back between the same neighbours, so
    // there is nothing to move.
    if (destination == source || destination == source + 1)
        return std::nullopt;
    return Move{int(source), int(destination)};
}

QList<Stock> StockReorderDrag::displayedStocks(const QList<Stock> &sortedStocks,
                                               const std::optional<QList<QUuid>> &previewOrder)
{
    if (!previewOrder)
        return sortedStocks;
    UuidHash<qsizetype> positions;
    // For a repeated id the later position wins, since insert replaces the earlier one.
    for (qsizetype i = 0; i < sortedStocks.size(); ++i)
        positions.insert(sortedStocks.at(i).id, i);
    QList<Stock> result;
    result.reserve(previewOrder->size());
    // Stocks the preview does not name are left out, as are preview ids with no stock.
    for (const QUuid &id : *previewOrder) {
        const auto found = positions.constFind(id);
        if (found != positions.cend())
            result.append(sortedStocks.at(*found));
    }
    return result;
}
