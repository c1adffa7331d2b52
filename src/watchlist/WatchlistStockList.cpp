#include "WatchlistStockList.h"

#include "WatchlistPaneText.h"
#include "WatchlistRowAccessibility.h"

#include "core/WatchlistOrdering.h"
#include "core/WatchlistStore.h"
#include "menubar/MenuBarLayoutRules.h"
#include "menubar/MenuBarScrollViewAppearance.h"
#include "menubar/ReorderFloatingCopy.h"
#include "ui/Theme.h"

#include <QContextMenuEvent>
#include <QEasingCurve>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

/// The rows, painted in one widget over the card behind it: only the rows in the exposed area
/// are drawn. It takes every
/// press, so that a press on the list never reaches the window behind it (which would move the
/// window instead of dragging a row).
class WatchlistStockList::RowsCanvas final : public QWidget
{
public:
    explicit RowsCanvas(WatchlistStockList *list)
        : m_list(list)
    {
        // Moves with the button up reach the drag too, so that it notices a release it missed.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        m_list->paintRows(painter, event->rect());
    }

    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseMoveEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }

    void contextMenuEvent(QContextMenuEvent *event) override { m_list->openRowMenu(event->pos(), event->globalPos()); }

private:
    WatchlistStockList *m_list;
};

WatchlistStockList::WatchlistStockList(WatchlistStore &store, const SettingsStore &settings, QWidget *floatingLayer,
                                       QWidget *parent)
    : QWidget(parent)
    , m_store(&store)
    , m_settings(settings)
    , m_floatingLayer(floatingLayer)
    , m_area(new QScrollArea(this))
    , m_canvas(new RowsCanvas(this))
    , m_floating(new ReorderFloatingCopy(floatingLayer ? floatingLayer : this))
    , m_menu(new QMenu(m_canvas))
{
    m_area->setWidget(m_canvas);
    watchlistrowaccessibility::expose(m_canvas);
    m_area->setWidgetResizable(true);
    // The card shows through (setWidget gives the rows a background of their own).
    m_canvas->setAutoFillBackground(false);
    m_area->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_appearance = new MenuBarScrollViewAppearance(
        m_area, [this] { setReady(true); }, this);
    m_area->viewport()->installEventFilter(this);
    connect(m_area->verticalScrollBar(), &QScrollBar::valueChanged, this, &WatchlistStockList::pushRowFrames);

    m_pin = m_menu->addAction(QStringLiteral("置顶"));
    m_menu->addSeparator();
    m_delete = m_menu->addAction(QStringLiteral("删除"));
    connect(m_pin, &QAction::triggered, this, [this] {
        if (const std::optional<QUuid> stock = std::exchange(m_menuStock, std::nullopt); stock && m_store)
            m_store->moveStockToTop(*stock);
    });
    connect(m_delete, &QAction::triggered, this, [this] {
        const std::optional<QUuid> id = std::exchange(m_menuStock, std::nullopt);
        const auto stock = std::find_if(m_sorted.cbegin(), m_sorted.cend(), [&](const Stock &s) { return s.id == id; });
        if (stock != m_sorted.cend() && m_onDelete)
            m_onDelete(*stock);
    });

    connect(&m_slide, &RowSlide::moved, m_canvas, qOverload<>(&QWidget::update));

    m_drag.attach(m_canvas, m_area->viewport());
    // Installed after the drag's own filter, so it sees every event first, also those the drag
    // takes for itself.
    m_canvas->installEventFilter(this);
    // The watchlist of the moment: a drag may end before the list has caught up with an edit.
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
    connect(&m_drag, &StockReorderDrag::dragStarted, this, [this] {
        m_canvas->update();
        placeFloatingCopy();
        Q_EMIT draggingChanged(true);
    });
    connect(&m_drag, &StockReorderDrag::dragLocationChanged, this, &WatchlistStockList::placeFloatingCopy);
    connect(&m_drag, &StockReorderDrag::previewOrderChanged, this, [this] { relayout(true); });
    connect(&m_drag, &StockReorderDrag::dragEnded, this, [this] {
        if (m_floating)
            m_floating->hide();
        // The watchlist holds the previewed order now (or the drag came to nothing): the rows
        // take the stored order without animation.
        m_snapNextLayout = true;
        sync();
        Q_EMIT draggingChanged(false);
    });
    m_floating->setRowPainter([this](QPainter &painter, const QRectF &slot) {
        if (const std::optional<QUuid> dragged = m_drag.draggedStockID()) {
            if (const MainStockRow *shown = row(*dragged))
                shown->paint(painter, contentRect(slot), Theme::isDark(this));
        }
    });
}

WatchlistStockList::~WatchlistStockList()
{
    // The helper watches the scroll area's events; it goes first, so that it never sees the
    // area's last events while the area is half destroyed.
    delete m_appearance;
    if (m_floating && m_floatingLayer && m_floating->parent() == m_floatingLayer)
        delete m_floating;
}

ReorderFloatingCopy *WatchlistStockList::floatingCopy() const
{
    return m_floating;
}

