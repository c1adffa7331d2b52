#include "ReorderableStockList.h"

#include "ReorderFloatingCopy.h"
#include "StockListScrollViewAppearance.h"

#include "core/SettingsStore.h"
#include "core/WatchlistOrdering.h"
#include "core/WatchlistStore.h"
#include "ui/PaintedElementAccessible.h"
#include "ui/Theme.h"
#include "ui/kit/CoalescedCall.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

/// The rows, painted in one widget: only the rows in the exposed area are drawn.
class ReorderableStockList::RowsCanvas final : public QWidget
{
public:
    RowsCanvas(ReorderableStockList *list, bool takesPresses)
        : m_list(list)
        , m_takesPresses(takesPresses)
    {
        setMouseTracking(takesPresses);
    }

    ReorderableStockList *list() const { return m_list; }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        m_list->paintRows(painter, event->rect());
    }

    void mousePressEvent(QMouseEvent *event) override { takeOrPass(event); }
    void mouseMoveEvent(QMouseEvent *event) override { takeOrPass(event); }
    void mouseReleaseEvent(QMouseEvent *event) override { takeOrPass(event); }

    void contextMenuEvent(QContextMenuEvent *event) override { m_list->openRowMenu(event->pos(), event->globalPos()); }

private:
    void takeOrPass(QMouseEvent *event)
    {
        if (m_takesPresses)
            event->accept();
        else
            event->ignore();
    }

    ReorderableStockList *m_list;
    bool m_takesPresses;
};

namespace {

/// The list's scroll area. The rows bring their focused row into sight themselves; Qt's scroll
/// area would bring in the whole rows widget instead, centred, every time Tab moves the focus
/// on from the rows, even when it leaves the list, so the list would jump.
class RowsScrollArea final : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

} // namespace

ReorderableStockList::ReorderableStockList(WatchlistStore &store, const SettingsStore &settings, QWidget *floatingLayer,
                                           bool takesPresses, QWidget *parent)
    : QWidget(parent)
    , m_store(&store)
    , m_settings(&settings)
    , m_syncLater(CoalescedCall::whileShown(this, [this] { sync(); }))
    , m_floatingLayer(floatingLayer)
    , m_area(new RowsScrollArea(this))
    , m_canvas(new RowsCanvas(this, takesPresses))
    , m_floating(new ReorderFloatingCopy(floatingLayer ? floatingLayer : this))
    , m_menu(new QMenu(m_canvas))
    , m_takesPresses(takesPresses)
{
    m_area->setWidget(m_canvas);
    m_area->setWidgetResizable(true);
    // The scroll area fills its content's background; the rows lie on what is behind the list.
    m_canvas->setAutoFillBackground(false);
    m_area->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The rows take the keyboard themselves; the area would be a blank stop before them.
    m_area->setFocusPolicy(Qt::NoFocus);
    m_appearance = new StockListScrollViewAppearance(
        m_area, [this] { setReady(true); }, this);
    m_area->viewport()->installEventFilter(this);
    connect(m_area->verticalScrollBar(), &QScrollBar::valueChanged, this, &ReorderableStockList::pushRowFrames);

    connect(&m_slide, &RowSlide::moved, m_canvas, qOverload<>(&QWidget::update));
    paintedelements::installFactoryOnce(rowsAccessible);

    // The order a drag starts from and is reconciled with at the release is the watchlist's
    // own, as it is at that moment: the list may not have caught up with an edit yet.
    m_drag.setOrderSource([this] {
        QList<QUuid> ids;
        if (m_store) {
            for (const Stock &stock : watchlistordering::inDisplayOrder(m_store->stocks()))
                ids.append(stock.id);
        }
        return ids;
    });
    m_drag.setMoveHandler([this](const QSet<int> &sources, int destination) {
        if (m_store)
            m_store->moveStocks(sources, destination);
    });
    connect(&store, &WatchlistStore::changed, m_syncLater, &CoalescedCall::schedule);
    connect(&settings, &SettingsStore::changed, m_syncLater, &CoalescedCall::schedule);
    m_syncLater->schedule();

    m_drag.attach(m_canvas, m_area->viewport());
    connect(&m_drag, &StockReorderDrag::dragStarted, this, [this] {
        m_canvas->update();
        placeFloatingCopy();
    });
    connect(&m_drag, &StockReorderDrag::dragLocationChanged, this, &ReorderableStockList::placeFloatingCopy);
    connect(&m_drag, &StockReorderDrag::previewOrderChanged, this, [this] { relayout(true); });
    connect(&m_drag, &StockReorderDrag::dragEnded, this, [this] {
        if (m_floating)
            m_floating->hide();
        // The gap the dragged row left closes, whether the order changed or not.
        m_canvas->update();
        // The watchlist holds the previewed order now (or the drag came to nothing): the rows
        // take the stored order without animation.
        m_snapNextLayout = true;
        m_syncLater->runNow();
    });
    m_floating->setRowPainter([this](QPainter &painter, const QRectF &row) {
        if (const std::optional<QUuid> dragged = m_drag.draggedStockID())
            paintRow(painter, row, *dragged);
    });
}

