/*
 * Reads service replies strictly. parseObject turns the body into a top-level object. Each
 * optional reader looks its key up through present and returns nothing when the key is missing or
 * null. When the value has another JSON type, the reader throws a typeMismatch JsonReplyError
 * naming that key. So a reply such as {"rc": "0"} fails in optionalNumber rather than reading as
 * absent, while {"rc": null} reads as absent.
 */
#include "JsonReply.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

namespace jsonreply {

namespace {

/// The value under key, or nothing for a missing key or null.
std::optional<QJsonValue> present(const QJsonObject &object, QLatin1StringView key)
{
    // QJsonObject::value gives an undefined value for a missing key, so a missing key and an
    // explicit null fold into the same absent result.
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return value;
}

[[noreturn]] void mismatch(QLatin1StringView key)
{
    throw JsonReplyError(JsonReplyError::Kind::typeMismatch, QString(key));
}

} // namespace

QJsonObject parseObject(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // A parse failure carries Qt's error text as the error's argument, not a key path.
    if (error.error != QJsonParseError::NoError)
        throw JsonReplyError(JsonReplyError::Kind::dataCorrupted, error.errorString());
    if (!document.isObject())
        throw JsonReplyError(JsonReplyError::Kind::typeMismatch, QStringLiteral("top level"));
    return document.object();
}

std::optional<double> optionalNumber(const QJsonObject &object, QLatin1StringView key)
{
    const auto value = present(object, key);
    if (!value)
        return std::nullopt;
    // Only JSON numbers pass; a quoted number such as "12.5" is a type mismatch, not a value.
    if (!value->isDouble())
        mismatch(key);
    return value->toDouble();
}

std::optional<QString> optionalString(const QJsonObject &object, QLatin1StringView key)
{
    const auto value = present(object, key);
    if (!value)
        return std::nullopt;
    if (!value->isString())
        mismatch(key);
    return value->toString();
}

std::optional<QJsonObject> optionalObject(const QJsonObject &object, QLatin1StringView key)
{
    const auto value = present(object, key);
    if (!value)
        return std::nullopt;
    if (!value->isObject())
        mismatch(key);
    return value->toObject();
}

std::optional<QJsonArray> optionalArray(const QJsonObject &object, QLatin1StringView key)
{
    const auto value = present(object, key);
    if (!value)
        return std::nullopt;
    if (!value->isArray())
        mismatch(key);
    return value->toArray();
}

} // namespace jsonreply
