#pragma once

#include <QPushButton>

/// A bordered button that opens its menu, with its label at the left and the menu arrow at
/// the right, like a pull-down menu.
class KestrionPullDownButton final : public QPushButton
{
    Q_OBJECT

public:
    explicit KestrionPullDownButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
