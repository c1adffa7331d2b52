/*
 * Produces the watchlist pane's user-facing strings and its list height from plain data, with no
 * widgets involved.
 */
#include "WatchlistPaneText.h"

#include "core/Formatting.h"

#include <algorithm>

namespace watchlistpane {

int listHeight(qsizetype stockCount)
{
    // Computed in 64 bits so a large count cannot overflow before clamping; e.g. 3 stocks give
    // 194, raised to 260, and 8 give 484, cut to 420.
    const qint64 natural = qint64(stockCount) * 58 + 20;
    return int(std::clamp<qint64>(natural, 260, 420));
}

QString statusText(const std::optional<QDateTime> &lastUpdated, const QLocale &locale)
{
    if (!lastUpdated)
        return QStringLiteral("等待首次更新");
    // Converted to local time first, so a timestamp in another zone shows the user's clock time.
    return QStringLiteral("最后更新：") + timeOfDayText(lastUpdated->toLocalTime().time(), locale);
}

QString deleteConfirmationMessage(const Stock &stock, const QList<StockAlertRule> &rules)
{
    // Only rules whose stockID matches this stock count; with none the message ends after the name
    // and code.
    const auto count = std::count_if(rules.cbegin(), rules.cend(),
                                     [&](const StockAlertRule &rule) { return rule.stockID == stock.id; });
    const QString removed = QStringLiteral("删除后将从自选股票中移除：") + stock.name + QStringLiteral("（")
        + stock.symbol + QStringLiteral("）");
    if (count == 0)
        return removed;
    return removed + QStringLiteral("，并删除关联的 ") + QString::number(count) + QStringLiteral(" 条提醒。");
}

QString deleteButtonTitle(const Stock &stock)
{
    return QStringLiteral("删除 ") + stock.name;
}

QString rowAccessibleName(const Stock &stock)
{
    return QStringLiteral("查看 ") + stock.name + QStringLiteral(" 详情");
}

} // namespace watchlistpane
