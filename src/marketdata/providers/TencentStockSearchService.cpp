/*
 * Runs stock searches against Tencent's search request, using a context whose Tencent timeout is
 * the one given.
 */
#include "TencentStockSearchService.h"

#include "marketdata/tencent/TencentRequests.h"

TencentStockSearchService::TencentStockSearchService(HttpClient client, MarketDataEndpoints endpoints,
                                                     std::chrono::milliseconds timeout)
    : m_context{std::move(client), std::move(endpoints), {timeout}}
{
}

QCoro::Task<QList<StockSearchResult>> TencentStockSearchService::search(QString query)
{
    return matches(m_context, std::move(query));
}

QCoro::Task<QList<StockSearchResult>> TencentStockSearchService::matches(ServiceContext context, QString query)
{
    // A blank or whitespace-only query returns an empty list without a request. Otherwise the
    // trimmed text is what gets sent.
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        co_return {};
    co_return co_await requestTencentSearch(context.client, context.endpoints, context.timeouts.tencent, trimmed);
}
