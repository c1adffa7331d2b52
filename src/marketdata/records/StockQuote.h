#pragma once

#include "marketdata/records/QuoteSource.h"

#include <QDateTime>
#include <QString>

#include <optional>

/// The latest quote of one security.
struct StockQuote
{
    QString symbol;
    QString name;
    double price = 0;
    double change = 0;
    /// Percent units as delivered: 1.5 means +1.5 %.
    double changePercent = 0;
    std::optional<double> open;
    std::optional<double> previousClose;
    std::optional<double> high;
    std::optional<double> low;
    /// In the service's own unit, never converted.
    std::optional<double> volume;
    std::optional<double> amount;
    QDateTime updateTime;
    QuoteSource source = QuoteSource::tencent;

    bool operator==(const StockQuote &) const = default;
};

size_t qHash(const StockQuote &quote, size_t seed = 0);
