#pragma once

#include <QVariantAnimation>
#include <QWidget>

/// A small indeterminate progress indicator: spokes around a centre, the bright one turning.
/// It animates only while it is visible on screen; hidden, no timer runs.
class ActivitySpinner final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int spokeCount = 12;
    /// One full turn.
    static constexpr int periodMs = 1000;

    /// `diameter` in pixels (16 is the small size).
    explicit ActivitySpinner(int diameter = 16, QWidget *parent = nullptr);

    int diameter() const { return m_diameter; }
    bool isAnimating() const { return m_turn.state() == QAbstractAnimation::Running; }
    /// The spoke drawn brightest now.
    int leadingSpoke() const { return m_leadingSpoke; }

    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_diameter;
    int m_leadingSpoke = 0;
    QVariantAnimation m_turn;
};
