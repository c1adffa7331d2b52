#pragma once

#include "JsonReplyError.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// Strict readers for the services' JSON replies: a missing key or a JSON null is an absent value,
// a present value of the wrong type fails the whole reply with JsonReplyError.
namespace jsonreply {

/// The body as a JSON object; dataCorrupted when it is not JSON, typeMismatch when not an object.
QJsonObject parseObject(const QByteArray &body);

std::optional<double> optionalNumber(const QJsonObject &object, QLatin1StringView key);
std::optional<QString> optionalString(const QJsonObject &object, QLatin1StringView key);
std::optional<QJsonObject> optionalObject(const QJsonObject &object, QLatin1StringView key);
std::optional<QJsonArray> optionalArray(const QJsonObject &object, QLatin1StringView key);

} // namespace jsonreply
