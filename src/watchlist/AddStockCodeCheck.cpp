#include "AddStockCodeCheck.h"

#include "marketdata/http/HttpCancellation.h"
#include "marketdata/http/HttpTimers.h"
#include "marketdata/parsing/StockCodeResolver.h"
#include "marketdata/providers/StockDataProviders.h"
#include "marketdata/records/QuoteProviderError.h"

namespace addstockcheck {

QCoro::Task<TypedCodeVerdict> check(StockQuoteProvider &provider, HttpTimers &timers, QString code,
                                    QPointer<HttpCancellation> cancellation)
{
    const ResolvedStockCode resolved = resolveStockCode(code);
    const Stock probe{QUuid::createUuid(), resolved.code, resolved.code, resolved.market, 0, 0};
    QList<Stock> stocks;
    stocks.append(probe);

    // The check's own requests end at the deadline or at the caller's cancellation, whichever
    // comes first. Both live in this frame, so nothing outlasts the check.
    HttpCancellation requests;
    const std::unique_ptr<HttpTimer> timer = timers.make(HttpTimerRole::deadline, deadline);
    QObject::connect(timer.get(), &HttpTimer::timeout, &requests, &HttpCancellation::cancel);
    if (cancellation) {
        QObject::connect(cancellation, &HttpCancellation::cancelled, &requests, &HttpCancellation::cancel);
        if (cancellation->isCancelled())
            requests.cancel();
    }
    timer->start();
    const QuoteResults results = co_await provider.fetchQuotes(std::move(stocks), &requests);
    timer->stop();

    const Result<StockQuote> result = results.value(probe.id);
    if (result.hasValue())
        co_return TypedCodeVerdict::known;
    // Only an answer of both services, without data for the code, tells that there is no stock.
    const std::optional<QuoteProviderError> error = result.errorAs<QuoteProviderError>();
    co_return error && error->kind() == QuoteProviderError::Kind::missingData ? TypedCodeVerdict::unknown
                                                                              : TypedCodeVerdict::unreachable;
}

} // namespace addstockcheck
