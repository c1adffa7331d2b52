/*
 * Gives every decoding failure one fixed message, whatever its kind.
 */
#include "JsonDecodingError.h"

QString JsonDecodingError::message() const
{
    return QStringLiteral("未能读取数据，因为它的格式不正确。");
}
