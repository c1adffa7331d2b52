#pragma once

#include <QWidget>

class QVBoxLayout;

/// A frosted card with 24-pixel corners: translucent white with a hint of blue over the pane's
/// backdrop. It adds no inset; its rows bring their own. Its faint shadow is painted by the
/// pane column (KestrionPaneScrollView), since it falls outside the card; the card has the
/// column repaint where its shadow was and is whenever it moves, resizes, shows or hides.
class KestrionGlassCard final : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal cornerRadius = 24;

    explicit KestrionGlassCard(QWidget *parent = nullptr);

    /// The card's rows, top to bottom, with no spacing.
    QVBoxLayout *contentLayout() const { return m_layout; }
    /// Appends a row.
    void addRow(QWidget *row);
    /// Appends a KestrionCardDivider.
    void addDivider();

    static void paintShadow(QPainter &painter, const QRectF &cardRect);
    /// Everything paintShadow touches for a card at `cardRect`.
    static QRect shadowBounds(const QRect &cardRect);

protected:
    void paintEvent(QPaintEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    /// Has the parent repaint the shadow's old and new places.
    void shadowMoved();

    QVBoxLayout *m_layout;
    /// Where the shadow was last painted for, in the parent's coordinates (null: nowhere).
    QRect m_shadowGeometry;
};
