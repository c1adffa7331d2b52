#pragma once

#include "marketdata/records/JsonReplyError.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// A JSON number as a whole 64-bit integer, read exactly (not through a double, which holds
/// only 2^53); none for a non-number, a fraction or a number beyond 64 bits. The smallest 64-bit
/// integer counts as beyond them: the JSON reader gives it for every integer below it too.
std::optional<qint64> exactJsonInteger(const QJsonValue &value);

/// Typed reading of one value of a JSON reply. Reading a required value that is missing, null
/// or of another type throws JsonReplyError; optional reads give nothing for a missing key or
/// null but still throw for a present value of the wrong type. Each reader knows its path in the
/// document, which the errors carry in their context ("data.sh600519.qfqday[3][2]: Expected
/// numeric string").
class JsonReader final
{
public:
    /// The whole body; throws dataCorrupted when it is not JSON.
    static JsonReader document(const QByteArray &body);

    /// Why a value is not there: no such key, or a list that ends before the position.
    enum class Presence { present, missingKey, missingElement };

    JsonReader(QJsonValue value, QString path, Presence presence = Presence::present);

    const QJsonValue &value() const { return m_value; }
    const QString &path() const { return m_path; }
    /// Missing key, missing list element, or JSON null.
    bool isAbsent() const { return m_presence != Presence::present || m_value.isNull() || m_value.isUndefined(); }

    /// The value under a key of this object (missing keys give an absent reader).
    /// Throws when this value is not an object.
    JsonReader operator[](const QString &key) const;
    /// The element at a position of this array (past the end gives an absent reader).
    /// Throws when this value is not an array.
    JsonReader at(qsizetype index) const;

    QString text() const;
    double number() const;
    /// A JSON number holding a whole value that fits in 64 bits.
    qint64 integer() const;
    QJsonObject object() const;
    QJsonArray array() const;
    QStringList textList() const;

    std::optional<QString> optionalText() const;
    std::optional<double> optionalNumber() const;

    /// Every element read by `read(JsonReader)`.
    template<typename Read>
    auto list(Read read) const -> QList<decltype(read(std::declval<JsonReader>()))>
    {
        const QJsonArray elements = array();
        QList<decltype(read(std::declval<JsonReader>()))> values;
        values.reserve(elements.size());
        for (qsizetype i = 0; i < elements.size(); ++i)
            values.append(read(at(i)));
        return values;
    }

    /// Every value of an object read by `read(JsonReader)`, keyed as in the document.
    template<typename Read>
    auto map(Read read) const -> QHash<QString, decltype(read(std::declval<JsonReader>()))>
    {
        const QJsonObject entries = object();
        QHash<QString, decltype(read(std::declval<JsonReader>()))> values;
        values.reserve(entries.size());
        for (auto it = entries.begin(); it != entries.end(); ++it)
            values.insert(it.key(), read((*this)[it.key()]));
        return values;
    }

    [[noreturn]] void fail(JsonReplyError::Kind kind, const QString &detail) const;

private:
    /// Throws keyNotFound / valueNotFound when absent.
    void requirePresent(const char *expected) const;
    [[noreturn]] void mismatch(const char *expected) const;

    QJsonValue m_value;
    QString m_path;
    Presence m_presence;
};
