#pragma once

// Reply bodies of the chart services (Tencent minute and K-line, East Money trends and
// K-line) in the services' own JSON forms, for parser and provider tests.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace chartreplies {

/// `count` minute lines of a trading morning, "0930 <price> <volume> <amount>", one per minute.
inline QStringList tencentMinuteLines(int count, double firstPrice = 10.0)
{
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        const QTime time = QTime(9, 30).addSecs(60 * i);
        lines.append(QStringLiteral("%1 %2 %3 %4")
                         .arg(time.toString(QStringLiteral("HHmm")))
                         .arg(firstPrice + i * 0.01, 0, 'f', 2)
                         .arg(100 * (i + 1))
                         .arg(1000.0 * (i + 1), 0, 'f', 2));
    }
    return lines;
}

/// A Tencent minute reply with one entry; `qt` is the whole "qt" object when given.
inline QByteArray tencentMinuteBody(const QString &symbol, const QString &date, const QStringList &lines,
                                    std::optional<QJsonObject> qt = std::nullopt, int code = 0)
{
    QJsonObject item{
        {QStringLiteral("data"),
         QJsonObject{{QStringLiteral("data"), QJsonArray::fromStringList(lines)}, {QStringLiteral("date"), date}}}};
    if (qt)
        item.insert(QStringLiteral("qt"), *qt);
    const QJsonObject root{{QStringLiteral("code"), code},
                           {QStringLiteral("msg"), QString()},
                           {QStringLiteral("data"), QJsonObject{{symbol, item}}}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

/// A "qt" object whose entry for the symbol holds the fields, element 4 the previous close.
inline QJsonObject tencentQt(const QString &symbol, const QStringList &fields)
{
    return QJsonObject{{symbol, QJsonArray::fromStringList(fields)},
                       {QStringLiteral("market"), QJsonArray{QStringLiteral("2024-01-05 15:00:01|HK_close")}}};
}

/// `count` East Money minute lines of one day, "yyyy-MM-dd HH:mm,open,close,high,low,vol,amount,avg".
inline QStringList eastMoneyTrendLines(const QString &day, int count, double firstPrice = 10.0)
{
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        const QTime time = QTime(9, 30).addSecs(60 * i);
        const QString price = QString::number(firstPrice + i * 0.01, 'f', 2);
        lines.append(QStringLiteral("%1 %2,%3,%3,%3,%3,%4,%5,%3")
                         .arg(day, time.toString(QStringLiteral("HH:mm")), price)
                         .arg(100 * (i + 1))
                         .arg(1000.0 * (i + 1), 0, 'f', 1));
    }
    return lines;
}

inline QByteArray eastMoneyTrendBody(const QStringList &lines, std::optional<QString> code = std::nullopt,
                                     std::optional<double> preClose = std::nullopt, int rc = 0)
{
    QJsonObject data{{QStringLiteral("trends"), QJsonArray::fromStringList(lines)},
                     {QStringLiteral("name"), QStringLiteral("股票")}};
    if (code)
        data.insert(QStringLiteral("code"), *code);
    if (preClose)
        data.insert(QStringLiteral("preClose"), *preClose);
    const QJsonObject root{{QStringLiteral("rc"), rc}, {QStringLiteral("rt"), 10}, {QStringLiteral("data"), data}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

/// A Tencent K-line row: date, open, close, high, low, volume as texts.
inline QJsonArray tencentKLineRow(const QString &date, double open, double close, double high, double low,
                                  std::optional<double> volume = 1000)
{
    QJsonArray row{date, QString::number(open, 'f', 2), QString::number(close, 'f', 2), QString::number(high, 'f', 2),
                   QString::number(low, 'f', 2)};
    if (volume)
        row.append(QString::number(*volume, 'f', 3));
    return row;
}

/// `count` consecutive daily rows starting at the date.
inline QJsonArray tencentKLineDays(QDate first, int count)
{
    QJsonArray rows;
    for (int i = 0; i < count; ++i)
        rows.append(tencentKLineRow(first.addDays(i).toString(Qt::ISODate), 10 + i, 11 + i, 12 + i, 9 + i));
    return rows;
}

/// A Tencent K-line reply with one entry; `lists` maps reply keys ("qfqday", "day", ...) to rows.
inline QByteArray tencentKLineBody(const QString &symbol, const QJsonObject &lists, int code = 0)
{
    QJsonObject item = lists;
    item.insert(QStringLiteral("qt"), QJsonObject{});
    const QJsonObject root{{QStringLiteral("code"), code},
                           {QStringLiteral("msg"), QString()},
                           {QStringLiteral("data"), QJsonObject{{symbol, item}}}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

/// `count` consecutive daily East Money lines starting at the date.
inline QStringList eastMoneyKLineDays(QDate first, int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        lines.append(QStringLiteral("%1,%2,%3,%4,%5,%6,1.0,2.0,0.5,0.1,0.2")
                         .arg(first.addDays(i).toString(Qt::ISODate))
                         .arg(10 + i)
                         .arg(11 + i)
                         .arg(12 + i)
                         .arg(9 + i)
                         .arg(1000 + i));
    }
    return lines;
}

inline QByteArray eastMoneyKLineBody(const QStringList &lines, std::optional<QString> code = std::nullopt, int rc = 0)
{
    QJsonObject data{{QStringLiteral("klines"), QJsonArray::fromStringList(lines)}};
    if (code)
        data.insert(QStringLiteral("code"), *code);
    const QJsonObject root{{QStringLiteral("rc"), rc}, {QStringLiteral("data"), data}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

} // namespace chartreplies
