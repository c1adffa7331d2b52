#pragma once

#include "marketdata/http/HttpClient.h"
#include "marketdata/parsing/StockCodeResolver.h"
#include "marketdata/providers/FallbackTimeouts.h"
#include "marketdata/providers/MarketDataEndpoints.h"
#include "marketdata/providers/StockDataProviders.h"

#include <QUrl>

/// How long each quote request may stay idle.
using QuoteTimeouts = FallbackTimeouts;

/// Quotes from Tencent's text service, each failed stock asked again of East Money.
class TencentQuoteProvider final : public StockQuoteProvider
{
public:
    TencentQuoteProvider(HttpClient client, MarketDataEndpoints endpoints, QuoteTimeouts timeouts = {});

    /// One request per stock, all at once; every stock gets its quote or its error.
    QCoro::Task<QuoteResults> fetchQuotes(QList<Stock> stocks) override;
    /// Resolves the stock's symbol (its stored market is not consulted), asks Tencent, and on
    /// any failure East Money, whose error is the one raised when both fail.
    QCoro::Task<StockQuote> fetchQuote(Stock stock) const;
    QCoro::Task<StockQuote> fetchTencentQuote(ResolvedStockCode code) const;
    QCoro::Task<StockQuote> fetchEastMoneyQuote(ResolvedStockCode code) const;

private:
    // Coroutines work on a copy, so a provider destroyed mid-request is never touched.
    struct Context
    {
        HttpClient client;
        MarketDataEndpoints endpoints;
        QuoteTimeouts timeouts;
    };

    static QCoro::Task<StockQuote> quote(Context context, Stock stock);
    static QCoro::Task<StockQuote> tencentQuote(Context context, ResolvedStockCode code);

    Context m_context;
};
