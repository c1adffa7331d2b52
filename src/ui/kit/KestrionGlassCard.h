#pragma once

#include <QWidget>

class QVBoxLayout;

/// A frosted card with 24-pixel corners: translucent white with a hint of blue over the pane's
/// backdrop. It adds no inset; its rows bring their own. Its faint shadow is painted by the
/// pane column (KestrionPaneScrollView), since it falls outside the card.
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

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_layout;
};
