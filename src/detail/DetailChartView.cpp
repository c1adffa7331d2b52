/*
 * Base widget for the intraday and K-line charts: it wires a pointer surface to ChartInteraction
 * and paints from a cached pixmap. Surface callbacks take one of two routes. changeHover()
 * compares the visible hover before and after a change and repaints only the regions the subclass
 * reports for the old and the new hover. moveWindow() stores a new viewport, invalidates the
 * picture and emits viewportEdited(). paintEvent() rebuilds the picture through paintBase() only
 * after invalidatePicture() or a size change, then blits the damaged rectangles and paints the
 * hover over them. Subclasses call seriesReplaced() after swapping their data.
 */
#include "DetailChartView.h"

#include "ChartEventView.h"
#include "ChartGeometry.h"

#include "ui/AccessibleElements.h"

#include <QPaintEvent>
#include <QPainter>

DetailChartView::DetailChartView(ChartLayout layout, qint64 minimumVisibleCount, QWidget *parent)
    : QWidget(parent)
    , m_interaction(layout, minimumVisibleCount)
    , m_surface(new ChartEventView(this))
{
    // Grows in width but keeps its hinted height of 190.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connectSurface();
    m_surface->setObjectName(QStringLiteral("eventSurface"));
    // Stays hidden until updateSurface() finds the chart interactive, on show or after a series
    // replacement.
    m_surface->hide();
    // The event surface is an inner detail: the chart is read as its name and summary.
    accessibleelements::markSummaryElement(this);
}

QSize DetailChartView::sizeHint() const
{
    return {600, 190};
}

ChartViewport DetailChartView::visibleWindow() const
{
    return m_interaction.window(m_viewport, pointCount());
}

void DetailChartView::connectSurface()
{
    ChartEventCallbacks callbacks;
    // Hover changes go through changeHover for the smallest repaint; window changes go through
    // moveWindow so the owner hears of them.
    callbacks.onHover = [this](QPointF location) {
        changeHover([&] { m_interaction.hoverAt(location, size(), m_viewport, pointCount()); });
    };
    callbacks.onExit = [this] { changeHover([&] { m_interaction.clearHover(); }); };
    callbacks.onDragBegan = [this] { changeHover([&] { m_interaction.beginDrag(); }); };
    // A drag is not wrapped in changeHover: moveWindow invalidates and repaints the whole picture
    // anyway.
    callbacks.onDrag = [this](double deltaX) {
        moveWindow(m_interaction.drag(deltaX, width(), m_viewport, pointCount()));
    };
    callbacks.onDragEnded = [this] { m_interaction.endDrag(); };
    callbacks.onZoom = [this](double delta, double anchor) {
        std::optional<ChartViewport> zoomed;
        // A zoom can change both: the hover is compared around the zoom itself, then the resulting
        // window, if any, is applied.
        changeHover([&] { zoomed = m_interaction.zoom(delta, anchor, m_viewport, pointCount()); });
        moveWindow(zoomed);
    };
    callbacks.onReset = [this] {
        changeHover([&] { m_interaction.reset(); });
        // A reset drops the hover and returns to the subclass's default window, which is written
        // back like any user edit.
        moveWindow(defaultViewport());
    };
    m_surface->setCallbacks(std::move(callbacks));
}

template<typename Change>
void DetailChartView::changeHover(Change change)
{
    const qint64 count = pointCount();
    const std::optional<ChartHover> before = m_interaction.visibleHover(count);
    change();
    const std::optional<ChartHover> after = m_interaction.visibleHover(count);
    if (before == after)
        return;
    // Only the union of the old and new overlay areas is marked dirty; paintEvent fills it from
    // the cached picture plus the new hover.
    QRegion dirty;
    if (before)
        dirty += hoverRegion(*before);
    if (after)
        dirty += hoverRegion(*after);
    update(dirty);
}

void DetailChartView::moveWindow(const std::optional<ChartViewport> &viewport)
{
    // No window means the interaction declined the change; an equal one would only emit a needless
    // edit.
    if (!viewport || *viewport == m_viewport)
        return;
    m_viewport = *viewport;
    invalidatePicture();
    Q_EMIT viewportEdited(m_viewport);
}

void DetailChartView::setViewport(const ChartViewport &viewport)
{
    // Unlike moveWindow, nothing is emitted: the owner already holds this window.
    if (viewport == m_viewport)
        return;
    m_viewport = viewport;
    invalidatePicture();
}

void DetailChartView::setColors(const ChartColors &colors)
{
    if (colors == m_colors)
        return;
    m_colors = colors;
    invalidatePicture();
}

void DetailChartView::seriesReplaced(const ChartViewport &viewport, bool forgetHover)
{
    // The given window is stored first, then fitted to the series; fitting emits viewportEdited
    // only if the window actually moves.
    m_viewport = viewport;
    normalizeViewport();
    if (forgetHover)
        m_interaction.clearHover();
    invalidatePicture();
    updateSurface();
}

void DetailChartView::normalizeViewport()
{
    const qint64 count = pointCount();
    // With no points there is nothing to fit to, so the stored window is kept unchanged.
    if (count <= 0)
        return;
    moveWindow(m_interaction.window(m_viewport, count));
}

void DetailChartView::updateSurface()
{
    // Without two points there is nothing to point at; hiding the surface also ends a drag
    // that was under way.
    m_surface->setVisible(isInteractive());
}

void DetailChartView::invalidatePicture()
{
    m_pictureValid = false;
    update();
    // The summary describes what is drawn, so it is recomputed with every picture change but set
    // only when its text differs.
    const QString summary = accessibilitySummary();
    if (summary != accessibleDescription())
        setAccessibleDescription(summary);
}

void DetailChartView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The surface always covers the whole chart so it receives every pointer event.
    m_surface->setGeometry(rect());
    invalidatePicture();
}

void DetailChartView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The series or window may have changed while the chart was hidden, so the window is fitted
    // again and the surface's visibility rechecked.
    normalizeViewport();
    updateSurface();
}

void DetailChartView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A chart shown again starts with no hover, drag or zoom left over.
    m_interaction = ChartInteraction(m_interaction.layout(), m_interaction.minimumVisibleCount());
}

void DetailChartView::paintEvent(QPaintEvent *event)
{
    const qreal ratio = devicePixelRatioF();
    // Rebuilt when invalidated, or when the size or the pixel ratio changed, such as after a move
    // to a screen of another density.
    if (!m_pictureValid || m_picture.size() != size() * ratio) {
        m_picture = QPixmap(size() * ratio);
        m_picture.setDevicePixelRatio(ratio);
        m_picture.fill(Qt::transparent);
        QPainter picture(&m_picture);
        paintBase(picture);
        m_pictureValid = true;
    }
    QPainter painter(this);
    // Rectangle by rectangle: one blit of the whole picture through the region of a hover move
    // (a cross and a card) takes Qt's clipped path, thirty times slower.
    for (const QRect &rect : event->region())
        painter.drawPixmap(QRectF(rect), m_picture,
                           QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio));
    // The hover is painted over the picture on every paint and never into it, so hover moves leave
    // the picture valid.
    if (const std::optional<ChartHover> hover = m_interaction.visibleHover(pointCount()))
        paintHover(painter, *hover);
}
