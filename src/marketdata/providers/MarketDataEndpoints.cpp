/*
 * Builds the service addresses, either from fixed defaults or from QSettings keys that override
 * each default one by one.
 */
#include "MarketDataEndpoints.h"

#include <QSettings>

namespace {

// Reads "endpoint." followed by the name, trimmed. A missing or whitespace-only value keeps the
// fallback.
QString setting(const QSettings &settings, const char *name, const QString &fallback, bool isBase)
{
    QString value = settings.value(QLatin1String("endpoint.") + QLatin1String(name)).toString().trimmed();
    if (value.isEmpty())
        return fallback;
    // A base given as "http://host:port/" must not turn "/q=..." into "//q=...".
    while (isBase && value.endsWith(u'/'))
        value.chop(1);
    return value;
}

} // namespace

MarketDataEndpoints MarketDataEndpoints::defaults()
{
    return {
        QStringLiteral("https://qt.gtimg.cn"),
        QStringLiteral("https://web.ifzq.gtimg.cn"),
        QStringLiteral("https://smartbox.gtimg.cn"),
        QStringLiteral("https://push2.eastmoney.com"),
        QStringLiteral("https://push2his.eastmoney.com"),
        QStringLiteral("https://finance.qq.com/"),
    };
}

MarketDataEndpoints MarketDataEndpoints::fromSettings(const QSettings &settings)
{
    const MarketDataEndpoints base = defaults();
    return {
        setting(settings, "tencentQuote", base.tencentQuote, true),
        setting(settings, "tencentChart", base.tencentChart, true),
        setting(settings, "tencentSearch", base.tencentSearch, true),
        setting(settings, "eastMoneyQuote", base.eastMoneyQuote, true),
        setting(settings, "eastMoneyHistory", base.eastMoneyHistory, true),
        setting(settings, "tencentReferer", base.tencentReferer, false),
    };
}
