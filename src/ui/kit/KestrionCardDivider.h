#pragma once

#include <QWidget>

class QPainter;

/// The hairline between the rows of a card, fading out towards both ends, 18 in from each side.
class KestrionCardDivider final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int sideInset = 18;

    explicit KestrionCardDivider(QWidget *parent = nullptr);

    /// Paints the hairline into the one-pixel row `row` of a widget that draws its own dividers.
    static void paint(QPainter &painter, const QRect &row, bool dark);

protected:
    void paintEvent(QPaintEvent *event) override;
};
