/*
 * Builds a service address from a base URL and percent-encoded text, giving an invalid QUrl unless
 * both the base and the result are absolute URLs with a host.
 */
#include "ServiceUrl.h"

QByteArray percentEncoded(const QString &text)
{
    return QUrl::toPercentEncoding(text);
}

QUrl serviceUrl(const QString &base, const QByteArray &encodedPathAndQuery)
{
    const QUrl baseUrl(base, QUrl::StrictMode);
    if (!baseUrl.isValid() || baseUrl.isRelative() || baseUrl.host().isEmpty())
        return {};
    // The two are joined as encoded bytes, so escapes in the path and query stay as the caller
    // encoded them and are not encoded again.
    const QUrl url = QUrl::fromEncoded(baseUrl.toEncoded() + encodedPathAndQuery, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return {};
    return url;
}
