/*
 * Turns presses into window drags for a window without a frame. PendingWindowDrag follows one
 * press from Idle to Pressed, then to either BySystem, where the window manager owns the drag, or
 * ByHand, where follow sets the geometry. The frame filters the content widget's events, so
 * presses on its background move the window. Eight ResizeGrip children sit along the edges and
 * corners, each with its own PendingWindowDrag, and resize it. Both paths use the frame's current
 * starter, which setSystemDragStarter can replace.
 */
#include "FramelessWindowFrame.h"

#include "WindowManagerDrag.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>

namespace {

/// Puts the window where it would stand had it followed the pointer from the press: moved by the
/// delta, or with the grabbed edges dragged by it, never below the minimum size.
void follow(QWidget *window, const QRect &start, Qt::Edges edges, QPoint delta)
{
    // No edges means a move: the size stays and only the top-left shifts by the delta.
    if (!edges) {
        window->move(start.topLeft() + delta);
        return;
    }
    const QSize minimum = window->minimumSize();
    QRect geometry = start;
    if (edges & Qt::LeftEdge)
        geometry.setLeft(qMin(geometry.left() + delta.x(), geometry.right() - minimum.width() + 1));
    if (edges & Qt::RightEdge)
        geometry.setRight(qMax(geometry.right() + delta.x(), geometry.left() + minimum.width() - 1));
    if (edges & Qt::TopEdge)
        geometry.setTop(qMin(geometry.top() + delta.y(), geometry.bottom() - minimum.height() + 1));
    if (edges & Qt::BottomEdge)
        geometry.setBottom(qMax(geometry.bottom() + delta.y(), geometry.top() + minimum.height() - 1));
    window->setGeometry(geometry);
}

} // namespace

void PendingWindowDrag::press(QMouseEvent *event, QWidget *window)
{
    m_state = State::Pressed;
    m_pressGlobal = event->globalPosition();
    // Later motions apply the whole delta to this start geometry rather than to the current one,
    // so steps never accumulate.
    m_startGeometry = window->geometry();
}

bool PendingWindowDrag::move(QMouseEvent *event, QWidget *window, Qt::Edges edges, const SystemDragStarter &starter)
{
    if (m_state == State::Idle)
        return false;
    if (!(event->buttons() & Qt::LeftButton)) {
        // The release went elsewhere; never drag without the button.
        m_state = State::Idle;
        return false;
    }
    // Once the window manager holds the drag, motions are claimed but nothing is done with them
    // here.
    if (m_state == State::BySystem)
        return true;
    const QPoint delta = (event->globalPosition() - m_pressGlobal).toPoint();
    if (m_state == State::Pressed) {
        // The motion is claimed but ignored until the Manhattan distance from the press, e.g. 5
        // for a delta of (3,2), reaches the platform's drag distance.
        if (delta.manhattanLength() < QGuiApplication::styleHints()->startDragDistance())
            return true;
        // The window stays where it stood at the press: the manager takes the part already
        // dragged from the press point. Moving the window first would race the manager, which
        // reads the window's place when it takes the drag.
        if (starter(window->windowHandle(), edges, m_pressGlobal)) {
            m_state = State::BySystem;
            return true;
        }
        // A refused hand-over falls back to following by hand for the rest of this press; the
        // starter is not asked again.
        m_state = State::ByHand;
    }
    // The ByHand path, on its first motion and on every later one.
    follow(window, m_startGeometry, edges, delta);
    return true;
}

void PendingWindowDrag::release()
{
    // Any state, including a drag the manager holds, returns to Idle.
    m_state = State::Idle;
}

namespace {

/// A transparent strip or corner that resizes the window from its edges.
class ResizeGrip final : public QWidget
{
public:
    ResizeGrip(const FramelessWindowFrame *frame, Qt::Edges edges, QWidget *parent)
        : QWidget(parent)
        , m_frame(frame)
        , m_edges(edges)
    {
        // Without a system background the grip stays invisible over the content.
        setAttribute(Qt::WA_NoSystemBackground);
        const bool horizontal = edges == Qt::TopEdge || edges == Qt::BottomEdge;
        const bool vertical = edges == Qt::LeftEdge || edges == Qt::RightEdge;
        // A single edge gets a straight cursor; top-left and bottom-right get the falling
        // diagonal, and the other two corners the rising one.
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
        // Accepting the press keeps it from propagating to the content, so a press on a grip never
        // also starts a move.
        m_drag.press(event, window());
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        // The starter is read from the frame on every motion, so one replaced mid-press applies to
        // the next motion.
        if (!m_drag.move(event, window(), m_edges, m_frame->systemDragStarter()))
            QWidget::mouseMoveEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        m_drag.release();
        QWidget::mouseReleaseEvent(event);
    }

private:
    const FramelessWindowFrame *m_frame;
    Qt::Edges m_edges;
    PendingWindowDrag m_drag;
};

} // namespace

FramelessWindowFrame::FramelessWindowFrame(QWidget *content)
    : QObject(content)
    , m_content(content)
    , m_starter(&windowmanagerdrag::start)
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
    // The grips are stored in the same order as edges, which placeGrips' fixed indices rely on.
    for (std::size_t i = 0; i < edges.size(); ++i)
        m_grips[i] = new ResizeGrip(this, edges[i], content);
    // Watching the content re-lays the grips on resize and keeps them above children added later.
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
    // Edge strips run between the corners: at width 800 the top strip starts at x 12 and is 776
    // wide and 5 thick; each corner is a 12x12 square.
    m_grips[0]->setGeometry(c, 0, w - 2 * c, t);
    m_grips[1]->setGeometry(c, h - t, w - 2 * c, t);
    m_grips[2]->setGeometry(0, c, t, h - 2 * c);
    m_grips[3]->setGeometry(w - t, c, t, h - 2 * c);
    m_grips[4]->setGeometry(0, 0, c, c);
    m_grips[5]->setGeometry(w - c, 0, c, c);
    m_grips[6]->setGeometry(0, h - c, c, c);
    m_grips[7]->setGeometry(w - c, h - c, c, c);
    // Raising puts the grips above every sibling, so the edges stay grabbable over the content's
    // own children.
    for (QWidget *grip : m_grips)
        grip->raise();
}

void FramelessWindowFrame::setSystemDragStarter(PendingWindowDrag::SystemDragStarter starter)
{
    m_starter = std::move(starter);
}

bool FramelessWindowFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_content)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Resize:
    // A new child would otherwise stack above the grips, so each added child re-raises them.
    case QEvent::ChildAdded: placeGrips(); break;
    case QEvent::MouseButtonPress: {
        // Presses that a child took never get here: only the background moves the window.
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_move.press(mouse, m_content->window());
            // Filtered out so the content does not also handle the press that starts a move.
            mouse->accept();
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        // Empty edges make this a move. Only motions the drag claims are swallowed; all others
        // reach the content.
        if (m_move.move(static_cast<QMouseEvent *>(event), m_content->window(), {}, m_starter))
            return true;
        break;
    // The release ends the drag but is not swallowed, so the content still receives it.
    case QEvent::MouseButtonRelease: m_move.release(); break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}
