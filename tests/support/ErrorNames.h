/*
 * Turns a captured market-data error into one short name: of rethrows the exception, matches it by
 * type and then by its kind, and thrownBy runs a call and names whatever it throws.
 */
#pragma once

// Short names of the market-data errors, so that data-driven tests can name the error a row
// expects in one column: "missingData", "json:typeMismatch", "http:timedOut", ...

#include "marketdata/http/HttpError.h"
#include "marketdata/records/JsonReplyError.h"
#include "marketdata/records/QuoteProviderError.h"

#include <QString>

#include <exception>

namespace errornames {

// Rethrowing is how the dynamic type behind an exception_ptr is learned; for example, an HttpError
// of kind timedOut gives "http:timedOut".
inline QString of(const std::exception_ptr &error)
{
    if (!error)
        return QStringLiteral("none");
    try {
        std::rethrow_exception(error);
    } catch (const QuoteProviderError &e) {
        // A kind that no case lists leaves the catch block and ends at the final "other".
        switch (e.kind()) {
        case QuoteProviderError::Kind::unsupportedSymbol: return QStringLiteral("unsupportedSymbol");
        case QuoteProviderError::Kind::invalidResponse: return QStringLiteral("invalidResponse");
        case QuoteProviderError::Kind::missingData: return QStringLiteral("missingData");
        }
    } catch (const JsonReplyError &e) {
        switch (e.kind()) {
        case JsonReplyError::Kind::dataCorrupted: return QStringLiteral("json:dataCorrupted");
        case JsonReplyError::Kind::typeMismatch: return QStringLiteral("json:typeMismatch");
        case JsonReplyError::Kind::keyNotFound: return QStringLiteral("json:keyNotFound");
        case JsonReplyError::Kind::valueNotFound: return QStringLiteral("json:valueNotFound");
        }
    } catch (const HttpError &e) {
        switch (e.kind()) {
        case HttpError::Kind::timedOut: return QStringLiteral("http:timedOut");
        case HttpError::Kind::cancelled: return QStringLiteral("http:cancelled");
        case HttpError::Kind::cannotConnect: return QStringLiteral("http:cannotConnect");
        case HttpError::Kind::network: return QStringLiteral("http:network");
        }
    } catch (...) {
    }
    // Reached by an exception of any other type, and by a kind that none of the switches lists.
    return QStringLiteral("other");
}

/// The error `call` throws by name, or "none" when it returns.
template<typename Call>
QString thrownBy(Call &&call)
{
    // Only exceptions count: a call that returns normally gives "none", whatever it returns.
    try {
        call();
    } catch (...) {
        return of(std::current_exception());
    }
    return QStringLiteral("none");
}

} // namespace errornames
