#include "TencentQuoteProvider.h"

#include "EastMoneyQuoteService.h"
#include "QuoteProviderError.h"
#include "TencentQuoteReply.h"
#include "http/ServiceUrl.h"

#include <vector>

TencentQuoteProvider::TencentQuoteProvider(HttpClient client, MarketDataEndpoints endpoints, QuoteTimeouts timeouts)
    : m_context{std::move(client), std::move(endpoints), timeouts}
{
}

QUrl TencentQuoteProvider::tencentQuoteUrl(const QString &base, const ResolvedStockCode &code)
{
    return serviceUrl(base, "/q=" + percentEncoded(code.tencentSymbol));
}

QCoro::Task<QuoteResults> TencentQuoteProvider::fetchQuotes(QList<Stock> stocks)
{
    const Context context = m_context;
    // Children start at once and write their pair as they finish, so the last to finish wins
    // should two stocks share an id.
    auto results = std::make_shared<QuoteResults>();
    std::vector<QCoro::Task<>> children;
    children.reserve(stocks.size());
    for (const Stock &stock : std::as_const(stocks))
        children.push_back(collect(context, stock, results));
    for (QCoro::Task<> &child : children)
        co_await child;
    co_return std::move(*results);
}

QCoro::Task<StockQuote> TencentQuoteProvider::fetchQuote(Stock stock) const
{
    return quote(m_context, std::move(stock));
}

QCoro::Task<StockQuote> TencentQuoteProvider::fetchTencentQuote(ResolvedStockCode code) const
{
    return tencentQuote(m_context, std::move(code));
}

QCoro::Task<StockQuote> TencentQuoteProvider::fetchEastMoneyQuote(ResolvedStockCode code) const
{
    return ::fetchEastMoneyQuote(m_context.client, m_context.endpoints, std::move(code), m_context.timeouts.eastMoney);
}

QCoro::Task<> TencentQuoteProvider::collect(Context context, Stock stock, std::shared_ptr<QuoteResults> results)
{
    Result<StockQuote> result;
    try {
        result = co_await quote(std::move(context), stock);
    } catch (...) {
        result = Result<StockQuote>(std::current_exception());
    }
    results->insert(stock.id, std::move(result));
}

QCoro::Task<StockQuote> TencentQuoteProvider::quote(Context context, Stock stock)
{
    const ResolvedStockCode code = resolveStockCode(stock.symbol);
    try {
        co_return co_await tencentQuote(context, code);
    } catch (...) {
        // Whatever went wrong with Tencent, East Money gets its turn; its error is the one kept.
    }
    co_return co_await ::fetchEastMoneyQuote(context.client, context.endpoints, code, context.timeouts.eastMoney);
}

QCoro::Task<StockQuote> TencentQuoteProvider::tencentQuote(Context context, ResolvedStockCode code)
{
    HttpRequest request;
    request.url = tencentQuoteUrl(context.endpoints.tencentQuote, code);
    if (!request.url.isValid())
        throw QuoteProviderError::invalidResponse();
    request.timeout = context.timeouts.tencent;
    request.cachePolicy = HttpCachePolicy::alwaysNetwork;
    request.headers = {{"Referer", context.endpoints.tencentReferer.toUtf8()}};

    const HttpResponse response = co_await context.client.get(std::move(request));
    if (!response.isSuccess())
        throw QuoteProviderError::invalidResponse();
    const std::optional<QString> text = decodeTencentText(response.body);
    if (!text)
        throw QuoteProviderError::invalidResponse();
    co_return parseTencentQuote(*text, QDateTime::currentDateTime());
}
