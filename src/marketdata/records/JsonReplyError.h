#pragma once

#include "marketdata/records/UserFacingError.h"

/// A JSON reply that cannot be read into its record: not JSON at all, a value of the wrong type,
/// or a required value missing.
class JsonReplyError final : public UserFacingError
{
public:
    enum class Kind { dataCorrupted, typeMismatch, keyNotFound, valueNotFound };

    explicit JsonReplyError(Kind kind, QString context = {})
        : m_kind(kind)
        , m_context(std::move(context))
    {
    }

    Kind kind() const { return m_kind; }
    /// The key or path that failed, for logs; never shown.
    const QString &context() const { return m_context; }
    QString message() const override;

    bool operator==(const JsonReplyError &other) const { return m_kind == other.m_kind; }

private:
    Kind m_kind;
    QString m_context;
};
