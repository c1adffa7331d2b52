#pragma once

#include "alerts/StockAlertRule.h"
#include "marketdata/records/Stock.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

// The texts and the one size rule of the watchlist pane, apart from its widgets.
namespace watchlistpane {

/// The list's height for the number of stocks in the watchlist: 58 a row and 20 more, at
/// least 260 and at most 420.
int listHeight(qsizetype stockCount);

/// "等待首次更新" before the first refresh that brought quotes, then "最后更新：" and the local
/// time of day with seconds.
QString statusText(const std::optional<QDateTime> &lastUpdated, const QLocale &locale = QLocale());

/// What deleting the stock removes: the stock by name and code, and how many alert rules go with it.
QString deleteConfirmationMessage(const Stock &stock, const QList<StockAlertRule> &rules);

/// The destructive button of the delete confirmation: "删除 " and the stored name.
QString deleteButtonTitle(const Stock &stock);

/// The accessible name of a row: "查看 " + the stored name + " 详情".
QString rowAccessibleName(const Stock &stock);

} // namespace watchlistpane
