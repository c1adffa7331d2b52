#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QUrl>

#include <chrono>
#include <optional>

class HttpCancellation;

enum class HttpCachePolicy {
    /// Whatever the manager would do by default.
    platformDefault,
    /// Never answered from a local cache.
    alwaysNetwork,
};

/// One GET request as the market-data providers make it.
struct HttpRequest
{
    /// Qt itself never gives up on a request; this is what "the platform default" means here.
    static constexpr std::chrono::milliseconds defaultTimeout{60'000};
    static constexpr int deadlineFactor = 4;
    /// Far above the largest reply of any service (tens of kilobytes).
    static constexpr qint64 defaultMaximumBodySize = 4 * 1024 * 1024;

    QUrl url;
    /// The longest the request may go without any data moving before it fails as timed out.
    std::chrono::milliseconds timeout = defaultTimeout;
    /// The longest the whole request may take, however steadily data trickles in, before it
    /// fails as timed out; unset, `deadlineFactor` times `timeout`.
    std::optional<std::chrono::milliseconds> deadline;
    /// A body announced or grown beyond this many bytes is not read any further.
    qint64 maximumBodySize = defaultMaximumBodySize;
    HttpCachePolicy cachePolicy = HttpCachePolicy::platformDefault;
    QList<QPair<QByteArray, QByteArray>> headers;
    /// Optional: cancelling it aborts the request with HttpError::Kind::cancelled.
    QPointer<HttpCancellation> cancellation;

    std::chrono::milliseconds effectiveDeadline() const { return deadline.value_or(timeout * deadlineFactor); }
};

/// What came back. statusCode is 0 when the reply was not an HTTP reply.
struct HttpResponse
{
    int statusCode = 0;
    QByteArray body;
    /// The body went beyond the request's maximumBodySize and was dropped unread; `body` is empty.
    bool bodyTooLarge = false;

    bool isSuccess() const { return statusCode >= 200 && statusCode <= 299; }
};
