#pragma once

#include "UserFacingError.h"

#include <QString>

/// A service reply whose JSON does not have the shape the program reads: not JSON at all, a
/// required value missing or null, or a value of the wrong type.
class JsonDecodingError final : public UserFacingError
{
public:
    enum class Kind {
        /// Not JSON, or a value that cannot be read as what it claims to be.
        dataCorrupted,
        typeMismatch,
        /// A required key is missing.
        keyNotFound,
        /// A required value is null, or a list ends too early.
        valueNotFound,
    };

    JsonDecodingError(Kind kind, QString codingPath, QString detail)
        : m_kind(kind), m_codingPath(std::move(codingPath)), m_detail(std::move(detail))
    {
    }

    Kind kind() const { return m_kind; }
    /// Where in the document the reading failed, e.g. "data.sh600519.qt.market[0]".
    const QString &codingPath() const { return m_codingPath; }
    /// What went wrong, in English, for logs and tests; never shown.
    const QString &detail() const { return m_detail; }
    QString message() const override;

    bool operator==(const JsonDecodingError &other) const
    {
        return m_kind == other.m_kind && m_codingPath == other.m_codingPath && m_detail == other.m_detail;
    }

private:
    Kind m_kind;
    QString m_codingPath;
    QString m_detail;
};
