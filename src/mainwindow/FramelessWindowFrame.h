#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <array>

class QMouseEvent;
class QWidget;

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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeGrips();
    bool beginMove(QMouseEvent *event);

    QPointer<QWidget> m_content;
    std::array<QWidget *, 8> m_grips{};
    /// A move done by hand: where the press was and where the window stood.
    bool m_movingByHand = false;
    QPoint m_pressGlobal;
    QPoint m_windowStart;
};
