#include "MenuStockList.h"

#include "CompactStockRow.h"
#include "MenuBarLayoutRules.h"
#include "MenuBarScrollViewAppearance.h"
#include "NormalStockRow.h"
#include "ReorderFloatingCopy.h"
#include "StockRowParts.h"

#include "platform/SymbolIcon.h"
#include "ui/Theme.h"

#include <QContextMenuEvent>
#include <QEasingCurve>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

/// The rows, painted in one widget: only the rows in the exposed area are drawn.
class MenuStockList::RowsCanvas final : public QWidget
{
public:
    explicit RowsCanvas(MenuStockList *list)
        : m_list(list)
    {
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        m_list->paintRows(painter, event->rect());
    }

    void contextMenuEvent(QContextMenuEvent *event) override { m_list->openRowMenu(event->pos(), event->globalPos()); }

private:
    MenuStockList *m_list;
};

MenuStockList::MenuStockList(QWidget *floatingLayer, QWidget *parent)
    : QWidget(parent)
    , m_floatingLayer(floatingLayer)
    , m_area(new QScrollArea(this))
    , m_canvas(new RowsCanvas(this))
    , m_floating(new ReorderFloatingCopy(floatingLayer ? floatingLayer : this))
    , m_menu(new QMenu(m_canvas))
{
    m_area->setWidget(m_canvas);
    // The scroll area fills its content's background; the rows lie on the popup's own.
    m_canvas->setAutoFillBackground(false);
    m_area->setWidgetResizable(true);
    m_area->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_appearance = new MenuBarScrollViewAppearance(
        m_area, [this] { setReady(true); }, this);
    m_area->viewport()->installEventFilter(this);
    connect(m_area->verticalScrollBar(), &QScrollBar::valueChanged, this, &MenuStockList::pushRowFrames);

    QAction *remove =
        m_menu->addAction(SymbolIcon::icon(QStringLiteral("trash"), Theme::text(false)), QStringLiteral("移除股票"));
    connect(remove, &QAction::triggered, this, [this] {
        if (const std::optional<QUuid> stock = std::exchange(m_menuStock, std::nullopt); stock && m_onRemove)
            m_onRemove(*stock);
    });
    connect(m_menu, &QMenu::aboutToShow, this, [this, remove] {
        remove->setIcon(SymbolIcon::icon(QStringLiteral("trash"), Theme::text(Theme::isDark(this))));
    });

    connect(&m_slide, &RowSlide::moved, m_canvas, qOverload<>(&QWidget::update));

    m_drag.attach(m_canvas, m_area->viewport());
    m_drag.setOrderSource([this] {
        QList<QUuid> ids;
        for (const Stock &stock : std::as_const(m_sorted))
            ids.append(stock.id);
        return ids;
    });
    connect(&m_drag, &StockReorderDrag::dragStarted, this, [this] {
        m_canvas->update();
        placeFloatingCopy();
    });
    connect(&m_drag, &StockReorderDrag::dragLocationChanged, this, &MenuStockList::placeFloatingCopy);
    connect(&m_drag, &StockReorderDrag::previewOrderChanged, this, [this] { relayout(true); });
    connect(&m_drag, &StockReorderDrag::dragEnded, this, [this] {
        if (m_floating)
            m_floating->hide();
        // The watchlist now holds the previewed order (or the drag came to nothing): the rows
        // take the stored order without animation, once the new order has arrived.
        m_snapNextLayout = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_snapNextLayout)
                    relayout(false);
            },
            Qt::QueuedConnection);
    });
    m_floating->setRowPainter([this](QPainter &painter, const QRectF &row) {
        if (const std::optional<QUuid> dragged = m_drag.draggedStockID())
            paintRow(painter, row, *dragged);
    });
}

MenuStockList::~MenuStockList()
{
    delete m_floating.data();
}

QWidget *MenuStockList::rowsWidget() const
{
    return m_canvas;
}

void MenuStockList::setRows(const QList<Stock> &sortedStocks, const QHash<QUuid, StockRowContent> &contents)
{
    m_sorted = sortedStocks;
    m_contents = contents;
    relayout(true);
}

void MenuStockList::setRowStyle(bool compact, MenuRowFields fields)
{
    if (m_compact == compact && m_fields == fields)
        return;
    m_compact = compact;
    m_fields = fields;
    relayout(false);
}

qreal MenuStockList::pitch() const
{
    return menubarlayout::cellHeight(m_compact) + menubarlayout::separatorHeight;
}

void MenuStockList::relayout(bool animate)
{
    if (m_snapNextLayout) {
        animate = false;
        m_snapNextLayout = false;
    }
    QList<QUuid> displayed;
    for (const Stock &stock : menubarlayout::displayedStocks(m_sorted, m_drag.previewOrder()))
        displayed.append(stock.id);

    m_slide.layOut(displayed, pitch(), animate && m_ready);
    const int contentHeight =
        int(std::max<qsizetype>(0, displayed.size() * qsizetype(pitch()) - menubarlayout::separatorHeight));
    m_canvas->setFixedHeight(contentHeight);
    pushRowFrames();
    m_canvas->update();
}

