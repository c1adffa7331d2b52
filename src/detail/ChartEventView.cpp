#include "ChartEventView.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QWheelEvent>

#include <algorithm>

ChartEventView::ChartEventView(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    // The surface paints nothing; the chart below shows through.
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::ArrowCursor);
}

void ChartEventView::setCallbacks(ChartEventCallbacks callbacks)
{
    m_callbacks = std::move(callbacks);
}

bool ChartEventView::windowIsActive() const
{
    return window()->isActiveWindow();
}

void ChartEventView::reportHover(QPointF position)
{
    if (m_callbacks.onHover)
        m_callbacks.onHover(position);
}

void ChartEventView::exit()
{
    setCursor(Qt::ArrowCursor);
    if (m_callbacks.onExit)
        m_callbacks.onExit();
}

void ChartEventView::endDrag()
{
    m_lastDragX.reset();
    if (!m_dragging)
        return;
    m_dragging = false;
    if (m_callbacks.onDragEnded)
        m_callbacks.onDragEnded();
}

void ChartEventView::abandonPointer()
{
    endDrag();
    exit();
}

void ChartEventView::enterEvent(QEnterEvent *event)
{
    setCursor(Qt::OpenHandCursor);
    if (windowIsActive())
        reportHover(event->position());
}

void ChartEventView::leaveEvent(QEvent *)
{
    // The drag goes on outside; its release decides what follows.
    if (m_dragging)
        return;
    exit();
}

void ChartEventView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    m_lastDragX = event->position().x();
    setCursor(Qt::ClosedHandCursor);
    if (m_callbacks.onDragBegan)
        m_callbacks.onDragBegan();
}

void ChartEventView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click: its first press has already begun and ended a drag
    // that did not move, so nothing starts here.
    event->accept();
    if (event->button() == Qt::LeftButton && m_callbacks.onReset)
        m_callbacks.onReset();
}

void ChartEventView::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    const QPointF position = event->position();
    if (event->buttons() & Qt::LeftButton) {
        const double x = position.x();
        if (m_lastDragX && m_callbacks.onDrag)
            m_callbacks.onDrag(x - *m_lastDragX);
        m_lastDragX = x;
        return;
    }
    // A drag whose release went elsewhere ends at the first move without the button.
    if (m_dragging) {
        endDrag();
        setCursor(Qt::OpenHandCursor);
    }
    if (windowIsActive())
        reportHover(position);
}

void ChartEventView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    endDrag();
    // Released outside, the pointer has left the chart as surely as by moving out.
    if (!rect().contains(event->position().toPoint())) {
        exit();
        return;
    }
    setCursor(Qt::OpenHandCursor);
    reportHover(event->position());
}

void ChartEventView::reportZoom(double delta, QPointF position)
{
    if (!m_callbacks.onZoom)
        return;
    const double anchor = width() > 0 ? std::clamp(position.x() / double(width()), 0.0, 1.0) : 0.5;
    m_callbacks.onZoom(delta, anchor);
}

void ChartEventView::wheelEvent(QWheelEvent *event)
{
    event->accept();
    reportZoom(double(event->angleDelta().y()) / 120.0, event->position());
}

bool ChartEventView::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture)
            reportZoom(gesture->value() * 8, gesture->position());
        event->accept();
        return true;
    }
    // The window passes its deactivation down to every visible child.
    if (event->type() == QEvent::WindowDeactivate)
        abandonPointer();
    return QWidget::event(event);
}

void ChartEventView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    abandonPointer();
}

void ChartEventView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        abandonPointer();
}
