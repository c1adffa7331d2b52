#pragma once

#include "StockChartPeriod.h"

#include <QString>

#include <optional>

/// What the Tencent K-line service is asked for one chart period.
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

/// What the East Money K-line service is asked for one chart period.
struct EastMoneyKLineParameters
{
    /// The service's period code.
    int klt = 0;
    /// How many candles to ask for.
    int lmt = 0;

    bool operator==(const EastMoneyKLineParameters &) const = default;
};

namespace klineparameters {
/// Nothing for `intraday`, which no K-line service serves. Years are asked as months
/// (40 years of 12) and folded here.
std::optional<TencentKLineParameters> tencent(StockChartPeriod period);
/// Nothing for `intraday`. The service delivers years directly.
std::optional<EastMoneyKLineParameters> eastMoney(StockChartPeriod period);
} // namespace klineparameters
