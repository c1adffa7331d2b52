#pragma once

#include <QPushButton>

class QMenu;

/// A bordered button that opens its menu, with its label at the left and the menu arrow at
/// the right, like a pull-down menu. It owns its menu, which opens at least as wide as the
/// button.
class KestrionPullDownButton final : public QPushButton
{
    Q_OBJECT

public:
    explicit KestrionPullDownButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};
