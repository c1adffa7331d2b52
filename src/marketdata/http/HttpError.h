#pragma once

#include "marketdata/records/UserFacingError.h"

#include <QString>

/// A request that produced no usable HTTP reply: the connection, not the server's answer, failed.
class HttpError final : public UserFacingError
{
public:
    enum class Kind {
        timedOut,
        cancelled,
        /// Connection refused, host not found.
        cannotConnect,
        /// Anything else: connection lost, truncated body, not HTTP, TLS failure, ...
        network,
    };

    explicit HttpError(Kind kind, QString detail = {})
        : m_kind(kind)
        , m_detail(std::move(detail))
    {
    }

    Kind kind() const { return m_kind; }
    /// Qt's own description, for logs; never shown.
    const QString &detail() const { return m_detail; }
    QString message() const override;

    bool operator==(const HttpError &other) const { return m_kind == other.m_kind; }

private:
    Kind m_kind;
    QString m_detail;
};
