#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QVariantAnimation>

#include <functional>

/// The popup's refresh button, whose face is the "arrow.clockwise" symbol. While animating,
/// the arrow turns clockwise once every 0.75 s, its angle taken from the clock (seconds since
/// 2001-01-01 00:00 UTC) rather than from when it started. Frames are drawn only while it
/// animates and is visible.
class RefreshSpinner final : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr double turnSeconds = 0.75;
    static constexpr int symbolSize = 12;
    /// Seconds since 2001-01-01 00:00 UTC.
    using Clock = std::function<double()>;

    explicit RefreshSpinner(QWidget *parent = nullptr);

    void setAnimating(bool animating);
    bool isAnimating() const { return m_animating; }
    /// Whether frames are being drawn now.
    bool isTurning() const { return m_frames.state() == QAbstractAnimation::Running; }
    void setClock(Clock clock);
    void setColor(const QColor &color);
    QColor color() const { return m_color; }

    /// The arrow's angle in degrees at the clock's time: (t mod 0.75) / 0.75 × 360 while
    /// animating, else 0.
    double angle() const;
    static double angleAt(double secondsSinceReferenceDate);

    QSize sizeHint() const override { return {18, 18}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void updateFrames();

    bool m_animating = false;
    Clock m_clock;
    QColor m_color;
    QVariantAnimation m_frames;
};
