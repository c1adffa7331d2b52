#include "FramelessWindowFrame.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {

/// A transparent strip or corner that resizes the window from its edges.
class ResizeGrip final : public QWidget
{
public:
    ResizeGrip(Qt::Edges edges, QWidget *parent)
        : QWidget(parent)
        , m_edges(edges)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        const bool horizontal = edges == Qt::TopEdge || edges == Qt::BottomEdge;
        const bool vertical = edges == Qt::LeftEdge || edges == Qt::RightEdge;
        if (horizontal)
            setCursor(Qt::SizeVerCursor);
        else if (vertical)
            setCursor(Qt::SizeHorCursor);
        else if (edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge))
            setCursor(Qt::SizeFDiagCursor);
        else
            setCursor(Qt::SizeBDiagCursor);
    }

    Qt::Edges edges() const { return m_edges; }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return QWidget::mousePressEvent(event);
        event->accept();
        QWindow *handle = window()->windowHandle();
        m_byHand = !(handle && handle->startSystemResize(m_edges));
        m_pressGlobal = event->globalPosition().toPoint();
        m_startGeometry = window()->geometry();
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!m_byHand || !(event->buttons() & Qt::LeftButton))
            return QWidget::mouseMoveEvent(event);
        const QPoint delta = event->globalPosition().toPoint() - m_pressGlobal;
        QWidget *frame = window();
        const QSize minimum = frame->minimumSize();
        QRect geometry = m_startGeometry;
        if (m_edges & Qt::LeftEdge)
            geometry.setLeft(qMin(geometry.left() + delta.x(), geometry.right() - minimum.width() + 1));
        if (m_edges & Qt::RightEdge)
            geometry.setRight(qMax(geometry.right() + delta.x(), geometry.left() + minimum.width() - 1));
        if (m_edges & Qt::TopEdge)
            geometry.setTop(qMin(geometry.top() + delta.y(), geometry.bottom() - minimum.height() + 1));
        if (m_edges & Qt::BottomEdge)
            geometry.setBottom(qMax(geometry.bottom() + delta.y(), geometry.top() + minimum.height() - 1));
        frame->setGeometry(geometry);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        m_byHand = false;
        QWidget::mouseReleaseEvent(event);
    }

private:
    Qt::Edges m_edges;
    bool m_byHand = false;
    QPoint m_pressGlobal;
    QRect m_startGeometry;
};

} // namespace

FramelessWindowFrame::FramelessWindowFrame(QWidget *content)
    : QObject(content)
    , m_content(content)
{
    const std::array<Qt::Edges, 8> edges{
        Qt::TopEdge,
        Qt::BottomEdge,
        Qt::LeftEdge,
        Qt::RightEdge,
        Qt::TopEdge | Qt::LeftEdge,
        Qt::TopEdge | Qt::RightEdge,
        Qt::BottomEdge | Qt::LeftEdge,
        Qt::BottomEdge | Qt::RightEdge,
    };
    for (std::size_t i = 0; i < edges.size(); ++i)
        m_grips[i] = new ResizeGrip(edges[i], content);
    content->installEventFilter(this);
    placeGrips();
}

QList<QWidget *> FramelessWindowFrame::grips() const
{
    return {m_grips.begin(), m_grips.end()};
}

void FramelessWindowFrame::placeGrips()
{
    if (!m_content)
        return;
    const int w = m_content->width();
    const int h = m_content->height();
    const int t = gripThickness;
    const int c = cornerSize;
    m_grips[0]->setGeometry(c, 0, w - 2 * c, t);
    m_grips[1]->setGeometry(c, h - t, w - 2 * c, t);
    m_grips[2]->setGeometry(0, c, t, h - 2 * c);
    m_grips[3]->setGeometry(w - t, c, t, h - 2 * c);
    m_grips[4]->setGeometry(0, 0, c, c);
    m_grips[5]->setGeometry(w - c, 0, c, c);
    m_grips[6]->setGeometry(0, h - c, c, c);
    m_grips[7]->setGeometry(w - c, h - c, c, c);
    for (QWidget *grip : m_grips)
        grip->raise();
}

bool FramelessWindowFrame::beginMove(QMouseEvent *event)
{
    QWidget *window = m_content->window();
    QWindow *handle = window->windowHandle();
    m_pressGlobal = event->globalPosition().toPoint();
    m_windowStart = window->pos();
    m_movingByHand = !(handle && handle->startSystemMove());
    event->accept();
    return true;
}

bool FramelessWindowFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_content)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::ChildAdded: placeGrips(); break;
    case QEvent::MouseButtonPress: {
        // Presses that a child took never get here: only the background moves the window.
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            return beginMove(mouse);
        break;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_movingByHand && (mouse->buttons() & Qt::LeftButton)) {
            m_content->window()->move(m_windowStart + mouse->globalPosition().toPoint() - m_pressGlobal);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: m_movingByHand = false; break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}
