#pragma once

#include "marketdata/records/UserFacingError.h"

/// The error type of all market data: resolving codes, quotes, intraday and K-line series.
class QuoteProviderError final : public UserFacingError
{
public:
    enum class Kind { unsupportedSymbol, invalidResponse, missingData };

    static QuoteProviderError unsupportedSymbol(QString text) { return {Kind::unsupportedSymbol, std::move(text)}; }
    static QuoteProviderError invalidResponse() { return {Kind::invalidResponse, {}}; }
    static QuoteProviderError missingData() { return {Kind::missingData, {}}; }

    Kind kind() const { return m_kind; }
    /// The text that failed to resolve (unsupportedSymbol only).
    const QString &symbol() const { return m_symbol; }
    QString message() const override;

    bool operator==(const QuoteProviderError &other) const
    {
        return m_kind == other.m_kind && m_symbol == other.m_symbol;
    }

private:
    QuoteProviderError(Kind kind, QString symbol)
        : m_kind(kind)
        , m_symbol(std::move(symbol))
    {
    }

    Kind m_kind;
    QString m_symbol;
};
