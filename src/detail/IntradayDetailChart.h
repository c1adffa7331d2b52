#pragma once

#include "DetailChartView.h"

#include "marketdata/records/ChartSeries.h"

#include <optional>

class IntradayChartRenderer;

/// The detail page's chart of one trading day's minute prices. Drag pans, the wheel or a
/// pinch zooms around the pointer, a double click shows the whole day again.
class IntradayDetailChart final : public DetailChartView
{
    Q_OBJECT

public:
    explicit IntradayDetailChart(QWidget *parent = nullptr);

    const std::optional<IntradaySeries> &series() const { return m_series; }
    /// A new series with its stored window. More points or another trading day end the hover.
    void setSeries(const std::optional<IntradaySeries> &series, const ChartViewport &viewport);

protected:
    qint64 pointCount() const override;
    ChartViewport defaultViewport() const override;
    bool isInteractive() const override;
    void paintBase(QPainter &painter) const override;
    void paintHover(QPainter &painter, const ChartHover &hover) const override;
    QRegion hoverRegion(const ChartHover &hover) const override;
    QString accessibilitySummary() const override;

private:
    IntradayChartRenderer renderer() const;

    std::optional<IntradaySeries> m_series;
};
