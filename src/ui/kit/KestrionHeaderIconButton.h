#pragma once

#include "ui/HoverTracker.h"

#include <QAbstractButton>

class QVariantAnimation;

/// The small square icon button of the page headers (refresh, back, new alert...): a 30-pixel
/// tile that lights up under the pointer, a tooltip, dimmed while disabled (0.45, or 0.65
/// while its owner still works).
///
/// It can spin its symbol: a click starts at least one whole turn when rotatesOnAction is set,
/// and the turns go on for as long as the owner says it is busy (setRotating). The spin only
/// ever stops at the end of a turn, so the symbol comes to rest upright; hiding the button
/// stops it at once, upright, and showing it again resumes only if the owner is still busy.
/// Timers run only while the symbol turns or the hover fades.
class KestrionHeaderIconButton final : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int side = 30;
    static constexpr int defaultTurnDuration = 800;

    KestrionHeaderIconButton(const QString &systemName, const QString &helpText, QWidget *parent = nullptr);

    QString systemName() const { return m_systemName; }

    /// A faint tile and outline also when the pointer is elsewhere.
    bool showsBorder() const { return m_showsBorder; }
    void setShowsBorder(bool showsBorder);

    /// The owner's work in progress: while true the symbol keeps turning.
    bool isRotating() const { return m_rotating; }
    void setRotating(bool rotating);

    /// A click starts a spin before the click is reported.
    bool rotatesOnAction() const { return m_rotatesOnAction; }
    void setRotatesOnAction(bool rotatesOnAction) { m_rotatesOnAction = rotatesOnAction; }

    /// Milliseconds per turn.
    int turnDuration() const { return m_turnDuration; }
    void setTurnDuration(int milliseconds) { m_turnDuration = milliseconds; }

    bool isHovered() const { return m_hover.isHovered(); }
    /// A spin is under way (it ends at the end of a turn).
    bool isSpinning() const { return m_spinning; }
    /// The symbol's angle; it only grows, by 360 a turn.
    qreal rotationDegrees() const { return m_rotation; }
    /// The opacity the button is painted with now.
    qreal paintOpacity() const;

    QSize sizeHint() const override { return {side, side}; }

Q_SIGNALS:
    /// A whole turn has ended (also the last one).
    void turnCompleted();
    /// The spin has ended, upright.
    void spinEnded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void startRotation();
    void startTurn();
    void endTurn();
    void cancelSpin();
    /// Moves the hover look towards the tracked hover, over the fade or at once.
    void fadeHover(bool animated);

    QString m_systemName;
    bool m_showsBorder = false;
    bool m_rotating = false;
    bool m_rotatesOnAction = false;
    int m_turnDuration = defaultTurnDuration;

    bool m_keyboardFocus = false;
    qreal m_hoverProgress = 0;
    QVariantAnimation *m_hoverFade;
    HoverTracker m_hover{this,
                         [this](bool, HoverTracker::Cause cause) { fadeHover(cause == HoverTracker::Cause::pointer); }};

    bool m_spinning = false;
    bool m_keepRotating = false;
    qreal m_rotation = 0;
    qreal m_turnEnd = 0;
    QVariantAnimation *m_turn;
};