StockReorderDrag::RowFrames MenuStockList::rowFrames() const
{
    StockReorderDrag::RowFrames frames;
    const qreal offset = m_canvas->y();
    const qreal width = m_area->viewport()->width() - 2 * menubarlayout::listInset;
    const qreal height = menubarlayout::cellHeight(m_compact);
    for (const QUuid &id : m_slide.order())
        frames.insert(id, QRectF(menubarlayout::listInset, m_slide.targetY(id) + offset, width, height));
    return frames;
}

std::optional<QRectF> MenuStockList::presentedRowRect(const QUuid &id) const
{
    if (!m_slide.order().contains(id))
        return std::nullopt;
    return QRectF(menubarlayout::listInset, m_slide.presentedY(id) + m_canvas->y(),
                  m_canvas->width() - 2 * menubarlayout::listInset, menubarlayout::cellHeight(m_compact));
}

const StockRowContent *MenuStockList::rowContent(const QUuid &id) const
{
    const auto found = m_contents.constFind(id);
    return found != m_contents.cend() ? &*found : nullptr;
}

bool MenuStockList::hasSeparatorBelow(const QUuid &id) const
{
    return m_slide.order().contains(id) && m_slide.order().constLast() != id;
}

void MenuStockList::pushRowFrames()
{
    m_drag.setRowFrames(rowFrames());
}

void MenuStockList::placeFloatingCopy()
{
    const std::optional<QUuid> dragged = m_drag.draggedStockID();
    const std::optional<QPointF> location = m_drag.dragLocation();
    const bool known = dragged
        && std::any_of(m_sorted.cbegin(), m_sorted.cend(), [&](const Stock &stock) { return stock.id == *dragged; });
    if (!m_floating)
        return;
    if (!known || !location || !m_floatingLayer) {
        m_floating->hide();
        return;
    }
    QWidget *viewport = m_area->viewport();
    const qreal width = viewport->width();
    const QPointF centre(width * 0.5, location->y() - m_drag.dragAnchorY());
    m_floating->showAt(viewport->mapTo(m_floatingLayer, centre),
                       QSizeF(width - 2 * menubarlayout::listInset, menubarlayout::cellHeight(m_compact)));
}

void MenuStockList::paintRow(QPainter &painter, const QRectF &cell, const QUuid &id) const
{
    const auto content = m_contents.constFind(id);
    if (content == m_contents.cend())
        return;
    const StockRowPalette palette = StockRowPalette::of(Theme::isDark(this));
    if (m_compact)
        CompactStockRow::paint(painter, cell, *content, m_fields, palette);
    else
        NormalStockRow::paint(painter, cell, *content, m_fields, palette);
}

void MenuStockList::paintRows(QPainter &painter, const QRect &exposed) const
{
    if (!m_ready)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const bool dark = Theme::isDark(this);
    const qreal width = m_canvas->width() - 2 * menubarlayout::listInset;
    const qreal cellHeight = menubarlayout::cellHeight(m_compact);
    const qreal separatorInset = m_compact ? 14 : 58;
    const QColor separator = Theme::label(Theme::Label::quaternary, dark);
    const std::optional<QUuid> dragged = m_drag.draggedStockID();
    for (qsizetype i = 0; i < m_slide.order().size(); ++i) {
        const QUuid &id = m_slide.order().at(i);
        const QRectF cell(menubarlayout::listInset, m_slide.presentedY(id), width,
                          cellHeight + menubarlayout::separatorHeight);
        if (!cell.intersects(exposed))
            continue;
        // The dragged row leaves a gap where it would be.
        if (id != dragged)
            paintRow(painter, QRectF(cell.topLeft(), QSizeF(width, cellHeight)), id);
        if (i + 1 < m_slide.order().size())
            painter.fillRect(QRectF(cell.left() + separatorInset, cell.top() + cellHeight, width - separatorInset,
                                    menubarlayout::separatorHeight),
                             separator);
    }
}

void MenuStockList::openRowMenu(const QPoint &position, const QPoint &globalPosition)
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

void MenuStockList::setReady(bool ready)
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
    Q_EMIT readyChanged(ready);
}

void MenuStockList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_area->setGeometry(rect());
    pushRowFrames();
}

void MenuStockList::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Leaving the screen forgets the drag and the ready state; the next showing reveals the
    // list again once its scroll area has reported.
    m_drag.cancel();
    if (m_floating)
        m_floating->hide();
    setReady(false);
}

bool MenuStockList::eventFilter(QObject *watched, QEvent *event)
{
    // No scrolling while a row is dragged.
    if (watched == m_area->viewport() && event->type() == QEvent::Wheel && m_drag.isDragging())
        return true;
    if (watched == m_area->viewport() && event->type() == QEvent::Resize)
        pushRowFrames();
    return QWidget::eventFilter(watched, event);
}
