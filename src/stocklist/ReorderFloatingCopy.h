#pragma once

#include <QPixmap>
#include <QWidget>

#include <functional>

/// The copy of a dragged row that follows the pointer above a list: the row drawn on a
/// half-transparent white rounded card, scaled up a little, with a soft shadow. It is a child
/// of a widget above the list (so the list's viewport does not clip its sides) and takes no
/// input; it is cut at the top and bottom of the list's viewport, never covering the list's
/// header or footer.
class ReorderFloatingCopy final : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal scale = 1.025;
    static constexpr qreal cornerRadius = 9;
    static constexpr qreal shadowRadius = 9;
    static constexpr qreal shadowOffsetY = 4;
    static constexpr qreal shadowOpacity = 0.18;
    static constexpr qreal cardOpacity = 0.5;

    /// Paints the row's content into the rectangle (the copy's own coordinates).
    using RowPainter = std::function<void(QPainter &painter, const QRectF &rowRect)>;

    explicit ReorderFloatingCopy(QWidget *parent);

    void setRowPainter(RowPainter painter);
    /// Shows the copy of a row of `rowSize`, centred at `center` in the parent's coordinates,
    /// drawn only between the top and bottom of `bounds` (the list's viewport, in the same
    /// coordinates).
    void showAt(const QPointF &center, const QSizeF &rowSize, const QRectF &bounds);
    /// What of the parent the copy may cover (empty while hidden).
    QRectF visibleArea() const;
    /// The unscaled row in the parent's coordinates (empty while hidden).
    QRectF rowGeometry() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap shadow(const QSizeF &rowSize);

    RowPainter m_rowPainter;
    QPointF m_center;
    QSizeF m_rowSize;
    QRectF m_bounds;
    QPixmap m_shadow;
    QSizeF m_shadowRowSize;
};
