#pragma once

#include <QWidget>

/// The hairline between the rows of a card, fading out towards both ends, 18 in from each side.
class KestrionCardDivider final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int sideInset = 18;

    explicit KestrionCardDivider(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
