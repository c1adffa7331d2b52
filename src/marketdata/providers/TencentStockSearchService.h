#pragma once

#include "marketdata/http/HttpClient.h"
#include "marketdata/providers/MarketDataEndpoints.h"
#include "marketdata/providers/StockSearchService.h"

#include <QUrl>

#include <chrono>

/// Stock search through Tencent's smart-box service.
class TencentStockSearchService final : public StockSearchService
{
public:
    static constexpr std::chrono::milliseconds defaultTimeout{12'000};

    TencentStockSearchService(HttpClient client, MarketDataEndpoints endpoints,
                              std::chrono::milliseconds timeout = defaultTimeout);

    QCoro::Task<QList<StockSearchResult>> search(QString query) override;

private:
    HttpClient m_client;
    MarketDataEndpoints m_endpoints;
    std::chrono::milliseconds m_timeout;
};
