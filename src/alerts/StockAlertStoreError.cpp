/*
 * Maps each refusal kind to its fixed message for the user; a value outside the four kinds yields
 * an empty string.
 */
#include "StockAlertStoreError.h"

QString StockAlertStoreError::message() const
{
    switch (m_kind) {
    case Kind::invalidThreshold: return QStringLiteral("请输入大于 0 的有效提醒值。");
    case Kind::missingQuote: return QStringLiteral("当前还没有可用行情，请刷新后再设置提醒。");
    case Kind::conditionAlreadySatisfied: return QStringLiteral("当前行情已经满足该条件，请调整提醒值。");
    case Kind::notificationsDenied: return QStringLiteral("通知权限未开启，无法启用提醒。");
    }
    return {};
}
