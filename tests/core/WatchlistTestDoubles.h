/*
 * Provides hand-driven doubles for the quote, intraday and K-line providers, the alert evaluator
 * and the refresh sleeper, plus builders for deterministic records. Each provider routes its calls
 * through ManualCalls, which either answers at once through `answer` or suspends the calling
 * coroutine on a ManualReply that the test later completes or fails. Settling a reply resumes the
 * suspended coroutine inside complete() or fail(), before that call returns. The held evaluations
 * and the sleeper reuse ManualReply, so the test decides when every await returns. The toString
 * overload at the end lets QTest print ChartViewport values when a comparison fails.
 */
#pragma once

// Stand-ins for what the watchlist store talks to, whose replies a test completes by hand, so
// that it can stop a refresh or a chart load half-way and change the store in between.

#include "core/RefreshSleeper.h"
#include "core/StockAlertEvaluating.h"

#include "core/ChartViewport.h"
#include "marketdata/providers/StockDataProviders.h"
#include "marketdata/records/ChartSeries.h"
#include "marketdata/records/QuoteProviderError.h"
#include "marketdata/records/Result.h"

#include <QCoroTask>
#include <QList>
#include <QMetaType>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace watchlisttest {

/// A reply that one coroutine awaits until the test completes or fails it.
template<typename T>
class ManualReply
{
public:
    void complete(T value)
    {
        // Each reply settles once; in debug builds the assert catches a second complete or fail.
        Q_ASSERT(!m_done);
        m_value = std::move(value);
        // The awaiting coroutine runs on from its co_await inside this call, so the store's
        // follow-up work happens before the test's next statement.
        finish();
    }

    void fail(std::exception_ptr error)
    {
        Q_ASSERT(!m_done);
        m_error = std::move(error);
        finish();
    }

    // Wraps a plain error value so a test can write fail(error) without building the exception_ptr
    // itself.
    template<typename E>
    void fail(E error)
    {
        fail(std::make_exception_ptr(std::move(error)));
    }

    bool isDone() const { return m_done; }

    auto operator co_await()
    {
        struct Awaiter
        {
            ManualReply &reply;
            // If the reply settled before anyone awaited it, the coroutine continues without
            // suspending.
            bool await_ready() const noexcept { return reply.m_done; }
            // Only one handle is kept, so a second awaiter would replace the first; each reply
            // serves a single coroutine.
            void await_suspend(std::coroutine_handle<> waiter) noexcept { reply.m_waiter = waiter; }
            T await_resume()
            {
                // A failure wins over any value: the stored exception is rethrown into the
                // awaiting coroutine.
                if (reply.m_error)
                    std::rethrow_exception(reply.m_error);
                // The value is moved out, so each reply can be resumed from only once.
                return std::move(*reply.m_value);
            }
        };
        return Awaiter{*this};
    }

private:
    void finish()
    {
        m_done = true;
        // The handle is cleared before resuming, so the reply keeps no handle to a coroutine that
        // may finish and be destroyed during the resume.
        if (std::coroutine_handle<> waiter = std::exchange(m_waiter, {}))
            waiter.resume();
    }

    bool m_done = false;
    std::optional<T> m_value;
    std::exception_ptr m_error;
    std::coroutine_handle<> m_waiter;
};

/// The calls one source received. With `answer` set every call is answered at once; otherwise
/// each call waits for the test to complete its reply.
template<typename R, typename Request>
class ManualCalls
{
public:
    struct Call
    {
        Request request;
        std::shared_ptr<ManualReply<R>> reply;
    };

    // When empty, each call parks on its own reply instead of being answered.
    std::function<R(const Request &)> answer;
    QList<Call> calls;

    QCoro::Task<R> handle(Request request)
    {
        if (answer) {
            // Immediate answers record a null reply, so last() cannot be used in this mode.
            calls.append(Call{request, nullptr});
            co_return answer(request);
        }
        // Shared between the coroutine frame and the recorded call, so the test can reach it
        // through `calls` and settle it while the coroutine waits.
        auto reply = std::make_shared<ManualReply<R>>();
        calls.append(Call{request, reply});
        co_return co_await *reply;
    }

    /// The reply of the last call.
    ManualReply<R> &last() { return *calls.last().reply; }
};

class ManualQuoteProvider final : public StockQuoteProvider
{
public:
    ManualCalls<QuoteResults, QList<Stock>> fetches;
    // The cancellation handle is ignored: a pending fetch ends only when the test settles its
    // reply.
    QCoro::Task<QuoteResults> fetchQuotes(QList<Stock> stocks, QPointer<HttpCancellation>) override
    {
        return fetches.handle(std::move(stocks));
    }
};

class ManualIntradayProvider final : public StockIntradayProvider
{
public:
    ManualCalls<IntradayResults, QList<Stock>> fetches;
    QCoro::Task<IntradayResults> fetchAllIntradaySeries(QList<Stock> stocks) override
    {
        return fetches.handle(std::move(stocks));
    }
};

// Bundles both arguments of a K-line fetch into the one request type that ManualCalls records.
struct KLineCall
{
    Stock stock;
    StockChartPeriod period = StockChartPeriod::day;
};

class ManualKLineProvider final : public StockKLineProvider
{
public:
    ManualCalls<KLineSeries, KLineCall> fetches;
    QCoro::Task<KLineSeries> fetchKLineSeries(Stock stock, StockChartPeriod period) override
    {
        return fetches.handle(KLineCall{std::move(stock), period});
    }
};

