#pragma once

// What the benchmarks share: timing, stand-in providers and a watchlist of numbered stocks.

#include "SceneStandIns.h"
#include "alerts/StockAlertNotifying.h"
#include "marketdata/providers/StockDataProviders.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace benchharness {

inline double elapsedMs(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// Shanghai stocks 600000 onwards, named 股票0 onwards, each with a fresh id.
inline QList<Stock> numberedStocks(int count)
{
    QList<Stock> stocks;
    stocks.reserve(count);
    for (int i = 0; i < count; ++i)
        stocks.append(Stock{QUuid::createUuid(), QString::number(600000 + i), QStringLiteral("股票%1").arg(i),
                            StockMarket::shanghai, i, 700000000.0});
    return stocks;
}

/// Quotes for every stock at once; each call moves every price a little.
class MovingQuotes final : public StockQuoteProvider
{
public:
    QCoro::Task<QuoteResults> fetchQuotes(QList<Stock> stocks, QPointer<HttpCancellation>) override
    {
        ++m_round;
        QuoteResults results;
        for (qsizetype i = 0; i < stocks.size(); ++i) {
            StockQuote quote;
            quote.symbol = stocks[i].symbol;
            quote.name = stocks[i].name;
            quote.price = 10 + double(i) + 0.01 * m_round;
            quote.change = std::sin(double(i + m_round)) * 0.5;
            quote.changePercent = quote.change * 2;
            quote.updateTime = QDateTime::currentDateTimeUtc();
            results.insert(stocks[i].id, Result<StockQuote>(quote));
        }
        co_return results;
    }

private:
    int m_round = 0;
};

/// Answers every authorisation question the same way and delivers nothing.
class StandInNotifier final : public StockAlertNotifying
{
public:
    explicit StandInNotifier(StockAlertAuthorization answer)
        : m_answer(answer)
    {
    }

    QCoro::Task<StockAlertAuthorization> refreshAuthorization() override { co_return m_answer; }
    QCoro::Task<StockAlertAuthorization> requestAuthorization() override { co_return m_answer; }
    QCoro::Task<void> deliver(StockAlertRule, Stock, StockQuote) override { co_return; }

private:
    StockAlertAuthorization m_answer;
};

} // namespace benchharness
