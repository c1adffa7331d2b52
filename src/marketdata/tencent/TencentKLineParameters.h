#pragma once

#include "marketdata/records/StockChartPeriod.h"

#include <QString>

#include <optional>

/// What the K-line service is asked for one chart period.
struct TencentKLineParameters
{
    /// The type in the request ("day", "week", "month").
    QString type;
    /// How many rows to ask for.
    int count = 0;
    /// The reply lists to read, the first present one wins: forward-adjusted first.
    QString adjustedRowsKey;
    QString plainRowsKey;

    bool operator==(const TencentKLineParameters &) const = default;
};

/// Nothing for `intraday`, which the K-line service does not serve. Years are asked as months
/// (40 years of 12) and folded here.
std::optional<TencentKLineParameters> tencentKLineParameters(StockChartPeriod period);
