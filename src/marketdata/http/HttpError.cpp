/*
 * Maps each kind to a fixed message; the detail is never included. An out-of-range kind gives an
 * empty string.
 */
#include "HttpError.h"

QString HttpError::message() const
{
    switch (m_kind) {
    case Kind::timedOut: return QStringLiteral("请求超时。");
    case Kind::cancelled: return QStringLiteral("已取消");
    case Kind::cannotConnect: return QStringLiteral("未能连接到服务器。");
    case Kind::network: return QStringLiteral("网络连接出错。");
    }
    return {};
}
