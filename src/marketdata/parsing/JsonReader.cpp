/*
 * Reads typed values from a parsed JSON reply. document() parses the body into a root reader.
 * operator[] and at() derive child readers that extend the path and mark a missing key or element
 * instead of throwing. Each typed getter checks presence first and type second, and throws
 * JsonReplyError with the reader's path in front of the detail.
 */
#include "JsonReader.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <limits>

JsonReader JsonReader::document(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // Both the error code and a null document are checked, and either gives dataCorrupted.
    if (error.error != QJsonParseError::NoError || document.isNull()) {
        throw JsonReplyError(JsonReplyError::Kind::dataCorrupted,
                             QStringLiteral("The given data was not valid JSON: ") + error.errorString());
    }
    // Any document that parses is an object or an array, and the root reader has an empty path.
    return JsonReader(document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array()), QString());
}

JsonReader::JsonReader(QJsonValue value, QString path, Presence presence)
    : m_value(std::move(value))
    , m_path(std::move(path))
    , m_presence(presence)
{
}

JsonReader JsonReader::operator[](const QString &key) const
{
    // Asking for a key of a non-object throws here, under the parent's own path, before the key's
    // path is built.
    const QJsonObject fields = object();
    // The root's children take the bare key, with no leading dot: "data" then key "sh600519" gives
    // "data.sh600519".
    const QString path = m_path.isEmpty() ? key : m_path + u'.' + key;
    const auto it = fields.constFind(key);
    // An Undefined value marked missingKey lets optional reads give nothing, while required reads
    // report keyNotFound.
    if (it == fields.constEnd())
        return JsonReader(QJsonValue(QJsonValue::Undefined), path, Presence::missingKey);
    return JsonReader(it.value(), path);
}

JsonReader JsonReader::at(qsizetype index) const
{
    const QJsonArray elements = array();
    // The path is built even for a negative or past-end index: "qfqday" and 3 give "qfqday[3]".
    const QString path = m_path + u'[' + QString::number(index) + u']';
    if (index < 0 || index >= elements.size())
        return JsonReader(QJsonValue(QJsonValue::Undefined), path, Presence::missingElement);
    return JsonReader(elements.at(index), path);
}

void JsonReader::fail(JsonReplyError::Kind kind, const QString &detail) const
{
    // With a path, the detail reads like "data.price: Expected to decode String but found another
    // type instead."; the root reports the bare detail.
    throw JsonReplyError(kind, m_path.isEmpty() ? detail : m_path + QStringLiteral(": ") + detail);
}

void JsonReader::requirePresent(const char *expected) const
{
    // A missing key or element is reported before null, so the error names why the value is not
    // there.
    if (m_presence == Presence::missingKey)
        fail(JsonReplyError::Kind::keyNotFound, QStringLiteral("No value associated with this key."));
    if (m_presence == Presence::missingElement)
        fail(JsonReplyError::Kind::valueNotFound, QStringLiteral("The list ends before this position."));
    if (m_value.isNull() || m_value.isUndefined())
        fail(JsonReplyError::Kind::valueNotFound,
             QStringLiteral("Expected %1 value but found null instead.").arg(QLatin1StringView(expected)));
}

void JsonReader::mismatch(const char *expected) const
{
    fail(JsonReplyError::Kind::typeMismatch,
         QStringLiteral("Expected to decode %1 but found another type instead.").arg(QLatin1StringView(expected)));
}

QString JsonReader::text() const
{
    requirePresent("String");
    if (!m_value.isString())
        mismatch("String");
    return m_value.toString();
}

double JsonReader::number() const
{
    requirePresent("Double");
    if (!m_value.isDouble())
        mismatch("Double");
    return m_value.toDouble();
}

std::optional<qint64> exactJsonInteger(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // A fraction or a number beyond 64 bits gives the default, and only a true 0 gives both.
    // Qt reads every integer below the smallest 64-bit one as that one, so that one cannot be
    // told from -9223372036854775809 and counts as not fitting either.
    const qint64 number = value.toInteger(0);
    if ((number == 0 && value.toInteger(1) != 0) || number == std::numeric_limits<qint64>::min())
        return std::nullopt;
    return number;
}

qint64 JsonReader::integer() const
{
    requirePresent("Int");
    // The type is checked before the exact conversion, so the string "5" gives typeMismatch, while
    // 2.5 gives dataCorrupted below.
    if (!m_value.isDouble())
        mismatch("Int");
    const std::optional<qint64> number = exactJsonInteger(m_value);
    if (!number)
        fail(JsonReplyError::Kind::dataCorrupted, QStringLiteral("Parsed JSON number does not fit in Int."));
    return *number;
}

QJsonObject JsonReader::object() const
{
    requirePresent("Dictionary");
    if (!m_value.isObject())
        mismatch("Dictionary");
    return m_value.toObject();
}

QJsonArray JsonReader::array() const
{
    requirePresent("Array");
    if (!m_value.isArray())
        mismatch("Array");
    return m_value.toArray();
}

QStringList JsonReader::textList() const
{
    // Each element carries its own path, so a bad second element of "names" reports "names[1]".
    return list([](const JsonReader &element) { return element.text(); });
}

std::optional<QString> JsonReader::optionalText() const
{
    // Only a missing or null value gives nothing; a present value of another type still throws
    // through text().
    if (isAbsent())
        return std::nullopt;
    return text();
}

std::optional<double> JsonReader::optionalNumber() const
{
    if (isAbsent())
        return std::nullopt;
    return number();
}
