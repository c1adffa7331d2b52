/*
 * Maps each provider error kind to its Chinese message.
 */
#include "QuoteProviderError.h"

QString QuoteProviderError::message() const
{
    switch (m_kind) {
    // Only this kind shows the text that failed to resolve.
    case Kind::unsupportedSymbol: return QStringLiteral("无法识别股票代码：") + m_symbol;
    case Kind::invalidResponse: return QStringLiteral("行情响应格式无效");
    case Kind::missingData: return QStringLiteral("行情接口未返回数据");
    }
    return {};
}
