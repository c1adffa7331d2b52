#include "TencentStockSearchService.h"

#include "marketdata/http/ServiceBody.h"
#include "marketdata/tencent/TencentRequests.h"
#include "marketdata/records/StockSearchError.h"
#include "marketdata/tencent/TencentSearchReply.h"

#include <QStringDecoder>

TencentStockSearchService::TencentStockSearchService(HttpClient client, MarketDataEndpoints endpoints,
                                                     std::chrono::milliseconds timeout)
    : m_client(std::move(client)), m_endpoints(std::move(endpoints)), m_timeout(timeout)
{
}

QCoro::Task<QList<StockSearchResult>> TencentStockSearchService::search(QString query)
{
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        co_return {};

    // The request and a copy of the client are made before the wait: the service may be gone
    // when the reply comes.
    const QByteArray body = co_await fetchServiceBody<StockSearchError>(
        m_client, tencentServiceRequest(tencentSearchUrl(m_endpoints.tencentSearch, trimmed), m_endpoints, m_timeout));
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(body);
    if (decoder.hasError())
        throw StockSearchError::invalidResponse();
    co_return parseSearchReply(text);
}