ReorderableStockList::~ReorderableStockList()
{
    // The helper watches the scroll area's events; it goes first, so that it never sees the
    // area's last events while the area is half destroyed.
    delete m_appearance;
    delete m_floating.data();
}

QAccessibleInterface *ReorderableStockList::rowsAccessible(const QString &, QObject *object)
{
    const auto *canvas = dynamic_cast<const RowsCanvas *>(object);
    const ReorderableStockList *list = canvas ? canvas->list() : nullptr;
    return list && list->m_rowsAccessible ? list->m_rowsAccessible(list->m_canvas) : nullptr;
}

WatchlistStore *ReorderableStockList::store() const
{
    return m_store;
}

std::optional<Stock> ReorderableStockList::stock(const QUuid &id) const
{
    const auto found = std::find_if(m_sorted.cbegin(), m_sorted.cend(), [&](const Stock &s) { return s.id == id; });
    return found != m_sorted.cend() ? std::optional(*found) : std::nullopt;
}

bool ReorderableStockList::takeRowSettings(const SettingsStore &)
{
    return false;
}

void ReorderableStockList::sync()
{
    if (!m_store || !m_settings)
        return;
    const bool restyled = restyle();
    const bool reshaped = takeRowSettings(*m_settings);
    m_sorted = watchlistordering::inDisplayOrder(m_store->stocks());
    const QList<QUuid> changed = m_models.update(m_sorted, m_store->quotes(), m_store->intradaySeries());
    // Rows that come or go move the others; relayout repaints them all then.
    relayout(!reshaped);
    if (restyled || reshaped)
        repaintAllRows();
    else
        repaintChangedRows(changed);
}

bool ReorderableStockList::restyle()
{
    return m_settings && m_models.setStyle(StockRowStyle::of(*m_settings, Theme::isDark(this)));
}

QWidget *ReorderableStockList::rowsWidget() const
{
    return m_canvas;
}

ReorderFloatingCopy *ReorderableStockList::floatingCopy() const
{
    return m_floating.data();
}

void ReorderableStockList::relayout(bool animate)
{
    if (m_snapNextLayout) {
        animate = false;
        m_snapNextLayout = false;
    }
    QList<QUuid> displayed;
    for (const Stock &stock : StockReorderDrag::displayedStocks(m_sorted, m_drag.previewOrder())) {
        if (!displayed.contains(stock.id)) // a repeated id shows once
            displayed.append(stock.id);
    }

    const qreal pitch = rowPitch();
    const int height = displayed.isEmpty() ? 0 : int((displayed.size() - 1) * pitch + rowHeight());
    const bool moved = displayed != m_slide.order() || pitch != m_laidOutPitch || height != m_laidOutHeight;
    m_slide.layOut(displayed, pitch, animate && m_ready);
    m_laidOutPitch = pitch;
    m_laidOutHeight = height;
    if (m_canvas->minimumHeight() != height || m_canvas->maximumHeight() != height)
        m_canvas->setFixedHeight(height);
    pushRowFrames();
    if (moved)
        m_canvas->update();
}

void ReorderableStockList::repaintChangedRows(const QList<QUuid> &ids)
{
    // Every frame of a slide repaints all rows anyway.
    if (ids.isEmpty() || m_slide.isSliding())
        return;
    // Rows out of sight are painted when they scroll in.
    const QRect inSight = m_canvas->visibleRegion().boundingRect();
    const std::optional<QUuid> dragged = m_drag.draggedStockID();
    for (const QUuid &id : ids) {
        if (!m_slide.contains(id))
            continue;
        const QRect row = QRectF(0, m_slide.presentedY(id), m_canvas->width(), rowPitch()).toAlignedRect();
        if (row.intersects(inSight))
            m_canvas->update(row);
        if (id == dragged && m_floating && m_floating->isVisible())
            m_floating->update();
    }
}

void ReorderableStockList::repaintAllRows()
{
    m_canvas->update();
    if (m_floating && m_floating->isVisible())
        m_floating->update();
}

