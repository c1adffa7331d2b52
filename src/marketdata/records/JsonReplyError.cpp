/*
 * Maps each error kind to its Chinese message, with two kinds sharing each text.
 */
#include "JsonReplyError.h"

QString JsonReplyError::message() const
{
    switch (m_kind) {
    case Kind::dataCorrupted:
    case Kind::typeMismatch: return QStringLiteral("未能读取数据，因为它的格式不正确。");
    case Kind::keyNotFound:
    case Kind::valueNotFound: return QStringLiteral("未能读取数据，因为数据缺失。");
    }
    // Reached only for a value outside the enumeration.
    return {};
}
