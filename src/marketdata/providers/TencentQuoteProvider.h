#pragma once

#include "marketdata/providers/ServiceContext.h"
#include "marketdata/providers/StockDataProviders.h"

/// How long each quote request may stay idle.
using QuoteTimeouts = FallbackTimeouts;

/// Quotes from Tencent's text service, each failed stock asked again of East Money.
class TencentQuoteProvider final : public StockQuoteProvider
{
public:
    TencentQuoteProvider(HttpClient client, MarketDataEndpoints endpoints, QuoteTimeouts timeouts = {},
                         std::shared_ptr<const Clock> clock = systemClock());

    /// Every stock gets its quote or its error. Each stock resolves its symbol (behind its stored
    /// market's prefix), asks Tencent, and on any failure East Money, whose error is the one
    /// kept when both fail.
    QCoro::Task<QuoteResults> fetchQuotes(QList<Stock> stocks, QPointer<HttpCancellation> cancellation = {}) override;

private:
    static QCoro::Task<StockQuote> quote(ServiceContext context, Stock stock, QPointer<HttpCancellation> cancellation);

    ServiceContext m_context;
};
