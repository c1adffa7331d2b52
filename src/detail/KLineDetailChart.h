#pragma once

#include "DetailChartView.h"

#include "marketdata/records/ChartSeries.h"

#include <optional>

class KLineChartRenderer;
class ActivitySpinner;

/// The detail page's candle chart of a daily to yearly period. Drag pans, the wheel or a pinch
/// zooms around the pointer, a double click returns to the latest 80 candles.
class KLineDetailChart final : public DetailChartView
{
    Q_OBJECT

public:
    explicit KLineDetailChart(QWidget *parent = nullptr);

    const std::optional<KLineSeries> &series() const { return m_series; }
    /// A new series with its stored window; another candle count ends the hover.
    void setSeries(const std::optional<KLineSeries> &series, const ChartViewport &viewport);

    bool isLoading() const { return m_isLoading; }
    /// While loading, a chart without candles shows a spinner instead of its empty text.
    void setLoading(bool loading);

protected:
    qint64 pointCount() const override;
    ChartViewport defaultViewport() const override;
    bool isInteractive() const override;
    void paintBase(QPainter &painter) const override;
    void paintHover(QPainter &painter, const ChartHover &hover) const override;
    QRegion hoverRegion(const ChartHover &hover) const override;
    QString accessibilitySummary() const override;
    void resizeEvent(QResizeEvent *event) override;

private:
    KLineChartRenderer renderer() const;
    void updateSpinner();
    void updateAccessibleName();

    std::optional<KLineSeries> m_series;
    bool m_isLoading = false;
    ActivitySpinner *m_spinner;
};
