#pragma once

#include "ui/kit/SoftShadow.h"

#include <QWidget>

#include <functional>

/// The copy of a dragged row that follows the pointer above a list: the row drawn on a
/// half-transparent white rounded card (corners of 9 unless the list says otherwise), scaled
/// up a little, with a soft shadow of black at 0.18, radius 9, 4 down. It is a child
/// of a widget above the list (so the list's viewport does not clip its sides) and takes no
/// input; it is cut at the top and bottom of the list's viewport, never covering the list's
/// header or footer.
class ReorderFloatingCopy final : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal scale = 1.025;
    static constexpr qreal cardOpacity = 0.5;

    /// Paints the row's content into the rectangle (the copy's own coordinates).
    using RowPainter = std::function<void(QPainter &painter, const QRectF &rowRect)>;

    explicit ReorderFloatingCopy(QWidget *parent);

    void setRowPainter(RowPainter painter);
    /// The card's corner radius, before the copy's scale.
    void setCornerRadius(qreal radius);
    qreal cornerRadius() const { return m_cornerRadius; }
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
    /// The card as painted, scaled, in the copy's own coordinates.
    QRectF card() const;

    static const SoftShadow shadow;

    RowPainter m_rowPainter;
    qreal m_cornerRadius = 9;
    QPointF m_center;
    QSizeF m_rowSize;
    QRectF m_bounds;
};
