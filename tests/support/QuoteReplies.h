#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace fixture {

/// A Tencent quote line, v_<symbol>="f0~f1~...";, with `count` fields, the given ones filled in
/// and every other field "0".
inline QString tencentQuoteText(const QString &symbol, const QMap<int, QString> &fields, int count = 50)
{
    QStringList values;
    for (int i = 0; i < count; ++i)
        values.append(fields.value(i, QStringLiteral("0")));
    return QStringLiteral("v_%1=\"%2\";\n").arg(symbol, values.join(u'~'));
}

/// A complete, ordinary Tencent quote of one stock.
inline QString tencentQuoteText(const QString &symbol, const QString &code, const QString &name, double price)
{
    return tencentQuoteText(symbol,
                            {{0, QStringLiteral("1")},
                             {1, name},
                             {2, code},
                             {3, QString::number(price, 'f', 2)},
                             {4, QStringLiteral("100.00")},
                             {5, QStringLiteral("101.00")},
                             {6, QStringLiteral("12345")},
                             {30, QStringLiteral("20240105150003")},
                             {31, QStringLiteral("1.50")},
                             {32, QStringLiteral("1.48")},
                             {33, QStringLiteral("103.00")},
                             {34, QStringLiteral("99.00")},
                             {37, QStringLiteral("2.5")}});
}

/// An East Money quote reply whose data holds a price, code, name and time.
inline QByteArray eastMoneyQuoteJson(const QString &code, const QString &name, double price)
{
    return QStringLiteral(
               R"({"rc":0,"data":{"f43":%1,"f57":"%2","f58":"%3","f86":1704438003,"f169":-0.5,"f170":-0.31}})")
        .arg(price, 0, 'f', 2)
        .arg(code, name)
        .toUtf8();
}

} // namespace fixture
