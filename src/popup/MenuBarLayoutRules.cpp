/*
 * Pure size and text rules for the popup, computed from settings and store values and holding no
 * widget state.
 */
#include "MenuBarLayoutRules.h"

#include "StockRow.h"
#include "core/Formatting.h"

#include <QHash>

#include <algorithm>

namespace menubarlayout {

int popoverWidth(bool compact, MenuRowFields fields)
{
    // Example: normal mode with icon, name and symbol, price and percent gives 132 + 42 + 20 + 80
    // + 70 = 344, inside the 240–440 clamp. Compact mode adds a single 80-pixel slot whether it
    // shows price, percent or both.
    int width = compact ? 124 : 132;
    if (fields.contains(MenuRowField::icon))
        width += 42;
    if (fields.contains(MenuRowField::name) && fields.contains(MenuRowField::symbol))
        width += 20;
    if (fields.contains(MenuRowField::chart))
        width += 60;
    if (compact) {
        if (fields.contains(MenuRowField::price) || fields.contains(MenuRowField::percent))
            width += 80;
    } else {
        if (fields.contains(MenuRowField::price))
            width += 80;
        if (fields.contains(MenuRowField::percent))
            width += 70;
    }
    return std::min(maximumWidth, std::max(minimumWidth, width));
}

int cellHeight(bool compact)
{
    return int(RowMetrics::of(compact).cellHeight);
}

int stockListHeight(bool compact, qsizetype stockCount)
{
    // Example: 5 compact stocks give 5 × (48 + 1) = 245; 2 stocks give 98, raised to 200; 10
    // stocks give 490, capped at 320.
    const qsizetype height = stockCount * (cellHeight(compact) + separatorHeight);
    return int(std::min<qsizetype>(maximumListHeight, std::max<qsizetype>(minimumListHeight, height)));
}

StatusLine statusLine(const std::optional<QString> &errorMessage, const std::optional<QDateTime> &lastUpdated,
                      const QLocale &locale)
{
    // An error is returned even when a last-update time also exists.
    if (errorMessage)
        return {QStringLiteral("exclamationmark.triangle"), *errorMessage, true};
    if (!lastUpdated)
        return {QStringLiteral("clock.arrow.circlepath"), QStringLiteral("等待更新"), false};
    return {QStringLiteral("clock.arrow.circlepath"),
            QStringLiteral("最后更新：") + timeOfDayText(lastUpdated->toLocalTime().time(), locale), false};
}

QString stockCountText(qsizetype count)
{
    return QString::number(count) + QStringLiteral(" 只自选");
}

} // namespace menubarlayout
