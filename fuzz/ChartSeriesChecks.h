#pragma once

// What every chart series a reply yields must satisfy, whatever the reply held.

#include "FuzzInput.h"

#include "marketdata/parsing/StockCodeResolver.h"
#include "marketdata/records/ChartSeries.h"

#include <cmath>

namespace fuzz {

/// The codes a chart reply is read for: one per time zone and code form the services use.
inline const QList<ResolvedStockCode> &chartCodes()
{
    static const QList<ResolvedStockCode> codes{resolveStockCode(QStringLiteral("600519")),
                                                resolveStockCode(QStringLiteral("hk00700")),
                                                resolveStockCode(QStringLiteral("AAPL"))};
    return codes;
}

/// The seeds' codes and those of the symbols a reply names, as far as they resolve.
template<typename Envelope>
QList<ResolvedStockCode> chartCodes(const QByteArray &body)
{
    QList<ResolvedStockCode> codes = chartCodes();
    parse([&] {
        for (const QString &symbol : Envelope::decode(body).data.keys())
            parse([&] { codes.append(resolveStockCode(symbol)); });
    });
    return codes;
}

inline void check(const IntradaySeries &series)
{
    require(series.points.size() >= 2, "an intraday series has at least two points");
    for (const IntradayPoint &point : series.points) {
        require(point.timestamp.isValid(), "every minute has a time");
        require(std::isfinite(point.price), "every minute has a price");
    }
}

inline void check(const KLineSeries &series)
{
    require(series.points.size() >= 2, "a K-line series has at least two candles");
    for (const KLinePoint &point : series.points) {
        require(point.timestamp.isValid(), "every candle has a time");
        require(std::isfinite(point.open) && std::isfinite(point.close) && std::isfinite(point.high)
                    && std::isfinite(point.low),
                "every candle has its four prices");
    }
}

} // namespace fuzz
