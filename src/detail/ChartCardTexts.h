#pragma once

#include "core/ChartViewport.h"
#include "marketdata/records/ChartSeries.h"
#include "marketdata/records/StockChartPeriod.h"

#include <QString>

#include <optional>

/// The texts around the detail page's chart: title, subtitle, the visible price range and the
/// footer's start, latest and end. They are read from the stored window of the shown series,
/// fitted as the charts fit it, so they always describe what the chart shows.
struct ChartCardTexts
{
    QString title;
    QString subtitle;
    /// "最低 … 最高 …"; empty when nothing is visible.
    QString priceRange;
    QString rangeStart;
    QString rangeLatest;
    QString rangeEnd;

    bool operator==(const ChartCardTexts &) const = default;

    static ChartCardTexts intraday(const std::optional<IntradaySeries> &series, const ChartViewport &viewport);
    /// `isLoading`: the series of the period is being loaded (or a refresh runs).
    static ChartCardTexts kLine(StockChartPeriod period, const std::optional<KLineSeries> &series,
                                const ChartViewport &viewport, bool isLoading);
};
