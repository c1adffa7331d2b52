#pragma once

#include "HoverTracker.h"

#include <QAbstractButton>

class QVariantAnimation;

/// An on/off switch, 38 × 22: a rounded track, accent-coloured when on, with a white knob.
/// A click by the user slides the knob; a value set by code shows at once. The animation
/// runs only while the knob moves.
class ToggleSwitch final : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr QSize fixedSize{38, 22};
    /// How long the knob takes to cross, in milliseconds.
    static constexpr int slideDuration = 160;

    explicit ToggleSwitch(QWidget *parent = nullptr);

    QSize sizeHint() const override { return fixedSize; }
    QSize minimumSizeHint() const override { return fixedSize; }

    /// Where the knob is: 0 at the off end, 1 at the on end.
    qreal knobPosition() const { return m_knobPosition; }
    bool isSliding() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override;
    void checkStateSet() override;
    void hideEvent(QHideEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void moveKnob(bool animated);

    QVariantAnimation *m_slide;
    qreal m_knobPosition = 0;
    HoverTracker m_hover{this};
    bool m_keyboardFocus = false;
};
