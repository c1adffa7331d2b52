#pragma once

// The set-up shared by the tests of the chart providers (minutes and K-lines), which ask a
// Tencent service first and an East Money one after it.

#include "marketdata/providers/MarketDataEndpoints.h"
#include "marketdata/records/Stock.h"
#include "support/FixtureServer.h"

#include <QByteArray>
#include <QHash>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUuid>

#include <chrono>
#include <functional>

namespace fixture {

/// The Referer every Tencent request of these tests must carry.
inline const QByteArray tencentReferer = "https://finance.qq.com/";

/// A stock with a fresh id, named as its symbol.
inline Stock stock(const QString &symbol, StockMarket market = StockMarket::shanghai)
{
    return Stock{QUuid::createUuid(), symbol, symbol, market, 0, 0};
}

} // namespace fixture

/// A test class whose fixture server stands in for a Tencent chart service and an East Money
/// one: each path answers from its own table of replies by the stock the request asks for, and
/// 404 for a stock without one. Every request is recorded.
class ChartServicesTest : public QObject
{
protected:
    /// Reads from a Tencent request the key its table is looked up by.
    using TencentKey = std::function<QString(const FixtureRequest &)>;

    ChartServicesTest(QString tencentPath, TencentKey tencentKey, QString eastMoneyPath);

    /// Forgets every reply and every request received; for init().
    void resetServices();
    /// Every service at the fixture server, with `fixture::tencentReferer`.
    MarketDataEndpoints endpoints() const;

    QNetworkAccessManager m_manager;
    FixtureServer m_server;
    QHash<QString, FixtureReply> m_tencent; // by what the TencentKey reads
    QHash<QString, FixtureReply> m_eastMoney; // by secid

private:
    const QString m_tencentPath;
    const TencentKey m_tencentKey;
    const QString m_eastMoneyPath;
};
