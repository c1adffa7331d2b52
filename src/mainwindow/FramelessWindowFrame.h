#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRect>

#include <array>
#include <functional>

class QMouseEvent;
class QWidget;
class QWindow;

/// A press that may become a drag: it turns into one on the first motion past the platform's
/// drag distance with the left button still held, so a tap never starts the window manager's
/// move or resize (it would miss the release and keep the window glued to the pointer).
class PendingWindowDrag
{
public:
    /// Hands a drag to the window manager, anchored at the press point (global): the manager
    /// moves the window by all the pointer moved since the press. No edges means a move. False
    /// when it cannot take it.
    using SystemDragStarter = std::function<bool(QWindow *window, Qt::Edges edges, QPointF pressPoint)>;

    void press(QMouseEvent *event, QWidget *window);
    /// True when the motion belongs to the drag; a drag the window manager refused is done here.
    bool move(QMouseEvent *event, QWidget *window, Qt::Edges edges, const SystemDragStarter &starter);
    void release();

private:
    enum class State { Idle, Pressed, BySystem, ByHand };
    State m_state = State::Idle;
    QPointF m_pressGlobal;
    QRect m_startGeometry;
};

/// Moving and resizing for a window without a title bar or borders. Installed on the widget
/// that fills the window: a press on its background (one that no child took) moves the window,
/// and thin grips along its edges and corners resize it. Both hand the drag to the window
/// manager; where it cannot take it, the frame moves or resizes the window itself.
class FramelessWindowFrame final : public QObject
{
    Q_OBJECT

public:
    /// How far in from the window's border the edges can be grabbed.
    static constexpr int gripThickness = 5;
    static constexpr int cornerSize = 12;

    explicit FramelessWindowFrame(QWidget *content);

    /// The grips, in the order top, bottom, left, right, then the four corners.
    QList<QWidget *> grips() const;

    /// Replaces the call into the window manager (windowmanagerdrag::start).
    void setSystemDragStarter(PendingWindowDrag::SystemDragStarter starter);
    const PendingWindowDrag::SystemDragStarter &systemDragStarter() const { return m_starter; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeGrips();

    QPointer<QWidget> m_content;
    std::array<QWidget *, 8> m_grips{};
    PendingWindowDrag::SystemDragStarter m_starter;
    PendingWindowDrag m_move;
};