class FakeAlertEvaluator final : public StockAlertEvaluating
{
public:
    struct Evaluation
    {
        UuidHash<StockQuote> quotes;
        QList<Stock> stocks;
    };

    QList<Evaluation> evaluations;
    QList<QUuid> removedRulesOf;
    bool backgroundRefresh = false;
    /// When set, every evaluation waits for the test to complete it.
    bool holdEvaluations = false;
    QList<std::shared_ptr<ManualReply<bool>>> heldEvaluations;

    QCoro::Task<void> evaluate(UuidHash<StockQuote> quotes, QList<Stock> stocks) override
    {
        // Recorded before any hold, so a held evaluation already shows up in `evaluations`.
        evaluations.append(Evaluation{std::move(quotes), std::move(stocks)});
        if (holdEvaluations) {
            // Only the resumption matters; the bool a test completes this with is discarded.
            auto reply = std::make_shared<ManualReply<bool>>();
            heldEvaluations.append(reply);
            co_await *reply;
        }
    }

    void removeRules(const QUuid &stockID) override { removedRulesOf.append(stockID); }
    bool wantsBackgroundRefresh() const override { return backgroundRefresh; }
};

/// Time passes when the test says so.
class ManualSleeper final : public RefreshSleeper
{
public:
    QList<std::chrono::milliseconds> requested;

    QCoro::Task<void> sleep(std::chrono::milliseconds duration) override
    {
        // Every requested duration is kept so a test can check the store's back-off, yet no real
        // time passes.
        requested.append(duration);
        auto reply = std::make_shared<ManualReply<bool>>();
        m_pending.append(reply);
        co_await *reply;
    }

    void cancel() override
    {
        // The list is swapped out before completing, because each completion resumes a coroutine
        // that may call sleep() again and append to m_pending.
        const auto pending = std::exchange(m_pending, {});
        for (const auto &reply : pending)
            reply->complete(false);
    }

    bool isSleeping() const { return !m_pending.isEmpty(); }

    /// Ends the pending sleep as if its time had passed.
    void elapse()
    {
        Q_ASSERT(isSleeping());
        // Wakes the oldest pending sleep only, in the order the sleeps were requested.
        m_pending.takeFirst()->complete(true);
    }

private:
    QList<std::shared_ptr<ManualReply<bool>>> m_pending;
};

// Records.

inline Stock makeStock(const QString &symbol, const QString &name, StockMarket market, qint64 sortIndex)
{
    // A fresh random id each call, so two stocks with the same symbol are still distinct entries.
    return Stock{QUuid::createUuid(), symbol, name, market, sortIndex, 700000000.0};
}

inline StockQuote makeQuote(const Stock &stock, double price, const QString &name = {})
{
    StockQuote quote;
    quote.symbol = stock.symbol;
    // An empty name falls back to the stock's own name; passing one lets a test see a quote rename
    // the stock.
    quote.name = name.isEmpty() ? stock.name : name;
    quote.price = price;
    quote.change = 1;
    quote.changePercent = 0.5;
    quote.updateTime = QDateTime(QDate(2024, 5, 6), QTime(14, 30), Qt::UTC);
    return quote;
}

inline IntradaySeries makeSeries(const Stock &stock, const QString &tradingDate, qsizetype pointCount)
{
    IntradaySeries series;
    series.symbol = stock.symbol;
    series.tradingDate = tradingDate;
    series.previousClose = 10;
    // Point i sits i minutes after 01:30 UTC at price 10 + i/100; the 241 points used by the
    // harness run to 05:30 and end at 12.40.
    const QDateTime open(QDate(2024, 5, 6), QTime(1, 30), Qt::UTC);
    for (qsizetype minute = 0; minute < pointCount; ++minute)
        series.points.append(IntradayPoint{open.addSecs(60 * minute), 10.0 + double(minute) / 100});
    return series;
}

inline KLineSeries makeCandles(const Stock &stock, StockChartPeriod period, qsizetype count)
{
    KLineSeries series;
    series.symbol = stock.symbol;
    series.period = period;
    const QDateTime first(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
    // One candle per calendar day from 2020-01-01 whatever the period, all with the same fixed
    // values.
    for (qsizetype day = 0; day < count; ++day)
        series.points.append(KLinePoint{first.addDays(day), 10, 11, 12, 9, 1000});
    return series;
}

// A ready-made failed entry carrying a missing-data provider error, for placing one failure among
// good results.
inline Result<StockQuote> quoteFailure()
{
    return Result<StockQuote>::failure(QuoteProviderError::missingData());
}

inline Result<IntradaySeries> seriesFailure()
{
    return Result<IntradaySeries>::failure(QuoteProviderError::missingData());
}

} // namespace watchlisttest

// Registered so ChartViewport can be stored in a QVariant, as QTest data columns require.
Q_DECLARE_METATYPE(ChartViewport)

inline char *toString(const ChartViewport &viewport)
{
    // QTest frees the returned string with delete[], so it must be a qstrdup copy rather than a
    // pointer into the temporary byte array.
    return qstrdup(QByteArray("ChartViewport(" + QByteArray::number(viewport.startIndex) + ", "
                              + QByteArray::number(viewport.visibleCount) + ")")
                       .constData());
}
