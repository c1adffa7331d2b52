#pragma once

#include "MarketDataEndpoints.h"
#include "StockCodeResolver.h"
#include "StockQuote.h"
#include "http/HttpClient.h"

#include <QCoroTask>
#include <QUrl>

/// The quote request for one stock: path "/api/qt/stock/get" with secid, invt, fltt and fields.
/// An invalid QUrl when the base address does not make one.
QUrl eastMoneyQuoteUrl(const QString &base, const ResolvedStockCode &code);

/// The East Money quote of one stock, the fallback when Tencent fails. Throws
/// QuoteProviderError (invalidResponse, missingData), JsonReplyError or HttpError.
QCoro::Task<StockQuote> fetchEastMoneyQuote(HttpClient client, MarketDataEndpoints endpoints, ResolvedStockCode code,
                                            std::chrono::milliseconds timeout = HttpRequest::defaultTimeout);
