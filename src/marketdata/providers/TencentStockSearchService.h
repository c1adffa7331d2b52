#pragma once

#include "marketdata/providers/ServiceContext.h"
#include "marketdata/providers/StockSearchService.h"

#include <chrono>

/// Stock search through Tencent's smart-box service.
class TencentStockSearchService final : public StockSearchService
{
public:
    static constexpr std::chrono::milliseconds defaultTimeout{12'000};

    TencentStockSearchService(HttpClient client, MarketDataEndpoints endpoints,
                              std::chrono::milliseconds timeout = defaultTimeout);

    /// The query is trimmed and sent percent-encoded as UTF-8.
    QCoro::Task<QList<StockSearchResult>> search(QString query) override;

private:
    static QCoro::Task<QList<StockSearchResult>> matches(ServiceContext context, QString query);

    ServiceContext m_context;
};
