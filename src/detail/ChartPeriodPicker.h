#pragma once

#include "marketdata/records/StockChartPeriod.h"

#include <QVariantAnimation>
#include <QWidget>

/// The segmented control over the chart: one segment per period (分时, 日 K, 周 K, 月 K, 年 K) on
/// a faint track, the selected one under a tile that springs over when the selection changes.
class ChartPeriodPicker final : public QWidget
{
    Q_OBJECT

public:
    explicit ChartPeriodPicker(QWidget *parent = nullptr);

    StockChartPeriod selectedPeriod() const { return m_selected; }
    /// Shows the selection; the tile moves there animated once the picker is on screen.
    void setSelectedPeriod(StockChartPeriod period);

    /// Where the selection tile is now, in segments from the left (fractional while it moves).
    double selectionPosition() const { return m_position; }
    bool isAnimating() const { return m_animation.state() == QAbstractAnimation::Running; }
    /// The segment of a period.
    QRect segmentRect(StockChartPeriod period) const;

    QSize sizeHint() const override { return {400, 33}; }
    QSize minimumSizeHint() const override { return {200, 33}; }

Q_SIGNALS:
    /// The user clicked a period's segment.
    void periodClicked(StockChartPeriod period);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    StockChartPeriod m_selected = StockChartPeriod::intraday;
    double m_position = 0;
    QVariantAnimation m_animation;
};
