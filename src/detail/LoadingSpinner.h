#pragma once

#include <QVariantAnimation>
#include <QWidget>

/// A small indeterminate progress indicator: a ring of fading ticks that turns only while the
/// spinner is visible, so a hidden one never wakes the program.
class LoadingSpinner final : public QWidget
{
    Q_OBJECT

public:
    explicit LoadingSpinner(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {16, 16}; }
    bool isAnimating() const { return m_animation.state() == QAbstractAnimation::Running; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QVariantAnimation m_animation;
    int m_step = 0;
};
