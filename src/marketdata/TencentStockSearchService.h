#pragma once

#include "MarketDataEndpoints.h"
#include "StockSearchService.h"
#include "http/HttpClient.h"

#include <QUrl>

#include <chrono>

/// Stock search through Tencent's smart-box service.
class TencentStockSearchService final : public StockSearchService
{
public:
    static constexpr std::chrono::milliseconds defaultTimeout{12'000};

    TencentStockSearchService(HttpClient client, MarketDataEndpoints endpoints,
                              std::chrono::milliseconds timeout = defaultTimeout);

    QCoro::Task<QList<StockSearchResult>> search(QString query, QPointer<HttpCancellation> cancellation = {}) override;

    /// Path "/s3/" with q = the query and t = "all", the query percent-encoded as UTF-8.
    static QUrl searchUrl(const QString &base, const QString &query);

private:
    HttpClient m_client;
    MarketDataEndpoints m_endpoints;
    std::chrono::milliseconds m_timeout;
};
