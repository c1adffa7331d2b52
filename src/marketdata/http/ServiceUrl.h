#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

/// Every character but the unreserved ones (A-Z a-z 0-9 - . _ ~) percent-encoded, as UTF-8, so
/// that a code placed in a path or query can never add a path segment, query item or fragment.
QByteArray percentEncoded(const QString &text);

/// The base address followed by an already percent-encoded path and query. An invalid QUrl when
/// that does not form an absolute URL with a host.
QUrl serviceUrl(const QString &base, const QByteArray &encodedPathAndQuery);
