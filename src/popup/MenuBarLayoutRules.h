#pragma once

#include "core/MenuRowFields.h"
#include "marketdata/records/Stock.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QUuid>

#include <optional>

/// The popup's size rules and the order its list shows, as plain functions of the stores'
/// values.
namespace menubarlayout {

inline constexpr int minimumWidth = 240;
inline constexpr int maximumWidth = 440;
inline constexpr int minimumListHeight = 200;
inline constexpr int maximumListHeight = 320;
/// The list's side insets.
inline constexpr int listInset = 6;
/// The separator line under every row but the last.
inline constexpr int separatorHeight = 1;

/// The popup's width for the effective row fields: a base per mode plus what each part needs,
/// kept between 240 and 440.
int popoverWidth(bool compact, MenuRowFields fields);
/// The list's height: a row cell and its separator per stock, kept between 200 and 320.
int stockListHeight(bool compact, qsizetype stockCount);
/// The height of one row cell: 48 compact, 54 normal.
int cellHeight(bool compact);

/// The footer's status line.
struct StatusLine
{
    QString symbol;
    QString text;
    /// Drawn in orange.
    bool isError = false;

    bool operator==(const StatusLine &) const = default;
};
/// An error message wins, even after a successful refresh; without one, the time of the last
/// refresh that brought quotes ("最后更新：" and the local time of day with seconds), or
/// "等待更新" before the first.
StatusLine statusLine(const std::optional<QString> &errorMessage, const std::optional<QDateTime> &lastUpdated,
                      const QLocale &locale = QLocale());

/// "N 只自选".
QString stockCountText(qsizetype count);

} // namespace menubarlayout