QWidget *WatchlistStockList::rowsWidget() const
{
    return m_canvas;
}

void WatchlistStockList::sync()
{
    if (!m_store)
        return;
    m_sorted = watchlistordering::inDisplayOrder(m_store->stocks());
    QHash<QUuid, std::shared_ptr<MainStockRow>> rows;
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
        m_canvas->update();
}

void WatchlistStockList::repaintRows()
{
    m_canvas->update();
    if (m_floating && m_floating->isVisible())
        m_floating->update();
}

void WatchlistStockList::relayout(bool animate)
{
    if (m_snapNextLayout) {
        animate = false;
        m_snapNextLayout = false;
    }
    QList<QUuid> displayed;
    for (const Stock &stock : menubarlayout::displayedStocks(m_sorted, m_drag.previewOrder())) {
        if (!displayed.contains(stock.id))
            displayed.append(stock.id);
    }

    m_slide.layOut(displayed, rowHeight, animate && m_ready);
    m_canvas->setFixedHeight(int(displayed.size()) * rowHeight);
    pushRowFrames();
    m_canvas->update();
}

QRectF WatchlistStockList::contentRect(const QRectF &slot) const
{
    return slot.adjusted(rowPadding, 0, -rowPadding, 0);
}

StockReorderDrag::RowFrames WatchlistStockList::rowFrames() const
{
    StockReorderDrag::RowFrames frames;
    const qreal offset = m_canvas->y();
    const qreal width = m_area->viewport()->width() - 2 * sideInset;
    for (const QUuid &id : m_slide.order())
        frames.insert(id, QRectF(sideInset, m_slide.targetY(id) + offset, width, rowHeight));
    return frames;
}

std::optional<QRectF> WatchlistStockList::presentedRowRect(const QUuid &id) const
{
    if (!m_slide.order().contains(id))
        return std::nullopt;
    return QRectF(sideInset, m_slide.presentedY(id) + m_canvas->y(), m_canvas->width() - 2 * sideInset, rowHeight);
}

const MainStockRow *WatchlistStockList::row(const QUuid &id) const
{
    return m_rows.value(id).get();
}

void WatchlistStockList::pushRowFrames()
{
    m_drag.setRowFrames(rowFrames());
}

void WatchlistStockList::placeFloatingCopy()
{
    const std::optional<QUuid> dragged = m_drag.draggedStockID();
    const std::optional<QPointF> location = m_drag.dragLocation();
    if (!m_floating)
        return;
    if (!dragged || !location || !m_floatingLayer || !m_rows.contains(*dragged)) {
        m_floating->hide();
        return;
    }
    QWidget *viewport = m_area->viewport();
    const qreal width = viewport->width();
    const QPointF centre(width * 0.5, location->y() - m_drag.dragAnchorY());
    m_floating->showAt(viewport->mapTo(m_floatingLayer, centre), QSizeF(width - 2 * sideInset, rowHeight));
}

void WatchlistStockList::paintRows(QPainter &painter, const QRect &exposed) const
{
    if (!m_ready)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const bool dark = Theme::isDark(this);
    const qreal width = m_canvas->width() - 2 * sideInset;
    const std::optional<QUuid> dragged = m_drag.draggedStockID();
    for (const QUuid &id : m_slide.order()) {
        const QRectF slot(sideInset, m_slide.presentedY(id), width, rowHeight);
        // The dragged row leaves a gap where it would be.
        if (id == dragged || !slot.intersects(exposed))
            continue;
        if (const MainStockRow *shown = row(id))
            shown->paint(painter, contentRect(slot), dark);
    }
}

void WatchlistStockList::handleRowTap(const QPointF &point)
{
    if (m_drag.isDragging() || !m_store)
        return;
    if (const std::optional<QUuid> stock = StockReorderDrag::rowAt(rowFrames(), point))
        openStock(*stock);
}

void WatchlistStockList::openStock(const QUuid &stockID)
{
    if (m_store)
        m_store->setSelectedStockID(stockID);
}

void WatchlistStockList::openRowMenu(const QPoint &position, const QPoint &globalPosition)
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

void WatchlistStockList::trackTap(QEvent *event)
{
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPointF point = m_canvas->mapTo(m_area->viewport(), mouse->position());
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

void WatchlistStockList::setReady(bool ready)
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

void WatchlistStockList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_area->setGeometry(rect());
    pushRowFrames();
}

void WatchlistStockList::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Leaving the screen forgets the drag, a pending tap and the ready state.
    m_drag.cancel();
    if (m_floating)
        m_floating->hide();
    m_tapPress.reset();
    setReady(false);
}

bool WatchlistStockList::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_canvas
        && (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease))
        trackTap(event);
    // No scrolling while a row is dragged, neither of the list nor of the pane around it.
    if ((watched == m_area->viewport() || watched == m_canvas) && type == QEvent::Wheel && m_drag.isDragging())
        return true;
    if (watched == m_area->viewport() && type == QEvent::Resize)
        pushRowFrames();
    return QWidget::eventFilter(watched, event);
}