StockReorderDrag::RowFrames ReorderableStockList::rowFrames() const
{
    StockReorderDrag::RowFrames frames;
    const qreal offset = m_canvas->y();
    const qreal width = m_area->viewport()->width() - 2 * rowInset();
    for (const QUuid &id : m_slide.order())
        frames.insert(id, QRectF(rowInset(), m_slide.targetY(id) + offset, width, rowHeight()));
    return frames;
}

std::optional<QRectF> ReorderableStockList::presentedRowRect(const QUuid &id) const
{
    if (!m_slide.order().contains(id))
        return std::nullopt;
    return QRectF(rowInset(), m_slide.presentedY(id) + m_canvas->y(), m_canvas->width() - 2 * rowInset(), rowHeight());
}

void ReorderableStockList::pushRowFrames()
{
    m_drag.setRowFrames(rowFrames());
}

void ReorderableStockList::placeFloatingCopy()
{
    const std::optional<QUuid> dragged = m_drag.draggedStockID();
    const std::optional<QPointF> location = m_drag.dragLocation();
    if (!m_floating)
        return;
    if (!dragged || !location || !m_floatingLayer || !m_models.contains(*dragged)) {
        m_floating->hide();
        return;
    }
    QWidget *viewport = m_area->viewport();
    const qreal width = viewport->width();
    const QPointF centre(width * 0.5, location->y() - m_drag.dragAnchorY());
    m_floating->showAt(viewport->mapTo(m_floatingLayer, centre), QSizeF(width - 2 * rowInset(), rowHeight()),
                       QRectF(QRect(viewport->mapTo(m_floatingLayer, QPoint(0, 0)), viewport->size())));
}

void ReorderableStockList::paintBelowRow(QPainter &, const QRectF &, qsizetype, qsizetype) const
{
}

void ReorderableStockList::paintRows(QPainter &painter, const QRect &exposed) const
{
    if (!m_ready)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const qreal width = m_canvas->width() - 2 * rowInset();
    const std::optional<QUuid> dragged = m_drag.draggedStockID();
    const QList<QUuid> &order = m_slide.order();
    for (qsizetype i = 0; i < order.size(); ++i) {
        const QUuid &id = order.at(i);
        const qreal top = m_slide.presentedY(id);
        if (!QRectF(rowInset(), top, width, rowPitch()).intersects(exposed))
            continue;
        const QRectF row(rowInset(), top, width, rowHeight());
        // The dragged row leaves a gap where it would be.
        if (id != dragged)
            paintRow(painter, row, id);
        paintBelowRow(painter, row, i, order.size());
    }
}

void ReorderableStockList::openRowMenu(const QPoint &position, const QPoint &globalPosition)
{
    if (!m_ready || m_drag.isDragging())
        return;
    const QPointF inList = m_canvas->mapTo(m_area->viewport(), QPointF(position));
    const std::optional<QUuid> stock = StockReorderDrag::rowAt(rowFrames(), inList);
    if (!stock)
        return;
    m_menuStock = stock;
    m_menu->popup(globalPosition);
}

void ReorderableStockList::setReady(bool ready)
{
    if (m_ready == ready)
        return;
    m_ready = ready;
    m_area->setAttribute(Qt::WA_TransparentForMouseEvents, !ready);
    if (ready) {
        // Shown at once, in place.
        m_slide.settle();
    }
    m_canvas->update();
}

void ReorderableStockList::mousePressEvent(QMouseEvent *event)
{
    // A press below the last row, where the rows do not reach, ends here too: over the list a
    // drag moves no window.
    event->setAccepted(m_takesPresses);
}

void ReorderableStockList::mouseMoveEvent(QMouseEvent *event)
{
    event->setAccepted(m_takesPresses);
}

void ReorderableStockList::mouseReleaseEvent(QMouseEvent *event)
{
    event->setAccepted(m_takesPresses);
}

void ReorderableStockList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_area->setGeometry(rect());
    pushRowFrames();
}

void ReorderableStockList::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The rows' colours follow the appearance at once.
    if (event->type() == QEvent::PaletteChange && restyle())
        repaintAllRows();
}

void ReorderableStockList::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Leaving the screen forgets the drag and the ready state; the next showing reveals the
    // list again once its scroll area has reported.
    m_drag.cancel();
    if (m_floating)
        m_floating->hide();
    setReady(false);
}

bool ReorderableStockList::eventFilter(QObject *watched, QEvent *event)
{
    // No scrolling while a row is dragged, neither of the list nor of what holds it.
    if ((watched == m_area->viewport() || watched == m_canvas) && event->type() == QEvent::Wheel && m_drag.isDragging())
        return true;
    if (watched == m_area->viewport() && event->type() == QEvent::Resize)
        pushRowFrames();
    return QWidget::eventFilter(watched, event);
}
